/*
 * Reads a log's head row, putting the header into the record but the channels into a copy, so the
 * caller decides what becomes of the record's own channels.
 */
#include "records/GasChannelRecord.h"

#include "platform/dao.h"
#include "records/LogStore.h"

std::optional<GasChannelRecord::StoredHead> GasChannelRecord::loadStoredHead(dao::Database &db, bool anyModelWhenEmpty,
                                                                             std::span<const qint32> headerFields)
{
    const dao::Recordset recordset = logstore::OpenHeadRow(db, SeqNo(), ModelName(), anyModelWhenEmpty);
    if (recordset.atEnd())
        return std::nullopt;
    const logstore::HeadRow row(recordset);
    trendlog::LoadHeaderFields(row, headerFields, m_header);
    // m_header.LogNo is passed as the fallback for the column.
    StoredHead head{row.int32(QStringLiteral("LogNo"), m_header.LogNo), m_channels};
    trendlog::LoadChannels(recordset, head.channels);
    return head;
}
