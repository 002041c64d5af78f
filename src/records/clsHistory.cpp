/*
 * Turns the calibration and bump-test blocks of a dump image into dated entries, stores them and
 * loads them back. The header has to be parsed before the items, because SetData scales the
 * readings by the channel settings and files them under the header date. Storing replaces one
 * Log_Head row and adds detail rows only for dates that are not stored under it yet. A reload
 * fills the same date and result tables from the database, but counts its rows in m_dataCount,
 * while m_dcount counts the entries filled by SetData and AddHistory.
 */
#include "records/clsHistory.h"

#include "core/Globals.h"
#include "core/StatusCode.h"
#include "core/modGasCommon.h"
#include "core/modMain.h"
#include "instrument/GasChannels.h"
#include "instrument/clsInstrument.h"
#include "platform/Failure.h"
#include "platform/NumberFormat.h"
#include "platform/SwitchWithDefault.h"
#include "platform/dao.h"
#include "platform/oledate.h"
#include "records/LogStore.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

using namespace logfields;
using trendlog::BlockBytes;

namespace {

constexpr float kNoData = kNoDataCode;
constexpr qint32 kClearedResultEntries = 512; // ClearDatas resets the results of entries 0 to 511
constexpr qint32 kFiledEntries = 300;         // AddHistory files nothing beyond 300 entries
// Code at byte 0, reading before at 1, reading after at 3, judgement at 5 and sign at 6.
constexpr qint32 kItemSize = 7;
constexpr quint8 kCalibrationItem = 0x60;
constexpr quint8 kBumpTestItem = 0x70;
const QString kNoTitle = QStringLiteral("---(---)");

// A history block's header: five channel slots, the serial number of the station after AH1, no
// upper limits.
constexpr trendlog::HeaderKind kHistoryHeader{.channelSlots = instrument::kChannels, .stationSerialNo = true};

constexpr HeaderRules kHeaderRules = withFields(kLogHeaderRules, {{LogBaseInfo::StationSerialNo, Let::Identity}});

// Ratio, Change and Factor by the user's locale.
constexpr ChannelRules kChannelRules =
    withFields(gasChannelRules(Let::LocaleSingle, LowRange::Settable),
               {{GasChannelInfo::Change, Let::LocaleSingle}, {GasChannelInfo::Factor, Let::LocaleSingle}});

// What loadHead takes from the stored row through LoadHeaderFields; the date is read separately
// there.
constexpr qint32 kLoadedHeader[] = {LogBaseInfo::UserID, LogBaseInfo::StationID, LogBaseInfo::SerialNo,
                                    LogBaseInfo::FolderID, LogBaseInfo::AH1};

// The identities as the database holds them.
QString storedIdentity(const QString &text, qint16 kind)
{
    // The lookup in FindStoredSeqNo and both inserts convert through here with the same kind (0
    // user, 1 station, 2 serial number). If one of them used the raw text, a stored log might no
    // longer be found by its own identity.
    return modMain::EmptyFieldText(text, kind);
}

// The caption of gas `gas` (0 to 4) of a detail row: "CO(500ppm)", "---(---)" without a name.
QString resultTitle(const logstore::HeadRow &row, int gas, qint16 points)
{
    const QString name = row.text(gasColumn(gas, "Name"), QString());
    if (name.isEmpty())
        return kNoTitle;
    QString title = name + QLatin1Char('(');
    // NaN marks a full scale that the row does not have, since 0 could be a stored value; the
    // caption is then built without the number, as "CO(ppm)".
    const float noFull = std::nanf("");
    const float full = row.single(gasColumn(gas, "Full"), noFull);
    if (!std::isnan(full))
        title += numberformat::userText(full, numberformat::patternDecimals(modGasCommon::DecimalFormat(points)));
    title += row.text(gasColumn(gas, "Unit"), QString());
    return title + QLatin1Char(')');
}

// What ClearDatas resets in a result cell of gases 0 to 3; the gas settings stay.
void clearResult(clsHistory::Result &cell)
{
    cell.RealSeqNo = -1;
    cell.Before = cell.After = kNoData;
    cell.Judge = cell.LoFlag = 0;
    cell.gasName.clear();
}

// A result cell that was never written: cleared in gases 0 to 3 of entries 0 to 511, which
// ClearDatas resets (and the constructor with it), all zero elsewhere.
const clsHistory::Result &unwrittenResult(qint16 gasNo, qint32 index)
{
    // Both cells are built once and returned by reference, so that the const result() can answer
    // for entries that are not held.
    static const clsHistory::Result zero;
    static const clsHistory::Result cleared = [] {
        clsHistory::Result cell;
        clearResult(cell);
        return cell;
    }();
    // For gas 0, entry 511 reads as cleared with Before at the no-data code, while entry 512 reads
    // 0. Gas 4 reads 0 in both.
    return (gasNo < instrument::kGasChannels && index < kClearedResultEntries) ? cleared : zero;
}

} // namespace

clsHistory::clsHistory() : GasChannelRecord(kHeaderRules, kChannelRules, instrument::kGasChannels)
{
    // Channel 4 is not reset by ClearDatas; it starts as undefined like the others.
    trendlog::ClearChannel(m_channels[instrument::kGasChannels]);
    ClearDatas();
}

void clsHistory::ClearDatas()
{
    // Key and SeqNo are taken before clearPlace and put back after it, so the record keeps them
    // whatever clearPlace resets.
    const QString key = Key();
    const qint32 seqNo = SeqNo();
    clearPlace();
    setKey(key);
    setSeqNo(seqNo);
    setInstrument(nullptr);

    // The fields listed here are the ones that keep their values, not the ones that are cleared.
    clearHeader({LogBaseInfo::AH1, LogBaseInfo::LEL_lo, LogBaseInfo::LEL_hi, LogBaseInfo::ppm_lo, LogBaseInfo::ppm_hi,
                 LogBaseInfo::vol_lo, LogBaseInfo::vol_hi});
    clearChannels(instrument::kGasChannels, true);
    clearResults();
    // Only the date of entry 0 is reset. Later dates may stay in m_dates, because SetData and
    // AddHistory compare only dates below m_dcount and write the date of an entry when they open
    // it.
    if (!m_dates.empty())
        m_dates.front() = ZeroDate();
    m_dcount = 0;
}

void clsHistory::clearResults()
{
    // Entries that are not held need no reset: they already read as cleared through
    // unwrittenResult.
    const std::size_t entries = std::min(m_results.size(), std::size_t(kClearedResultEntries));
    for (std::size_t index = 0; index < entries; ++index) {
        for (int gas = 0; gas < instrument::kGasChannels; ++gas)
            clearResult(m_results[index][std::size_t(gas)]);
    }
}

// ---------------------------------------------------------------- entries

QDateTime clsHistory::Dates(qint32 index) const
{
    // The table length limits the index, not the number of dates held. With 3 dates held, index
    // 200 gives ZeroDate, and index 301 throws until a reload has grown the table.
    if (index < 0 || index >= m_dateEntries)
        SubscriptOutOfRange();
    return std::size_t(index) < m_dates.size() ? m_dates[std::size_t(index)] : ZeroDate();
}

void clsHistory::setDates(qint32 index, const QDateTime &date)
{
    if (index < 0 || index >= m_dateEntries)
        SubscriptOutOfRange();
    heldDate(index) = date;
}

QDateTime &clsHistory::heldDate(qint32 index)
{
    // Growing the vector can move its contents, so the returned reference is good only until the
    // next growth; the callers assign through it at once.
    if (std::size_t(index) >= m_dates.size())
        m_dates.resize(std::size_t(index) + 1, ZeroDate());
    return m_dates[std::size_t(index)];
}

const clsHistory::Result &clsHistory::result(qint16 gasNo, qint32 index) const
{
    if (gasNo < 0 || gasNo >= instrument::kChannels || index < 0 || index >= m_resultEntries)
        SubscriptOutOfRange();
    return std::size_t(index) < m_results.size() ? m_results[std::size_t(index)][std::size_t(gasNo)]
                                                 : unwrittenResult(gasNo, index);
}

clsHistory::Result &clsHistory::result(qint16 gasNo, qint32 index)
{
    if (gasNo < 0 || gasNo >= instrument::kChannels || index < 0 || index >= m_resultEntries)
        SubscriptOutOfRange();
    return heldEntry(index)[std::size_t(gasNo)];
}

clsHistory::Entry &clsHistory::heldEntry(qint32 index)
{
    // Writing entry 5 of an empty record makes entries 0 to 5. Each new cell is filled with what
    // it read as before, so the growth is invisible to readers, and ClearDatas may skip what was
    // never held.
    for (qint32 next = qint32(m_results.size()); next <= index; ++next) {
        Entry &entry = m_results.emplace_back();
        for (qint16 gas = 0; gas < instrument::kChannels; ++gas)
            entry[std::size_t(gas)] = unwrittenResult(gas, next);
    }
    return m_results[std::size_t(index)];
}

void clsHistory::setDcount(qint16 count)
{
    // The shorter table sets the limit, and the count must also fit 16 bits. With the initial
    // tables of 301 dates and 513 results, 400 becomes 301 and -5 becomes 0.
    const qint32 entries = std::min({m_dateEntries, m_resultEntries, qint32(std::numeric_limits<qint16>::max())});
    m_dcount = qint16(qBound<qint32>(0, count, entries));
}

void clsHistory::setJudge(qint16 gasNo, qint32 index, float value)
{
    // The cell is looked up first, so a bad index is reported before a bad value, and an overflow
    // in the rounding leaves Judge as it was. 2.5 is stored as 2 and 3.5 as 4.
    Result &cell = result(gasNo, index);
    cell.Judge = qint16(roundWhole(value, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()));
}

void clsHistory::setLoFlag(qint16 gasNo, qint32 index, float value)
{
    Result &cell = result(gasNo, index);
    cell.LoFlag = qint16(roundWhole(value, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()));
}

void clsHistory::setEntryCapacity(qint32 entries)
{
    // The tables only grow: reloading 10 rows leaves room for 301 dates and 513 results.
    m_dateEntries = std::max(m_dateEntries, entries);
    m_resultEntries = std::max(m_resultEntries, entries);
}

// ---------------------------------------------------------------- dump image

bool clsHistory::SetHeader(const QByteArray &block, qint32 &position)
{
    return parseHeader(block, position) == HeaderResult::Accepted;
}

clsHistory::HeaderResult clsHistory::parseHeader(const QByteArray &block, qint32 &position)
{
    try {
        KV_SWITCH_WITH_DEFAULT (trendlog::ParseHeader(BlockBytes(block), position, kHistoryHeader, m_header,
                                                      m_channels)) {
        case trendlog::HeaderResult::Accepted: return HeaderResult::Accepted;
        case trendlog::HeaderResult::BadSerialNo: return HeaderResult::NotAHeader;
        default: return HeaderResult::Damaged;
        }
    } catch (const Failure &) {
        // A Failure thrown while parsing becomes a result as well, so the caller can go by the
        // return value alone.
        return HeaderResult::Damaged;
    }
}

bool clsHistory::SetData(const QByteArray &block, qint32 &position)
{
    const BlockBytes bytes(block);
    // The start is kept because position moves on before the readings are decoded. An item that is
    // passed over, or that fails after the move, is therefore already behind the position.
    const qint32 at = position;
    const quint8 code = bytes.byte(at);
    const qint16 kind = itemKind(code);
    // The code less its base is the gas: 0x62 is gas 2 of a calibration and 0x71 gas 1 of a bump
    // test. 0x5F gives -1 and 0x65 gives 5, which the range check below passes over.
    const int gas = int(code) - (kind == 0 ? kCalibrationItem : kBumpTestItem);
    // Types() reads Sampling, so the last item decoded decides the kind of the whole record, even
    // when that item is then passed over.
    m_header.Sampling = kind;
    Globals::LastHistoryKind = kind;
    Globals::LastHistoryDate = m_header.Dates;
    position += kItemSize;
    if (gas < 0 || gas >= instrument::kChannels || m_channels[std::size_t(gas)].Point == kNoDataCode)
        return true;

    const logfields::GasChannel &channel = m_channels[std::size_t(gas)];
    // Results of one date share an entry. With 3 entries, an item goes to index 2 when Dates(2) is
    // the header date and to a new entry 3 otherwise. Only the newest entry is compared here,
    // whereas AddHistory searches them all.
    const qint32 index = (m_dcount > 0 && Dates(m_dcount - 1) == m_header.Dates) ? m_dcount - 1 : m_dcount;
    Result &cell = result(qint16(gas), index);
    const quint8 judge = bytes.byte(at + 5);

    // A blank code other than 0 is itself the reading and is neither scaled nor signed; 0 means
    // that there is a number to decode.
    float before = float(bytes.blankCode(at + 1));
    if (before == 0) {
        before = trendlog::Scaled(std::nearbyint(trendlog::ExpandedWithTop(bytes, at + 1, channel)), channel.Point);
        // A nonzero byte 6 makes the reading negative: in a bump test whatever the judgement, in a
        // calibration only when the judgement byte is 0.
        if (bytes.byte(at + 6) != 0 && (kind == 1 || judge == 0))
            before = -before;
    }
    float after = float(bytes.blankCode(at + 3));
    if (after == 0) {
        // Bit value 2 of the flag already in the cell selects the low-range decimals. SetData
        // reads this flag without setting it, so a cell with flag 0 uses Point.
        const int point = (cell.LoFlag & 2) ? channel.Point_l : channel.Point;
        after = trendlog::Scaled(std::nearbyint(modGasCommon::ExpandValue16(bytes.word(at + 3))), point);
    }

    // The date is written first: with 301 entries in use, a new one fails here, before the cell or
    // m_dcount has changed. The cell reference stays good, because setDates grows only m_dates.
    setDates(index, m_header.Dates);
    cell.Before = before;
    cell.After = after;
    cell.gasName = channel.Name;
    // A stored 0 becomes 1 and a stored 1 becomes 2, which leaves 0 for a cell that has no result.
    cell.Judge = qint16(judge + 1);
    // For a shared entry this gives the count it had (index 2 of 3 gives 3); for a new one it adds
    // 1.
    m_dcount = qint16(index + 1);
    return true;
}

void clsHistory::AddHistory(qint16 gasNo, const QDateTime &date, float before, float after, const QString &name,
                            qint16 /*decimals*/)
{
    // This comes before the other checks: with 300 entries in use, a result for a date already
    // filed is dropped too, and a gas out of range is not reported.
    if (m_dcount >= kFiledEntries)
        return;
    // Checked before m_dcount goes up; otherwise a bad gas would leave a dated entry without a
    // result behind.
    if (gasNo < 0 || gasNo >= instrument::kChannels)
        SubscriptOutOfRange();
    // The search runs from the newest entry back, so if a date occurs twice the later entry takes
    // the result.
    qint32 index = m_dcount - 1;
    while (index >= 0 && Dates(index) != date)
        --index;
    if (index < 0) {
        index = m_dcount++;
        setDates(index, date);
    }
    // A second result for the same gas and date replaces the first. Judge and LoFlag keep what the
    // cell held.
    Result &cell = result(gasNo, index);
    cell.Before = before;
    cell.After = after;
    cell.gasName = name;
}

// ---------------------------------------------------------------- storing

LogType clsHistory::Types() const
{
    // Any Sampling other than 0 counts as a bump test. The lookup, the head row and the choice of
    // detail table all depend on this, so Sampling must not change during storing.
    return m_header.Sampling == 0 ? LogType::CalibrationHistory : LogType::BumpTest;
}

void clsHistory::HistoryUpdate()
{
    try {
        withStoreDatabase([this](dao::Database &db) { storeHistory(db); });
    } catch (const Failure &failure) {
        failWith(failure.message());
        throw;
    }
}

void clsHistory::storeHistory(dao::Database &db)
{
    // Opened before the lookup, so that finding or drawing the number, the deletion and the
    // inserts belong together; leaving without commit keeps none of them.
    dao::Transaction transaction(db);
    qint32 headSeqNo = -1;
    try {
        headSeqNo = FindStoredSeqNo(db);
    } catch (const Failure &failure) {
        // Unlike the later failures, this one is not thrown on: a caller of HistoryUpdate learns
        // of it only from Error.
        failWith(failure.message());
        return;
    }
    // A stored head row is deleted and written again under its old SeqNo. The detail rows refer to
    // that number in RelNo, so a new number would cut them off from their log.
    if (headSeqNo < 0)
        headSeqNo = qint32(db.nextSeqNo(QStringLiteral("Log_Head")));
    else
        db.execute(QStringLiteral("DELETE FROM Log_Head WHERE SeqNo = ? AND Model = ?"), {headSeqNo, ModelName()});
    // One time for the whole storing: it becomes Dates of the head row and WriteDates of each new
    // detail row.
    const QDateTime now = logstore::WallClockNow();
    insertHead(db, headSeqNo, now);
    insertNewEntries(db, headSeqNo, now);
    transaction.commit();
}

qint32 clsHistory::FindStoredSeqNo(dao::Database &db) const
{
    // A row of SeqNo 0 is never taken as the stored header: nothing stores one, and replacing it
    // would write one.
    // Model, the row's last column, is compared last: most rows are passed over before it is read.
    static const dao::StatementText storedHead(
        QStringLiteral("SELECT SeqNo FROM Log_Head WHERE Types = ? AND SerialNo = ? AND UserID = ? AND StationID = ?"
                       " AND Model = ? AND SeqNo > 0 ORDER BY SeqNo LIMIT 1"));
    // The values must follow the order of the placeholders: Types, SerialNo, UserID, StationID,
    // Model.
    dao::Row key;
    key.add(logtype::Code(Types()))
        .add(storedIdentity(m_header.SerialNo, 2))
        .add(storedIdentity(m_header.UserID, 0))
        .add(storedIdentity(m_header.StationID, 1))
        .add(ModelName());
    const QVariant seqNo = db.scalar(storedHead, key);
    return seqNo.isNull() ? -1 : qint32(seqNo.toLongLong());
}

void clsHistory::insertHead(dao::Database &db, qint32 seqNo, const QDateTime &now) const
{
    const bool calibration = Types() == LogType::CalibrationHistory;
    static logstore::InsertColumns headColumns(QStringLiteral("Log_Head"), 1);
    logstore::RowValues row(headColumns);
    row.add(QStringLiteral("Names"),
            calibration ? QStringLiteral("Calibration Histories") : QStringLiteral("Bump Test"))
        .add(QStringLiteral("Dates"), now)
        .add(QStringLiteral("LogNo"), m_header.LogNo)
        .add(QStringLiteral("UserID"), storedIdentity(m_header.UserID, 0))
        .add(QStringLiteral("StationID"), storedIdentity(m_header.StationID, 1))
        .add(QStringLiteral("SerialNo"), storedIdentity(m_header.SerialNo, 2))
        .add(QStringLiteral("Types"), logtype::Code(Types()))
        .add(QStringLiteral("RomNum"), Instrument() ? Instrument()->RomNumber() : 0)
        .add(QStringLiteral("FolderID"), QStringLiteral("-----"));
    trendlog::AddHeaderNumbers(row, m_header);
    trendlog::AddChannelColumns(row, m_channels, instrument::kGasChannels, trendlog::kSummaryChannelColumns);
    row.add(QStringLiteral("Model"), ModelName());
    row.insert(db, {seqNo});
}

void clsHistory::insertNewEntries(dao::Database &db, qint32 headSeqNo, const QDateTime &now) const
{
    if (m_dcount <= 0)
        return;
    const bool bumpTest = Types() == LogType::BumpTest;
    static logstore::InsertColumns bumpColumns(QStringLiteral("Bump"), 2);
    static logstore::InsertColumns calibrationColumns(QStringLiteral("cHistory"), 2);
    static const dao::StatementText storedBump(
        QStringLiteral("SELECT COUNT(*) FROM Bump WHERE RelNo = ? AND Dates = ?"));
    static const dao::StatementText storedCalibration(
        QStringLiteral("SELECT COUNT(*) FROM cHistory WHERE RelNo = ? AND Dates = ?"));
    logstore::InsertColumns &columns = bumpTest ? bumpColumns : calibrationColumns;
    const dao::StatementText &storedEntry = bumpTest ? storedBump : storedCalibration;
    // Drawn once and then counted up here for each row inserted; an entry that is passed over uses
    // no number.
    qint64 seqNo = db.nextSeqNo(columns.table());
    logstore::RowValues row(columns);
    // The identity is the same in every entry: its stored texts are made once.
    const QString userID = storedIdentity(m_header.UserID, 0);
    const QString stationID = storedIdentity(m_header.StationID, 1);
    const QString serialNo = storedIdentity(m_header.SerialNo, 2);
    dao::Row entryKey;
    // The result columns of each channel, named once for all the entries.
    struct ResultColumns
    {
        QString before, after, judge, loFlag;
    };
    static const auto resultColumns = [] {
        std::array<ResultColumns, instrument::kGasChannels> made;
        for (int n = 0; n < instrument::kGasChannels; ++n)
            made[std::size_t(n)] = {gasColumn(n, "Before"), gasColumn(n, "After"), gasColumn(n, "Judge"),
                                    gasColumn(n, "LoFlag")};
        return made;
    }();

    for (qint32 index = 0; index < m_dcount; ++index) {
        entryKey.clear();
        entryKey.add(headSeqNo).add(Dates(index));
        // Date and head alone decide whether an entry is stored. The readings are not compared, so
        // a changed result for a stored date does not reach the database.
        if (db.scalar(storedEntry, entryKey).toLongLong() > 0)
            continue;
        // The entry's date, already in its stored form.
        const QVariant &date = entryKey.values()[1];
        row.clear();
        row.add(QStringLiteral("UserID"), userID)
            .add(QStringLiteral("StationID"), stationID)
            .add(QStringLiteral("SerialNo"), serialNo)
            .add(QStringLiteral("WriteDates"), now)
            .add(QStringLiteral("Dates"), date)
            .add(QStringLiteral("LunchBreak"), m_header.LunchBreak)
            .add(QStringLiteral("JWBSerialNo"), m_header.StationSerialNo);
        // Gases 0 to 3 are stored. Their settings come from the record's channels and are the same
        // in every row; the cell gives only the readings, the judgement and the low-range flag.
        for (int n = 0; n < instrument::kGasChannels; ++n) {
            const GasChannel &c = m_channels[std::size_t(n)];
            const Result &cell = result(qint16(n), index);
            const auto addChannelFields = [&](std::initializer_list<qint32> fields) {
                for (const qint32 field : fields)
                    withChannelField(c, field, [&](const auto &value) { row.add(channelColumn(n, field), value); });
            };
            addChannelFields({GasChannelInfo::Name, GasChannelInfo::Full, GasChannelInfo::Desit, GasChannelInfo::Point,
                              GasChannelInfo::Unit, GasChannelInfo::Enable});
            // Hides the InsertColumns of the same name above; from here to the end of the loop
            // body it means the column names of channel n.
            const ResultColumns &columns = resultColumns[std::size_t(n)];
            row.add(columns.before, cell.Before).add(columns.after, cell.After);
            // Calibration rows get no judgement, and loadEntries does not ask for one either.
            if (bumpTest)
                row.add(columns.judge, cell.Judge);
            addChannelFields({GasChannelInfo::Full_l, GasChannelInfo::Desit_l, GasChannelInfo::Point_l,
                              GasChannelInfo::Unit_l, GasChannelInfo::Change, GasChannelInfo::Factor});
            row.add(columns.loFlag, cell.LoFlag);
        }
        row.insert(db, {seqNo++, headSeqNo});
    }
}

// ---------------------------------------------------------------- reload

void clsHistory::ReLoad()
{
    if (!QFileInfo(databasePath()).isFile())
        return;
    dao::Database db(databasePath());
    std::optional<LogType> types;
    loadHead(db, types);
    loadEntries(db, types);
}

void clsHistory::loadHead(dao::Database &db, std::optional<LogType> &types)
{
    const dao::Recordset head = logstore::OpenHeadRow(db, SeqNo(), ModelName());
    if (head.atEnd())
        return;
    const logstore::HeadRow row(head);
    // The stored kind goes to loadEntries through types; Sampling is left as it was, so Types()
    // does not follow from the loaded row.
    types = logtype::FromCode(row.int16(QStringLiteral("Types"), 0));
    trendlog::LoadHeaderFields(row, kLoadedHeader, m_header);
    m_header.Dates = row.date(QStringLiteral("Dates"), m_header.Dates);
}

void clsHistory::loadEntries(dao::Database &db, std::optional<LogType> types)
{
    // Any other kind, and a log without a head row, for which types is empty, is read from Bump.
    const bool calibration = types == LogType::CalibrationHistory;
    const QString table = calibration ? QStringLiteral("cHistory") : QStringLiteral("Bump");
    dao::Recordset rows = db.openRecordset(
        QStringLiteral("SELECT * FROM %1 WHERE RelNo = ? ORDER BY Dates DESC, SeqNo DESC").arg(table), {SeqNo()});
    m_dataCount = rows.recordCount();
    // Must come before the loop, as result() throws for an index beyond the table: with 600 rows
    // both tables grow to 600 entries first. m_dcount is not touched by a reload.
    setEntryCapacity(m_dataCount);
    const logstore::HeadRow row(rows);
    for (qint32 i = 0; i < m_dataCount && !rows.atEnd(); ++i, rows.moveNext()) {
        // A row without a date gets the present time.
        heldDate(i) = row.date(QStringLiteral("Dates"), logstore::WallClockNow());
        const qint32 realSeqNo = row.int32(QStringLiteral("SeqNo"), 0);
        const qint16 lunchBreak = row.int16(QStringLiteral("LunchBreak"), 0);
        // Gas 4 is read as well, although insertNewEntries writes only gases 0 to 3. Its RealSeqNo
        // is left alone.
        for (int n = 0; n < instrument::kChannels; ++n) {
            const auto single = [&](const char *field) { return row.single(gasColumn(n, field), kNoData); };
            const auto whole = [&](const char *field) { return row.int16(gasColumn(n, field), qint16(kNoDataCode)); };
            Result &cell = result(qint16(n), i);
            if (n < instrument::kGasChannels)
                cell.RealSeqNo = realSeqNo;
            cell.LunchBreak = lunchBreak;
            cell.FullScale = single("Full");
            cell.Digit = single("Desit");
            cell.Points = whole("Point");
            cell.unit = row.text(gasColumn(n, "Unit"), QStringLiteral("True"));
            cell.Ratio = row.single(gasColumn(n, "Ratio"), -1);
            cell.Change_l = single("Change");
            cell.Factor_l = single("Factor");
            cell.FullScale_l = single("Full_l");
            cell.Degit_l = single("Desit_l");
            cell.Point_l = whole("Point_l");
            cell.unit_l = row.text(gasColumn(n, "Unit_l"), QStringLiteral("-101"));
            // Needs Points and Point_l, so it has to follow the lines that load them; the result
            // replaces the factor as stored.
            cell.Factor_l = RescaledFactor(cell.Factor_l, cell.Points, cell.Point_l);
            cell.Before = single("Before");
            cell.After = single("After");
            // For a calibration the cell keeps the judgement it had before the reload.
            if (!calibration)
                cell.Judge = whole("Judge");
            cell.LoFlag = whole("LoFlag");
            // After a reload gasName is a caption such as "CO(500ppm)", while SetData and
            // AddHistory put the bare name there. Points must be loaded by now, since it sets the
            // decimals of the full scale.
            cell.gasName = resultTitle(row, n, cell.Points);
        }
    }
}

// ---------------------------------------------------------------- communication log

void clsHistory::SetSerialLog(const QString &text)
{
    appendToCommLog(text);
}
