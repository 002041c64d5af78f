/*
 * Drives one serial port through QSerialPort. Line settings, handshaking, DTR and RTS are stored
 * when set and applied at once if the port is open; openDevice() applies the stored values to a
 * newly opened device. Incoming bytes and the loss of the device are first noted in the port's
 * signal handlers and then handled in queued calls, so received() and lost() run from the event
 * loop. A loss sets m_lost but leaves m_open set until closePort(), and output, polling and
 * delivery stop while m_lost is set.
 */
#include "platform/SerialLine.h"

#include <QStringList>
#include <chrono>
#include <iterator>

namespace serialport {

namespace {

std::optional<QSerialPort::Parity> parityOfLetter(const QString &letter)
{
    // This also keeps at(0) below off an empty string.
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
    // The text must match exactly: "1.0" is refused.
    if (text == QLatin1String("1"))
        return QSerialPort::OneStop;
    if (text == QLatin1String("1.5"))
        return QSerialPort::OneAndHalfStop;
    if (text == QLatin1String("2"))
        return QSerialPort::TwoStop;
    return std::nullopt;
}

// The flow control of each handshaking mode.
const QSerialPort::FlowControl FlowControls[] = {QSerialPort::NoFlowControl, QSerialPort::SoftwareControl,
                                                 QSerialPort::HardwareControl, QSerialPort::HardwareControl};

bool isHandshakingMode(int handshaking)
{
    // The table has four entries, so modes 0 to 3 pass, while -1 and 4 do not.
    return handshaking >= 0 && handshaking < int(std::size(FlowControls));
}

void tolerateUnsupported(QSerialPort &port)
{
    // Only this error is dropped; any other stays on the port for the caller to see.
    if (port.error() == QSerialPort::UnsupportedOperationError)
        port.clearError();
}

void applyLineSettings(QSerialPort &port, const LineSettings &settings)
{
    // The error is looked at after each setter, so a setting the device does not support does not
    // keep the later ones from being applied.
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
    // The index is not checked here; setHandshaking() refuses a mode outside the table before
    // storing it.
    port.setFlowControl(FlowControls[handshaking]);
    tolerateUnsupported(port);
}

bool isLossOfDevice(QSerialPort::SerialPortError error)
{
    return error == QSerialPort::ResourceError || error == QSerialPort::ReadError || error == QSerialPort::WriteError;
}

} // namespace

// "9600,e,7,2" gives 9600 baud, even parity, 7 data bits and two stop bits. Blanks around a field
// are ignored, and one bad field refuses the whole text.
std::optional<LineSettings> parseSettings(const QString &text)
{
    const QStringList fields = text.split(QLatin1Char(','));
    // Empty fields count: "9600,,8,1" passes here and fails at the parity, while "9600,n,8" stops
    // here.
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
    // The enumerators have the values 5 to 8, so this range makes the cast below valid.
    if (!ok || dataBits < 5 || dataBits > 8)
        return std::nullopt;
    settings.dataBits = static_cast<QSerialPort::DataBits>(dataBits);

    const auto stopBits = stopBitsOfText(fields.at(3).trimmed());
    if (!stopBits)
        return std::nullopt;
    settings.stopBits = *stopBits;
    return settings;
}

} // namespace serialport

// ------------------------------------------------------------------------------------------------

namespace {

// How often an open device's modem lines are read: each tick of the link's protocol timer sees a
// CTS or DSR change of the tick before, and a lost device is seen within a tick as well.
constexpr std::chrono::milliseconds kModemLinePoll{100};

} // namespace

SerialLine::SerialLine(QObject *parent) : QObject(parent), m_port(this), m_modemLinePoll(this)
{
    connect(&m_port, &QSerialPort::readyRead, this, &SerialLine::onReadyRead);
    connect(&m_port, &QSerialPort::errorOccurred, this, &SerialLine::onError);
    m_modemLinePoll.setInterval(kModemLinePoll);
    connect(&m_modemLinePoll, &QTimer::timeout, this, &SerialLine::pollModemLines);
}

SerialLine::~SerialLine()
{
    closeDevice();
}

bool SerialLine::setSettings(const QString &text)
{
    const auto parsed = serialport::parseSettings(text);
    if (!parsed)
        return false;
    // Stored only once the whole text has parsed, so a refused text leaves the earlier settings in
    // force.
    m_settingsText = text;
    m_settings = *parsed;
    if (m_open)
        serialport::applyLineSettings(m_port, m_settings);
    return true;
}

void SerialLine::setDTREnable(bool on)
{
    m_dtr = on;
    if (m_open) {
        m_port.setDataTerminalReady(on);
        m_port.clearError();
    }
}

void SerialLine::setRTSEnable(bool on)
{
    m_rts = on;
    if (m_open) {
        m_port.setRequestToSend(on);
        m_port.clearError();
    }
}

bool SerialLine::setHandshaking(int mode)
{
    if (!serialport::isHandshakingMode(mode))
        return false;
    m_handshaking = mode;
    if (m_open)
        serialport::applyHandshaking(m_port, mode);
    return true;
}

bool SerialLine::openDevice(const QString &devicePath, QString *failure)
{
    m_port.setPortName(devicePath);
    if (!m_port.open(QIODevice::ReadWrite)) {
        // The text is read before clearError(), which resets it.
        if (failure)
            *failure = m_port.errorString();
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

    // Set only after the setup above, so that an error a setter raises on a newly opened port is
    // not taken by onError() for a loss.
    m_open = true;
    m_lost = false;
    ++m_openCount;
    m_receivePosted = false;
    m_modemLinePoll.start();
    return true;
}

void SerialLine::closePort()
{
    closeDevice();
    m_open = false;
}

bool SerialLine::Output(const QByteArray &bytes)
{
    if (!m_open || m_lost)
        return false;
    // Success means that the port took all the bytes into its buffer, not that they have left the
    // line.
    if (m_port.write(bytes) != bytes.size())
        return false;
    m_port.flush();
    return true;
}

void SerialLine::onReadyRead()
{
    // Several signals before the queued call runs lead to one delivery.
    if (m_receivePosted)
        return;
    m_receivePosted = true;
    QMetaObject::invokeMethod(this, &SerialLine::deliverReceived, Qt::QueuedConnection);
}

void SerialLine::deliverReceived()
{
    // Cleared before received(), so that bytes arriving during it can post another delivery.
    m_receivePosted = false;
    if (m_open && !m_lost)
        received();
}

void SerialLine::onError(QSerialPort::SerialPortError error)
{
    if (!m_open || m_lost || !serialport::isLossOfDevice(error))
        return;
    // The device is gone. Close it from the event loop, not inside QSerialPort's own notifier,
    // which a dead pseudo-terminal keeps firing.
    m_lost = true;
    m_lossError = error;
    // A loss noted during open 1 carries 1; if the port has been opened again by the time the call
    // runs, the count is 2 and the report is dropped.
    const int openCount = m_openCount;
    QMetaObject::invokeMethod(
        this, [this, openCount] { deliverLost(openCount); }, Qt::QueuedConnection);
}

void SerialLine::deliverLost(int openCount)
{
    if (openCount != m_openCount)
        return; // the device was closed and opened again in the meantime
    // Closed before lost() is called, so that the device can be opened again from there.
    closeDevice();
    lost();
}

void SerialLine::closeDevice()
{
    m_modemLinePoll.stop();
    if (m_port.isOpen())
        m_port.close();
    m_port.clearError();
}

std::optional<QSerialPort::PinoutSignals> SerialLine::modemLines()
{
    // A lost device answers with an error that onError() takes at once.
    const QSerialPort::PinoutSignals lines = m_port.pinoutSignals();
    // m_lost is tested after the read because the read itself can set it, through onError().
    if (m_port.error() == QSerialPort::NoError && !m_lost)
        return lines;
    serialport::tolerateUnsupported(m_port);
    return std::nullopt;
}

// Does nothing with the lines; the poll still serves to notice a lost device.
void SerialLine::modemLinesPolled(QSerialPort::PinoutSignals)
{}

void SerialLine::pollModemLines()
{
    // The timer runs on between the loss and the queued close, and such ticks must not touch the
    // port.
    if (!m_open || m_lost)
        return;
    if (const auto lines = modemLines())
        modemLinesPolled(*lines);
}
