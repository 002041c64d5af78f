/*
 * Translates port numbers to device paths and back, and turns what the base line reports into
 * OnComm event codes. Opening resolves the kept number to a path, opens that device and takes its
 * modem lines as the starting status without raising an event. Later polls are compared with that
 * status, so only changes are raised. Received bytes stay in the device until Input() takes them,
 * and a loss is announced before the port is closed.
 */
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
    int lastNumber; // firstNumber is device 0 of the prefix
};

// The number ranges do not overlap and no prefix begins another, so the first matching row settles
// a lookup in either direction.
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
    // 0 means none found yet. The whole environment is scanned, so with both KVDORIN_COM12 and
    // KVDORIN_COM7 naming the path the result is 7 in whatever order they come.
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
        // /dev/ttyUSB5 gives 100 + 5 = 105, while /dev/ttyS99 gives 1 + 99 = 100, past the row's
        // last number, and so 0.
        const int number = range.firstNumber + suffix.toInt();
        return number <= range.lastNumber ? number : 0;
    }
    return 0;
}

} // namespace

QString overrideDevicePath()
{
    return qEnvironmentVariable(OverrideVariable);
}

QString devicePathOfPort(int portNumber)
{
    if (portNumber <= 0)
        return {};
    const QString named = comVariablePath(portNumber);
    // A variable set to an empty text counts as unset, and the number falls through to the ranges.
    if (!named.isEmpty())
        return named;
    for (const DeviceRange &range : DeviceRanges) {
        if (portNumber >= range.firstNumber && portNumber <= range.lastNumber)
            return QLatin1String(range.prefix) + QString::number(portNumber - range.firstNumber);
    }
    if (portNumber == OverridePortNumber)
        return overrideDevicePath();
    return {};
}

int portNumberOfDevice(const QString &devicePath)
{
    // Without this check an empty path would equal the empty override path of an unset variable
    // and come back as 300.
    if (devicePath.isEmpty())
        return 0;
    if (const int named = comVariableNumber(devicePath))
        return named;
    if (const int ranged = rangeNumber(devicePath))
        return ranged;
    if (devicePath == overrideDevicePath())
        return OverridePortNumber;
    return 0;
}

} // namespace serialport

// ------------------------------------------------------------------------------------------------

namespace {

// CTS and DSR as ModemStatus bits.
int modemStatusOf(QSerialPort::PinoutSignals lines)
{
    int status = 0;
    if (lines & QSerialPort::ClearToSendSignal)
        status |= SerialPort::CtsLine;
    if (lines & QSerialPort::DataSetReadySignal)
        status |= SerialPort::DsrLine;
    return status;
}

} // namespace

SerialPort::SerialPort(QObject *parent) : SerialLine(parent)
{}

bool SerialPort::setCommPort(int portNumber)
{
    if (PortOpen() || portNumber < 1)
        return false;
    m_commPort = portNumber;
    return true;
}

bool SerialPort::setPortOpen(bool open)
{
    if (open == PortOpen())
        return true;
    if (!open) {
        closePort();
        return true;
    }

    m_openError.clear();
    const QString path = DevicePath();
    if (path.isEmpty()) {
        m_openError = tr("No device for port number %1").arg(m_commPort);
        return false;
    }
    if (!openDevice(path, &m_openError))
        return false;
    // A device that tells no lines starts as both on, 0x30.
    const auto lines = modemLines();
    m_modemStatus = lines ? modemStatusOf(*lines) : CtsLine | DsrLine;
    return true;
}

int SerialPort::InBufferCount() const
{
    return PortOpen() ? static_cast<int>(device().bytesAvailable()) : 0;
}

QByteArray SerialPort::Input()
{
    return PortOpen() ? device().readAll() : QByteArray();
}

void SerialPort::raise(int commEvent)
{
    // Stored before the signal, so that a handler already reads this code from CommEvent().
    m_commEvent = commEvent;
    emit OnComm(commEvent);
}

void SerialPort::received()
{
    // An earlier handler may have emptied the buffer by the time this call arrives; then no event
    // is raised.
    if (device().bytesAvailable() > 0)
        raise(EvReceive);
}

// A lost device reads as the loss of both modem lines.
void SerialPort::lost()
{
    // Cleared first, so that the EvDSR handler reads both lines off.
    m_modemStatus = 0;
    if (PortOpen())
        raise(EvDSR);
    closePort();
}

void SerialPort::modemLinesPolled(QSerialPort::PinoutSignals lines)
{
    const int status = modemStatusOf(lines);
    // The bits that differ: from 0x30 to 0x20 leaves 0x10, which raises EvCTS alone.
    const int changed = status ^ m_modemStatus;
    m_modemStatus = status;
    if (changed & CtsLine)
        raise(EvCTS);
    // The EvCTS handler may have closed the port, so it is asked again before the second event.
    if ((changed & DsrLine) && PortOpen())
        raise(EvDSR);
}
