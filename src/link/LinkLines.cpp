/*
 * Sets up both lines at construction and routes frames and blank-image requests by asking
 * InfraredInUse() at each call. No choice is stored, so two calls in a row may reach different
 * lines.
 */
#include "link/LinkLines.h"

#include "core/modBinaryDump.h"
#include "platform/Failure.h"

LinkLines::LinkLines()
{
    m_serial.setCommPort(4);
    m_serial.setSettings(QStringLiteral("9600,n,8,1"));
    m_serial.setHandshaking(SerialPort::NoHandshaking);
    m_serial.setRTSEnable(false);
    m_serial.setDTREnable(false);

    m_infrared.setSearch(!m_infrared.DevicePresent());
    m_infrared.setPortOpen(false);
}

SerialLine &LinkLines::Active()
{
    // The cast gives both branches the common base type, which the conditional operator needs.
    return InfraredInUse() ? static_cast<SerialLine &>(m_infrared) : m_serial;
}

const SerialLine &LinkLines::Active() const
{
    return InfraredInUse() ? static_cast<const SerialLine &>(m_infrared) : m_serial;
}

bool LinkLines::Output(const QByteArray &frame)
{
    if (!InfraredInUse())
        return m_serial.Output(frame);
    const int blockLength = m_infrared.BlockLength();
    // The former length is put back below whether or not the frame was accepted, so a refused
    // frame does not end block mode.
    m_infrared.setBlockLength(0);
    const bool sent = m_infrared.Output(frame);
    m_infrared.setBlockLength(blockLength);
    return sent;
}

void LinkLines::CreateBlankImage(const QString &path, qint32 size)
{
    if (!InfraredInUse()) {
        modBinaryDump::CreateBlankImage(path, size);
        return;
    }
    m_infrared.setImagePath(path);
    QString error;
    if (!m_infrared.CreateImage(&error))
        throw Failure(Failure::Kind::File, QStringLiteral("Cannot create %1: %2").arg(path, error));
}
