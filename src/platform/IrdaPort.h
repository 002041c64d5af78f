#pragma once

#include "platform/SerialLine.h"

#include <QByteArray>
#include <QString>

// The infrared communication control of the instrument link.
//
// Linux has no infrared stack: the device is present only when the environment variable
// KVDORIN_IRDA_PORT names a device path that exists, and that device is then spoken to as a
// plain byte stream (a pseudo-terminal in tests). Without it the control is never present and the
// link uses the serial control.
//
// Events (OnComm): 2 data received, 1020 link established (raised by Poll once the open device
// is seen), 1021 socket error (the device was lost; SocketError() tells which error).
//
// Block mode: while BlockLength() is not 0, a received flash block reply (a 15-byte head, the
// block's data, a 4-byte tail) is collected whole and only its data bytes are announced;
// WriteReceived then writes them into the image file.
class IrdaPort : public SerialLine
{
    Q_OBJECT

public:
    enum EventCode : int { EvReceive = 2, EvLinkEstablished = 1020, EvSocketError = 1021 };
    static constexpr qint64 ImageSize = 1048576;
    static constexpr int BlockHeadLength = 15;
    static constexpr int BlockTailLength = 4;

    explicit IrdaPort(QObject *parent = nullptr);

    // The device path named by KVDORIN_IRDA_PORT; empty when the variable is not set.
    static QString DevicePath();
    // An infrared device is in range: KVDORIN_IRDA_PORT names a device that exists.
    bool DevicePresent() const;

    // The same role as the serial control's; the port number is only kept.
    int CommPort() const override { return m_commPort; }
    void setCommPort(int portNumber) { m_commPort = portNumber; }

    // Opening fails when no device is present or it cannot be opened.
    bool setPortOpen(bool open) override;

    // The search switch; kept for the link, the device is looked for by Poll in any case.
    bool Search() const { return m_search; }
    void setSearch(bool on) { m_search = on; }
    // Raises the link-established event the first time an open, present device is polled.
    void Poll();

    int InBufferCount() const { return static_cast<int>(m_received.size()); }
    QByteArray Input();
    // The error of the last socket error event (a QSerialPort::SerialPortError value).
    int SocketError() const { return lossError(); }

    // Block mode.
    int BlockLength() const { return m_blockLength; }
    // The last whole block reply, so that the receiver can check its checksum.
    const QByteArray &LastBlockReply() const { return m_lastBlockReply; }
    // The bytes of the block reply being collected, so far.
    int BlockReplyCount() const { return static_cast<int>(m_blockReply.size()); }
    void setBlockLength(int length);
    QString ImagePath() const { return m_imagePath; }
    void setImagePath(const QString &path) { m_imagePath = path; }
    // Creates the image file: ImageSize bytes of 0xFF. False when it cannot be written whole (the
    // file then stays as it was), with the system's reason in `error`.
    bool CreateImage(QString *error = nullptr);
    // Writes the received block data into the image at the byte offset and takes it out of the
    // receive buffer; returns the number of bytes written, -1 when the file cannot be written.
    qint64 WriteReceived(qint64 offset);

private:
    void received() override;
    void lost() override;

    int m_commPort = 1;
    bool m_search = false;
    bool m_linkEstablished = false;
    int m_blockLength = 0;
    QString m_imagePath;
    QByteArray m_blockReply;     // block mode: the reply being collected
    QByteArray m_lastBlockReply; // block mode: the last whole reply, head and tail included
    QByteArray m_received;       // bytes (or block data) not yet taken
};
