// Work run beside the window: it runs on a thread of its own while the calling thread waits for it
// in steps, calling `between` as the work begins and between the steps until the work has ended;
// what the work throws is thrown on the calling thread, and whatever ends the wait, it ends only
// once the work has, for the work holds references into the caller's frame. Where no thread can be
// had, the work runs on the calling thread and is done all the same.

#include "platform/BesideWindow.h"
#include "platform/Failure.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <future>
#include <system_error>
#include <thread>

#include <unistd.h>

namespace {

// Long enough for a loaded machine never to reach it; a wait that does reports it.
constexpr std::chrono::seconds kPatience{30};

// Whether the thread `thread` of this process sleeps, as a thread blocked in a wait does: its state
// in the system's account of it, which follows the last ')' of its name.
bool sleeps(pid_t thread)
{
    QFile account(QStringLiteral("/proc/self/task/%1/stat").arg(thread));
    if (!account.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = account.readAll();
    const qsizetype nameEnd = text.lastIndexOf(')');
    return nameEnd >= 0 && text.size() > nameEnd + 2 && (text.at(nameEnd + 2) == 'S' || text.at(nameEnd + 2) == 'D');
}

} // namespace

class tst_BesideWindow : public QObject
{
    Q_OBJECT

private slots:
    void workRunsBesideWhileTheCallerSteps();
    void whatTheWorkThrowsReachesTheCaller();
    void aFailingStepWaitsForTheWork();
    void theWindowsEventsPassMeanwhile();
    void withoutAThreadTheWorkRunsHere();
};

// The work waits until `between` has been called a few times: so the caller is called as the work
// begins and again while it runs, not once it has ended.
void tst_BesideWindow::workRunsBesideWhileTheCallerSteps()
{
    constexpr int kStepsAwaited = 3;
    std::atomic<int> steps = 0;
    std::promise<void> enoughSteps;
    QThread *workThread = nullptr;
    bool released = false;
    besidewindow::Run(
        [&] {
            workThread = QThread::currentThread();
            released = enoughSteps.get_future().wait_for(kPatience) == std::future_status::ready;
        },
        [&] {
            if (++steps == kStepsAwaited)
                enoughSteps.set_value();
        });
    QVERIFY2(released, "the caller was not called while the work ran");
    QVERIFY(workThread != nullptr);
    QVERIFY(workThread != QThread::currentThread());
}

void tst_BesideWindow::whatTheWorkThrowsReachesTheCaller()
{
    try {
        besidewindow::Run([] { throw Failure(Failure::Kind::File, QStringLiteral("No room")); }, [] {});
        QFAIL("nothing was thrown");
    } catch (const Failure &failure) {
        QCOMPARE(failure.kind(), Failure::Kind::File);
        QCOMPARE(failure.message(), QStringLiteral("No room"));
    }
}

// `between` fails at once; the wait still lasts until the work has ended. The work ends once the
// caller sleeps in its wait for it, or has gone on: a caller that would not wait goes on first.
void tst_BesideWindow::aFailingStepWaitsForTheWork()
{
    const pid_t caller = gettid();
    std::promise<void> failed;
    std::shared_future<void> stepFailed = failed.get_future().share();
    std::atomic<bool> callerWentOn = false;
    std::atomic<bool> workEnded = false;
    bool endedBeforeTheCallerWentOn = false;
    try {
        besidewindow::Run(
            [&] {
                stepFailed.wait_for(kPatience);
                QDeadlineTimer patience(kPatience);
                while (!sleeps(caller) && !callerWentOn && !patience.hasExpired())
                    std::this_thread::yield();
                workEnded = true;
            },
            [&] {
                failed.set_value();
                throw Failure(Failure::Kind::Invalid, QStringLiteral("The step failed."));
            });
        QFAIL("nothing was thrown");
    } catch (const Failure &failure) {
        endedBeforeTheCallerWentOn = workEnded;
        callerWentOn = true;
        QCOMPARE(failure.message(), QStringLiteral("The step failed."));
    }
    QVERIFY(endedBeforeTheCallerWentOn);
}

// Without a `between` of its own the wait lets the window's events through: a timer set before it
// fires while the work waits for it.
void tst_BesideWindow::theWindowsEventsPassMeanwhile()
{
    std::promise<void> fired;
    std::future<void> timerFired = fired.get_future();
    QTimer::singleShot(0, this, [&fired] { fired.set_value(); });
    bool firedMeanwhile = false;
    besidewindow::Run([&] { firedMeanwhile = timerFired.wait_for(kPatience) == std::future_status::ready; });
    QVERIFY2(firedMeanwhile, "no event passed while the work ran");
}

// The system has no thread to give (its limit of processes reached): the work runs on the calling
// thread, no step between, and what it throws still reaches the caller.
void tst_BesideWindow::withoutAThreadTheWorkRunsHere()
{
    int starts = 0;
    const besidewindow::TestThreadStart noThread([&starts](const std::function<void()> &) -> std::future<void> {
        ++starts;
        throw std::system_error(EAGAIN, std::generic_category(), "Resource temporarily unavailable");
    });
    QThread *workThread = nullptr;
    int steps = 0;
    besidewindow::Run([&] { workThread = QThread::currentThread(); }, [&] { ++steps; });
    QCOMPARE(starts, 1);
    QCOMPARE(workThread, QThread::currentThread());
    QCOMPARE(steps, 0);

    try {
        besidewindow::Run([] { throw Failure(Failure::Kind::File, QStringLiteral("No room")); }, [] {});
        QFAIL("nothing was thrown");
    } catch (const Failure &failure) {
        QCOMPARE(failure.message(), QStringLiteral("No room"));
    }
    QCOMPARE(starts, 2);
}

QTEST_GUILESS_MAIN(tst_BesideWindow)
#include "tst_besidewindow.moc"
