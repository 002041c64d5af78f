/*
 * Fills a gas-event record from a block of the dump image, stores it as a log and reloads the head
 * of a stored one. ReadEventBlock parses the header first, because each event item takes its date
 * from it, and then appends the items. Update turns the counted entries into event rows and offers
 * a head row, which is used only when the log does not exist yet. ReLoad brings back the header
 * and channels but reads no event rows.
 */
#include "records/GasEventRecord.h"

#include "core/modGasCommon.h"
#include "instrument/GasChannels.h"
#include "instrument/clsInstrument.h"
#include "platform/Failure.h"
#include "platform/oledate.h"
#include "records/TrendLog.h"

#include <array>
#include <optional>

using namespace logfields;

namespace {

// An item's first byte is this base plus the gas number: 0x72 means channel slot 2.
constexpr quint8 kItemBase = 0x70;

// A block header of an event region: a trend log header of five channel slots, without upper
// limits.
constexpr trendlog::HeaderKind kEventHeader{.channelSlots = instrument::kChannels};

// Bounds the indexed accessors, so a setter can neither make slot() throw on a negative index nor
// grow the list past kIndexedEvents.
bool isIndexedEvent(qint32 index)
{
    return index >= 0 && index < GasEventRecord::kIndexedEvents;
}

constexpr qint32 kLoadedHeader[] = {LogBaseInfo::Names,     LogBaseInfo::Dates,    LogBaseInfo::UserID,
                                    LogBaseInfo::StationID, LogBaseInfo::SerialNo, LogBaseInfo::Interval,
                                    LogBaseInfo::FolderID,  LogBaseInfo::AH1};
// Third must stay last, since kLoadedWithoutThird is made by dropping the last entry.
constexpr qint32 kLoadedChannelFields[] = {
    GasChannelInfo::Name,    GasChannelInfo::Full,    GasChannelInfo::Desit,   GasChannelInfo::Point,
    GasChannelInfo::Warning, GasChannelInfo::Alarm,   GasChannelInfo::Avr,     GasChannelInfo::Max,
    GasChannelInfo::Min,     GasChannelInfo::MaxDate, GasChannelInfo::MinDate, GasChannelInfo::Enable,
    GasChannelInfo::Change,  GasChannelInfo::Factor,  GasChannelInfo::Full_l,  GasChannelInfo::Desit_l,
    GasChannelInfo::Point_l, GasChannelInfo::Unit_l,  GasChannelInfo::LoFlag,  GasChannelInfo::Third};
// The channel fields without Third.
constexpr std::span<const qint32> kLoadedWithoutThird(kLoadedChannelFields, std::size(kLoadedChannelFields) - 1);

} // namespace

// A number that passes here may index the captions in Update and, unless it is kBodyGasNo, the
// channel slots.
bool GasEventRecord::IsEventGas(qint16 gasNo)
{
    return (gasNo >= 0 && gasNo < instrument::kChannels) || gasNo == kBodyGasNo;
}

GasEventRecord::GasEventRecord(const Kind &kind, const ChannelRules &channelRules)
    : EventRecordBase(kLogHeaderRules, channelRules), m_kind(kind)
{}

void GasEventRecord::ClearDatas()
{
    clearFields();
    m_dataCount = 0;
    // The blank entry's date is the time of clearing or OLE serial 0, which is 30 December 1899.
    m_events.reset({0, 0, m_kind.entriesDatedNow ? logstore::WallClockNow() : oledate::fromSerial(0)});
}

QDateTime GasEventRecord::Dates(qint32 index) const
{
    return isIndexedEvent(index) ? m_events.at(index).Dates : logstore::WallClockNow();
}

void GasEventRecord::setDates(qint32 index, const QDateTime &date)
{
    if (isIndexedEvent(index))
        m_events.slot(index).Dates = date;
}

qint16 GasEventRecord::Events(qint32 index) const
{
    return isIndexedEvent(index) ? m_events.at(index).Events : qint16(0);
}

void GasEventRecord::setEvents(qint32 index, qint16 code)
{
    if (isIndexedEvent(index))
        m_events.slot(index).Events = code;
}

qint16 GasEventRecord::GasNo(qint32 index) const
{
    return isIndexedEvent(index) ? m_events.at(index).GasNo : qint16(0);
}

void GasEventRecord::setGasNo(qint32 index, qint16 gasNo)
{
    if (isIndexedEvent(index))
        m_events.slot(index).GasNo = gasNo;
}

// The count is independent of the entries: one below it that was never set reads as the blank
// entry, and Update stores it as an event of gas 0.
void GasEventRecord::setEventCount(qint32 count)
{
    m_dataCount = qBound(0, count, kEventCapacity);
}

bool GasEventRecord::SetHeader(const QByteArray &block, qint32 &position)
{
    // A Failure in parsing counts as a refused header, so one bad block does not end the walk over
    // the region.
    try {
        return trendlog::ParseHeader(trendlog::BlockBytes(block), position, kEventHeader, m_header, m_channels)
               == trendlog::HeaderResult::Accepted;
    } catch (const Failure &) {
        return false;
    }
}

bool GasEventRecord::SetData(const QByteArray &block, qint32 &position)
{
    // Tested before any byte is read, so a full list leaves `position` where it was.
    if (m_dataCount >= kEventCapacity)
        throw Failure(Failure::Kind::OutOfRange, QStringLiteral("The event list of the record is full"));
    const trendlog::BlockBytes bytes(block);
    const quint8 first = bytes.byte(position);
    const quint8 number = bytes.byte(position + 1);
    // Moves on before the item is judged, so a refused item is passed over and the loop in
    // ReadEventBlock always advances.
    position += 2;
    const qint16 gasNo = qint16(first - kItemBase);
    if (first == kEndMark || !IsEventGas(gasNo))
        return false;
    // The number goes to EventCode as decimal text: the bytes 0x71 0x12 give gas 1 and the text
    // "18".
    m_events.slot(m_dataCount) = {gasNo, modGasCommon::EventCode(QString::number(number)), m_header.Dates};
    ++m_dataCount;
    return true;
}

QString GasEventRecord::gasName(qint16 gasNo) const
{
    if (gasNo == kBodyGasNo)
        return QStringLiteral("Body");
    // Needs a number accepted by IsEventGas, as it indexes the channels unchecked.
    const GasChannel &slot = m_channels[std::size_t(gasNo)];
    return modGasCommon::MakeGasCaption(slot.Name, slot.Unit, slot.Full, slot.Point);
}

eventstore::EventTable GasEventRecord::EventTableNamed(const QString &table)
{
    // The first three columns decide whether an event is already stored; the caption is left out,
    // so a changed gas name does not store the same event twice. Update appends its values in this
    // order.
    return eventstore::EventTable(
        table,
        {QStringLiteral("GasNo"), QStringLiteral("Dates"), QStringLiteral("Alarm_Type"), QStringLiteral("GasName")}, 3);
}

void GasEventRecord::Update()
{
    eventstore::EventRows events(m_kind.events);
    // The caption of each gas, made at its first event.
    std::array<std::optional<QString>, kBodyGasNo + 1> captions;
    for (qint32 i = 0; i < m_dataCount; ++i) {
        const GasEvent &event = m_events.at(i);
        if (!IsEventGas(event.GasNo))
            continue;
        std::optional<QString> &caption = captions[std::size_t(event.GasNo)];
        if (!caption)
            caption = gasName(event.GasNo);
        events.append(event.GasNo, event.Dates, event.Events, *caption);
    }
    // Returns before the instrument is required, so a record without events neither throws nor
    // re-dates a stored log.
    if (events.isEmpty())
        return;

    const qint32 romNumber = requireInstrument().RomNumber();
    const eventstore::LogKey key =
        eventstore::KeyOf(m_header.UserID, m_header.StationID, m_header.SerialNo, ModelName(), m_kind.types);
    const QDateTime now = logstore::WallClockNow();
    // The forms of the row, by LogNo and Third.
    static logstore::InsertColumns forms[2][2]{{{QStringLiteral("Log_Head"), 1}, {QStringLiteral("Log_Head"), 1}},
                                               {{QStringLiteral("Log_Head"), 1}, {QStringLiteral("Log_Head"), 1}}};
    // Each combination of optional columns has its own form, as the forms outlive the call and
    // their columns differ: with LogNo but without Third it is forms[1][0].
    logstore::RowValues head = eventstore::HeadIdentityValues(forms[m_kind.logNoStored][m_kind.thirdStored], key,
                                                              QString::fromLatin1(m_kind.logName), now);
    if (m_kind.logNoStored)
        head.add(QStringLiteral("LogNo"), m_header.LogNo);
    head.add(QStringLiteral("RomNum"), romNumber).add(QStringLiteral("FolderID"), QStringLiteral("-----"));
    trendlog::AddHeaderNumbers(head, m_header);
    addChannelColumns(head, m_kind.thirdStored);
    storeLog(key, now, head, events);
}

bool GasEventRecord::ReLoad()
{
    return reloadLog(
        {kLoadedHeader, m_kind.thirdLoaded ? std::span<const qint32>(kLoadedChannelFields) : kLoadedWithoutThird});
}

bool ReadEventBlock(GasEventRecord &record, const QByteArray &block, bool untilEndMark)
{
    qint32 position = 0;
    if (!record.SetHeader(block, position))
        return false;
    // The items begin two bytes after the point where the header parser stops.
    position += 2;
    try {
        if (!untilEndMark) {
            // The result is not used: a block with a single item counts as read even when that
            // item is refused.
            record.SetData(block, position);
            return true;
        }
        while (position < block.size() && quint8(block.at(position)) != GasEventRecord::kEndMark)
            record.SetData(block, position);
    } catch (const Failure &) {
        // Items appended before the failure, such as a full list, stay in the record.
        return false;
    }
    // True only when the end mark stopped the loop; running off the block's end gives false.
    return position < block.size();
}
