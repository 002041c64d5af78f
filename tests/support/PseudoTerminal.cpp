#include "support/PseudoTerminal.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <vector>

namespace {

// The folders the toolkit's serial port may keep its lock file of a device in ("LCK..pts_7").
constexpr const char *kPortLockFolders[] = {"/var/lock", "/etc/locks", "/var/spool/locks",  "/var/spool/uucp",
                                            "/tmp",      "/var/tmp",   "/var/lock/lockdev", "/run/lock"};

// Whether a port still holds the lock of the device's name. The system hands out the name of a pair
// again once the pair is closed, while the port of another test whose line was cut may keep that
// name's lock until it is closed itself: a port opening the new pair by that name would be refused.
bool portLockStands(const QByteArray &slaveName)
{
    QByteArray name = slaveName.mid(int(std::strlen("/dev/")));
    name.replace('/', '_');
    for (const char *folder : kPortLockFolders)
        if (::access((QByteArray(folder) + "/LCK.." + name).constData(), F_OK) == 0)
            return true;
    return false;
}

} // namespace

PseudoTerminal::PseudoTerminal()
{
    // A pair whose name a port's lock still holds is kept open aside while the next is opened, so
    // that the system does not hand the same name out again.
    constexpr int kMostPairs = 32;
    std::vector<int> aside;
    for (int pair = 0; pair < kMostPairs && openPair() && portLockStands(m_slavePath.toLocal8Bit()); ++pair) {
        aside.push_back(m_master);
        aside.push_back(m_slave);
        m_master = m_slave = -1;
        m_slavePath.clear();
    }
    for (const int descriptor : aside)
        ::close(descriptor);
    if (m_master < 0 && m_error.isEmpty())
        m_error = QStringLiteral("every pseudo-terminal opened bears the name of a device a port holds locked");
}

bool PseudoTerminal::openPair()
{
    m_master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        close();
        return false;
    }
    const QByteArray slaveName = ptsname(m_master);
    m_slave = ::open(slaveName.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    termios raw{};
    if (m_slave < 0 || tcgetattr(m_slave, &raw) != 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        close();
        return false;
    }
    m_slavePath = QString::fromLocal8Bit(slaveName);
    cfmakeraw(&raw);
    tcsetattr(m_slave, TCSANOW, &raw);
    return true;
}

PseudoTerminal::~PseudoTerminal()
{
    close();
}

QByteArray PseudoTerminal::readAvailable()
{
    QByteArray bytes;
    char buffer[4096];
    while (m_master >= 0) {
        const ssize_t count = ::read(m_master, buffer, sizeof buffer);
        if (count <= 0)
            break;
        bytes.append(buffer, count);
    }
    return bytes;
}

qint64 PseudoTerminal::write(const QByteArray &bytes)
{
    if (m_master < 0)
        return -1;
    const ssize_t count = ::write(m_master, bytes.constData(), bytes.size());
    if (count < 0)
        return errno == EAGAIN ? 0 : -1;
    return count;
}

void PseudoTerminal::close()
{
    if (m_slave >= 0)
        ::close(m_slave);
    if (m_master >= 0)
        ::close(m_master);
    m_slave = m_master = -1;
}
