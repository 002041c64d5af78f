/*
 * Holds one interval-trend or bar-hole log: it decodes the log from a dump image, stores it in the
 * database and loads it back. SetHeader comes first, because SetData scales and dates its records
 * by the header's Dates, Interval and channel settings; SetTrailer then adds the statistics that
 * Update checks for a bar-hole log. Decoded sample runs go to a trend file, numbered per channel
 * by m_sampleCounter, while events go to m_events. ReLoad brings the trend file's samples into
 * m_samples, where the index-based accessors, the searches and getOrder work on them.
 */
#include "records/clsInterval.h"

#include "core/Globals.h"
#include "core/StatusCode.h"
#include "core/TextIds.h"
#include "core/TextResources.h"
#include "core/modBinaryDump.h"
#include "core/modGasCommon.h"
#include "core/modMain.h"
#include "core/modTrendFile.h"
#include "instrument/GasChannels.h"
#include "instrument/clsInstrument.h"
#include "platform/Failure.h"
#include "platform/WallClock.h"
#include "platform/dao.h"
#include "platform/oledate.h"
#include "records/LogStore.h"

#include <QFileInfo>

#include <cmath>
#include <limits>
#include <utility>

using namespace logfields;
using trendlog::BlockBytes;

namespace {

constexpr float kNoData = kNoDataCode;
constexpr qint32 kStationEvent = -182;
constexpr qint32 kStationDataSize = 16;
constexpr qint32 kDataRecordSize = 4;
constexpr qint32 kHeaderSkip = 96;
constexpr qint32 kTrailerSkip = 27;
constexpr qint32 kTrailerBlockSize = 20;
constexpr int kAllGasChannels = 15;

// An interval trend's header: a logging interval of the instrument's, upper limits of the four
// gases.
constexpr trendlog::HeaderKind kIntervalHeader{.namePrefix = "iv",
                                               .checkInterval = true,
                                               .upperLimitChannels = instrument::kGasChannels,
                                               .upperLimitsStopAtMark = true,
                                               .temperatureChannel = true};

constexpr HeaderRules kHeaderRules = withFields(kLogHeaderRules, {{LogBaseInfo::Last, Let::Ignore}});

constexpr ChannelRules kChannelRules =
    withFields(gasChannelRules(Let::Single, LowRange::Settable),
               {{GasChannelInfo::Third, Let::Single}, {GasChannelInfo::UpperLimit, Let::Ignore}});

constexpr qint32 kLoadedHeader[] = {
    LogBaseInfo::Names,      LogBaseInfo::Dates,    LogBaseInfo::Last,     LogBaseInfo::UserID, LogBaseInfo::StationID,
    LogBaseInfo::SerialNo,   LogBaseInfo::Interval, LogBaseInfo::Sampling, LogBaseInfo::Dcount, LogBaseInfo::FolderID,
    LogBaseInfo::LunchBreak, LogBaseInfo::AH1,      LogBaseInfo::LEL_lo,   LogBaseInfo::LEL_hi, LogBaseInfo::ppm_lo,
    LogBaseInfo::ppm_hi,     LogBaseInfo::vol_lo,   LogBaseInfo::vol_hi};

void requireValueChannel(qint16 gasNo)
{
    if (gasNo < 0 || gasNo >= trendlog::kChannelSlots)
        SubscriptOutOfRange();
}

using ChannelValues = std::array<float, trendlog::kChannelSlots>;

// A field of a sample or event row, or `absent` where there is no row.
template <typename Row, typename Field>
Field fieldOf(const Row *row, Field Row::*member, const Field &absent)
{
    return row ? row->*member : absent;
}

// Sets a field of a row; nothing where there is no row.
template <typename Row, typename Field>
void setFieldOf(Row *row, Field Row::*member, const Field &value)
{
    if (row)
        row->*member = value;
}

// The value of channel `gasNo` (0 to 5) of a row; Empty where there is no row.
template <typename Row>
QVariant channelOf(const Row *row, ChannelValues Row::*member, qint16 gasNo)
{
    // The channel is checked before the row, so a bad gasNo is refused even where there is no row.
    requireValueChannel(gasNo);
    return row ? QVariant((row->*member)[std::size_t(gasNo)]) : QVariant();
}

template <typename Row>
void setChannelOf(Row *row, ChannelValues Row::*member, qint16 gasNo, const QVariant &value)
{
    requireValueChannel(gasNo);
    if (row)
        (row->*member)[std::size_t(gasNo)] = modMain::ToSingle(value);
}

bool isTrailerEnd(quint8 code)
{
    return code == 0x26 || code == 0x66;
}

// The channel of a trailer statistics block; `previous` for a code that names none.
int trailerChannel(quint8 code, int previous)
{
    // Two code ranges name the same channels: 0x23 and 0x63 both give channel 3.
    if (code >= 0x20 && code <= 0x25)
        return code - 0x20;
    if (code >= 0x60 && code <= 0x65)
        return code - 0x60;
    return previous;
}

} // namespace

clsInterval::clsInterval() : TrendRecordBase(kHeaderRules, kChannelRules)
{
    ClearDatas();
}

void clsInterval::ClearDatas()
{
    clearPlace();
    // Cleared so that a reading from an earlier log cannot let a bar-hole log without one pass
    // Update.
    m_trailerValue = false;
    m_dataCount = 0;
    m_eventCount = 0;
    clearTrendFileState();
    clearChannels(instrument::kChannels, false);
    clearHeader();
}

// ---------------------------------------------------------------- kind

LogType clsInterval::Types() const
{
    return m_header.Sampling != 0 ? LogType::BarHole : LogType::IntervalTrend;
}

// ---------------------------------------------------------------- samples

const clsInterval::Sample *clsInterval::sampleAt(qint32 index) const
{
    // m_dataCount is the bound, not the size of m_samples, so code that raises the count has to
    // grow the rows first.
    return (index >= 0 && index < m_dataCount) ? &m_samples[std::size_t(index)] : nullptr;
}

clsInterval::Sample *clsInterval::sampleAt(qint32 index)
{
    return const_cast<Sample *>(std::as_const(*this).sampleAt(index));
}

void clsInterval::setDataCount(qint32 count)
{
    if (count < 0 || count >= kSampleCapacity - 1)
        return;
    GrowRows(m_samples, count);
    m_dataCount = count;
}

QDateTime clsInterval::DateTimes(qint32 index) const
{
    return fieldOf(sampleAt(index), &Sample::date, ZeroDate());
}

void clsInterval::setDateTimes(qint32 index, const QDateTime &date)
{
    setFieldOf(sampleAt(index), &Sample::date, date);
}

QDateTime clsInterval::StartTime(qint32 index) const
{
    return fieldOf(sampleAt(index), &Sample::startTime, ZeroDate());
}

void clsInterval::setStartTime(qint32 index, const QDateTime &date)
{
    setFieldOf(sampleAt(index), &Sample::startTime, date);
}

QVariant clsInterval::GasValue(qint16 gasNo, qint32 index) const
{
    return channelOf(sampleAt(index), &Sample::values, gasNo);
}

void clsInterval::setGasValue(qint16 gasNo, qint32 index, const QVariant &value)
{
    setChannelOf(sampleAt(index), &Sample::values, gasNo, value);
}

qint16 clsInterval::LoFlag(qint32 index) const
{
    return fieldOf(sampleAt(index), &Sample::loFlag, qint16(0));
}

clsInterval::Sample &clsInterval::appendSample()
{
    if (m_dataCount >= kSampleCapacity)
        SubscriptOutOfRange();
    GrowRows(m_samples, m_dataCount + 1);
    return m_samples[std::size_t(m_dataCount++)];
}

// Gathers the channels of one moment in one row: a value for channel 0 and then one for channel 2
// at the same time share a row, and the other channels keep kNoData. The search runs backwards, so
// a row just added is found at once. A second value for the same channel and time overwrites the
// first.
qint32 clsInterval::AddValue(qint16 gasNo, const QDateTime &dates, float value)
{
    requireValueChannel(gasNo);
    qint32 row = -1;
    for (qint32 i = m_dataCount - 1; i >= 0; --i) {
        if (m_samples[std::size_t(i)].date == dates) {
            row = i;
            break;
        }
    }
    if (row < 0) {
        Sample &sample = appendSample();
        sample.values.fill(kNoData);
        row = m_dataCount - 1;
    }
    Sample &sample = m_samples[std::size_t(row)];
    sample.date = dates;
    sample.values[gasNo] = value;
    return row;
}

// ---------------------------------------------------------------- events

const clsInterval::Event *clsInterval::eventAt(qint32 index) const
{
    return (index >= 0 && index < m_eventCount && std::size_t(index) < m_events.size()) ? &m_events[std::size_t(index)]
                                                                                        : nullptr;
}

clsInterval::Event *clsInterval::eventAt(qint32 index)
{
    return const_cast<Event *>(std::as_const(*this).eventAt(index));
}

QDateTime clsInterval::EventDateTimes(qint32 index) const
{
    return fieldOf(eventAt(index), &Event::date, ZeroDate());
}

void clsInterval::setEventDateTimes(qint32 index, const QDateTime &date)
{
    setFieldOf(eventAt(index), &Event::date, date);
}

QVariant clsInterval::GasEvent(qint16 gasNo, qint32 index) const
{
    return channelOf(eventAt(index), &Event::codes, gasNo);
}

void clsInterval::setGasEvent(qint16 gasNo, qint32 index, const QVariant &value)
{
    setChannelOf(eventAt(index), &Event::codes, gasNo, value);
}

QVariant clsInterval::ComEvent(qint32 index) const
{
    const Event *event = eventAt(index);
    return event ? QVariant(event->commonData) : QVariant();
}

void clsInterval::setComEvent(qint32 index, const QVariant &value)
{
    setFieldOf(eventAt(index), &Event::commonData, value.toString());
}

clsInterval::Event &clsInterval::appendEvent()
{
    if (m_eventCount < 0 || m_eventCount >= kEventCapacity)
        SubscriptOutOfRange();
    GrowRows(m_events, m_eventCount + 1);
    return m_events[std::size_t(m_eventCount++)];
}

// Channels with events at the same time share a row, but only while the slot of gasNo still holds
// kNoData. A second event of one channel at that time therefore opens a new row, where AddValue
// would overwrite. Sharing a row replaces its baseDate and commonData with those of the latest
// call.
qint32 clsInterval::AddEvents(qint16 gasNo, const QDateTime &dates, qint32 eventNo, const QDateTime &baseDate,
                              const QString &commonDat)
{
    requireValueChannel(gasNo);
    qint32 row = -1;
    for (qint32 i = m_eventCount - 1; i >= 0; --i) {
        const Event *event = eventAt(i);
        if (event && event->date == dates && event->codes[gasNo] == kNoData) {
            row = i;
            break;
        }
    }
    if (row < 0) {
        Event &event = appendEvent();
        std::fill_n(event.codes.begin(), instrument::kChannels, kNoData);
        row = m_eventCount - 1;
    }
    Event &event = m_events[std::size_t(row)];
    event.date = dates;
    event.codes[gasNo] = float(eventNo);
    event.baseDate = baseDate;
    event.commonData = commonDat;
    return row;
}

// Tells whether newEvent takes precedence over curEvent. A newEvent outside -107 to -102 does so
// over anything, and so does any code where curEvent is blank or 0. Otherwise the pair decides:
// -105 wins over -106, but -106 does not win over -105.
bool clsInterval::priorityEvent(qint32 newEvent, float curEvent)
{
    if (curEvent == kNoData || curEvent == 0 || newEvent < -107 || newEvent > -102)
        return true;
    switch (qint32(curEvent)) {
    case -103: return newEvent == -102;
    case -104: return newEvent != -103 && newEvent != -102;
    case -105: return false;
    case -106: return newEvent == -105;
    case -107: return newEvent == -106 || newEvent == -105;
    default: return true;
    }
}

// ---------------------------------------------------------------- time order

qint32 clsInterval::getOrder()
{
    // Merges samples and events through two cursors: a positive result is a sample number, a
    // negative one an event number, both counted from 1, and 0 means both lists are used up. Each
    // call that returns a row moves one cursor on, so the result depends on the calls before. The
    // merge gives time order only if each list is already in time order.
    const bool samplesLeft = m_sampleCursor < m_dataCount;
    const bool eventsLeft = m_eventCursor < m_eventCount;
    if (eventsLeft && !eventAt(m_eventCursor))
        SubscriptOutOfRange();
    if (samplesLeft && eventsLeft) {
        const qint64 seconds = DateTimes(m_sampleCursor).secsTo(EventDateTimes(m_eventCursor));
        // On equal times the sample goes first; an event 5 seconds earlier gives -5 and is taken
        // instead.
        if (seconds >= 0)
            return ++m_sampleCursor;
        return -(++m_eventCursor);
    }
    if (samplesLeft)
        return ++m_sampleCursor;
    if (eventsLeft)
        return -(++m_eventCursor);
    return 0;
}

// Finds the earliest sample strictly after dates, without needing sorted rows, and returns -1 when
// there is none. As <= lets a later row win, the last of several equal dates is found: with rows
// at 10:00, 10:05 and 10:05 and dates at 10:00, the result is 2.
qint32 clsInterval::SerchDatas(const QDateTime &dates, qint32 from) const
{
    qint32 found = -1;
    for (qint32 i = qMax(from, 0); i < m_dataCount; ++i) {
        const QDateTime &date = m_samples[std::size_t(i)].date;
        if (date > dates && (found < 0 || date <= m_samples[std::size_t(found)].date))
            found = i;
    }
    return found;
}

qint32 clsInterval::SerchEvent(const QDateTime &dates, qint32 from) const
{
    qint32 found = -1;
    for (qint32 i = qMax(from, 0); i < m_eventCount; ++i) {
        const Event *event = eventAt(i);
        if (event && event->date > dates && (found < 0 || event->date <= m_events[std::size_t(found)].date))
            found = i;
    }
    return found;
}

// Returns the next row after dates with the signs getOrder uses: sample index 0 gives 1 and event
// index 0 gives -1, which keeps 0 free for nothing found or a date outside the limits.
qint32 clsInterval::SerchValue(const QDateTime &dates) const
{
    const QDateTime first = wallclock::at(QDate(1998, 1, 1));
    const QDateTime last = wallclock::at(QDate(2199, 1, 1));
    if (!(dates > first && dates < last))
        return 0;
    qint32 sample = SerchDatas(dates, 0);
    qint32 event = SerchEvent(dates, 0);
    if (sample >= 0 && !(DateTimes(sample) > first))
        sample = -1;
    if (event >= 0 && !(EventDateTimes(event) > first))
        event = -1;
    if (sample < 0 && event < 0)
        return 0;
    if (event < 0)
        return sample + 1;
    if (sample < 0)
        return -(event + 1);
    // Compared to the second, as texts: on equal seconds the event comes first.
    const QString format = QStringLiteral("yyyy/MM/dd HH:mm:ss");
    // The texts have fixed widths and run from year to second, so their order is time order.
    // Sample index 4 and event index 2 in the same second give -3.
    return DateTimes(sample).toString(format) >= EventDateTimes(event).toString(format) ? -(event + 1) : sample + 1;
}

// ---------------------------------------------------------------- image

bool clsInterval::SetHeader(const QByteArray &buffer, qint32 &position)
{
    const BlockBytes bytes(buffer);
    // A working copy: the caller's position is set once, past the header when it is accepted, or
    // 96 bytes on from where parsing stopped when it is refused or fails.
    qint32 at = position;
    try {
        if (trendlog::ParseHeader(bytes, at, kIntervalHeader, m_header, m_channels)
            == trendlog::HeaderResult::Accepted) {
            position = at;
            return true;
        }
    } catch (const Failure &) {
    }
    position = at + kHeaderSkip;
    return false;
}

// Takes one 4-byte record whose third byte holds the type in its high half and the channel in its
// low half. From 0x80 up it is a sample run, from 0x70 to 0x7F an event, and lower types are
// stepped over. Records have to be passed in image order, because events are dated by the samples
// counted before them. After a failure position still moves 4 bytes, so a reading loop can go on.
bool clsInterval::SetData(const QByteArray &buffer, qint32 &position, modTrendFile::TrendFileWriter &file)
{
    const BlockBytes bytes(buffer);
    try {
        const quint8 flag = bytes.byte(position + 2);
        const int bits = flag & 0x0F;
        // Low half 5 stands for channel 4, so 0x84 and 0x85 address the same channel.
        const int channel = bits == 5 ? 4 : bits;
        qint32 next = position + kDataRecordSize;
        if (flag >= 0x80) {
            addSampleRun(bytes, position, channel, file);
        } else if (flag >= 0x70) {
            // A station event carries 16 more bytes, which makes its record 20 bytes long; without
            // the extra step they would be read as records.
            if (addEventRecord(bytes, position, channel) == kStationEvent)
                next += kStationDataSize;
        }
        position = next;
        return true;
    } catch (const Failure &) {
        position += kDataRecordSize;
        return false;
    }
}

// Repeats one value count times in the trend file, each repeat one Interval later. The channel's
// counter goes on from run to run: with 10 counted, a count of 3 and an Interval of 60, records
// 11, 12 and 13 are written, dated 660, 720 and 780 seconds after Dates.
void clsInterval::addSampleRun(const BlockBytes &bytes, qint32 position, int channel,
                               modTrendFile::TrendFileWriter &file)
{
    const int count = bytes.byte(position + 3);
    if (count == 0)
        return;
    requireValueChannel(qint16(channel));
    const GasChannel &gas = m_channels[channel];
    // A nonzero blank code is itself the value; zero means the bytes hold a reading to expand and
    // scale.
    float value = float(bytes.blankCode(position));
    if (value == 0) {
        value = trendlog::Scaled(trendlog::ExpandedWithTop(bytes, position, gas), gas.Point);
        if (bytes.byte(position + 2) == 0x95)
            value = -value;
    }
    const oledate::SecondsAfter sampleDays(m_header.Dates);
    for (int i = 0; i < count; ++i) {
        const qint32 k = ++m_sampleCounter[channel];
        file.WriteTrendValue(k, qint16(channel + 1), value, sampleDays.toDays(qint64(k) * m_header.Interval));
    }
}

// Returns the code so that SetData knows whether station data follows. An event's time is Dates
// plus the channel's sample count times Interval, plus the record's own offset: 10 samples at 60
// seconds and an offset of 5 give 605 seconds after Dates. Channels can differ in their counts, so
// an event for all gases may be filed at different times.
qint32 clsInterval::addEventRecord(const BlockBytes &bytes, qint32 position, int channel)
{
    const qint32 code = modGasCommon::EventCode(QString::number(bytes.byte(position + 3)));
    const bool allGases = (bytes.byte(position + 2) & 0x0F) == kAllGasChannels;
    // 15 is no channel slot, so the check applies only to a record that names a single channel.
    if (!allGases)
        requireValueChannel(qint16(channel));
    const QString commonData = code == kStationEvent ? bytes.text(position + 4, kStationDataSize) : QString();
    const qint64 offset = bytes.word(position);
    const int first = allGases ? 0 : channel;
    const int last = allGases ? instrument::kGasChannels - 1 : channel;
    for (int c = first; c <= last; ++c) {
        if (m_channels[c].Name.isEmpty())
            continue;
        const qint64 seconds = offset + qint64(m_sampleCounter[c]) * m_header.Interval;
        AddEvents(qint16(c), m_header.Dates.addSecs(seconds), code, m_header.Dates, commonData);
    }
    return code;
}

bool clsInterval::SetTrailer(const QByteArray &buffer, qint32 &position)
{
    const BlockBytes bytes(buffer);
    try {
        parseTrailer(bytes, position);
        return true;
    } catch (const Failure &) {
        // parseTrailer moves position itself, so the skip counts from the point it had reached.
        position += kTrailerSkip;
        return false;
    }
}

// Reads 20-byte statistics blocks up to an end code, then the 6-byte end date. Within a block the
// average is at offset 1, the maximum at 3 with its date at 5, the minimum at 11 with its date at
// 13, and the sign bits at 19. For each figure a nonzero blank code is stored as it is, in place
// of a reading.
void clsInterval::parseTrailer(const BlockBytes &bytes, qint32 &position)
{
    position += 4;
    int channel = 0;
    while (!isTrailerEnd(bytes.byte(position))) {
        channel = trailerChannel(bytes.byte(position), channel);
        GasChannel &gas = m_channels[channel];
        const quint8 signs = bytes.byte(position + 19);
        const qint32 avrBlank = bytes.blankCode(position + 1);
        const qint32 maxBlank = bytes.blankCode(position + 3);
        const qint32 minBlank = bytes.blankCode(position + 11);
        if (avrBlank != 0) {
            gas.Avr = float(avrBlank);
        } else {
            // The average is rounded to whole steps of Desit before scaling: with Desit 5, an
            // expanded 52 is 10.4 steps, rounded to 10, and so becomes 50.
            const double steps = std::nearbyint(trendlog::ExpandedWithTop(bytes, position + 1, gas) / gas.Desit);
            gas.Avr = trendlog::Scaled(double(gas.Desit) * steps, gas.Point);
        }
        if (maxBlank != 0) {
            gas.Max = float(maxBlank);
        } else {
            gas.Max = trendlog::Scaled(trendlog::ExpandedWithTop(bytes, position + 3, gas), gas.Point);
            if (signs & 0x01)
                gas.Max = -gas.Max;
        }
        gas.MaxDate = bytes.optionalDate(position + 5);
        if (minBlank != 0) {
            gas.Min = float(minBlank);
        } else {
            gas.Min = trendlog::Scaled(modGasCommon::ExpandValue16(bytes.word(position + 11)), gas.Point);
            if (signs & 0x02)
                gas.Min = -gas.Min;
        }
        gas.MinDate = bytes.optionalDate(position + 13);
        // One real figure among the three, in any block, is enough for Update to keep a bar-hole
        // log.
        if ((avrBlank == 0 || maxBlank == 0 || minBlank == 0) && m_header.Sampling == 1)
            m_trailerValue = true;
        position += kTrailerBlockSize;
    }
    position += 1;
    if (bytes.blankCode(position) == modBinaryDump::kBlankDD) {
        m_header.Last = EmptyDate();
    } else {
        m_header.Last = bytes.date(position);
        // A bar-hole log is dated back from its end: Last at 10:00:45 with an Interval of 30 gives
        // Dates 10:00:15. A blank end date leaves Dates alone.
        if (m_header.Sampling == 1)
            m_header.Dates = m_header.Last.addSecs(-qint64(m_header.Interval));
    }
    position += 6;
}

// ---------------------------------------------------------------- store

void clsInterval::Update()
{
    // The trailer sets m_trailerValue, so Update has to follow SetTrailer; a bar-hole log without
    // a reading gets a message instead of being stored.
    if (m_header.Sampling == 1 && !m_trailerValue) {
        setDroppedText(modMain::LoadText(textid::BarHoleWithoutReading, {m_header.Names}));
        return;
    }
    storeOnce();
}

void clsInterval::storeRecord(dao::Database &db)
{
    // Dcount takes trend-file records and events together, so 1000 records and 12 events give
    // 1012; the sum is capped to fit the field. Without a name only events count, in line with
    // loadSamples, which then opens no trend file.
    const qint32 events = qMin<qint32>(m_eventCount, qint32(m_events.size()));
    m_header.Dcount = events;
    if (!m_header.Names.isEmpty())
        m_header.Dcount = qint32(qMin<qint64>(trendFileRecords() + events, std::numeric_limits<qint32>::max()));
    const qint32 romNumber = Instrument() ? Instrument()->RomNumber() : 0;
    logstore::RowValues head = trendlog::LogHeadValues(m_header, m_channels, Types(), romNumber, ModelName(), true);

    static logstore::InsertColumns sampleColumns(QStringLiteral("Interval_Data"), 2);
    const logstore::DetailRows samples{sampleColumns, m_dataCount, [this](qint64 i, logstore::RowValues &row) {
                                           const Sample &s = m_samples[std::size_t(i)];
                                           row.add(QStringLiteral("Datetimes"), s.date)
                                               .add(QStringLiteral("EvtTime"), s.startTime)
                                               .add(QStringLiteral("Gas1Value"), s.values[0])
                                               .add(QStringLiteral("Gas2Value"), s.values[1])
                                               .add(QStringLiteral("Gas3Value"), s.values[2])
                                               .add(QStringLiteral("Gas4Value"), s.values[3]);
                                       }};
    static logstore::InsertColumns eventColumns(QStringLiteral("Interval_Event"), 2);
    const logstore::DetailRows eventRows{eventColumns, events, [this](qint64 i, logstore::RowValues &row) {
                                             const Event &e = m_events[std::size_t(i)];
                                             row.add(QStringLiteral("Datetimes"), e.date)
                                                 .add(QStringLiteral("BaseDate"), e.baseDate)
                                                 .add(QStringLiteral("Gas1Event"), e.codes[0])
                                                 .add(QStringLiteral("Gas2Event"), e.codes[1])
                                                 .add(QStringLiteral("Gas3Event"), e.codes[2])
                                                 .add(QStringLiteral("Gas4Event"), e.codes[3])
                                                 .add(QStringLiteral("Gas5Event"), e.codes[4])
                                                 .add(QStringLiteral("CommonData"), e.commonData);
                                         }};
    logstore::StoreLog(db, head, {samples, eventRows});
}

// ---------------------------------------------------------------- reload

bool clsInterval::ReLoad()
{
    // Stays false when the database file or the log's head is not found; the raw export below runs
    // even then, with whatever rows the record holds.
    bool stored = false;
    if (QFileInfo::exists(databasePath())) {
        dao::Database db(databasePath());
        const std::optional<qint32> logNo = reloadHead(db, kLoadedHeader);
        stored = logNo.has_value();
        if (stored) {
            // Has to be set before loadSamples, which reads it; the flag is global and is not
            // reset here.
            if (m_header.Dcount > kCondenseAbove)
                Globals::CondensedView = true;
            loadSamples(*logNo);
            loadEvents(db);
        }
    }
    if (Globals::RawDataExport)
        writeRawData();
    return stored;
}

// Copies the trend file into m_samples. The condensed view drops repeats inside an unchanged
// stretch: for the values 5 5 5 8 8, records 1, 3, 4 and 5 stay and record 2 goes, so both the
// flat stretch and the step survive. Once kSampleCapacity rows are held, further records are
// passed over.
void clsInterval::loadSamples(qint32 logNo)
{
    if (m_header.Names.isEmpty()) {
        m_dataCount = m_valueCount = 0;
        return;
    }
    const modTrendFile::TrendFileReader file = openTrendFile(logNo);

    using Values = std::array<float, instrument::kChannels>;
    const auto readRecord = [&file](qint32 recordNo) {
        Values values{};
        for (int c = 0; c < instrument::kChannels; ++c)
            file.ReadTrendValue(recordNo, qint16(c + 1), values[c]);
        return values;
    };
    const qint32 records = file.RecordCount();
    const bool condensed = Globals::CondensedView;
    qint32 kept = 0;
    const auto keep = [&](qint32 recordNo, const Values &values) {
        if (kept >= kSampleCapacity)
            return;
        GrowRows(m_samples, kept + 1);
        Sample &sample = m_samples[std::size_t(kept++)];
        sample.date = file.ReadTrendDate(recordNo);
        std::copy(values.begin(), values.end(), sample.values.begin());
        sample.loFlag = 0;
    };

    Values previous{};
    bool previousUnchanged = false;
    for (qint32 j = 0; j < records; ++j) {
        const Values values = readRecord(j + 1);
        // The first and the last record count as changed without a comparison, so the condensed
        // view keeps both ends of the log.
        const bool compared = j != records - 1 && kept != 0;
        const bool differing = compared && values != previous;
        const bool changed = !compared || differing;
        // Here j is the 1-based number of the previous record, which was held back as unchanged
        // and now closes its stretch before the new value is kept.
        if (condensed && differing && previousUnchanged)
            keep(j, previous);
        if (changed || !condensed)
            keep(j + 1, values);
        previousUnchanged = !changed;
        previous = values;
    }
    m_dataCount = m_valueCount = kept;
}

void clsInterval::loadEvents(dao::Database &db)
{
    // Related by RelNo alone: a bar-hole log's Dates moves to its end, away from its events' BaseDate.
    dao::Recordset rows =
        db.openRecordset(QStringLiteral("SELECT * FROM Interval_Event WHERE RelNo = ? ORDER BY SeqNo"), {SeqNo()});
    if (rows.atEnd())
        return;
    qint32 count = 0;
    const logstore::HeadRow row(rows);
    for (; !rows.atEnd() && count < kEventCapacity; rows.moveNext(), ++count) {
        GrowRows(m_events, count + 1);
        Event &event = m_events[std::size_t(count)];
        event.date = row.date(QStringLiteral("Datetimes"), logstore::WallClockNow());
        for (int c = 0; c < trendlog::kChannelSlots; ++c)
            event.codes[c] = row.single(gasColumn(c, "Event"), kNoData);
        event.commonData = row.text(QStringLiteral("CommonData"), QString());
    }
    m_eventCount = count;
}

// Samples come first and events after them, not merged by time as getOrder would do.
void clsInterval::writeRawData() const
{
    QStringList lines;
    for (qint32 i = 0; i < m_dataCount; ++i)
        lines << trendlog::RawDataLine(m_samples[std::size_t(i)].date, m_samples[std::size_t(i)].values,
                                       trendlog::RawValueText);
    const auto statusText = [](float code) { return modGasCommon::StatusText(code, 0); };
    for (qint32 i = 0; i < m_eventCount; ++i) {
        const Event *event = eventAt(i);
        if (!event)
            break;
        lines << trendlog::RawDataLine(event->date, event->codes, statusText);
    }
    trendlog::WriteRawDataFile(m_header.Names, lines);
}
