#include "platform/SystemEnd.h"

#include <QCoreApplication>
#include <QDebug>
#include <QEvent>
#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

// The X session management's headers define macros of common words (Bool, Status, True, False)
// that would change what any header after them declares: they come after every other include.
#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>

namespace systemend {

namespace {

constexpr std::array<int, 3> kEndSignals{SIGTERM, SIGHUP, SIGINT};

// What the signal handler shares with the rest of the program. The handler may run on any thread,
// between any two instructions of it: lock-free atomics alone.
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler may touch lock-free atomics alone");
// The requests so far: kEndAsked once anything asked the end, and each end signal's own bit once it
// came.
std::atomic<int> s_requests = 0;
// The socket the handler writes its byte into; -1 without one.
std::atomic<int> s_writeEnd = -1;

constexpr int kEndAsked = 1;

constexpr int signalBit(std::size_t index)
{
    return 2 << index;
}

// The watch that runs, which the session manager's connection lost reaches: the libraries call
// their handlers with the connection alone.
Watch *s_watch = nullptr;

// Runs on whatever thread the signal reaches, between any two instructions of it: it makes calls
// that are safe there alone.
void onEndSignal(int number)
{
    std::size_t index = 0;
    while (index + 1 < kEndSignals.size() && kEndSignals[index] != number)
        ++index;
    const int before = s_requests.fetch_or(kEndAsked | signalBit(index));
    if (before & signalBit(index)) {
        // The same signal again: the program ends at once, as the signal ends a program by default,
        // when the handler returns and the signal, blocked until then, is let through.
        struct sigaction byDefault = {};
        byDefault.sa_handler = SIG_DFL;
        ::sigaction(number, &byDefault, nullptr);
        ::raise(number);
        return;
    }
    // Another way asked the end already (the session manager, another signal of the session's
    // end): this one is part of that end.
    if (before & kEndAsked)
        return;
    const int savedError = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(s_writeEnd.load(), &byte, 1);
    errno = savedError;
}

} // namespace

EndSignals::EndSignals()
{
    static_assert(kEndSignals.size() == kCount);
    s_requests = 0;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, m_ends.data()) != 0) {
        // Without the pair no signal can be taken safely: the signals keep ending the program at once.
        qWarning().noquote() << QStringLiteral("The system's end signals cannot be taken: %1")
                                    .arg(QString::fromLocal8Bit(std::strerror(errno)));
        m_ends = {-1, -1};
        return;
    }
    s_writeEnd = m_ends[1];
    struct sigaction handler = {};
    handler.sa_handler = onEndSignal;
    // One end signal at a time; a call the signal breaks into goes on where the system can.
    ::sigemptyset(&handler.sa_mask);
    for (const int number : kEndSignals)
        ::sigaddset(&handler.sa_mask, number);
    handler.sa_flags = SA_RESTART;
    for (std::size_t k = 0; k < kEndSignals.size(); ++k) {
        if (::sigaction(kEndSignals[k], nullptr, &m_previous[k]) != 0 || m_previous[k].sa_handler == SIG_IGN)
            continue;
        m_taken[k] = ::sigaction(kEndSignals[k], &handler, nullptr) == 0;
    }
}

EndSignals::~EndSignals()
{
    for (std::size_t k = 0; k < kEndSignals.size(); ++k)
        if (m_taken[k])
            ::sigaction(kEndSignals[k], &m_previous[k], nullptr);
    s_writeEnd = -1;
    for (const int end : m_ends)
        if (end >= 0)
            ::close(end);
    s_requests = 0;
}

// The libraries' handlers of a broken connection end the process at once (exit(1)): then no setting
// would be written and the lock files would stay. While it lives the watch's stand in their place,
// and the libraries' are given back when it goes.
class Watch::SessionManagerLoss
{
public:
    SessionManagerLoss()
        : m_previousIceIOError(IceSetIOErrorHandler(onIceIOError)), m_previousIceError(IceSetErrorHandler(onIceError)),
          m_previousSmcError(SmcSetErrorHandler(onSmcError))
    {}
    ~SessionManagerLoss()
    {
        IceSetIOErrorHandler(m_previousIceIOError);
        IceSetErrorHandler(m_previousIceError);
        SmcSetErrorHandler(m_previousSmcError);
        if (m_silentWriteEnd >= 0)
            ::close(m_silentWriteEnd);
    }
    SessionManagerLoss(const SessionManagerLoss &) = delete;
    SessionManagerLoss &operator=(const SessionManagerLoss &) = delete;

private:
    static void onIceIOError(IceConn connection) { lose(connection, "no more data"); }
    static void onIceError(IceConn connection, Bool, int, unsigned long, int, int severity, IcePointer)
    {
        if (severity != IceCanContinue)
            lose(connection, "an error of the connection");
    }
    static void onSmcError(SmcConn connection, Bool, int, unsigned long, int, int severity, SmPointer)
    {
        if (severity != IceCanContinue)
            lose(SmcGetIceConnection(connection), "an error of the session protocol");
    }

    // The session manager's connection broke (the manager killed, crashed, or gone before its
    // clients), or the manager spoke so that the connection cannot go on: the session ends, and so
    // does the program, as at the system's end. Called from inside libICE, where nothing may throw.
    static void lose(IceConn connection, const char *why) noexcept
    {
        try {
            if (!s_watch)
                return;
            s_watch->m_sessionManagerLoss->silence(IceConnectionNumber(connection));
            qWarning().noquote() << QStringLiteral("The session manager's connection was lost (%1): the program ends.")
                                        .arg(QLatin1String(why));
            s_watch->request();
        } catch (...) {
        }
    }

    // The toolkit reads the session manager's socket whenever it is readable, which a socket whose
    // other end is gone is at once and for ever: its number is given to the read end of a pipe that
    // nothing writes into, whose write end stays open while the watch lives, so that nothing spins
    // and the number names no other file.
    void silence(int socket)
    {
        std::array<int, 2> pipeEnds{};
        if (socket < 0 || m_silentWriteEnd >= 0 || ::pipe2(pipeEnds.data(), O_CLOEXEC) != 0)
            return;
        ::dup3(pipeEnds[0], socket, O_CLOEXEC);
        ::close(pipeEnds[0]);
        m_silentWriteEnd = pipeEnds[1];
    }

    IceIOErrorHandler m_previousIceIOError;
    IceErrorHandler m_previousIceError;
    SmcErrorHandler m_previousSmcError;
    int m_silentWriteEnd = -1;
};

Watch::Watch(const EndSignals &taken) : m_sessionManagerLoss(std::make_unique<SessionManagerLoss>())
{
    Q_ASSERT(!s_watch);
    s_watch = this;
    if (const int readEnd = taken.readEnd(); readEnd >= 0) {
        m_notifier = new QSocketNotifier(qintptr(readEnd), QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, [this, readEnd] {
            std::array<char, 16> bytes{};
            while (::read(readEnd, bytes.data(), bytes.size()) > 0) {
            }
            takeRequest();
        });
    }
    QCoreApplication::instance()->installEventFilter(this);
}

Watch::~Watch()
{
    m_sessionManagerLoss.reset();
    s_watch = nullptr;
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
    if (s_requests.fetch_or(kEndAsked) & kEndAsked)
        return;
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
    return (s_requests.load() & kEndAsked) != 0;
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
