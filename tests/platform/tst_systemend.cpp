// The system's requests that the program end: each end signal, and the session manager's end (a
// request to quit sent to the application), is noted at once and told once from the event loop,
// and from then on the program's modal windows are answered as their Escape answers them; a signal
// ignored when the program started stays ignored, and once the watch goes each signal is as it was
// before.

#include "platform/SystemEnd.h"

#include "support/TestMain.h"

#include <QDialog>
#include <QSignalSpy>
#include <QTimer>

#include <csignal>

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
    void sessionManagersEndIsToldOnce();
    void endReachesWhatJoinsLate_data();
    void endReachesWhatJoinsLate();
    void modalWindowsAreAnsweredFromTheRequestOn();
    void ignoredSignalStaysIgnored();
    void signalsAreAsBeforeOnceTheWatchGoes();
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
    systemend::Watch watch;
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

// The session manager's end reaches the application as a request to quit, which the toolkit sends
// it: told as a signal is, from the event loop, never inside the session manager's call. The test
// keeps the request from the application itself, which would end the test program.
void tst_SystemEnd::sessionManagersEndIsToldOnce()
{
    KeptFromTheApplication kept(QEvent::Quit);
    systemend::Watch watch;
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
    systemend::Watch watch;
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
    systemend::Watch watch;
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
        systemend::Watch watch;
        QVERIFY(disposition(SIGHUP) == SIG_IGN);
        ::raise(SIGHUP);
        QVERIFY(!systemend::Requested());
    }
    ::sigaction(SIGHUP, &before, nullptr);
}

void tst_SystemEnd::signalsAreAsBeforeOnceTheWatchGoes()
{
    for (const int number : {SIGTERM, SIGHUP, SIGINT}) {
        const auto before = disposition(number);
        {
            const systemend::Watch watch;
            QVERIFY(disposition(number) != before);
        }
        QVERIFY(disposition(number) == before);
    }
    QVERIFY(!systemend::Requested());
}

KV_TEST_MAIN(tst_SystemEnd)
#include "tst_systemend.moc"
