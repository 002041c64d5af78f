#include "support/PseudoTerminal.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

PseudoTerminal::PseudoTerminal()
{
    m_master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        close();
        return;
    }
    const QByteArray slaveName = ptsname(m_master);
    m_slave = ::open(slaveName.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    termios raw{};
    if (m_slave < 0 || tcgetattr(m_slave, &raw) != 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        close();
        return;
    }
    m_slavePath = QString::fromLocal8Bit(slaveName);
    cfmakeraw(&raw);
    tcsetattr(m_slave, TCSANOW, &raw);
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
