#pragma once

#include "platform/dao.h"
#include "records/LogStore.h"
#include "records/LogType.h"

#include <QString>
#include <QStringList>

// What the Time page reads of Log_Head: the logs of one serial number, matched exactly as it is
// stored (the page lists the stored serial numbers as they are), and those serial numbers. The
// detail rows of each log it reads through logstore::OpenDetailRowsByDate.
namespace timetablequery {

// The `columns` (the program's own list) of the Log_Head rows of `serialNo` and kind `types`, by
// SeqNo; the first only with Rows::FirstOnly. Throws the Failure of the query.
dao::Recordset OpenHeadsOfSerial(dao::Database &db, const QString &serialNo, LogType types, const QString &columns,
                                 logstore::Rows rows);

// The serial numbers of the stored logs, each once, ascending (a Null one left out). Throws the
// Failure of the query.
QStringList StoredSerialNumbers(dao::Database &db);

} // namespace timetablequery
