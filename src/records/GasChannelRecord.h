#pragma once

#include "core/GasChannelSource.h"
#include "records/LogRecordBase.h"

#include <QVariant>
#include <QtGlobal>

#include <optional>
#include <span>

namespace dao {
class Database;
}

// A log record whose gas channels the shared caption texts read (GasChannelSource): the trend,
// snapshot, leak-check and calibration-history records, whose logs carry the trend log header.
class GasChannelRecord : public LogRecordBase, public GasChannelSource
{
public:
    QVariant GasListInfo(qint16 gasNo, qint16 index) const override { return LogRecordBase::GasListInfo(gasNo, index); }

protected:
    using LogRecordBase::LogRecordBase;
    ~GasChannelRecord() override = default;

    // What a reload reads of the stored Log_Head row: its LogNo and its channels 0 to 4, loaded
    // (trendlog::LoadChannels) over the record's own.
    struct StoredHead
    {
        qint32 logNo = 0;
        trendlog::Channels channels;
    };
    // Loads `headerFields` from the Log_Head row of SeqNo and ModelName (of any model when
    // ModelName is empty and `anyModelWhenEmpty`); nothing when there is no such row. Throws the
    // Failure of the query.
    std::optional<StoredHead> loadStoredHead(dao::Database &db, bool anyModelWhenEmpty,
                                             std::span<const qint32> headerFields);
};
