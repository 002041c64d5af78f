#pragma once

#include <QString>

// The communication log files in the start folder: SerialLog.log of the current run and
// SerialLog1.log (the latest) to SerialLog9.log of earlier runs.
namespace seriallog {

// The path of SerialLog<number>.log; number 0 is SerialLog.log.
QString LogPath(const QString &folder, int number);

// Moves every log one number up: SerialLog8.log becomes SerialLog9.log (the old 9 is dropped),
// and so on down to SerialLog.log, which becomes SerialLog1.log. A missing number is skipped, not
// closed up. A file that cannot be deleted or renamed is left as it is and reported on standard
// error; the rotation goes on with the next one.
void RotateSerialLog(const QString &folder);

// Deletes SerialLog.log; false (reported on standard error) when it exists and cannot be deleted.
bool DeleteCurrentLog(const QString &folder);

} // namespace seriallog
