#pragma once

#include <QByteArray>
#include <QString>

// The frames of the instrument protocol as the communication log (core/CommLogFile.h) shows them.
namespace commlog {

// A frame as the log shows it: control characters as "[STX]", "[ETX]", "[EOT]", "[ENQ]",
// "[ACK]", "[NAK]", "[ETB]", "[SUB]", "[ESC]", any other below 32 as "[" two hexadecimal digits
// "]"; CR and LF kept; bytes from 128 up decoded as instrument text.
QString ToLogText(QByteArrayView frame);

// The frame with its password hidden: the data of "MO" and "MP" frames and replies after their
// first field (the password) is written as "****".
QByteArray MaskSecrets(const QByteArray &frame);

// ToLogText of MaskSecrets: how every frame sent and received is logged.
QString FrameLogText(const QByteArray &frame);

} // namespace commlog
