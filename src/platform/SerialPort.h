#pragma once

#include "platform/SerialLine.h"

#include <QByteArray>
#include <QString>

// Port numbers of the serial stand-in.
namespace serialport {

// Port numbers ("COM" numbers) and device paths, one fixed rule both ways:
//   KVDORIN_COM<n> set in the environment  ->  n is that path (it wins over the ranges below)
//   1 to 99     ->  /dev/ttyS<n-1>
//   100 to 199  ->  /dev/ttyUSB<n-100>
//   200 to 299  ->  /dev/ttyACM<n-200>
//   300         ->  the device named by KVDORIN_SERIAL_PORT (the emulator's pseudo-terminal)
constexpr int OverridePortNumber = 300;

// The device KVDORIN_SERIAL_PORT names; empty when it is not set.
QString overrideDevicePath();
// The device path of a port number; empty when the number names no device.
QString devicePathOfPort(int portNumber);
// The port number of a device path: a KVDORIN_COM<n> naming it (the lowest such n), else the
// ranges above, else 300 when it is the KVDORIN_SERIAL_PORT device; 0 when none applies.
int portNumberOfDevice(const QString &devicePath);

} // namespace serialport

// The serial communication control of the instrument link, over QSerialPort.
class SerialPort : public SerialLine
{
    Q_OBJECT

public:
    // Event codes of OnComm.
    enum CommEventCode : int {
        EvReceive = 2, // bytes are waiting: read them with Input()
        EvCTS = 3,     // CTS changed (read ModemStatus)
        EvDSR = 4,     // DSR changed (read ModemStatus); also raised, with both lines off, when
                       // the device was lost (adapter unplugged, line cut)
    };
    // Bits of ModemStatus.
    enum ModemLine : int { CtsLine = 0x10, DsrLine = 0x20 };

    explicit SerialPort(QObject *parent = nullptr);

    // The port number (see serialport::devicePathOfPort). Refused (false) while the port is open.
    int CommPort() const override { return m_commPort; }
    bool setCommPort(int portNumber);

    // Break detection. Kept as a switch: QSerialPort reports no break conditions, so no break
    // event is ever raised.
    bool EnableBreak() const { return m_enableBreak; }
    void setEnableBreak(bool on) { m_enableBreak = on; }

    bool setPortOpen(bool open) override;
    // The device path the port number maps to, and the reason the last open failed.
    QString DevicePath() const { return serialport::devicePathOfPort(m_commPort); }
    QString OpenError() const { return m_openError; }

    // Bytes received and not yet taken; Input() takes all of them.
    int InBufferCount() const;
    QByteArray Input();

    // CTS (0x10) and DSR (0x20). A device that cannot report its modem lines (a pseudo-terminal)
    // reads as both on; a lost device reads as both off.
    int ModemStatus() const { return m_modemStatus; }
    // The code of the last event raised.
    int CommEvent() const { return m_commEvent; }

private:
    void raise(int commEvent);
    void received() override;
    void lost() override;
    void modemLinesPolled(QSerialPort::PinoutSignals lines) override;

    int m_commPort = 1;
    bool m_enableBreak = false;
    QString m_openError;
    int m_modemStatus = CtsLine | DsrLine;
    int m_commEvent = 0;
};
