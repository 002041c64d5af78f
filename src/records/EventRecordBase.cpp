/*
 * Holds the storing and reloading steps that the event record classes have in common. To store, a
 * derived record gets its instrument, adds the channel columns to a head row and passes it on with
 * the event rows. To reload, the record is cleared first and then filled from its head row.
 */
#include "records/EventRecordBase.h"

#include "instrument/GasChannels.h"
#include "platform/Failure.h"
#include "platform/dao.h"
#include "records/LogStore.h"
#include "records/TrendLog.h"

#include <QFileInfo>

using namespace logfields;

EventRecordBase::EventRecordBase(const HeaderRules &headerRules, const ChannelRules &channelRules)
    : LogRecordBase(headerRules, channelRules, instrument::kGasChannels)
{}

void EventRecordBase::clearFields()
{
    clearPlace();
    clearHeader({LogBaseInfo::AH1});
    clearChannels(instrument::kGasChannels, true);
}

const clsInstrument &EventRecordBase::requireInstrument()
{
    if (!Instrument()) {
        setError(true);
        throw Failure(Failure::Kind::Invalid, QStringLiteral("The record has no instrument to store it under"));
    }
    return *Instrument();
}

void EventRecordBase::addChannelColumns(logstore::RowValues &head, bool withThird) const
{
    // Leaving out Third means dropping the last entry, so it must stay last in
    // trendlog::kSummaryChannelColumns.
    const std::span<const qint32> fields(trendlog::kSummaryChannelColumns);
    const std::span<const qint32> withoutThird = fields.first(fields.size() - 1);
    trendlog::AddChannelColumns(head, m_channels, instrument::kGasChannels, withThird ? fields : withoutThird);
}

void EventRecordBase::storeLog(const eventstore::LogKey &key, const QDateTime &now, logstore::RowValues &head,
                               const eventstore::EventRows &events)
{
    try {
        withStoreDatabase([&](dao::Database &db) { eventstore::StoreEventLog(db, key, now, head, events); });
    } catch (const Failure &failure) {
        // The failure is noted on the record and still reaches the caller.
        failWith(failure.message());
        throw;
    }
}

bool EventRecordBase::reloadLog(const LoadedColumns &columns, const std::function<void(dao::Database &)> &loadRest)
{
    // Read before ClearDatas and set again after it, so the cleared record still names its log.
    const QString key = Key();
    const qint32 seqNo = SeqNo();
    ClearDatas();
    setKey(key);
    setSeqNo(seqNo);
    if (!QFileInfo(databasePath()).isFile())
        return false;

    dao::Database db(databasePath());
    {
        // The inner scope ends the recordset before loadRest uses the same connection.
        const dao::Recordset recordset = logstore::OpenHeadRow(db, seqNo, ModelName());
        if (recordset.atEnd())
            return false;
        const logstore::HeadRow row(recordset);
        trendlog::LoadHeaderFields(row, columns.header, m_header);
        for (int n = 0; n < instrument::kGasChannels; ++n) {
            GasChannel &channel = m_channels[std::size_t(n)];
            trendlog::LoadChannelFields(row, n, columns.channel, channel);
            // Needs Point and Point_l of this row, so it follows the loading of the channel's
            // fields.
            channel.Factor = RescaledFactor(channel.Factor, channel.Point, channel.Point_l);
        }
    }
    if (loadRest)
        loadRest(db);
    return true;
}
