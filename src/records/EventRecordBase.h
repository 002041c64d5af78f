#pragma once

#include "records/EventStore.h"
#include "records/LogFields.h"
#include "records/LogRecordBase.h"

#include <QString>
#include <QVariant>
#include <QtGlobal>

#include <array>
#include <functional>
#include <span>
#include <vector>

class clsInstrument;
namespace dao {
class Database;
}

// The entries of an event or change list. An entry that was never set reads as the blank entry.
template <typename Entry>
class EntryList
{
public:
    const Entry &at(qint32 index) const
    {
        return index >= 0 && index < qint32(m_entries.size()) ? m_entries[std::size_t(index)] : m_blank;
    }
    // The entry at `index` (0 or more), the list growing with blank entries up to it. Throws
    // Failure OutOfRange for a negative index.
    Entry &slot(qint32 index)
    {
        if (index < 0)
            logfields::SubscriptOutOfRange();
        if (index >= qint32(m_entries.size()))
            m_entries.resize(std::size_t(index) + 1, m_blank);
        return m_entries[std::size_t(index)];
    }
    void reset(const Entry &blank)
    {
        m_entries.clear();
        m_blank = blank;
    }

private:
    std::vector<Entry> m_entries;
    Entry m_blank{};
};

// What the four event record classes (alarm, trouble, power and setting-change events) share:
// channels 0 to 3 in GasListInfo, the store of a log through eventstore, and the reload of its
// Log_Head row.
class EventRecordBase : public LogRecordBase
{
public:
    // Channel slots 0 to 4 (instrument::kChannels); GasListInfo, the store and the reload serve the
    // gas channels, slots 0 to 3.
    virtual void ClearDatas() = 0;

    // Channel slot 0 to 4 as the record holds it (slot 4 lies outside GasListInfo).
    const logfields::GasChannel &ChannelSlot(int slot) const { return m_channels.at(std::size_t(slot)); }

protected:
    // What a reload reads of the Log_Head row: header fields and channel fields by index.
    struct LoadedColumns
    {
        std::span<const qint32> header;
        std::span<const qint32> channel;
    };

    EventRecordBase(const logfields::HeaderRules &headerRules, const logfields::ChannelRules &channelRules);
    ~EventRecordBase() = default;

    // The record's place (LogRecordBase::clearPlace), the header and channels 0 to 3 at their
    // cleared values. LogNo, AH1 and each channel's Third keep their values; slot 4 is untouched.
    void clearFields();

    // The Instrument whose RomNumber (and, for some kinds, identity) a stored log takes. Sets Error
    // and throws Failure Invalid when the record has none.
    const clsInstrument &requireInstrument();

    // The columns of channels 0 to 3 of a new Log_Head row: Name, Full, Desit, Enable, Point,
    // Unit, Max, Avr, Min, MaxDate, MinDate, Warning, Alarm, Stel, Twa, Ratio, LoFlag, and Third
    // when `withThird`; an empty name or unit is stored as one blank.
    void addChannelColumns(logstore::RowValues &head, bool withThird) const;

    // eventstore::StoreEventLog into the record's store database; on a failure sets Error and throws it.
    void storeLog(const eventstore::LogKey &key, const QDateTime &now, logstore::RowValues &head,
                  const eventstore::EventRows &events);

    // Clears the record (keeping its Key and SeqNo) and loads the header and channel columns of the
    // Log_Head row of SeqNo and ModelName, a Null column taking its field's default; then runs
    // `loadRest` on the open database. False, with the record cleared, when there is no database
    // file or no such row. Throws the Failure of a database that cannot be read.
    bool reloadLog(const LoadedColumns &columns, const std::function<void(dao::Database &)> &loadRest = {});
};
