#include "shell/UserRunningCopy.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QSocketNotifier>
#include <QThread>

#include <cerrno>
#include <cstddef>
#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// The address of `name` in the abstract namespace: a path that begins with a zero byte, whose
// length is the address's own (no terminating zero).
struct AbstractAddress
{
    sockaddr_un address{};
    socklen_t length = 0;
};

AbstractAddress abstractAddress(const QString &name)
{
    AbstractAddress named;
    named.address.sun_family = AF_UNIX;
    const QByteArray bytes = name.toUtf8().left(int(sizeof(named.address.sun_path)) - 1);
    std::memcpy(named.address.sun_path + 1, bytes.constData(), std::size_t(bytes.size()));
    named.length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + std::size_t(bytes.size()));
    return named;
}

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

int newSocket()
{
    return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
}

} // namespace

QString UserRunningCopy::nameOfThisUser()
{
    return nameForRun(qEnvironmentVariable("KVDORIN_RUNNING_COPY_NAME"));
}

QString UserRunningCopy::nameForRun(const QString &run)
{
    return (run.isEmpty() ? QStringLiteral("kvdorin-running-copy") : run) + QLatin1Char('-')
           + QString::number(::geteuid());
}

UserRunningCopy::UserRunningCopy() = default;

UserRunningCopy::~UserRunningCopy()
{
    release();
}

UserRunningCopy::Outcome UserRunningCopy::take(const QString &name)
{
    release();
    // A copy started the moment another has bound the name finds it bound, its connections refused
    // until the other listens: it asks again before it takes itself for the only copy.
    constexpr unsigned long kAgainAfterMs = 10;
    const QDeadlineTimer patience(kListenAwaitedMs);
    for (;;) {
        if (const std::optional<Outcome> outcome = tryTake(name))
            return *outcome;
        if (patience.hasExpired())
            return Outcome::NotTaken;
        QThread::msleep(kAgainAfterMs);
    }
}

std::optional<UserRunningCopy::Outcome> UserRunningCopy::tryTake(const QString &name)
{
    m_error.clear();
    const AbstractAddress named = abstractAddress(name);
    const int socket = newSocket();
    if (socket < 0) {
        m_error = systemError();
        return Outcome::NotTaken;
    }
    if (::bind(socket, reinterpret_cast<const sockaddr *>(&named.address), named.length) == 0
        && ::listen(socket, SOMAXCONN) == 0) {
        m_socket = socket;
        m_asking = std::make_unique<QSocketNotifier>(qintptr(socket), QSocketNotifier::Read);
        QObject::connect(m_asking.get(), &QSocketNotifier::activated, m_asking.get(), [socket] {
            for (int asker; (asker = ::accept4(socket, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;)
                ::close(asker);
        });
        return Outcome::Taken;
    }
    const bool inUse = errno == EADDRINUSE;
    m_error = systemError();
    ::close(socket);
    if (!inUse)
        return Outcome::NotTaken;

    // Who holds the name: the holder's user id as the system gives it for the connection.
    const int asking = newSocket();
    if (asking < 0) {
        m_error = systemError();
        return Outcome::NotTaken;
    }
    std::optional<Outcome> outcome = Outcome::NotTaken;
    ucred holder{};
    socklen_t size = sizeof(holder);
    if (::connect(asking, reinterpret_cast<const sockaddr *>(&named.address), named.length) != 0) {
        if (errno == ECONNREFUSED)
            outcome.reset(); // bound, not listening yet
        m_error = systemError();
    } else if (::getsockopt(asking, SOL_SOCKET, SO_PEERCRED, &holder, &size) != 0) {
        m_error = systemError();
    } else if (holder.uid == ::geteuid()) {
        outcome = Outcome::HeldByAnotherCopy;
    } else {
        m_error = QStringLiteral("held by the user id %1").arg(holder.uid);
    }
    ::close(asking);
    return outcome;
}

void UserRunningCopy::release()
{
    m_asking.reset();
    if (m_socket >= 0)
        ::close(m_socket);
    m_socket = -1;
}
