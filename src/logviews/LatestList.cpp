/*
 * Reads a table of latest test dates and fills a grid with it in one of three views, or deletes an
 * instrument's rows from it. A ListKind supplies the table, column names and texts, so
 * calibrations and bump tests share the same code. FillLatestList prepares the grid, reads the
 * rows into Instrument values and hands them to writeDateViews or writeFullOption. The date views
 * keep the stored SeqNo as row data, the number DeleteInstrument takes to find a row. Database
 * failures are caught and come back as notices in the outcome.
 */
#include "logviews/LatestList.h"

#include "core/DataAccess.h"
#include "core/DatabaseSchema.h"
#include "core/Globals.h"
#include "core/StatusCode.h"
#include "core/TextIds.h"
#include "core/TextResources.h"
#include "core/modGasCommon.h"
#include "core/modMain.h"
#include "instrument/GasChannels.h"
#include "logviews/DueState.h"
#include "platform/FlexGrid.h"
#include "platform/GridRows.h"
#include "platform/dao.h"
#include "records/LatestListQuery.h"
#include "records/LogStore.h"

#include <array>
#include <limits>
#include <vector>

namespace latestlist {

namespace {

constexpr int kShownChannels = instrument::kGasChannels;
// Number, serial, user and station take columns 0 to 3, the four gas channels columns 4 to 7 and
// the last download column 8, nine in all. This constant and the next two have to change together.
constexpr int kDateViewColumns = 9;
constexpr int kFirstGasColumn = 4;
constexpr int kLastDownloadColumn = 8;
constexpr int kBlockRows = 5; // Full Option: a row per gas channel, then an empty row
constexpr qint16 kDownloadInterval = 91;
constexpr float kNoData = kNoDataCode;
const QString kNoValue = QStringLiteral("-----");

// Identity kinds of modMain::EmptyFieldText.
constexpr qint16 kUserKind = 0;
constexpr qint16 kStationKind = 1;

struct Channel
{
    QString name;
    bool enabled = false;
    QDateTime date;            // invalid: no date
    std::vector<float> values; // the Full Option values, -101 for Null
    qint16 point = qint16(kNoData);
};

// One stored row, every Null read as no value.
struct Instrument
{
    qint64 seqNo = 0;
    QString serial;
    QString user;
    QString station;
    QDateTime written;
    std::optional<qint16> interval;
    std::array<Channel, kShownChannels> channels;
    QString gas5Name;

    // Zero stands for no mark: a row without an interval gives it, and colourCell then leaves the
    // cell as it is.
    quint32 dueColor(const Channel &channel) const
    {
        return interval ? duestate::DueColor(channel.date, *interval, channel.enabled) : 0;
    }
    QString dueText(const Channel &channel) const
    {
        return interval ? duestate::DueText(channel.date, *interval) : QString();
    }
};

using schema::gasColumn;

// Names the columns that readInstrument looks up, so a column added there must be added here too.
// For calibrations a channel adds Name, Enable, CalDate, Point, Before, After and AutoCal, in that
// order.
QStringList selectedColumns(const ListKind &kind)
{
    QStringList columns{QStringLiteral("SeqNo"),
                        QStringLiteral("SerialNo"),
                        QStringLiteral("UserID"),
                        QStringLiteral("StationID"),
                        QStringLiteral("WriteDates"),
                        kind.limitColumn,
                        gasColumn(5, QStringLiteral("Name"))};
    for (int channel = 1; channel <= kShownChannels; ++channel) {
        for (const QString &suffix :
             QStringList{QStringLiteral("Name"), QStringLiteral("Enable"), kind.dateSuffix, QStringLiteral("Point")}
                 + kind.valueSuffixes)
            columns << gasColumn(channel, suffix);
    }
    return columns;
}

Instrument readInstrument(const dao::Recordset &rows, const ListKind &kind)
{
    const logstore::HeadRow row(rows);
    Instrument instrument;
    instrument.seqNo = rows.integer(QStringLiteral("SeqNo"));
    instrument.serial = row.text(QStringLiteral("SerialNo"), QString());
    instrument.user = row.text(QStringLiteral("UserID"), QString());
    instrument.station = row.text(QStringLiteral("StationID"), QString());
    instrument.written = row.date(QStringLiteral("WriteDates"), QDateTime());
    // Null, or beyond the 16 bits of an interval: no interval, so no due marks.
    const qint32 interval = row.int32(kind.limitColumn, std::numeric_limits<qint32>::min());
    // A Null arrives as -2147483648 and fails the lower bound, so one range test covers both
    // cases; a stored 40000 fails the upper bound of 32767.
    if (interval >= std::numeric_limits<qint16>::min() && interval <= std::numeric_limits<qint16>::max())
        instrument.interval = qint16(interval);
    instrument.gas5Name = row.text(gasColumn(5, QStringLiteral("Name")), QString());
    for (int channel = 1; channel <= kShownChannels; ++channel) {
        Channel &gas = instrument.channels[std::size_t(channel - 1)];
        gas.name = row.text(gasColumn(channel, QStringLiteral("Name")), QString());
        gas.enabled = row.flag(gasColumn(channel, QStringLiteral("Enable")), false);
        gas.date = row.date(gasColumn(channel, kind.dateSuffix), QDateTime());
        gas.point = row.int16(gasColumn(channel, QStringLiteral("Point")), qint16(kNoData));
        // The values are kept in suffix order, which is the column order writeFullOption gives
        // them.
        for (const QString &suffix : kind.valueSuffixes)
            gas.values.push_back(row.single(gasColumn(channel, suffix), kNoData));
    }
    return instrument;
}

// Every row of the table, the most recently written first (rows written at one moment newest
// stored first). Throws the Failure of the database.
std::vector<Instrument> readInstruments(const ListKind &kind)
{
    dao::Database db(Globals::DatabasePath);
    dao::Recordset rows = latestlistquery::OpenNewestFirst(db, kind.table, selectedColumns(kind));
    std::vector<Instrument> instruments;
    // The whole table is held in memory before a data row is written, so a read that fails midway
    // never leaves half a list in the grid.
    for (; !rows.atEnd(); rows.moveNext())
        instruments.push_back(readInstrument(rows, kind));
    return instruments;
}

void colourCell(FlexGrid &grid, int row, int col, quint32 colour)
{
    if (colour > 0)
        grid.setCellBackColor(row, col, wincolor::toQColor(colour));
}

// The fill leaves the cell it wrote last current, unselected: a selection would hide its marks.
void leaveCurrent(FlexGrid &grid, int row, int col)
{
    grid.setCurrentCell(row, col);
    grid.clearSelection();
}

// ---------------------------------------------------------------- Time Limit and Dates views

void writeDateViews(FlexGrid &grid, const std::vector<Instrument> &instruments, View view)
{
    // front() needs at least one row; FillLatestList returns earlier when the table is empty. The
    // headings take their gas names from this instrument, even where others carry different names.
    const Instrument &newest = instruments.front();
    QVariantList names;
    for (const Channel &channel : newest.channels)
        names << channel.name;
    names << newest.gas5Name;
    grid.setFormatString(modMain::LoadText(textid::LatestListHeadings, names));
    // Room for every instrument; the rows that the Time Limit view does not use are cut off after
    // the loop.
    grid.setRows(int(instruments.size()) + 1);

    int row = 0;
    for (std::size_t k = 0; k < instruments.size(); ++k) {
        const Instrument &instrument = instruments[k];
        std::array<quint32, kShownChannels> colours{};
        for (int i = 0; i < kShownChannels; ++i)
            colours[std::size_t(i)] = instrument.dueColor(instrument.channels[std::size_t(i)]);
        // Four zero colours mean that no channel has a mark. A skipped instrument still uses up
        // its number: if the second of three is passed over, grid rows 1 and 2 show the numbers 1
        // and 3.
        if (view == View::TimeLimit && colours == std::array<quint32, kShownChannels>{})
            continue;
        ++row;
        QVariantList cells{qint32(k + 1), modMain::EmptyFieldText(instrument.serial, identitykind::SerialNo),
                           modMain::EmptyFieldText(instrument.user, kUserKind),
                           modMain::EmptyFieldText(instrument.station, kStationKind)};
        for (const Channel &channel : instrument.channels)
            cells << (channel.enabled ? duestate::DateText(channel.date) : kNoValue);
        cells << duestate::DateText(instrument.written);
        SetGridRow(grid, row, 0, false, cells);
        // Once an instrument is skipped, the grid row no longer follows from its place in the
        // list, so the stored SeqNo is what ties the row to its record.
        grid.setRowData(row, instrument.seqNo);
        for (int i = 0; i < kShownChannels; ++i)
            colourCell(grid, row, kFirstGasColumn + i, colours[std::size_t(i)]);
        // DueColor serves as a yes or no test here: any colour it returns for the 91-day interval
        // is replaced by the one pink. No channel is involved, hence the fixed true for enabled.
        if (duestate::DueColor(instrument.written, kDownloadInterval, true) > 0)
            colourCell(grid, row, kLastDownloadColumn, kOldDownloadPink);
    }
    // row now counts the instruments written. With none, the heading row alone remains and no cell
    // is made current.
    grid.setRows(row + 1);
    if (row > 0)
        leaveCurrent(grid, row, kLastDownloadColumn);
}

// ---------------------------------------------------------------- Full Option view

void writeFullOption(FlexGrid &grid, const std::vector<Instrument> &instruments)
{
    // The due text belongs in the last column, so the titles set by prepareGrid must give as many
    // columns as a row has cells. A calibration row has nine: four for number and identity, the
    // channel name, three values and the due text.
    const int dueColumn = grid.Cols() - 1;
    grid.setRows(kBlockRows * int(instruments.size()) + 1);
    for (std::size_t k = 0; k < instruments.size(); ++k) {
        const Instrument &instrument = instruments[k];
        // Two instruments need 11 rows: the blocks start at rows 1 and 6, and rows 5 and 10
        // receive no cells, which keeps the blocks apart.
        const int first = kBlockRows * int(k) + 1;
        for (int i = 0; i < kShownChannels; ++i) {
            const Channel &channel = instrument.channels[std::size_t(i)];
            const int row = first + i;
            QVariantList cells;
            if (i == 0) {
                cells << qint32(k + 1) << modMain::EmptyFieldText(instrument.serial, identitykind::SerialNo)
                      << modMain::EmptyFieldText(instrument.user, kUserKind)
                      << modMain::EmptyFieldText(instrument.station, kStationKind);
            } else {
                cells << QString() << QString() << QString() << QString();
            }
            cells << channel.name;
            for (const float value : channel.values)
                cells << (channel.enabled ? modGasCommon::StatusText(value, channel.point) : kNoValue);
            cells << (channel.enabled ? instrument.dueText(channel) : kNoValue);
            SetGridRow(grid, row, 0, false, cells);
            colourCell(grid, row, dueColumn, instrument.dueColor(channel));
        }
    }
    // Steps back over the empty row that closes the last block: with two instruments, 5 * 2 - 1 is
    // row 9, the channel 4 row of the second.
    if (!instruments.empty())
        leaveCurrent(grid, kBlockRows * int(instruments.size()) - 1, dueColumn);
}

// The Full Option titles do not depend on the rows, so they are set before the read. The headings
// of the other views contain gas names from the table, so only the column count is set here and
// writeDateViews adds the headings later.
void prepareGrid(FlexGrid &grid, const ListKind &kind, View view)
{
    grid.ClearAll();
    grid.setRows(1);
    if (view == View::FullOption) {
        grid.setFormatString(modMain::LoadText(kind.fullOptionTitle));
    } else {
        grid.setCols(kDateViewColumns);
    }
}

} // namespace

// Built on the first call and kept until the program ends, so callers may hold the reference. The
// values are matched to the ListKind fields by position, so their order must follow the struct.
const ListKind &Calibrations()
{
    static const ListKind kind{QStringLiteral("cLatestHist"),
                               QStringLiteral("CalLimit"),
                               QStringLiteral("CalDate"),
                               {QStringLiteral("Before"), QStringLiteral("After"), QStringLiteral("AutoCal")},
                               textid::LatestCalibrationHeadings,
                               textid::CalibrationDataNotFound,
                               textid::LogNotFound,
                               textid::LatestCalibrationsNotShown};
    return kind;
}

// The two zeros are the empty-table message and its title: FillLatestList then reports an empty
// table through tableEmpty alone, without a notice.
const ListKind &BumpTests()
{
    static const ListKind kind{QStringLiteral("cLatestBumpHist"),
                               QStringLiteral("BumpLimit"),
                               QStringLiteral("BumpDate"),
                               {QStringLiteral("Result"), QStringLiteral("Concentration")},
                               textid::LatestBumpTestHeadings,
                               0,
                               0,
                               textid::LatestBumpTestsNotShown};
    return kind;
}

// Without a view the grid is left untouched and the default outcome is returned. An empty table is
// not a failure: it sets tableEmpty, and the grid stays as prepareGrid left it.
FillOutcome FillLatestList(FlexGrid &grid, const ListKind &kind, std::optional<View> view)
{
    FillOutcome outcome;
    if (!view)
        return outcome;
    prepareGrid(grid, kind, *view);
    std::vector<Instrument> instruments;
    try {
        instruments = readInstruments(kind);
    } catch (const Failure &failure) {
        // Removes what prepareGrid set up as well, so a failed read does not look like an empty
        // list.
        grid.ClearAll();
        outcome.notice =
            dataaccess::DatabaseNotice(failure, modMain::LoadText(kind.notShownText), dataaccess::Access::Read);
        outcome.failureReason = dataaccess::FailureReason(failure, dataaccess::Access::Read);
        return outcome;
    }
    if (instruments.empty()) {
        outcome.tableEmpty = true;
        if (kind.emptyText != 0)
            outcome.notice = dataaccess::Notice{modMain::LoadText(kind.emptyText), modMain::LoadText(kind.emptyTitle),
                                                dialogs::Icon::Critical};
        return outcome;
    }
    if (*view == View::FullOption)
        writeFullOption(grid, instruments);
    else
        writeDateViews(grid, instruments, *view);
    return outcome;
}

// seqNo serves to look up a serial number and user ID, and the deletion then goes by that pair.
// Lookup and deletion share one transaction, so both work within the same unit of change.
DeleteOutcome DeleteInstrument(const ListKind &kind, qint64 seqNo)
{
    DeleteOutcome outcome;
    try {
        dao::Database db(Globals::DatabasePath);
        dao::Transaction transaction(db);
        QVariant serial;
        QVariant user;
        {
            // The inner block ends the recordset's life before the deletion runs on the same
            // table; the two identity values are copied out first because they are needed
            // afterwards.
            const dao::Recordset row = latestlistquery::OpenIdentityOf(db, kind.table, seqNo);
            if (row.atEnd()) {
                outcome.result = DeleteResult::Gone;
                return outcome;
            }
            serial = row.field(QStringLiteral("SerialNo"));
            user = row.field(QStringLiteral("UserID"));
        }
        // A Null identity is shown, and deleted, as the empty one.
        latestlistquery::DeleteIdentity(db, kind.table, serial, user);
        transaction.commit();
        // Set after the commit, so a commit that throws a Failure is reported as Failed.
        outcome.result = DeleteResult::Deleted;
    } catch (const Failure &failure) {
        outcome.result = DeleteResult::Failed;
        outcome.notice =
            dataaccess::DatabaseNotice(failure, modMain::LoadText(textid::NothingDeleted), dataaccess::Access::Store);
    }
    return outcome;
}

} // namespace latestlist
