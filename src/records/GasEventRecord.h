#pragma once

#include "records/EventRecordBase.h"
#include "records/LogType.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QtGlobal>

// One event of an alarm-event or trouble-event record: the gas channel (0 to 4) or the instrument
// body (15) it concerns, its status code and its date.
struct GasEvent
{
    qint16 GasNo = 0;
    qint16 Events = 0;
    QDateTime Dates;
};

// What alarm-event and trouble-event records share: the block header of the dump image with the
// instrument's identity, gas channels and log date, the event items after it, the store of the
// events under one Log_Head row per identity and the reload of that row. The line form of these
// records is parsed in EventLineForm.cpp.
class GasEventRecord : public EventRecordBase
{
public:
    // What tells the two kinds apart.
    struct Kind
    {
        LogType types;
        const char *logName;                  // Log_Head Names
        const eventstore::EventTable &events; // the event table
        bool logNoStored;                     // the header's LogNo goes into Log_Head
        bool thirdStored;                     // each channel's Third goes into Log_Head
        bool thirdLoaded;                     // and comes back on a reload
        bool entriesDatedNow;                 // a cleared entry is dated at the clearing, else at date value 0
    };

    // The event table of a kind, by its name: the columns of a gas event, a row stored once for
    // its gas, date and event code.
    static eventstore::EventTable EventTableNamed(const QString &table);

    // The body of the instrument as the gas number of an event.
    static constexpr qint16 kBodyGasNo = 15;
    // Entries 0 to 1,024; the accessors reach 0 to 1,023.
    static constexpr qint32 kEventCapacity = 1025;
    static constexpr qint32 kIndexedEvents = 1024;
    // The first byte of a block's item list after its last item.
    static constexpr quint8 kEndMark = 0xFF;

    // A gas number an event can be stored under: a channel 0 to 4 or the body.
    static bool IsEventGas(qint16 gasNo);

    void ClearDatas() override;

    // Event entry `index`. Outside 0 to 1,023 Dates answers the present time, Events and GasNo
    // answer 0, and the lets do nothing.
    QDateTime Dates(qint32 index) const;
    void setDates(qint32 index, const QDateTime &date);
    qint16 Events(qint32 index) const;
    void setEvents(qint32 index, qint16 code);
    qint16 GasNo(qint32 index) const;
    void setGasNo(qint32 index, qint16 gasNo);
    qint32 DataCount() const { return m_dataCount; }

    // Reads the block header at `position` (the block's EE EE mark) and leaves the position after
    // it: identity, Interval, the channel records, range limits, log date, LunchBreak and AH1; names
    // the log and makes its month folder. False for a serial number that is no identifier, a
    // channel record of a sixth slot, bytes past the block or a folder that cannot be made; the
    // fields read so far keep their values.
    bool SetHeader(const QByteArray &block, qint32 &position);
    // Reads the event item at `position`, dated with the log date, and moves the position 2 on.
    // False (and nothing added) for an item that is the end mark or names no event gas. Throws
    // Failure OutOfRange for an item past the block (the position stays) or a full list.
    bool SetData(const QByteArray &block, qint32 &position);

    // Stores the record's events under the Log_Head row of its identity and kind (re-dated, or made
    // by this store) and leaves out the events already stored. Nothing happens without an event.
    // On a failure, Error is set, nothing is stored and the Failure is thrown.
    void Update();
    // Clears the record and loads the Log_Head row of SeqNo and ModelName (not its events). False
    // when there is no database file or no such row. Throws Failure for a database that cannot be
    // read.
    bool ReLoad();

protected:
    GasEventRecord(const Kind &kind, const logfields::ChannelRules &channelRules);
    ~GasEventRecord() = default;

    // The number of entries in use, 0 to kEventCapacity.
    void setEventCount(qint32 count);

    // The line form (EventLineForm.cpp). Each answers whether the line was accepted; with
    // `checkOnly` the line is only tested.
    bool serialLine(const QString &line, bool checkOnly);
    bool gasLine(const QString &line, bool checkOnly);
    bool eventLine(const QString &line, bool checkOnly);
    // `namePrefix` begins the log name; `timeMustBeOfDay`: the time must be a time of day, else any
    // three numbers, which carry over.
    bool dateLine(const QString &line, bool checkOnly, const char *namePrefix, bool timeMustBeOfDay);

private:
    QString gasName(qint16 gasNo) const;

    const Kind &m_kind;
    EntryList<GasEvent> m_events;
    qint32 m_dataCount = 0;
};

// Reads a marked block of an event region into the record: the header, then, from two bytes after
// it, the event items up to the end mark (`untilEndMark`) or the first item only. False when the
// header was refused (no item is read) or the items ran to the block's end; the events read before
// that stay.
bool ReadEventBlock(GasEventRecord &record, const QByteArray &block, bool untilEndMark);
