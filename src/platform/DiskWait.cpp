#include "platform/DiskWait.h"

#include "platform/BesideWindow.h"
#include "platform/ShortSteps.h"
#include "platform/SteadyClock.h"
#include "platform/UserInput.h"

#include <QDebug>
#include <QGuiApplication>
#include <QPointer>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cerrno>
#include <exception>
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

// A listener alive: what it tells, and when the command it counts for began.
struct Listening
{
    const LongWaitListener *listener;
    std::function<void()> heard;
    steadyclock::Moment began;
};

// The listeners alive, the one that hears last. Only the window's thread waits beside the window.
std::vector<Listening> s_listeners;

// Whether the command counted by the listener that hears has run long enough to show that it waits.
bool longWaitHeard()
{
    return !s_listeners.empty() && shortsteps::ProgressDue(s_listeners.back().began);
}

// Tells the listener that hears that the command has run a second and waits for the disk. Showing
// that a command works is no part of its write: what fails there leaves the wait as it is.
void tellLongWait()
{
    try {
        s_listeners.back().heard();
    } catch (const std::exception &failure) {
        qWarning().noquote() << QStringLiteral("A long wait for the disk could not be shown: %1")
                                    .arg(QString::fromLocal8Bit(failure.what()));
    }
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
    const auto ended = qScopeGuard([] { endWait(); });
    bool stepped = false;
    bool told = false;
    besidewindow::Run(wait, [&] {
        // The first call comes as the wait begins: a wait the disk answers within a step lets no
        // event through.
        if (!std::exchange(stepped, true))
            return;
        // Told before the step's events pass, so that what it shows is drawn with them.
        if (!told && longWaitHeard()) {
            told = true;
            tellLongWait();
        }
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

LongWaitListener::LongWaitListener(std::function<void()> heard)
{
    s_listeners.push_back({this, std::move(heard), steadyclock::now()});
}

LongWaitListener::~LongWaitListener()
{
    s_listeners.erase(std::find_if(s_listeners.begin(), s_listeners.end(),
                                   [this](const Listening &listening) { return listening.listener == this; }));
}

void LongWaitListener::restart()
{
    for (Listening &listening : s_listeners)
        if (listening.listener == this)
            listening.began = steadyclock::now();
}

} // namespace diskwait
