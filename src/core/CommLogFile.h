#pragma once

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

} // namespace commlog
