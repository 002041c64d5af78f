#include "platform/IrdaPort.h"

#include <QFile>
#include <QFileInfo>
#include <utility>

namespace {

bool isLossOfDevice(QSerialPort::SerialPortError error)
{
    return error == QSerialPort::ResourceError || error == QSerialPort::ReadError
        || error == QSerialPort::WriteError;
}

} // namespace

IrdaPort::IrdaPort(QObject *parent) : QObject(parent), m_port(this)
{
    connect(&m_port, &QSerialPort::readyRead, this, &IrdaPort::onReadyRead);
    connect(&m_port, &QSerialPort::errorOccurred, this, &IrdaPort::onError);
}

IrdaPort::~IrdaPort()
{
    closeDevice();
}

QString IrdaPort::DevicePath()
{
    return qEnvironmentVariable("KVDORIN_IRDA_PORT");
}

bool IrdaPort::DevicePresent() const
{
    const QString path = DevicePath();
    return !path.isEmpty() && QFileInfo::exists(path);
}

bool IrdaPort::setSettings(const QString &text)
{
    const auto parsed = serialport::parseSettings(text);
    if (!parsed)
        return false;
    m_settingsText = text;
    m_settings = *parsed;
    if (m_open)
        serialport::applyLineSettings(m_port, m_settings);
    return true;
}

void IrdaPort::setDTREnable(bool on)
{
    m_dtr = on;
    if (m_open) {
        m_port.setDataTerminalReady(on);
        m_port.clearError();
    }
}

void IrdaPort::setRTSEnable(bool on)
{
    m_rts = on;
    if (m_open) {
        m_port.setRequestToSend(on);
        m_port.clearError();
    }
}

bool IrdaPort::setHandshaking(int mode)
{
    if (mode < SerialPort::NoHandshaking || mode > SerialPort::RtsCtsXonXoff)
        return false;
    m_handshaking = mode;
    if (m_open)
        serialport::applyHandshaking(m_port, mode);
    return true;
}

bool IrdaPort::setPortOpen(bool open)
{
    if (open == m_open)
        return true;
    if (!open) {
        closeDevice();
        m_open = false;
        return true;
    }
    if (!DevicePresent())
        return false;
    m_port.setPortName(DevicePath());
    if (!m_port.open(QIODevice::ReadWrite)) {
        m_port.clearError();
        return false;
    }
    serialport::applyLineSettings(m_port, m_settings);
    serialport::applyHandshaking(m_port, m_handshaking);
    m_port.setDataTerminalReady(m_dtr);
    m_port.setRequestToSend(m_rts);
    m_port.clear(QSerialPort::Input);
    m_port.clearError();

    m_open = true;
    m_lost = false;
    ++m_openCount;
    m_linkEstablished = false;
    m_receivePosted = false;
    m_received.clear();
    m_blockReply.clear();
    return true;
}

void IrdaPort::Poll()
{
    if (!m_open || m_lost || m_linkEstablished || !DevicePresent())
        return;
    m_linkEstablished = true;
    emit OnComm(EvLinkEstablished);
}

bool IrdaPort::Output(const QByteArray &bytes)
{
    if (!m_open || m_lost)
        return false;
    if (m_port.write(bytes) != bytes.size())
        return false;
    m_port.flush();
    return true;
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

bool IrdaPort::CreateImage()
{
    QFile image(m_imagePath);
    if (!image.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return image.write(QByteArray(ImageSize, '\xFF')) == ImageSize;
}

qint64 IrdaPort::WriteReceived(qint64 offset)
{
    const QByteArray data = std::exchange(m_received, QByteArray());
    if (offset < 0)
        return -1;
    QFile image(m_imagePath);
    if (!image.open(QIODevice::ReadWrite) || !image.seek(offset))
        return -1;
    return image.write(data);
}

void IrdaPort::onReadyRead()
{
    if (m_receivePosted)
        return;
    m_receivePosted = true;
    QMetaObject::invokeMethod(this, &IrdaPort::deliverReceived, Qt::QueuedConnection);
}

void IrdaPort::deliverReceived()
{
    m_receivePosted = false;
    if (!m_open || m_lost)
        return;
    const QByteArray bytes = m_port.readAll();
    if (m_blockLength > 0) {
        m_blockReply += bytes;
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

void IrdaPort::onError(QSerialPort::SerialPortError error)
{
    if (!m_open || m_lost || !isLossOfDevice(error))
        return;
    m_lost = true;
    m_socketError = error;
    const int openCount = m_openCount;
    QMetaObject::invokeMethod(this, [this, openCount] { deliverSocketError(openCount); }, Qt::QueuedConnection);
}

void IrdaPort::deliverSocketError(int openCount)
{
    if (openCount != m_openCount)
        return;
    closeDevice();
    m_open = false;
    emit OnComm(EvSocketError);
}

void IrdaPort::closeDevice()
{
    if (m_port.isOpen())
        m_port.close();
    m_port.clearError();
}
