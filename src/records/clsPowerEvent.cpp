/*
 * Collects power-on and power-off events in a list and stores them as rows of one instrument log.
 * SetData decodes a block into a new entry at m_dataCount, and Update hands the first m_dataCount
 * entries to the base class. The indexed setters change entries without moving that count, so an
 * entry set beyond it is not stored until setDataCount takes it in.
 */
#include "records/clsPowerEvent.h"

#include "core/modBinaryDump.h"
#include "platform/Failure.h"
#include "platform/oledate.h"

using namespace logfields;

namespace {

constexpr quint8 kPowerOn = 1;
constexpr qint32 kBlockFields = 9;

bool isIndexedEvent(qint32 index)
{
    // Index 1,024 is refused here, though appendEvent can fill that entry and Update, which reads
    // the list directly, stores it.
    return index >= 0 && index < clsPowerEvent::kIndexedEvents;
}

} // namespace

clsPowerEvent::clsPowerEvent()
{
    ClearDatas();
}

void clsPowerEvent::ClearDatas()
{
    clearFields();
    m_dataCount = 0;
    m_events.reset({0, EmptyDate(), false});
}

qint32 clsPowerEvent::LogCnt(qint32 index) const
{
    return isIndexedEvent(index) ? m_events.at(index).LogCnt : 0;
}

void clsPowerEvent::setLogCnt(qint32 index, qint32 logCnt)
{
    if (isIndexedEvent(index))
        m_events.slot(index).LogCnt = logCnt;
}

bool clsPowerEvent::Flags(qint32 index) const
{
    return isIndexedEvent(index) && m_events.at(index).Flags;
}

void clsPowerEvent::setFlags(qint32 index, bool on)
{
    if (isIndexedEvent(index))
        m_events.slot(index).Flags = on;
}

QDateTime clsPowerEvent::Dates(qint32 index) const
{
    return isIndexedEvent(index) ? m_events.at(index).Dates : oledate::fromSerial(0);
}

void clsPowerEvent::setDates(qint32 index, const QDateTime &date)
{
    if (isIndexedEvent(index))
        m_events.slot(index).Dates = date;
}

void clsPowerEvent::setDataCount(qint16 count)
{
    m_dataCount = qBound<qint32>(0, count, kIndexedEvents);
}

PowerEventEntry &clsPowerEvent::appendEvent()
{
    if (m_dataCount >= kEventCapacity)
        throw Failure(Failure::Kind::OutOfRange, QStringLiteral("The event list of the record is full"));
    PowerEventEntry &entry = m_events.slot(m_dataCount);
    // Wipes what an earlier use left in the entry, as setDataCount can lower the count without
    // clearing anything.
    entry = PowerEventEntry();
    ++m_dataCount;
    return entry;
}

bool clsPowerEvent::SetData(const QByteArray &block)
{
    if (block.size() < kBlockFields)
        throw Failure(Failure::Kind::OutOfRange, QStringLiteral("A power-event block holds 9 bytes at least"));
    // Decoded before the entry is appended, so that a failure here leaves no blank event in the
    // count.
    const QDateTime date = modBinaryDump::BytesToDate(block, 2);
    PowerEventEntry &entry = appendEvent();
    // High byte first: 0x01 and 0xF4 give 500. The casts keep bytes from 0x80 up from turning
    // negative.
    entry.LogCnt = quint8(block.at(0)) << 8 | quint8(block.at(1));
    entry.Dates = date;
    entry.Flags = quint8(block.at(8)) == kPowerOn;
    return true;
}

void clsPowerEvent::Update()
{
    static const eventstore::EventTable table(
        QStringLiteral("Power_Event"),
        {QStringLiteral("Dates"), QStringLiteral("LogCnt"), QStringLiteral("Power_Type")}, 1);
    eventstore::EventRows events(table);
    for (qint32 i = 0; i < m_dataCount; ++i) {
        const PowerEventEntry &event = m_events.at(i);
        // The values follow the column order of the table above.
        events.append(event.Dates, event.LogCnt, event.Flags);
    }
    if (!events.isEmpty())
        storeEvents(LogType::PowerEvents, QStringLiteral("Power Events"), logstore::WallClockNow(), events);
}

bool clsPowerEvent::ReLoad()
{
    return reloadInstrumentLog();
}
