#pragma once

#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QString>
#include <QTimer>
#include <optional>

// Line settings texts.
namespace serialport {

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

} // namespace serialport

// The base of the serial and the infrared controls: the device they speak to is a QSerialPort,
// with the line settings text, DTR, RTS and handshaking kept while it is closed and applied when it
// opens. A pseudo-terminal refuses parity, modem lines and some flow controls; such refusals are
// not failures of the link, so they are cleared and ignored.
//
// An open device's modem lines are read by one poll, for two needs: the serial control's CTS and
// DSR events (modemLinesPolled), and the loss of the device, which is taken from the toolkit's
// errors: some Qt releases (6.8) report the loss of a pseudo-terminal's other end only when the
// device is asked something, not when it is read.
//
// Everything the link sees happens on the thread that owns the object, through one signal,
// OnComm(event code). The received and lost hooks are called through queued calls, never from
// inside QSerialPort's own signals, so that the link gets its events even while it waits for a
// reply inside a nested processEvents() loop started from one of them, and can close the port from
// its handler.
class SerialLine : public QObject
{
    Q_OBJECT

public:
    // Handshaking modes.
    enum Handshake : int { NoHandshaking = 0, XonXoff = 1, RtsCts = 2, RtsCtsXonXoff = 3 };

    ~SerialLine() override;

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

    // The port number of the line.
    virtual int CommPort() const = 0;

    bool PortOpen() const { return m_open; }
    // Opens or closes the line; false when it could not be opened (it stays closed).
    virtual bool setPortOpen(bool open) = 0;
    // Sends the bytes; false when the port is not open, its device was lost, or it refuses them.
    bool Output(const QByteArray &bytes);

signals:
    void OnComm(int event);

protected:
    explicit SerialLine(QObject *parent);

    // Opens the device with the kept settings; bytes that came while it was closed are dropped.
    // False when it cannot be opened: *failure (when given) tells why.
    bool openDevice(const QString &devicePath, QString *failure = nullptr);
    // Closes the device and marks the port closed.
    void closePort();
    // The device was lost while open (and not opened again since).
    bool deviceLost() const { return m_lost; }
    // The error that lost the device last (a QSerialPort::SerialPortError value), 0 before any.
    int lossError() const { return m_lossError; }
    QSerialPort &device() { return m_port; }
    const QSerialPort &device() const { return m_port; }
    // The modem lines of the open device; nothing when it has none to tell (a pseudo-terminal
    // answers that it has none, which is no failure) or was lost in the asking.
    std::optional<QSerialPort::PinoutSignals> modemLines();

    // Bytes may be waiting in device(); called only while the port is open and its device not lost.
    virtual void received() = 0;
    // The device opened last was lost. It is already closed while PortOpen() still tells whether
    // the port was open; the handler closes the port with closePort().
    virtual void lost() = 0;
    // The poll read the modem lines of the open device, which was not lost in the asking. Called
    // only for a device that has modem lines to tell; nothing by default.
    virtual void modemLinesPolled(QSerialPort::PinoutSignals lines);

private:
    void onReadyRead();
    void deliverReceived();
    void onError(QSerialPort::SerialPortError error);
    void deliverLost(int openCount);
    void closeDevice();
    void pollModemLines();

    QSerialPort m_port;
    QTimer m_modemLinePoll;
    QString m_settingsText = QStringLiteral("9600,n,8,1");
    serialport::LineSettings m_settings;
    bool m_dtr = false;
    bool m_rts = false;
    int m_handshaking = NoHandshaking;
    bool m_open = false;
    bool m_receivePosted = false;
    bool m_lost = false;
    int m_openCount = 0;
    int m_lossError = 0;
};
