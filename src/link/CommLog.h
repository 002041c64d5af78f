#pragma once

#include <QByteArray>
#include <QString>

// The communication log "SerialLog.log" in the start folder: one line per frame sent (" > "),
// per reply cut out (" < "), per connection event, line error, time-out and operation step, each
// "hh:mm:ss text" followed by CR LF. Every line opens and closes the file, so the file is complete
// on disk after each line; a file that cannot be written loses the line and nothing else happens.
namespace commlog {

// The log file: StartFolder/SerialLog.log.
QString LogFilePath();

// Appends one line with the current time.
void WriteSerialLog(const QString &text);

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
