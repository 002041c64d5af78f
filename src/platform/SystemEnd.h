#pragma once

#include "platform/ModalEscape.h"

#include <QObject>

#include <array>
#include <csignal>
#include <functional>
#include <memory>
#include <optional>

class QSocketNotifier;

// The system's requests that the program end: the signals by which the end of the user's session,
// a shutdown, a closed terminal or Ctrl+C reach it (SIGTERM, SIGHUP, SIGINT), and the session
// manager's end of the session where the window system has one (under X with a session manager),
// which the toolkit hands the application as a request to quit (QEvent::Quit). Not the session
// manager's request to save (QGuiApplication::commitDataRequest): that also comes at a checkpoint of
// a session that goes on, and before an end of the session that may yet be cancelled.
//
// The session manager's connection lost (the manager killed or crashed, or gone before its
// clients) is such an end too, where the libraries of the X session management would end the program
// at once: their handlers of a broken connection request the end, and the connection, of no more use,
// falls silent.
//
// A signal is taken safely: its handler makes no toolkit call. It notes that the end was asked and
// writes one byte into a socket pair, whose other end a QSocketNotifier reads on the thread that made
// the watch; there the first request is told (endRequested), once, from the event loop. The session
// manager's end is told the same way (request()), and left to the application too, whose windows
// may refuse to close meanwhile.
//
// From the first request on the program waits for no answer, the user being gone as likely as not:
// every modal window is closed as its Escape key closes it (ModalEscape), so that what runs comes to
// its end unattended. The requests that the end of a session brings one after the other (the
// session manager's end, then SIGTERM to the processes still there and SIGHUP to those of the
// terminals it closes) are one end, which goes on to its own end. Only the same signal again, while
// the program still winds down (a second Ctrl+C, a second `kill`), ends it at once as the signal ends
// a program by default: it leaves what a kill leaves (a file written whole or not at all, the
// database whole by its transactions, the lock files for the next start to take over).
namespace systemend {

// The end signals taken from the program's very start: made before the application, so that a
// signal that comes while the program starts is noted as any other (Requested) and ends the start
// as the start's end does, instead of ending the process at once as the signal would by default. A
// signal that was ignored when the program started (nohup ignores SIGHUP) stays ignored, as the user
// asked. While it lives the signals are noted; once it goes each is as it was before. One at a time
// in a process.
class EndSignals
{
public:
    EndSignals();
    ~EndSignals();
    EndSignals(const EndSignals &) = delete;
    EndSignals &operator=(const EndSignals &) = delete;

    // The end of the socket pair that a signal's first request writes its byte into; -1 when the pair
    // could not be made, and then the signals end the program at once, as by default.
    int readEnd() const { return m_ends[0]; }

private:
    static constexpr std::size_t kCount = 3;

    std::array<struct sigaction, kCount> m_previous{};
    std::array<bool, kCount> m_taken{}; // the signal's handler is ours
    std::array<int, 2> m_ends{-1, -1};  // read, write
};

class Watch : public QObject
{
    Q_OBJECT

public:
    // Tells the requests of the signals `taken` takes, and takes the application's requests to quit
    // and the session manager's connection lost, until it goes. One watch at a time in a process,
    // made once the application is; `taken` outlives it.
    explicit Watch(const EndSignals &taken);
    ~Watch() override;
    Watch(const Watch &) = delete;
    Watch &operator=(const Watch &) = delete;

    // The end asked as a first signal asks it; nothing more once one was asked.
    void request();
    // Whether the first request was told (endRequested).
    bool told() const { return m_escape.has_value(); }

signals:
    // The first request, once, from the event loop.
    void endRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The watch's handlers of the session manager's connection lost in place of the libraries'
    // (SystemEnd.cpp), and the silence of the lost connection.
    class SessionManagerLoss;

    void takeRequest();

    QSocketNotifier *m_notifier = nullptr;
    std::unique_ptr<SessionManagerLoss> m_sessionManagerLoss;
    std::optional<ModalEscape> m_escape; // from the first request on
};

// Whether the end was asked since the end signals were taken (EndSignals), at once from the
// signal's arrival on, even before the event loop tells it; false without them.
bool Requested();

// Hands the end to `onEnd`, run from the event loop while `context` lives, whenever the end is
// asked: at the watch's telling, or, where it was told already, at once after this call. So what
// joins late (the main window, made after a start that let events through) never misses a request.
// Nothing without a watch.
void WhenRequested(QObject *context, std::function<void()> onEnd);

} // namespace systemend
