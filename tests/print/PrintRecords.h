#pragma once

// Log records built in memory for the report tests: an identity, and gas channels given field by
// field. Header-only.

#include "records/GasChannelRecord.h"
#include "records/LogFields.h"

#include <QDateTime>
#include <QVariant>

#include <initializer_list>
#include <utility>

namespace printrecords {

inline const QDateTime kStart(QDate(2024, 3, 14), QTime(9, 0, 5), Qt::UTC);

// Serial number A1234, station ST-01, user USER1, dated kStart.
inline void setIdentity(LogRecordBase &record)
{
    record.setGasBaseInfo(LogBaseInfo::SerialNo, QStringLiteral("A1234"));
    record.setGasBaseInfo(LogBaseInfo::StationID, QStringLiteral("ST-01"));
    record.setGasBaseInfo(LogBaseInfo::UserID, QStringLiteral("USER1"));
    record.setGasBaseInfo(LogBaseInfo::Dates, kStart);
}

using Fields = std::initializer_list<std::pair<qint32, QVariant>>;

inline void setChannel(LogRecordBase &record, qint16 channel, Fields fields)
{
    for (const auto &[field, value] : fields)
        record.setGasListInfo(channel, field, value);
}

// An enabled channel without a low range.
inline void setGas(LogRecordBase &record, qint16 channel, const QString &name, float full, int point,
                   const QString &unit)
{
    setChannel(record, channel,
               {{GasChannelInfo::Name, name},
                {GasChannelInfo::Full, full},
                {GasChannelInfo::Point, point},
                {GasChannelInfo::Unit, unit},
                {GasChannelInfo::Enable, true},
                {GasChannelInfo::LoFlag, 0}});
}

} // namespace printrecords
