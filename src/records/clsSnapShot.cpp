/*
 * Turns a snapshot block of the dump image into one record, stores it as a log and loads stored
 * snapshots back. SetHeader has to run before SetData, which needs the mode and the Point of each
 * channel from the header. m_storable carries the outcome of the reading to Update, which picks
 * the log type by the mode and writes reading row 0. On a reload, takeStoredChannels and
 * loadReadings replace the channels and fill the reading rows from the database.
 */
#include "records/clsSnapShot.h"

#include "core/StatusCode.h"
#include "core/TextIds.h"
#include "core/TextResources.h"
#include "core/modMain.h"
#include "instrument/GasChannels.h"
#include "instrument/clsInstrument.h"
#include "platform/Failure.h"
#include "platform/dao.h"
#include "records/LogStore.h"

#include <algorithm>
#include <limits>
#include <utility>

using namespace logfields;
using trendlog::BlockBytes;

using namespace snapshotlog;

namespace {

constexpr float kNoData = kNoDataCode;
constexpr qint32 kRefusedHeaderSkip = 96;
// Three bytes for each of five channels: a two-byte value, then a status. The last channel, the
// temperature, has the sign byte in place of a status.
constexpr qint32 kReadingsSize = 15;

constexpr ChannelRules kChannelRules = withFields(kLeakChannelRules, {{GasChannelInfo::UpperLimit, Let::Ignore}});

// A snapshot block's header is a trend log header (without the interval test) whose channel codes
// may also be 0x32-0x37. Its temperature channel has a full scale of 60 and keeps its Third.
constexpr trendlog::HeaderKind kSnapshotHeader{.namePrefix = "iv",
                                               .snapshotCodes = true,
                                               .upperLimitChannels = instrument::kGasChannels,
                                               .upperLimitsStopAtMark = true,
                                               .temperatureChannel = true};
constexpr float kTemperatureFull = 60;

// The settings of each channel that a SnapShot or Leak row holds beside its reading.
constexpr qint32 kReadingChannelColumns[] = {GasChannelInfo::Name,  GasChannelInfo::Full, GasChannelInfo::Desit,
                                             GasChannelInfo::Point, GasChannelInfo::Unit, GasChannelInfo::Enable};

// One reading of channel `channel`: a blank mark's code, else the plain number / 10^Point,
// negated by the channel's sign bit. A channel the header did not define reads no data.
float readingValue(const BlockBytes &bytes, qint32 at, const GasChannel &channel, bool negative)
{
    const qint32 blank = bytes.blankCode(at);
    // Tested before the blank mark, so an undefined channel reads no data even where its bytes
    // hold a mark. It also keeps the no-data code from being used as a power of ten below.
    if (channel.Point == kNoDataCode)
        return kNoData;
    if (blank != 0)
        return float(blank);
    // A word of 209 with Point 1 gives 20.9, or -20.9 with the sign bit set. The codes returned
    // above never take the sign.
    const float value = trendlog::Scaled(bytes.word(at), channel.Point);
    return negative ? -value : value;
}

} // namespace

clsSnapShot::clsSnapShot()
    : SnapshotRecordBase(kChannelRules, instrument::kChannels, std::span(kLoadedHeader).first(kLoadedHeader.size() - 1))
{
    ClearDatas();
}

void clsSnapShot::ClearDatas()
{
    clearPlace();
    clearHeader(kKeptHeader);
    clearChannels(instrument::kGasChannels, true);
    // Row SnapCount itself is included because SetData fills row 0 without raising the count:
    // after a dump read the count is still 0 and row 0 must be cleared. The minimum keeps the loop
    // inside the table when every row is in use.
    const qint32 lastRow = std::min(m_snapCount, m_readings.size() - 1);
    for (qint32 i = 0; i <= lastRow; ++i) {
        Reading &row = m_readings.held(i);
        row.SeqNo = 0;
        row.date = EmptyDate();
        row.StationID.clear();
        row.UserID.clear();
        row.HCname.clear();
        row.LunchBreak = 0;
        for (int gas = 0; gas < instrument::kGasChannels; ++gas)
            row.values[std::size_t(gas)] = row.statuses[std::size_t(gas)] = kNoData;
    }
    m_snapCount = 0;
    m_storable = true;
}

// ---------------------------------------------------------------- readings

const clsSnapShot::Reading &clsSnapShot::reading(qint32 row) const
{
    return m_readings.at(row);
}

clsSnapShot::Reading &clsSnapShot::reading(qint32 row)
{
    return m_readings.held(row);
}

std::size_t clsSnapShot::slot(qint16 gasNo)
{
    // Tested while still signed, since a negative number turned into size_t would become a huge
    // index.
    if (gasNo < 0 || gasNo >= schema::kGasColumnChannels)
        SubscriptOutOfRange();
    return std::size_t(gasNo);
}

void clsSnapShot::setSnapCount(qint16 count)
{
    m_snapCount = qBound<qint32>(0, count, m_readings.size());
}

qint16 clsSnapShot::LunchBreak(qint32 row) const
{
    const qint32 mode = reading(row).LunchBreak;
    if (mode < std::numeric_limits<qint16>::min() || mode > std::numeric_limits<qint16>::max())
        throw Failure(Failure::Kind::Overflow, QStringLiteral("Overflow"));
    return qint16(mode);
}

// ---------------------------------------------------------------- dump image

bool clsSnapShot::ReadBlock(const QByteArray &block)
{
    qint32 position = 0;
    if (!SetHeader(block, position))
        return false;
    position += 2;
    try {
        SetData(block, position);
    } catch (const Failure &) {
        // SetHeader has already marked the record storable. Readings that run past the block must
        // take that back, or Update would store a row 0 that does not come from this block.
        m_storable = false;
        return false;
    }
    return true;
}

bool clsSnapShot::SetHeader(const QByteArray &block, qint32 &position)
{
    // Withdrawn first and given back only at the end, so every refusal below keeps the record out
    // of Update.
    m_storable = false;
    GasChannel &temperature = m_channels[GasChannelSource::kTemperatureChannel];
    // Saved because the parsing is handed all of m_channels, this channel included; put back once
    // the header is accepted.
    const float third = temperature.Third;
    try {
        if (trendlog::ParseHeader(BlockBytes(block), position, kSnapshotHeader, m_header, m_channels)
            != trendlog::HeaderResult::Accepted) {
            position += kRefusedHeaderSkip;
            return false;
        }
    } catch (const Failure &) {
        // A Failure during parsing counts as a refusal, so the caller gets false and the same skip
        // instead of an exception.
        position += kRefusedHeaderSkip;
        return false;
    }
    temperature.Full = kTemperatureFull;
    temperature.Third = third;
    m_storable = true;
    return true;
}

bool clsSnapShot::SetData(const QByteArray &block, qint32 &position)
{
    const BlockBytes bytes(block);
    // Bits 0 to 3 are the signs of the gas channels and bit 5 that of the temperature, so 0x21
    // negates gas 0 and the temperature. The byte is read before the mode is tested, so a block
    // too short for it throws in any mode.
    const quint8 signs = bytes.byte(position + 14);
    const qint16 mode = m_header.LunchBreak;
    // Still true, with the position and row 0 untouched: ReadBlock then accepts the block, and
    // Update can store modes 4 and 5 without readings decoded here.
    if (mode < 0 || mode > 3)
        return true;
    Reading &row = m_readings.held(0);
    // Decoded into local arrays first, so a Failure midway leaves row 0 as it was.
    std::array<float, instrument::kChannels> values{};
    std::array<float, instrument::kGasChannels> statuses{};
    for (int n = 0; n < instrument::kChannels; ++n) {
        const int signBit = n == GasChannelSource::kTemperatureChannel ? 5 : n;
        values[std::size_t(n)] =
            readingValue(bytes, position + 3 * n, m_channels[std::size_t(n)], signs & (1 << signBit));
        if (n < instrument::kGasChannels)
            statuses[std::size_t(n)] = bytes.byte(position + 3 * n + 2);
    }
    // Only the channels read are copied; the further columns of the row, and the status of the
    // temperature, keep what they held.
    std::copy(values.begin(), values.end(), row.values.begin());
    std::copy(statuses.begin(), statuses.end(), row.statuses.begin());
    position += kReadingsSize;
    return true;
}

// ---------------------------------------------------------------- storing

void clsSnapShot::Update()
{
    if (!m_storable)
        return;
    switch (m_header.LunchBreak) {
    case 0:
    case 1: write(LogType::SnapLog); return;
    case 2:
    case 3: write(LogType::LeakCheck); return;
    case 4:
    case 5: write(LogType::BenzeneSelect); return;
    default:
        // A mode outside 0 to 5 has no log type, so the record keeps a text naming the log and its
        // mode, and nothing is written.
        setDroppedText(modMain::LoadText(textid::SnapshotUnknownMode, {m_header.Names, m_header.LunchBreak}));
        return;
    }
}

void clsSnapShot::write(LogType types)
{
    try {
        withStoreDatabase([&](dao::Database &db) { writeOnce(db, types); });
    } catch (const Failure &failure) {
        // The failure is noted on the record and also thrown on, so both a later look at Error and
        // the caller learn of it.
        failWith(failure.message());
        throw;
    }
}

void clsSnapShot::writeOnce(dao::Database &db, LogType types)
{
    bool stored = false;
    try {
        stored = trendlog::LogIsStored(db, m_header, types, ModelName());
    } catch (const Failure &failure) {
        // Returns instead of throwing, so write does not pass this failure on. Without an answer
        // from the check, going on could store the same log twice.
        failWith(failure.message());
        return;
    }
    // An Error already set on the record also stops the writing, not just a log found in the
    // database.
    if (stored || Error())
        return;

    const bool leak = types == LogType::LeakCheck;
    // A copy, so that the Dcount of 1, matching the single reading row below, does not change the
    // record's own header.
    logfields::LogHeader header = m_header;
    header.Dcount = 1;
    // A leak check's row has no upper limits.
    logstore::RowValues head = trendlog::LogHeadValues(
        header, m_channels, types, Instrument() ? Instrument()->RomNumber() : 0, ModelName(), true, !leak);

    static logstore::InsertColumns snapshotColumns(QStringLiteral("SnapShot"), 2);
    static logstore::InsertColumns leakColumns(QStringLiteral("Leak"), 2);
    const auto fillReading = [&](qint64, logstore::RowValues &reading) {
        reading.add(QStringLiteral("UserID"), modMain::EmptyFieldText(m_header.UserID, identitykind::UserId))
            .add(QStringLiteral("StationID"), modMain::EmptyFieldText(m_header.StationID, identitykind::StationId))
            .add(QStringLiteral("SerialNo"), modMain::EmptyFieldText(m_header.SerialNo, identitykind::SerialNo));
        if (leak)
            reading.add(QStringLiteral("FolderID"), logstore::BlankWhenEmpty(m_header.FolderID));
        reading.add(QStringLiteral("WriteDates"), logstore::WallClockNow())
            .add(QStringLiteral("Dates"), m_header.Dates);
        // Here the mode can only be 2 or 3, since Update picks LeakCheck for those two alone; that
        // is why one comparison is enough.
        if (leak)
            reading.add(QStringLiteral("Mode"),
                        m_header.LunchBreak == 2 ? QStringLiteral("PEAK") : QStringLiteral("BASE"));
        trendlog::AddChannelColumns(reading, m_channels, instrument::kChannels, kReadingChannelColumns);
        const Reading &row = m_readings.at(0);
        for (int n = 0; n < instrument::kChannels; ++n) {
            reading.add(gasColumn(n, "val"), row.values[std::size_t(n)])
                .add(gasColumn(n, "sts"), row.statuses[std::size_t(n)]);
        }
    };
    const logstore::DetailRows readingRow{leak ? leakColumns : snapshotColumns, 1, fillReading};
    logstore::StoreLog(db, head, {readingRow});
}

// ---------------------------------------------------------------- reload

void clsSnapShot::takeStoredChannels(const trendlog::Channels &stored)
{
    // A copy and not a reference, because the next line overwrites the channel it comes from.
    const GasChannel kept = m_channels[GasChannelSource::kTemperatureChannel];
    m_channels = stored;
    GasChannel &temperature = m_channels[GasChannelSource::kTemperatureChannel];
    temperature.Avr = kept.Avr;
    temperature.Max = kept.Max;
    temperature.Min = kept.Min;
    temperature.MaxDate = kept.MaxDate;
    temperature.MinDate = kept.MinDate;
}

void clsSnapShot::loadReadings(dao::Database &db)
{
    // Needs the serial number and the power-on span in m_header already. Both ends of the span
    // count, the join fetches the mode of each row's own log, and SeqNo settles the order of rows
    // with equal Dates.
    dao::Recordset rows = db.openRecordset(
        QStringLiteral("SELECT s.*, h.LunchBreak FROM SnapShot s, Log_Head h WHERE s.SerialNo = ?"
                       " AND s.Dates >= ? AND s.Dates <= ? AND s.RelNo = h.SeqNo ORDER BY s.Dates, s.SeqNo"),
        {m_header.SerialNo, m_header.PowerOnStart, m_header.PowerOnEnd});
    m_snapCount = rows.recordCount();
    // The table must be large enough before the loop asks for its rows by index.
    m_readings.grow(m_snapCount);
    const logstore::HeadRow row(rows);
    for (qint32 i = 0; i < m_snapCount && !rows.atEnd(); ++i, rows.moveNext()) {
        Reading &reading = m_readings.held(i);
        reading.date = row.date(QStringLiteral("Dates"), EmptyDate());
        reading.UserID = row.text(QStringLiteral("UserID"), QString());
        reading.StationID = row.text(QStringLiteral("StationID"), QString());
        reading.HCname = row.text(QStringLiteral("Gas1Name"), QString());
        reading.SeqNo = row.int32(QStringLiteral("SeqNo"), 0);
        reading.LunchBreak = row.int32(QStringLiteral("LunchBreak"), 0);
        // Covers all six gas columns, one more than a dump block supplies; kNoData is the fallback
        // for a column without a value.
        for (int n = 0; n < schema::kGasColumnChannels; ++n) {
            reading.values[std::size_t(n)] = row.single(gasColumn(n, "val"), kNoData);
            reading.statuses[std::size_t(n)] = row.single(gasColumn(n, "sts"), kNoData);
        }
    }
}
