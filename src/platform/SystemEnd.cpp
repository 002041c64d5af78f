#include "platform/SystemEnd.h"

#include <QCoreApplication>
#include <QDebug>
#include <QEvent>
#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <utility>

#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace systemend {

namespace {

constexpr std::array<int, 3> kEndSignals{SIGTERM, SIGHUP, SIGINT};

// What the signal handler shares with the window's thread: only values it may touch safely.
volatile std::sig_atomic_t s_requested = 0;
volatile std::sig_atomic_t s_writeEnd = -1; // the socket the handler writes its byte into

bool s_watching = false;
std::array<struct sigaction, kEndSignals.size()> s_previous{};
std::array<bool, kEndSignals.size()> s_taken{}; // the signal's handler is ours
int s_readEnd = -1;

// The watch that runs, which the session manager's connection lost asks to end the program.
Watch *s_watch = nullptr;
IceIOErrorHandler s_previousIceIOError = nullptr;
IceErrorHandler s_previousIceError = nullptr;
SmcErrorHandler s_previousSmcError = nullptr;
// The end of a pipe whose other end stands where the lost connection's socket stood (silence).
int s_silentWriteEnd = -1;

// The toolkit reads the session manager's socket whenever it is readable, which a socket whose other
// end is gone is at once and for ever: its number is given to the read end of a pipe that nothing
// writes into, whose write end stays open, so that nothing spins and the number names no other file.
void silence(IceConn connection)
{
    const int socket = IceConnectionNumber(connection);
    std::array<int, 2> pipeEnds{};
    if (socket < 0 || s_silentWriteEnd >= 0 || ::pipe2(pipeEnds.data(), O_CLOEXEC) != 0)
        return;
    ::dup3(pipeEnds[0], socket, O_CLOEXEC);
    ::close(pipeEnds[0]);
    s_silentWriteEnd = pipeEnds[1];
}

// The session manager's connection broke (the manager killed, crashed, or gone before its clients),
// or the manager spoke so that the connection cannot go on: the session ends, and so does the program,
// as at the system's end. Called from inside libICE, where nothing may throw.
void loseSessionManager(IceConn connection, const char *why) noexcept
{
    try {
        silence(connection);
        qWarning().noquote() << QStringLiteral("The session manager's connection was lost (%1): the program ends.")
                                    .arg(QLatin1String(why));
        if (s_watch)
            s_watch->request();
    } catch (...) {
    }
}

void onIceIOError(IceConn connection)
{
    loseSessionManager(connection, "no more data");
}

void onIceError(IceConn connection, Bool, int, unsigned long, int, int severity, IcePointer)
{
    if (severity != IceCanContinue)
        loseSessionManager(connection, "an error of the connection");
}

void onSmcError(SmcConn connection, Bool, int, unsigned long, int, int severity, SmPointer)
{
    if (severity != IceCanContinue)
        loseSessionManager(SmcGetIceConnection(connection), "an error of the session protocol");
}

// In place of the libraries' defaults, which end the process at once (exit(1)) when the connection
// breaks: then no setting would be written and the lock files would stay.
void takeSessionManagerErrors()
{
    s_previousIceIOError = IceSetIOErrorHandler(onIceIOError);
    s_previousIceError = IceSetErrorHandler(onIceError);
    s_previousSmcError = SmcSetErrorHandler(onSmcError);
}

void giveSessionManagerErrorsBack()
{
    IceSetIOErrorHandler(s_previousIceIOError);
    IceSetErrorHandler(s_previousIceError);
    SmcSetErrorHandler(s_previousSmcError);
}

// Runs on whatever thread the signal reaches, between any two instructions of it: it makes calls
// that are safe there alone.
void onEndSignal(int number)
{
    if (s_requested) {
        // Asked again: the program ends at once, as the signal ends a program by default, when the
        // handler returns and the signal, blocked until then, is let through.
        struct sigaction byDefault = {};
        byDefault.sa_handler = SIG_DFL;
        ::sigaction(number, &byDefault, nullptr);
        ::raise(number);
        return;
    }
    s_requested = 1;
    const int savedError = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(s_writeEnd, &byte, 1);
    errno = savedError;
}

// Takes the end signals: a signal that was ignored when the program started (nohup ignores SIGHUP)
// stays ignored, as the user asked.
void takeSignals()
{
    struct sigaction handler = {};
    handler.sa_handler = onEndSignal;
    // One end signal at a time; a call the signal breaks into goes on where the system can.
    ::sigemptyset(&handler.sa_mask);
    for (const int number : kEndSignals)
        ::sigaddset(&handler.sa_mask, number);
    handler.sa_flags = SA_RESTART;
    for (std::size_t k = 0; k < kEndSignals.size(); ++k) {
        s_taken[k] = false;
        if (::sigaction(kEndSignals[k], nullptr, &s_previous[k]) != 0 || s_previous[k].sa_handler == SIG_IGN)
            continue;
        s_taken[k] = ::sigaction(kEndSignals[k], &handler, nullptr) == 0;
    }
}

void giveSignalsBack()
{
    for (std::size_t k = 0; k < kEndSignals.size(); ++k)
        if (std::exchange(s_taken[k], false))
            ::sigaction(kEndSignals[k], &s_previous[k], nullptr);
}

} // namespace

Watch::Watch()
{
    Q_ASSERT(!s_watching);
    s_watching = true;
    s_watch = this;
    s_requested = 0;
    takeSessionManagerErrors();
    std::array<int, 2> ends{};
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, ends.data()) != 0) {
        // Without the pair no signal can be taken safely: the signals keep ending the program at once.
        qWarning().noquote() << QStringLiteral("The system's end signals cannot be taken: %1")
                                    .arg(QString::fromLocal8Bit(std::strerror(errno)));
    } else {
        s_readEnd = ends[0];
        s_writeEnd = ends[1];
        m_notifier = new QSocketNotifier(qintptr(s_readEnd), QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, [this] {
            std::array<char, 16> bytes{};
            while (::read(s_readEnd, bytes.data(), bytes.size()) > 0) {
            }
            takeRequest();
        });
        takeSignals();
    }
    QCoreApplication::instance()->installEventFilter(this);
}

Watch::~Watch()
{
    giveSessionManagerErrorsBack();
    s_watch = nullptr;
    giveSignalsBack();
    delete m_notifier;
    for (const int end : {s_readEnd, int(s_writeEnd)})
        if (end >= 0)
            ::close(end);
    s_readEnd = -1;
    s_writeEnd = -1;
    s_requested = 0;
    s_watching = false;
}

bool Watch::eventFilter(QObject *watched, QEvent *event)
{
    // The session manager's end is such a request to quit, which the toolkit sends the application.
    // The program's own end asks to quit too, once its window has closed: a request then changes
    // nothing, the program ending already.
    if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit)
        request();
    return QObject::eventFilter(watched, event);
}

void Watch::request()
{
    if (s_requested)
        return;
    s_requested = 1;
    QMetaObject::invokeMethod(this, &Watch::takeRequest, Qt::QueuedConnection);
}

void Watch::takeRequest()
{
    if (m_escape)
        return;
    m_escape.emplace();
    emit endRequested();
}

bool Requested()
{
    return s_requested != 0;
}

void WhenRequested(QObject *context, std::function<void()> onEnd)
{
    if (!s_watch)
        return;
    if (s_watch->told())
        QMetaObject::invokeMethod(context, std::move(onEnd), Qt::QueuedConnection);
    else
        QObject::connect(s_watch, &Watch::endRequested, context, std::move(onEnd), Qt::SingleShotConnection);
}

} // namespace systemend
