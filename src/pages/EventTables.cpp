/*
 * Fills the data view's grid with a log's dated records and supplies the statement and event name
 * text that the export uses too. Filling starts with the headings, looks up the log's head row and
 * uses its SeqNo to select the records. Alarm, trouble and power events go into the grid in the
 * order of the query. Setting changes take a longer path: stored blocks are read oldest first,
 * compared pairwise into readable lines, and only then sorted newest first.
 */
#include "pages/EventTables.h"

#include "core/Globals.h"
#include "core/TextIds.h"
#include "core/TextResources.h"
#include "core/modGasCommon.h"
#include "platform/FlexGrid.h"
#include "platform/GridRows.h"
#include "platform/dao.h"
#include "platform/locale.h"
#include "platform/wincolor.h"
#include "records/BrowseDatasType.h"
#include "records/GasEventRecord.h"
#include "records/LogStore.h"
#include "records/SettingChangeDecoder.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

namespace {

constexpr int kChannelColumn = 2;

struct EventTableKind
{
    QStringList captions; // after "No" and "Date/Time"
    // The statement of the log's rows, newest first; its table name is the program's own.
    QString statement;
    // Also decides whether the channel column is centred. The column keeps its place in the grid,
    // so the cells after it have the same positions whether or not it shows.
    bool hidesChannel;
};

EventTableKind kindOf(LogType type)
{
    const auto newestFirst = [](const char *table) { return NewestEventsStatement(QLatin1String(table)); };
    switch (type) {
    case LogType::AlarmEvents:
        return {{QStringLiteral("Ch"), QStringLiteral("Gas"), QStringLiteral("Event")}, newestFirst("Alarm_Event"), true};
    case LogType::TroubleEvents:
        return {{QStringLiteral("Ch"), QStringLiteral("Gas/Body"), QStringLiteral("Event")}, newestFirst("Trouble_Event"),
                true};
    case LogType::PowerEvents:
        return {{QStringLiteral("Power")}, newestFirst("Power_Event"), false};
    default: // setting changes
        break;
    }
    // Unlike the event statements this one runs oldest first, because changeLines compares each
    // block with the one before it. fillSettingChanges restores the newest-first order for
    // display.
    return {{QStringLiteral("Setting"), QStringLiteral("Value")},
            QStringLiteral("SELECT * FROM Setting_Event WHERE RelNo = ? ORDER BY ChangeDate, SeqNo"), false};
}

// The SeqNo of the browsed log's Log_Head row; none when it is not stored.
std::optional<qint64> browsedLogSeqNo(dao::Database &db, const BrowseDatasType &browse)
{
    const dao::Recordset head = logstore::OpenHeadRow(db, browse.SeqNo, browse.ModelName());
    if (head.atEnd())
        return std::nullopt;
    return head.integer(QStringLiteral("SeqNo"));
}

// The channel column: the channel from 1, "-" for the instrument itself. Null, and a stored value
// that is no channel number (negative, beyond 32 bits, not a number), show an empty cell.
QVariant channelCell(const dao::Recordset &rows)
{
    // A negative default lets one test below catch the unusable values and the stored negative
    // ones alike.
    constexpr qint32 kNoChannel = -1;
    const qint32 channel = logstore::HeadRow(rows).int32(QStringLiteral("GasNo"), kNoChannel);
    if (channel < 0)
        return QString();
    // Stored channels count from 0, so a stored 2 shows as 3. The body number is tested on the
    // stored value, before the 1 is added.
    return channel == GasEventRecord::kBodyGasNo ? QVariant(QStringLiteral("-")) : QVariant(qint64(channel) + 1);
}

// Callers pass 1 as `firstCol`, which leaves the number column uncoloured.
void colourRow(FlexGrid &grid, int row, int firstCol, quint32 colour)
{
    const QColor qcolour = wincolor::toQColor(colour);
    for (int col = firstCol; col < grid.Cols(); ++col)
        grid.setCellBackColor(row, col, qcolour);
}

void fillEvents(FlexGrid &grid, dao::Recordset &rows, bool powerEvents)
{
    const userlocale::GeneralDateFormat dates;
    // One row more than the records, for the heading: 12 events make a grid of 13 rows.
    grid.setRows(rows.recordCount() + 1);
    // Stops at whichever ends first, the records or the grid, so a count that differs from the
    // rows delivered cannot write past the last grid row.
    for (int row = 1; !rows.atEnd() && row < grid.Rows(); ++row, rows.moveNext()) {
        const QDateTime date = rows.date(QStringLiteral("Dates"));
        QVariantList cells{row, dates.text(date)};
        if (powerEvents) {
            const bool on = rows.truth(QStringLiteral("Power_Type"));
            cells << (on ? QStringLiteral("ON") : QStringLiteral("OFF"));
            if (on)
                colourRow(grid, row, 1, wincolor::rgb(0, 255, 0));
        } else {
            cells << channelCell(rows) << rows.text(QStringLiteral("GasName")) << EventNameCell(rows);
        }
        SetGridRow(grid, row, 0, false, cells);
        // The row keeps the date itself as its data, beside the formatted text in the cell.
        grid.setRowData(row, date);
    }
}

struct ChangeLine
{
    QDateTime date;
    QString setting;
    QString value;
    bool shaded; // a line of the 2nd, 4th, ... change counted from the oldest
};

// The change lines of the setting blocks, oldest change first: the first block against a blank
// block (every byte 0xFF, as long as the first block), each later one against the one before.
std::vector<ChangeLine> changeLines(dao::Recordset &rows)
{
    std::vector<ChangeLine> lines;
    // The blank block below takes its length from the first row, so there has to be one.
    if (rows.atEnd())
        return lines;
    QString previous(rows.text(QStringLiteral("SettingData")).size(), QLatin1Char('F'));
    for (qint64 change = 0; !rows.atEnd(); ++change, rows.moveNext()) {
        const QString block = rows.text(QStringLiteral("SettingData"));
        const QDateTime date = rows.date(QStringLiteral("ChangeDate"));
        for (const QString &line : settingchange::ReadableChangeLines(previous, block)) {
            // Splits at the first tab only: text before it is the setting, and everything after
            // it, further tabs included, is the value. A line without a tab is all setting and has
            // an empty value.
            const qsizetype tab = line.indexOf(QLatin1Char('\t'));
            lines.push_back({date, tab < 0 ? line : line.left(tab), tab < 0 ? QString() : line.mid(tab + 1),
                             change % 2 == 1});
        }
        // Runs even when the comparison gave no lines, so the next block is still compared with
        // its direct predecessor.
        previous = block;
    }
    return lines;
}

void fillSettingChanges(FlexGrid &grid, dao::Recordset &rows)
{
    std::vector<ChangeLine> lines = changeLines(rows);
    // The sort has to be stable because all lines of one change share a date and must stay in the
    // decoder's order. Lines a and b from 9:00 and line c from 10:00 come out as c, a, b.
    std::stable_sort(lines.begin(), lines.end(), [](const ChangeLine &a, const ChangeLine &b) { return a.date > b.date; });
    const userlocale::GeneralDateFormat dates;
    grid.setRows(int(lines.size()) + 1);
    for (int row = 1; row < grid.Rows(); ++row) {
        const ChangeLine &line = lines[std::size_t(row - 1)];
        SetGridRow(grid, row, 0, false, {row, dates.text(line.date), line.setting, line.value});
        grid.setRowData(row, line.date);
        // Shading was fixed per change before the sort, so all lines of one change look alike
        // wherever they end up.
        if (line.shaded)
            colourRow(grid, row, 1, wincolor::rgb(224, 224, 224));
    }
}

void align(FlexGrid &grid, bool centreChannel)
{
    // The setting for column -1 comes first, so that those for single columns and for the heading
    // row can override it.
    grid.setColAlignment(-1, FlexGrid::flexAlignLeftCenter);
    grid.setColAlignment(0, FlexGrid::flexAlignCenterCenter);
    if (centreChannel)
        grid.setColAlignment(kChannelColumn, FlexGrid::flexAlignCenterCenter);
    grid.setCellAlignment(0, 0, 0, grid.Cols() - 1, FlexGrid::flexAlignCenterCenter);
}

} // namespace

// A placeholder cannot stand for a table name in SQL, so `table` becomes part of the statement
// text and must be one of the program's own names. SeqNo orders records that share a date.
QString NewestEventsStatement(const QString &table)
{
    return QStringLiteral("SELECT * FROM %1 WHERE RelNo = ? ORDER BY Dates DESC, SeqNo DESC").arg(table);
}

QString EventNameCell(const dao::Recordset &rows)
{
    const QVariant code = rows.field(QStringLiteral("Alarm_Type"));
    if (code.isNull())
        return QString();
    using Limits = std::numeric_limits<qint32>;
    // Clamping keeps a large stored code from wrapping round into a valid one: 4294967297 would
    // become 1 if cut to 32 bits, but becomes 2147483647 here.
    return modGasCommon::EventName(qint32(std::clamp<qint64>(code.toLongLong(), Limits::min(), Limits::max())));
}

void FillEventTable(FlexGrid &grid, const BrowseDatasType &browse, LogType type)
{
    const EventTableKind kind = kindOf(type);
    dao::Database db(Globals::DatabasePath);

    grid.ClearAll();
    // The two added columns are the number and the date: power events get 1 + 2 = 3 columns, alarm
    // and trouble events 3 + 2 = 5.
    grid.setCols(int(kind.captions.size()) + 2);
    grid.setRows(1);
    if (kind.hidesChannel)
        grid.setColHidden(kChannelColumn, true);
    grid.setMergeCells(FlexGrid::flexMergeRestrictRows);
    QVariantList header{modMain::LoadText(textid::NumberHeading), modMain::LoadText(textid::DateTimeHeading)};
    for (const QString &caption : kind.captions)
        header << caption;
    SetGridRow(grid, 0, 0, false, header);

    // A log without a head row is no error here, unlike in the export: the grid keeps its heading
    // row alone and is still aligned below.
    if (const std::optional<qint64> relNo = browsedLogSeqNo(db, browse)) {
        dao::Recordset rows = db.openRecordset(kind.statement, {*relNo});
        if (type == LogType::SettingChanges)
            fillSettingChanges(grid, rows);
        else
            fillEvents(grid, rows, type == LogType::PowerEvents);
    }
    align(grid, kind.hidesChannel);
}
