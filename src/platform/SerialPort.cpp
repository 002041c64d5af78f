#include "platform/SerialPort.h"

#include <QProcessEnvironment>
#include <QRegularExpression>

namespace serialport {

namespace {

const char OverrideVariable[] = "KVDORIN_SERIAL_PORT";
const QString ComVariablePrefix = QStringLiteral("KVDORIN_COM");

struct DeviceRange
{
    const char *prefix;
    int firstNumber;
    int lastNumber;  // firstNumber is device 0 of the prefix
};

const DeviceRange DeviceRanges[] = {
    {"/dev/ttyS", 1, 99},
    {"/dev/ttyUSB", 100, 199},
    {"/dev/ttyACM", 200, 299},
};

QString comVariablePath(int portNumber)
{
    return qEnvironmentVariable((ComVariablePrefix + QString::number(portNumber)).toLatin1().constData());
}

// The lowest n whose KVDORIN_COM<n> names the path, 0 when none does.
int comVariableNumber(const QString &devicePath)
{
    int lowest = 0;
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString &name : environment.keys()) {
        if (!name.startsWith(ComVariablePrefix) || environment.value(name) != devicePath)
            continue;
        bool ok = false;
        const int number = name.mid(ComVariablePrefix.size()).toInt(&ok);
        if (ok && number > 0 && (lowest == 0 || number < lowest))
            lowest = number;
    }
    return lowest;
}

int rangeNumber(const QString &devicePath)
{
    for (const DeviceRange &range : DeviceRanges) {
        const QString prefix = QLatin1String(range.prefix);
        if (!devicePath.startsWith(prefix))
            continue;
        const QString suffix = devicePath.mid(prefix.size());
        static const QRegularExpression digits(QStringLiteral("^\\d{1,3}$"));
        if (!digits.match(suffix).hasMatch())
            return 0;
        const int number = range.firstNumber + suffix.toInt();
        return number <= range.lastNumber ? number : 0;
    }
    return 0;
}

std::optional<QSerialPort::Parity> parityOfLetter(const QString &letter)
{
    if (letter.size() != 1)
        return std::nullopt;
    switch (letter.at(0).toLower().unicode()) {
    case 'n': return QSerialPort::NoParity;
    case 'e': return QSerialPort::EvenParity;
    case 'o': return QSerialPort::OddParity;
    case 'm': return QSerialPort::MarkParity;
    case 's': return QSerialPort::SpaceParity;
    default: return std::nullopt;
    }
}

std::optional<QSerialPort::StopBits> stopBitsOfText(const QString &text)
{
    if (text == QLatin1String("1"))
        return QSerialPort::OneStop;
    if (text == QLatin1String("1.5"))
        return QSerialPort::OneAndHalfStop;
    if (text == QLatin1String("2"))
        return QSerialPort::TwoStop;
    return std::nullopt;
}

// A setting the device refuses as unsupported (a pseudo-terminal's parity or modem lines) is
// no failure of the link.
void tolerateUnsupported(QSerialPort &port)
{
    if (port.error() == QSerialPort::UnsupportedOperationError)
        port.clearError();
}

} // namespace

QString devicePathOfPort(int portNumber)
{
    if (portNumber <= 0)
        return {};
    const QString named = comVariablePath(portNumber);
    if (!named.isEmpty())
        return named;
    for (const DeviceRange &range : DeviceRanges) {
        if (portNumber >= range.firstNumber && portNumber <= range.lastNumber)
            return QLatin1String(range.prefix) + QString::number(portNumber - range.firstNumber);
    }
    if (portNumber == OverridePortNumber)
        return qEnvironmentVariable(OverrideVariable);
    return {};
}

int portNumberOfDevice(const QString &devicePath)
{
    if (devicePath.isEmpty())
        return 0;
    if (const int named = comVariableNumber(devicePath))
        return named;
    if (const int ranged = rangeNumber(devicePath))
        return ranged;
    if (devicePath == qEnvironmentVariable(OverrideVariable))
        return OverridePortNumber;
    return 0;
}

std::optional<LineSettings> parseSettings(const QString &text)
{
    const QStringList fields = text.split(QLatin1Char(','));
    if (fields.size() != 4)
        return std::nullopt;

    LineSettings settings;
    bool ok = false;
    settings.baudRate = fields.at(0).trimmed().toInt(&ok);
    if (!ok || settings.baudRate <= 0)
        return std::nullopt;

    const auto parity = parityOfLetter(fields.at(1).trimmed());
    if (!parity)
        return std::nullopt;
    settings.parity = *parity;

    const int dataBits = fields.at(2).trimmed().toInt(&ok);
    if (!ok || dataBits < 5 || dataBits > 8)
        return std::nullopt;
    settings.dataBits = static_cast<QSerialPort::DataBits>(dataBits);

    const auto stopBits = stopBitsOfText(fields.at(3).trimmed());
    if (!stopBits)
        return std::nullopt;
    settings.stopBits = *stopBits;
    return settings;
}

void applyLineSettings(QSerialPort &port, const LineSettings &settings)
{
    port.setBaudRate(settings.baudRate);
    tolerateUnsupported(port);
    port.setDataBits(settings.dataBits);
    tolerateUnsupported(port);
    port.setParity(settings.parity);
    tolerateUnsupported(port);
    port.setStopBits(settings.stopBits);
    tolerateUnsupported(port);
}

void applyHandshaking(QSerialPort &port, int handshaking)
{
    static const QSerialPort::FlowControl flowControls[] = {
        QSerialPort::NoFlowControl, QSerialPort::SoftwareControl,
        QSerialPort::HardwareControl, QSerialPort::HardwareControl};
    if (handshaking < 0 || handshaking > 3)
        return;
    port.setFlowControl(flowControls[handshaking]);
    tolerateUnsupported(port);
}

} // namespace serialport

// ------------------------------------------------------------------------------------------------

namespace {

constexpr int ModemPollMs = 100;

bool isLossOfDevice(QSerialPort::SerialPortError error)
{
    return error == QSerialPort::ResourceError || error == QSerialPort::ReadError
        || error == QSerialPort::WriteError;
}

} // namespace

SerialPort::SerialPort(QObject *parent)
    : QObject(parent), m_port(this), m_modemPoll(this)
{
    m_modemPoll.setInterval(ModemPollMs);
    connect(&m_modemPoll, &QTimer::timeout, this, &SerialPort::pollModemLines);
    connect(&m_port, &QSerialPort::readyRead, this, &SerialPort::onReadyRead);
    connect(&m_port, &QSerialPort::errorOccurred, this, &SerialPort::onError);
}

SerialPort::~SerialPort()
{
    closeDevice();
}

bool SerialPort::setCommPort(int portNumber)
{
    if (m_open || portNumber < 1)
        return false;
    m_commPort = portNumber;
    return true;
}

bool SerialPort::setSettings(const QString &text)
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

void SerialPort::setDTREnable(bool on)
{
    m_dtr = on;
    if (m_open) {
        m_port.setDataTerminalReady(on);
        m_port.clearError();
    }
}

void SerialPort::setRTSEnable(bool on)
{
    m_rts = on;
    if (m_open) {
        m_port.setRequestToSend(on);
        m_port.clearError();
    }
}

bool SerialPort::setHandshaking(int mode)
{
    if (mode < NoHandshaking || mode > RtsCtsXonXoff)
        return false;
    m_handshaking = mode;
    if (m_open)
        serialport::applyHandshaking(m_port, mode);
    return true;
}

bool SerialPort::setPortOpen(bool open)
{
    if (open == m_open)
        return true;
    if (!open) {
        closeDevice();
        m_open = false;
        return true;
    }

    m_openError.clear();
    const QString path = DevicePath();
    if (path.isEmpty()) {
        m_openError = tr("No device for port number %1").arg(m_commPort);
        return false;
    }
    m_port.setPortName(path);
    if (!m_port.open(QIODevice::ReadWrite)) {
        m_openError = m_port.errorString();
        m_port.clearError();
        return false;
    }
    serialport::applyLineSettings(m_port, m_settings);
    serialport::applyHandshaking(m_port, m_handshaking);
    // Modem lines a device cannot drive (a pseudo-terminal) are no reason to refuse the port.
    m_port.setDataTerminalReady(m_dtr);
    m_port.setRequestToSend(m_rts);
    m_port.clearError();
    // Like a line that was not listened to, bytes that came while the port was closed are gone.
    m_port.clear(QSerialPort::Input);
    m_port.clearError();

    m_open = true;
    m_lost = false;
    ++m_openCount;
    m_receivePosted = false;
    const auto lines = readModemLines();
    m_modemStatus = lines.value_or(CtsLine | DsrLine);
    if (lines)
        m_modemPoll.start();
    return true;
}

bool SerialPort::Output(const QByteArray &bytes)
{
    if (!m_open || m_lost)
        return false;
    if (m_port.write(bytes) != bytes.size())
        return false;
    m_port.flush();
    return true;
}

int SerialPort::InBufferCount() const
{
    return m_open ? static_cast<int>(m_port.bytesAvailable()) : 0;
}

QByteArray SerialPort::Input()
{
    return m_open ? m_port.readAll() : QByteArray();
}

void SerialPort::raise(int commEvent)
{
    m_commEvent = commEvent;
    emit OnComm(commEvent);
}

void SerialPort::onReadyRead()
{
    if (m_receivePosted)
        return;
    m_receivePosted = true;
    QMetaObject::invokeMethod(this, &SerialPort::deliverReceived, Qt::QueuedConnection);
}

void SerialPort::deliverReceived()
{
    m_receivePosted = false;
    if (m_open && !m_lost && m_port.bytesAvailable() > 0)
        raise(EvReceive);
}

void SerialPort::onError(QSerialPort::SerialPortError error)
{
    if (!m_open || m_lost || !isLossOfDevice(error))
        return;
    // The device is gone. Close it from the event loop (not inside QSerialPort's own notifier,
    // which a dead pseudo-terminal keeps firing) and tell the link as a loss of both modem lines.
    m_lost = true;
    const int openCount = m_openCount;
    QMetaObject::invokeMethod(this, [this, openCount] { deliverLost(openCount); }, Qt::QueuedConnection);
}

void SerialPort::deliverLost(int openCount)
{
    if (openCount != m_openCount)
        return;  // the port was closed and opened again in the meantime
    closeDevice();
    m_modemStatus = 0;
    if (m_open)
        raise(EvDSR);
    m_open = false;
}

std::optional<int> SerialPort::readModemLines()
{
    const QSerialPort::PinoutSignals lines = m_port.pinoutSignals();
    if (m_port.error() != QSerialPort::NoError) {
        if (m_port.error() == QSerialPort::UnsupportedOperationError)
            m_port.clearError();
        return std::nullopt;
    }
    int status = 0;
    if (lines & QSerialPort::ClearToSendSignal)
        status |= CtsLine;
    if (lines & QSerialPort::DataSetReadySignal)
        status |= DsrLine;
    return status;
}

void SerialPort::pollModemLines()
{
    const auto lines = readModemLines();
    if (!lines || m_lost)
        return;
    const int changed = *lines ^ m_modemStatus;
    m_modemStatus = *lines;
    if (changed & CtsLine)
        raise(EvCTS);
    if ((changed & DsrLine) && m_open)
        raise(EvDSR);
}

void SerialPort::closeDevice()
{
    m_modemPoll.stop();
    if (m_port.isOpen())
        m_port.close();
    m_port.clearError();
}
