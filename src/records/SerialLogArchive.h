#pragma once

#include <QDateTime>
#include <QString>

// Keeps the communication log of an import that could not store every record: SerialLog.log of
// the start folder is moved into its "ErrorLogs" folder (made when missing) as
// "SerialLog_yyyyMMdd_HHmmss.log", or "SerialLog_yyyyMMdd_HHmmss_2.log" and on when that name is
// taken. The next line of the communication log starts a new SerialLog.log.
namespace seriallogarchive {

// The path the log was moved to; empty when there was no log or it could not be moved.
QString ArchiveSerialLog(const QString &startFolder, const QDateTime &now);

} // namespace seriallogarchive
