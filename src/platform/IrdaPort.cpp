/*
 * Gathers a device's bytes in one buffer, which received() fills, by whole blocks in block mode,
 * and Input or WriteReceived empties, while Poll announces the link once per opening.
 */
#include "platform/IrdaPort.h"
#include "platform/WholeFile.h"

#include <QFileInfo>
#include <utility>

IrdaPort::IrdaPort(QObject *parent) : SerialLine(parent)
{}

QString IrdaPort::DevicePath()
{
    return qEnvironmentVariable("KVDORIN_IRDA_PORT");
}

bool IrdaPort::DevicePresent() const
{
    const QString path = DevicePath();
    return !path.isEmpty() && QFileInfo::exists(path);
}

bool IrdaPort::setPortOpen(bool open)
{
    if (open == PortOpen())
        return true;
    if (!open) {
        closePort();
        return true;
    }
    if (!DevicePresent() || !openDevice(DevicePath()))
        return false;
    // A new opening starts clean, so Poll announces the link again and no earlier bytes mix in.
    m_linkEstablished = false;
    m_received.clear();
    m_blockReply.clear();
    return true;
}

void IrdaPort::Poll()
{
    if (!PortOpen() || deviceLost() || m_linkEstablished || !DevicePresent())
        return;
    // Set before the signal, so a handler that calls Poll again raises no second event.
    m_linkEstablished = true;
    emit OnComm(EvLinkEstablished);
}

QByteArray IrdaPort::Input()
{
    return std::exchange(m_received, QByteArray());
}

void IrdaPort::setBlockLength(int length)
{
    m_blockLength = qMax(0, length);
    m_blockReply.clear();
}

bool IrdaPort::CreateImage(QString *error)
{
    return wholefile::replace(m_imagePath, QByteArray(ImageSize, '\xFF'), error);
}

qint64 IrdaPort::WriteReceived(qint64 offset)
{
    const QByteArray data = std::exchange(m_received, QByteArray());
    return wholefile::writeAt(m_imagePath, offset, data) ? data.size() : -1;
}

void IrdaPort::received()
{
    const QByteArray bytes = device().readAll();
    if (m_blockLength > 0) {
        m_blockReply += bytes;
        // For a block length of 256 this is 15 + 256 + 4 = 275; bytes past it are not kept for the
        // next reply.
        const int wholeReply = BlockHeadLength + m_blockLength + BlockTailLength;
        if (m_blockReply.size() < wholeReply)
            return;
        m_lastBlockReply = m_blockReply.left(wholeReply);
        m_received += m_lastBlockReply.mid(BlockHeadLength, m_blockLength);
        m_blockReply.clear();
    } else {
        m_received += bytes;
    }
    if (!m_received.isEmpty())
        emit OnComm(EvReceive);
}

void IrdaPort::lost()
{
    // Closed first, so that handlers of the event find the port closed.
    closePort();
    emit OnComm(EvSocketError);
}
