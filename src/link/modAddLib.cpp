/*
 * Works out which COM port the USB serial adapter is on and stores its number in
 * Globals::CommPortNo. FindUsbSerialPort asks the finder set by setPortFinder, or
 * usbSerialPortNames when none is set, for names such as "COM5", and portNumberOfName turns a
 * single match back into a number. An override device path takes the place of the scan of the
 * plugged-in ports.
 */
#include "link/modAddLib.h"

#include "core/Globals.h"
#include "platform/SerialPort.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSerialPortInfo>
#include <cmath>
#include <limits>
#include <optional>

namespace modAddLib {

namespace {

PortFinder s_finder;

struct UsbIds
{
    quint16 vendor;
    quint16 product;
};

// The pattern is anchored at both ends, so text before or after the two identifiers gives no
// result. "VID_10C4&PID_EA60" yields 4292 and 60000; four hexadecimal digits always fit in 16
// bits, so the conversions cannot overflow.
std::optional<UsbIds> parseHardwareId(const QString &hardwareId)
{
    static const QRegularExpression pattern(QStringLiteral("^VID_([0-9A-F]{4})&PID_([0-9A-F]{4})$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(hardwareId.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    return UsbIds{match.captured(1).toUShort(nullptr, 16), match.captured(2).toUShort(nullptr, 16)};
}

QString portName(const QString &devicePath)
{
    return QStringLiteral("COM") + QString::number(serialport::portNumberOfDevice(devicePath));
}

} // namespace

void SetDefaultCommSettings()
{
    Globals::CommSettings = QStringLiteral("115200,e,8,1");
}

QStringList usbSerialPortNames(const QString &hardwareId)
{
    const QString overridePath = serialport::overrideDevicePath();
    // An override naming a device that does not exist gives an empty list; the scan below is not
    // used as a fallback.
    if (!overridePath.isEmpty())
        return QFileInfo::exists(overridePath) ? QStringList{portName(overridePath)} : QStringList{};

    const auto ids = parseHardwareId(hardwareId);
    if (!ids)
        return {};
    QStringList names;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts()) {
        if (info.hasVendorIdentifier() && info.hasProductIdentifier() && info.vendorIdentifier() == ids->vendor
            && info.productIdentifier() == ids->product)
            names << portName(info.systemLocation());
    }
    return names;
}

void setPortFinder(PortFinder finder)
{
    s_finder = std::move(finder);
}

int portNumberOfName(const QString &portName)
{
    static const QRegularExpression leadingNumber(QStringLiteral("^\\s*(\\d+(?:\\.\\d*)?)"));
    QString rest = portName;
    // The match is case-sensitive: "COM7" leaves "7", while "com7" keeps its letters, fails the
    // pattern and gives 0.
    rest.remove(QStringLiteral("COM"), Qt::CaseSensitive);
    const QRegularExpressionMatch match = leadingNumber.match(rest);
    if (!match.hasMatch())
        return 0;
    // Rounded half to even, as the port number has always been read.
    const double number = std::nearbyint(match.captured(1).toDouble());
    // "COM2.5" gives 2 and "COM3.5" gives 4. Numbers above 32767 become 0, so the narrowing to
    // qint16 in FindUsbSerialPort cannot wrap.
    return number <= std::numeric_limits<qint16>::max() ? static_cast<int>(number) : 0;
}

QStringList FindUsbSerialPort(const QString &hardwareId)
{
    QStringList adapters = s_finder ? s_finder(hardwareId) : usbSerialPortNames(hardwareId);
    // The order is that of text, not of numbers: "COM10" comes before "COM9".
    adapters.sort();
    if (adapters.isEmpty())
        Globals::CommPortNo = 0;
    else if (adapters.size() == 1)
        Globals::CommPortNo = static_cast<qint16>(portNumberOfName(adapters.first()));
    return adapters;
}

} // namespace modAddLib
