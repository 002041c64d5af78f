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
// there is none; with several it leaves CommPortNo as it was, for the caller to decide. Returns the
// port names of the adapters plugged in now, sorted, so that the caller acts on the same set as the
// choice. Shows nothing: the main window's link supervision tells the user of several adapters.
QStringList FindUsbSerialPort(const QString &hardwareId);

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
