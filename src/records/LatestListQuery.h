#pragma once

#include "platform/dao.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtGlobal>

// The reads and the deletion of the latest lists (cLatestHist, cLatestBumpHist): one row per serial
// number, user and station, which the instrument's settings replace at each download. `table` is
// one of those two, the program's own name. Each throws the Failure of its statement.
namespace latestlistquery {

// The `columns` (the program's own names) of every row, the most recently written first, rows
// written at one moment the one stored last first.
dao::Recordset OpenNewestFirst(dao::Database &db, const QString &table, const QStringList &columns);

// The serial number and user ID of the row `seqNo` (fields SerialNo and UserID, a Null one read as
// the empty text); no row when it is no longer stored.
dao::Recordset OpenIdentityOf(dao::Database &db, const QString &table, qint64 seqNo);

// Deletes every row of that serial number and user ID, whatever its station; a Null one counts as
// the empty text.
void DeleteIdentity(dao::Database &db, const QString &table, const QVariant &serialNo, const QVariant &userID);

} // namespace latestlistquery
