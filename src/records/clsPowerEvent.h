#pragma once

#include "records/InstrumentEventRecord.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QtGlobal>

// One power event: the instrument's log counter, the moment and whether it was switched on.
struct PowerEventEntry
{
    qint32 LogCnt = 0;
    QDateTime Dates;
    bool Flags = false; // power on
};

// The power events of one block of the power-event region of the dump image (or of the line
// form). Stored under the identity of the connected instrument as its power-event log ("Power
// Events", LogType::PowerEvents) and the rows of Power_Event.
class clsPowerEvent final : public InstrumentEventRecord
{
public:
    // Entries 0 to 1,024; the accessors reach 0 to 1,023.
    static constexpr qint32 kEventCapacity = 1025;
    static constexpr qint32 kIndexedEvents = 1024;

    clsPowerEvent();

    void ClearDatas() override;

    // Event entry `index`. Outside 0 to 1,023 the gets answer 0, false and date value 0, and the
    // lets do nothing.
    qint32 LogCnt(qint32 index) const;
    void setLogCnt(qint32 index, qint32 logCnt);
    bool Flags(qint32 index) const;
    void setFlags(qint32 index, bool on);
    QDateTime Dates(qint32 index) const;
    void setDates(qint32 index, const QDateTime &date);

    qint32 DataCount() const { return m_dataCount; }
    // A count above 1,024 becomes 1,024, one below 0 becomes 0.
    void setDataCount(qint16 count);

    // Appends the event of a power-event block: log counter, date and power type. Always true.
    // Throws Failure OutOfRange for a block shorter than 9 bytes or a full list.
    bool SetData(const QByteArray &block);

    // Stores the events under the power-event log of the Instrument's identity, leaving out those
    // whose moment is stored already. Nothing happens without an event. On a failure, Error is set,
    // nothing is stored and the Failure is thrown.
    void Update();
    // Clears the record and loads the Log_Head row of SeqNo and ModelName (not its events). False
    // when there is no database file or no such row. Throws Failure for a database that cannot be
    // read.
    bool ReLoad();

    // The power line of the line form (EventLineForm.cpp): one more event.
    bool SetDataF0(const QString &line, bool checkOnly);

private:
    PowerEventEntry &appendEvent();

    EntryList<PowerEventEntry> m_events;
    qint32 m_dataCount = 0;
};
