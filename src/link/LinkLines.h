#pragma once

#include "platform/IrdaPort.h"
#include "platform/SerialPort.h"

#include <QByteArray>
#include <QString>

// The two lines of the instrument link, the serial control (mscComm) and the infrared control
// (TzIrDA1), and the one place that chooses the line in use: the infrared control when an
// infrared device is present and SerialComm is false, the serial control otherwise. The choice is
// made anew at every question, so a device that comes or goes moves the link at its next step;
// everything that acts on "the port" asks Active().
class LinkLines
{
public:
    // The serial control starts with the defaults of the link's saved properties (port 4,
    // "9600,n,8,1", no handshaking, RTS and DTR off); the infrared control closed, searching when
    // no device is present.
    LinkLines();

    SerialPort &Serial() { return m_serial; }
    const SerialPort &Serial() const { return m_serial; }
    IrdaPort &Infrared() { return m_infrared; }
    const IrdaPort &Infrared() const { return m_infrared; }

    // True: the serial control is the line in use even when an infrared device is present.
    bool SerialComm() const { return m_serialComm; }
    void setSerialComm(bool serial) { m_serialComm = serial; }

    bool InfraredInUse() const { return !m_serialComm && m_infrared.DevicePresent(); }
    SerialLine &Active();
    const SerialLine &Active() const;

    // Sends a frame on the line in use; false when the line refuses it. The infrared control
    // leaves block mode while the frame goes out, so a block reply it was collecting is dropped.
    bool Output(const QByteArray &frame);
    // Creates the blank (0xFF) image file of `size` bytes that received blocks are written into:
    // on the infrared line the infrared control creates and later writes it itself. Throws
    // Failure (File) when the file cannot be written.
    void CreateBlankImage(const QString &path, qint32 size);

private:
    SerialPort m_serial;
    IrdaPort m_infrared;
    bool m_serialComm = false;
};
