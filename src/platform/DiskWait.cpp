#include "platform/DiskWait.h"

#include "platform/BesideWindow.h"
#include "platform/UserInput.h"

#include <QGuiApplication>
#include <QScopeGuard>
#include <QThread>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace diskwait {

namespace {

// The waits of this thread that let the window's events through.
thread_local int t_waiting = 0;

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
    const auto ended = qScopeGuard([] { --t_waiting; });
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

} // namespace diskwait
