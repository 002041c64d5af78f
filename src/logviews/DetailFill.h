#pragma once

#include "core/DataAccess.h"
#include "core/TextIds.h"
#include "platform/dao.h"
#include "platform/dialogs.h"

#include <QString>
#include <QtGlobal>

#include <exception>
#include <optional>

class FlexGrid;
class QWidget;

namespace logdetail {

// What a detail builder works on: the grid as the reset left it, the fill's open database and the
// stored log to show, named by its Log_Head SeqNo and model. A builder writes only the grid (and
// the notice); a failed query throws its Failure to the caller.
struct DetailFill
{
    FlexGrid &grid;
    dao::Database &db;
    qint32 seqNo = 0;
    QString model;
    std::optional<dataaccess::Notice> notice;
};

// The log's Log_Head row, of its model; none when the log is not stored (deleted since it was
// listed, or of another model).
dao::Recordset OpenLogHeadRow(DetailFill &fill);
bool LogIsStored(DetailFill &fill);

// The detail rows of the log in one of its detail tables (the program's own table names, never
// outside input), which point at its Log_Head row by RelNo.
// How many there are.
qint64 DetailRowCount(DetailFill &fill, const QString &table);
// The newest `limit` of them, newest first: by Dates, rows of one date by SeqNo.
dao::Recordset NewestDetailRows(DetailFill &fill, const QString &table, qint64 limit);

} // namespace logdetail
