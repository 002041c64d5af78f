#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// The port settings of the link and the lookup of the USB serial adapter's port.
namespace modAddLib {

// The hardware identifier of the instrument's USB serial adapter (vendor 10C4, product EA60).
inline const QString UsbSerialHardwareId = QStringLiteral("VID_10C4&PID_EA60");

// CommSettings = "115200,e,8,1".
void SetDefaultCommSettings();

// Sets CommPortNo to the port number of the one adapter with this hardware identifier, 0 when
// there is none. With several adapters: when quiet, CommPortNo is left as it was; otherwise the
// user is told (text 20014) and CommPortNo becomes 0.
void FindUsbSerialPort(const QString &hardwareId, bool quiet);

// The port names of the adapters with this hardware identifier plugged in now, sorted: what the
// port finder reports.
QStringList currentAdapters(const QString &hardwareId);
// FindUsbSerialPort over adapters already found (currentAdapters), so that a caller can act on the
// same set of adapters as the choice.
void selectAdapterPort(const QStringList &adapters, bool quiet);

// The port finder: the names ("COM" and the port number) of the serial ports of the USB adapters
// with the hardware identifier "VID_xxxx&PID_xxxx". When KVDORIN_SERIAL_PORT names a device that
// exists, that device is the one adapter, whatever is plugged in.
QStringList usbSerialPortNames(const QString &hardwareId);

// Replaces the port finder (tests); an empty function restores usbSerialPortNames.
using PortFinder = std::function<QStringList(const QString &hardwareId)>;
void setPortFinder(PortFinder finder);

// The number of a port name: "COM" taken out, then the number at the start of the rest (leading
// blanks skipped), rounded to the nearest integer; 0 when there is none.
int portNumberOfName(const QString &portName);

} // namespace modAddLib
