// The system's requests that the program end: each end signal, and the session manager's end (a
// request to quit sent to the application), is noted at once and told once from the event loop,
// also a signal that came before the watch was made, and from then on the program's modal windows
// are answered as their Escape answers them. The requests that a session's end brings one after the
// other are one end; only the same signal again ends the program at once. A signal ignored when the
// program started stays ignored, and once the signals are given back each is as it was before.

#include "platform/SystemEnd.h"

#include "support/TestMain.h"

#include <QDialog>
#include <QSignalSpy>
#include <QTimer>

#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// Long enough for a loaded machine never to reach it.
constexpr int kPatienceMs = 10000;

// How the signal is handled now: its handler, SIG_DFL or SIG_IGN.
void (*disposition(int number))(int)
{
    struct sigaction now = {};
    ::sigaction(number, nullptr, &now);
    return now.sa_handler;
}

// While it lives, the application's events of one type go no further than the event filters
// installed after it.
class KeptFromTheApplication : public QObject
{
public:
    explicit KeptFromTheApplication(QEvent::Type type) : m_type(type)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    int count() const { return m_count; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != QCoreApplication::instance() || event->type() != m_type)
            return false;
        ++m_count;
        return true;
    }

private:
    QEvent::Type m_type;
    int m_count = 0;
};

} // namespace

class tst_SystemEnd : public QObject
{
    Q_OBJECT

private slots:
    void eachEndSignalIsToldOnce_data();
    void eachEndSignalIsToldOnce();
    void signalBeforeTheWatchIsToldByIt();
    void sessionManagersEndIsToldOnce();
    void sessionsEndIsOneEnd_data();
    void sessionsEndIsOneEnd();
    void onlyTheSameSignalAgainEndsAtOnce_data();
    void onlyTheSameSignalAgainEndsAtOnce();
    void endReachesWhatJoinsLate_data();
    void endReachesWhatJoinsLate();
    void modalWindowsAreAnsweredFromTheRequestOn();
    void ignoredSignalStaysIgnored();
    void signalsAreAsBeforeOnceGivenBack();
};

void tst_SystemEnd::eachEndSignalIsToldOnce_data()
{
    QTest::addColumn<int>("number");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGHUP") << SIGHUP;
    QTest::newRow("SIGINT") << SIGINT;
}

// The signal is known at once, before any event passes (the start looks for it between its steps);
// the event loop tells it once, and a later request of the session manager tells nothing more.
void tst_SystemEnd::eachEndSignalIsToldOnce()
{
    QFETCH(int, number);
    QVERIFY(!systemend::Requested());
    const systemend::EndSignals endSignals;
    systemend::Watch watch(endSignals);
    const QSignalSpy told(&watch, &systemend::Watch::endRequested);
    QVERIFY(!systemend::Requested());
    ::raise(number);
    QVERIFY(systemend::Requested());
    QCOMPARE(told.count(), 0);
    QVERIFY(QTest::qWaitFor([&told] { return told.count() > 0; }, kPatienceMs));
    watch.request();
    QTest::qWait(3 * ModalEscape::kLookMs);
    QCOMPARE(told.count(), 1);
}

// A signal that comes as the program starts, before its application and the watch are made, is
// noted at once and told by the watch once it is made, from the event loop.
void tst_SystemEnd::signalBeforeTheWatchIsToldByIt()
{
    const systemend::EndSignals endSignals;
    ::raise(SIGTERM);
    QVERIFY(systemend::Requested());
    systemend::Watch watch(endSignals);
    const QSignalSpy told(&watch, &systemend::Watch::endRequested);
    QCOMPARE(told.count(), 0);
    QVERIFY(QTest::qWaitFor([&told] { return told.count() > 0; }, kPatienceMs));
    QTest::qWait(3 * ModalEscape::kLookMs);
    QCOMPARE(told.count(), 1);
}

// The session manager's end reaches the application as a request to quit, which the toolkit sends
// it: told as a signal is, from the event loop, never inside the session manager's call. The test
// keeps the request from the application itself, which would end the test program.
void tst_SystemEnd::sessionManagersEndIsToldOnce()
{
    KeptFromTheApplication kept(QEvent::Quit);
    const systemend::EndSignals endSignals;
    systemend::Watch watch(endSignals);
    const QSignalSpy told(&watch, &systemend::Watch::endRequested);
    QEvent quit(QEvent::Quit);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
    QVERIFY(systemend::Requested());
    QCOMPARE(told.count(), 0);
    QVERIFY(QTest::qWaitFor([&told] { return told.count() > 0; }, kPatienceMs));
    QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
    QTest::qWait(3 * ModalEscape::kLookMs);
    QCOMPARE(told.count(), 1);
    QCOMPARE(kept.count(), 2);
}

// How a request comes.
enum class Request { SessionManager, Sigterm, Sighup, Sigint };

namespace {

void send(Request request)
{
    switch (request) {
    case Request::SessionManager: {
        QEvent quit(QEvent::Quit);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
        break;
    }
    case Request::Sigterm: ::raise(SIGTERM); break;
    case Request::Sighup: ::raise(SIGHUP); break;
    case Request::Sigint: ::raise(SIGINT); break;
    }
}

} // namespace

void tst_SystemEnd::sessionsEndIsOneEnd_data()
{
    QTest::addColumn<QList<Request>>("requests");
    QTest::newRow("the session manager's end, then SIGTERM")
        << QList<Request>{Request::SessionManager, Request::Sigterm};
    QTest::newRow("the session manager's end, then SIGHUP (a terminal closed)")
        << QList<Request>{Request::SessionManager, Request::Sighup};
    QTest::newRow("the session manager's end, then SIGTERM and SIGHUP")
        << QList<Request>{Request::SessionManager, Request::Sigterm, Request::Sighup};
    QTest::newRow("SIGTERM, then SIGHUP") << QList<Request>{Request::Sigterm, Request::Sighup};
    QTest::newRow("SIGHUP, then SIGTERM") << QList<Request>{Request::Sighup, Request::Sigterm};
}

// A session that ends asks one after the other (its manager's end, then SIGTERM to the processes
// still there, with SIGHUP to those of the terminals it closes): one end, told once, which goes on to
// its own end; the program is not ended at once. The test keeps the request to quit from the
// application itself, which would end the test program.
void tst_SystemEnd::sessionsEndIsOneEnd()
{
    QFETCH(QList<Request>, requests);
    KeptFromTheApplication kept(QEvent::Quit);
    const systemend::EndSignals endSignals;
    systemend::Watch watch(endSignals);
    const QSignalSpy told(&watch, &systemend::Watch::endRequested);
    for (const Request request : std::as_const(requests))
        send(request);
    QVERIFY(systemend::Requested());
    QVERIFY(QTest::qWaitFor([&told] { return told.count() > 0; }, kPatienceMs));
    QTest::qWait(3 * ModalEscape::kLookMs);
    QCOMPARE(told.count(), 1);
}

void tst_SystemEnd::onlyTheSameSignalAgainEndsAtOnce_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<int>("endedBy"); // 0: the process went on to its own end
    QTest::newRow("SIGTERM twice") << SIGTERM << SIGTERM << SIGTERM;
    QTest::newRow("SIGHUP twice") << SIGHUP << SIGHUP << SIGHUP;
    QTest::newRow("Ctrl+C twice") << SIGINT << SIGINT << SIGINT;
    QTest::newRow("SIGTERM, then SIGHUP") << SIGTERM << SIGHUP << 0;
    QTest::newRow("Ctrl+C, then SIGTERM") << SIGINT << SIGTERM << 0;
}

// In a process of its own, which knows nothing of the toolkit: the same signal again ends it at once,
// as the signal ends a process by default; another does not.
void tst_SystemEnd::onlyTheSameSignalAgainEndsAtOnce()
{
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(int, endedBy);
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // Only calls safe between fork and exec: the signals taken, the two sent, then the end.
        const systemend::EndSignals endSignals;
        ::raise(first);
        ::raise(second);
        ::_exit(0);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    if (endedBy == 0) {
        QVERIFY2(WIFEXITED(status) && WEXITSTATUS(status) == 0, qPrintable(QString::number(status)));
    } else {
        QVERIFY2(WIFSIGNALED(status), qPrintable(QString::number(status)));
        QCOMPARE(WTERMSIG(status), endedBy);
    }
}

// When what takes the end joins the watch.
enum class Joins { BeforeTheRequest, BeforeItIsTold, AfterItWasTold };

void tst_SystemEnd::endReachesWhatJoinsLate_data()
{
    QTest::addColumn<Joins>("joins");
    QTest::newRow("before the request") << Joins::BeforeTheRequest;
    QTest::newRow("between the request and its telling") << Joins::BeforeItIsTold;
    QTest::newRow("after the request was told") << Joins::AfterItWasTold;
}

// The end reaches what takes it whenever that joins, once, from the event loop: never inside the
// call that hands it over, never missed because the telling came first.
void tst_SystemEnd::endReachesWhatJoinsLate()
{
    QFETCH(Joins, joins);
    const systemend::EndSignals endSignals;
    systemend::Watch watch(endSignals);
    const QSignalSpy told(&watch, &systemend::Watch::endRequested);
    QObject taker;
    int taken = 0;
    const auto join = [&] { systemend::WhenRequested(&taker, [&taken] { ++taken; }); };
    if (joins == Joins::BeforeTheRequest)
        join();
    ::raise(SIGTERM);
    if (joins == Joins::BeforeItIsTold)
        join();
    QVERIFY(QTest::qWaitFor([&told] { return told.count() > 0; }, kPatienceMs));
    if (joins == Joins::AfterItWasTold) {
        join();
        QCOMPARE(taken, 0);
    }
    QTRY_COMPARE_WITH_TIMEOUT(taken, 1, kPatienceMs);
}

// A modal window up when the end comes is answered as its Escape answers it, and so is one that
// comes up as the program winds down.
void tst_SystemEnd::modalWindowsAreAnsweredFromTheRequestOn()
{
    const systemend::EndSignals endSignals;
    systemend::Watch watch(endSignals);
    QDialog up;
    QTimer::singleShot(0, &watch, [&watch] { ::raise(SIGTERM); });
    QTimer::singleShot(kPatienceMs, &up, [&up] { up.done(QDialog::Accepted); });
    QCOMPARE(up.exec(), int(QDialog::Rejected));

    QDialog after;
    QTimer::singleShot(kPatienceMs, &after, [&after] { after.done(QDialog::Accepted); });
    QCOMPARE(after.exec(), int(QDialog::Rejected));
}

// nohup starts a program with SIGHUP ignored, so that it outlives its terminal: so it does.
void tst_SystemEnd::ignoredSignalStaysIgnored()
{
    struct sigaction ignored = {};
    ignored.sa_handler = SIG_IGN;
    struct sigaction before = {};
    ::sigaction(SIGHUP, &ignored, &before);
    {
        const systemend::EndSignals endSignals;
        QVERIFY(disposition(SIGHUP) == SIG_IGN);
        ::raise(SIGHUP);
        QVERIFY(!systemend::Requested());
    }
    ::sigaction(SIGHUP, &before, nullptr);
}

void tst_SystemEnd::signalsAreAsBeforeOnceGivenBack()
{
    for (const int number : {SIGTERM, SIGHUP, SIGINT}) {
        const auto before = disposition(number);
        {
            const systemend::EndSignals endSignals;
            QVERIFY(disposition(number) != before);
        }
        QVERIFY(disposition(number) == before);
    }
    QVERIFY(!systemend::Requested());
}

KV_TEST_MAIN(tst_SystemEnd)
#include "tst_systemend.moc"
