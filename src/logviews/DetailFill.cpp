/*
 * Narrows the LogStore queries to the log a DetailFill names: the head row is looked up by SeqNo
 * and model, the detail rows by SeqNo alone, so a builder asks LogIsStored first to have the model
 * checked.
 */
#include "logviews/DetailFill.h"

#include "core/DataAccess.h"
#include "core/TextIds.h"
#include "core/TextResources.h"
#include "records/LogStore.h"

namespace logdetail {

dao::Recordset OpenLogHeadRow(DetailFill &fill)
{
    return logstore::OpenHeadRow(fill.db, fill.seqNo, fill.model);
}

bool LogIsStored(DetailFill &fill)
{
    return !OpenLogHeadRow(fill).atEnd();
}

qint64 DetailRowCount(DetailFill &fill, const QString &table)
{
    return logstore::DetailRowCount(fill.db, table, fill.seqNo);
}

dao::Recordset NewestDetailRows(DetailFill &fill, const QString &table, qint64 limit)
{
    return logstore::OpenNewestDetailRows(fill.db, table, fill.seqNo, limit);
}

} // namespace logdetail
