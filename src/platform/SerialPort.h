#pragma once

#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QString>
#include <QTimer>
#include <optional>

// Port numbers, line settings texts and the tolerant configuration of a QSerialPort, shared by the
// serial and the infrared stand-ins.
namespace serialport {

// Port numbers ("COM" numbers) and device paths, one fixed rule both ways:
//   KVDORIN_COM<n> set in the environment  ->  n is that path (it wins over the ranges below)
//   1 to 99     ->  /dev/ttyS<n-1>
//   100 to 199  ->  /dev/ttyUSB<n-100>
//   200 to 299  ->  /dev/ttyACM<n-200>
//   300         ->  the device named by KVDORIN_SERIAL_PORT (the emulator's pseudo-terminal)
constexpr int OverridePortNumber = 300;

// The device path of a port number; empty when the number names no device.
QString devicePathOfPort(int portNumber);
// The port number of a device path: a KVDORIN_COM<n> naming it (the lowest such n), else the
// ranges above, else 300 when it is the KVDORIN_SERIAL_PORT device; 0 when none applies.
int portNumberOfDevice(const QString &devicePath);

// A line settings text "115200,e,8,1": baud rate, parity letter (n, e, o, m, s), data bits
// (5 to 8), stop bits (1, 1.5, 2).
struct LineSettings
{
    qint32 baudRate = 9600;
    QSerialPort::Parity parity = QSerialPort::NoParity;
    QSerialPort::DataBits dataBits = QSerialPort::Data8;
    QSerialPort::StopBits stopBits = QSerialPort::OneStop;
};

// The settings of a text; nothing when the text is malformed.
std::optional<LineSettings> parseSettings(const QString &text);

// Applies what the device accepts. A pseudo-terminal refuses parity, modem lines and some flow
// controls; such refusals are not failures of the link, so they are cleared and ignored.
void applyLineSettings(QSerialPort &port, const LineSettings &settings);
void applyHandshaking(QSerialPort &port, int handshaking);

} // namespace serialport

// The serial communication control of the instrument link, over QSerialPort.
//
// Everything the link sees happens on the thread that owns the object, through one signal,
// OnComm(event code). Received data is announced through a queued call, never from inside
// QSerialPort::readyRead, so that the link gets its receive events even while it waits for a
// reply inside a nested QCoreApplication::processEvents() loop started from one of them.
class SerialPort : public QObject
{
    Q_OBJECT

public:
    // Event codes of OnComm.
    enum CommEventCode : int {
        EvReceive = 2,  // bytes are waiting: read them with Input()
        EvCTS = 3,      // CTS changed (read ModemStatus)
        EvDSR = 4,      // DSR changed (read ModemStatus); also raised, with both lines off, when
                        // the device was lost (adapter unplugged, line cut)
    };
    // Bits of ModemStatus.
    enum ModemLine : int { CtsLine = 0x10, DsrLine = 0x20 };
    // Handshaking modes.
    enum Handshake : int { NoHandshaking = 0, XonXoff = 1, RtsCts = 2, RtsCtsXonXoff = 3 };

    explicit SerialPort(QObject *parent = nullptr);
    ~SerialPort() override;

    // The port number (see serialport::devicePathOfPort). Refused (false) while the port is open.
    int CommPort() const { return m_commPort; }
    bool setCommPort(int portNumber);

    // The line settings text, "9600,n,8,1" until set. A malformed text is refused (false) and the
    // settings stay as they were.
    QString Settings() const { return m_settingsText; }
    bool setSettings(const QString &text);

    bool DTREnable() const { return m_dtr; }
    void setDTREnable(bool on);
    bool RTSEnable() const { return m_rts; }
    void setRTSEnable(bool on);
    // 0 none, 1 XON/XOFF, 2 RTS/CTS, 3 both (taken as RTS/CTS); other values are refused.
    int Handshaking() const { return m_handshaking; }
    bool setHandshaking(int mode);
    // Break detection. Kept as a switch: QSerialPort reports no break conditions, so no break
    // event is ever raised.
    bool EnableBreak() const { return m_enableBreak; }
    void setEnableBreak(bool on) { m_enableBreak = on; }

    // Opens or closes the port; false when it could not be opened (the port stays closed).
    bool PortOpen() const { return m_open; }
    bool setPortOpen(bool open);
    // The device path the port number maps to, and the reason the last open failed.
    QString DevicePath() const { return serialport::devicePathOfPort(m_commPort); }
    QString OpenError() const { return m_openError; }

    // Sends the bytes; false when the port is not open or refuses them.
    bool Output(const QByteArray &bytes);
    // Bytes received and not yet taken; Input() takes all of them.
    int InBufferCount() const;
    QByteArray Input();

    // CTS (0x10) and DSR (0x20). A device that cannot report its modem lines (a pseudo-terminal)
    // reads as both on; a lost device reads as both off.
    int ModemStatus() const { return m_modemStatus; }
    // The code of the last event raised.
    int CommEvent() const { return m_commEvent; }

signals:
    void OnComm(int commEvent);

private:
    void raise(int commEvent);
    void onReadyRead();
    void deliverReceived();
    void onError(QSerialPort::SerialPortError error);
    void deliverLost(int openCount);
    // CTS and DSR as ModemStatus bits; nothing when the device cannot report them.
    std::optional<int> readModemLines();
    void pollModemLines();
    void closeDevice();

    QSerialPort m_port;
    QTimer m_modemPoll;
    int m_commPort = 1;
    QString m_settingsText = QStringLiteral("9600,n,8,1");
    serialport::LineSettings m_settings;
    bool m_dtr = false;
    bool m_rts = false;
    int m_handshaking = NoHandshaking;
    bool m_enableBreak = false;
    bool m_open = false;
    bool m_receivePosted = false;
    bool m_lost = false;
    int m_openCount = 0;
    QString m_openError;
    int m_modemStatus = CtsLine | DsrLine;
    int m_commEvent = 0;
};
