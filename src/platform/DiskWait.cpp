#include "platform/DiskWait.h"

#include "platform/BesideWindow.h"
#include "platform/UserInput.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cerrno>
#include <utility>
#include <vector>

#include <unistd.h>

namespace diskwait {

namespace {

// The waits of this thread that let the window's events through.
thread_local int t_waiting = 0;

// What is to run once they have ended (WhenWaitsEnd).
struct AfterWaits
{
    QPointer<const QObject> context;
    std::function<void()> then;
};
thread_local std::vector<AfterWaits> t_afterWaits;

// Hands what was to run once the waits have ended to the event loop.
void runAfterWaits()
{
    for (AfterWaits &after : std::exchange(t_afterWaits, {}))
        if (after.context)
            QTimer::singleShot(0, after.context, std::move(after.then));
}

// One wait of this thread that lets the window's events through has ended.
void endWait()
{
    if (--t_waiting == 0)
        runAfterWaits();
}

// Whether a wait here lets the window's events through: on the window's thread, with a window of
// the program shown, and not inside the events of another wait, which must not wait in turn.
bool besideWindow()
{
    const auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!application || QThread::currentThread() != application->thread() || userinput::passingEventsWhileWaiting())
        return false;
    const QWindowList windows = QGuiApplication::topLevelWindows();
    return std::any_of(windows.cbegin(), windows.cend(), [](const QWindow *window) { return window->isVisible(); });
}

} // namespace

void Run(const std::function<void()> &wait)
{
    if (!besideWindow()) {
        wait();
        return;
    }
    const userinput::Moment began = userinput::now();
    ++t_waiting;
    const auto ended = qScopeGuard(&endWait);
    bool stepped = false;
    besidewindow::Run(wait, [&] {
        // The first call comes as the wait begins: a wait the disk answers within a step lets no
        // event through.
        if (std::exchange(stepped, true))
            userinput::PassEventsWhileWaiting(began);
    });
}

bool waiting()
{
    return t_waiting > 0;
}

int Sync(int fd)
{
    int error = 0;
    // Beside the window: the sync touches the descriptor and `error` alone.
    Run([fd, &error] {
        if (::fdatasync(fd) != 0)
            error = errno;
    });
    return error;
}

void WhenWaitsEnd(const QObject *context, std::function<void()> then)
{
    t_afterWaits.push_back({context, std::move(then)});
    if (!waiting())
        runAfterWaits();
}

} // namespace diskwait
