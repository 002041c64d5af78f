#include "logviews/EventTables.h"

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

using eventkinds::Entry;
using eventkinds::EventKind;

constexpr int kChannelColumn = 2;
constexpr int kFullScaleColumn = 4;

// The headings after "No" and "Date/Time": a gas event's hidden channel column first.
QStringList captionsOf(const EventKind &kind)
{
    const QStringList headings = eventkinds::Headings(kind);
    return kind.entry == Entry::GasEvent ? QStringList{QLatin1String(eventkinds::kChannelHeading)} + headings
                                         : headings;
}

// The column centred besides the number: a gas event's channel, a sensor change's full scale.
std::optional<int> centredColumnOf(Entry entry)
{
    switch (entry) {
    case Entry::GasEvent: return kChannelColumn;
    case Entry::SensorChange: return kFullScaleColumn;
    case Entry::Power:
    case Entry::SettingChange: break;
    }
    return std::nullopt;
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
    constexpr qint32 kNoChannel = -1;
    const qint32 channel = logstore::HeadRow(rows).int32(QStringLiteral("GasNo"), kNoChannel);
    if (channel < 0)
        return QString();
    return channel == GasEventRecord::kBodyGasNo ? QVariant(QStringLiteral("-")) : QVariant(qint64(channel) + 1);
}

void colourRow(FlexGrid &grid, int row, int firstCol, quint32 colour)
{
    const QColor qcolour = wincolor::toQColor(colour);
    for (int col = firstCol; col < grid.Cols(); ++col)
        grid.setCellBackColor(row, col, qcolour);
}

// Writes the cells of the current row after its number and date.
using EntryWriter = void (*)(FlexGrid &grid, int row, const dao::Recordset &rows);

void writeGasEvent(FlexGrid &grid, int row, const dao::Recordset &rows)
{
    SetGridRow(grid, row, 2, false, {channelCell(rows), rows.text(QStringLiteral("GasName")), EventNameCell(rows)});
}

// A power-on row is green.
void writePower(FlexGrid &grid, int row, const dao::Recordset &rows)
{
    const bool on = rows.truth(QStringLiteral("Power_Type"));
    if (on)
        colourRow(grid, row, 1, wincolor::rgb(0, 255, 0));
    SetGridRow(grid, row, 2, false, {on ? QStringLiteral("ON") : QStringLiteral("OFF")});
}

void writeSensorChange(FlexGrid &grid, int row, const dao::Recordset &rows)
{
    SetGridRow(grid, row, 2, false,
               {rows.field(QStringLiteral("SensorNo")), rows.field(QStringLiteral("gasName")),
                rows.field(QStringLiteral("FullScale"))});
}

// One row per stored row, newest first, each keeping its date-time as row data.
void fillNewestFirst(FlexGrid &grid, dao::Database &db, const EventKind &kind, qint64 relNo, EntryWriter write)
{
    std::optional<dao::Recordset> stored = eventkinds::OpenNewestRows(db, kind, relNo);
    if (!stored)
        return;
    dao::Recordset &rows = *stored;
    const userlocale::GeneralDateFormat dates;
    grid.setRows(rows.recordCount() + 1);
    for (int row = 1; !rows.atEnd() && row < grid.Rows(); ++row, rows.moveNext()) {
        const QDateTime date = rows.date(QStringLiteral("Dates"));
        SetGridRow(grid, row, 0, false, {row, dates.text(date)});
        write(grid, row, rows);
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
    if (rows.atEnd())
        return lines;
    QString previous(rows.text(QStringLiteral("SettingData")).size(), QLatin1Char('F'));
    for (qint64 change = 0; !rows.atEnd(); ++change, rows.moveNext()) {
        const QString block = rows.text(QStringLiteral("SettingData"));
        const QDateTime date = rows.date(QStringLiteral("ChangeDate"));
        for (const QString &line : settingchange::ReadableChangeLines(previous, block)) {
            const qsizetype tab = line.indexOf(QLatin1Char('\t'));
            lines.push_back(
                {date, tab < 0 ? line : line.left(tab), tab < 0 ? QString() : line.mid(tab + 1), change % 2 == 1});
        }
        previous = block;
    }
    return lines;
}

// The lines of the setting changes, newest first: read oldest first, since each change is the
// difference from the one before it.
void fillSettingChanges(FlexGrid &grid, dao::Database &db, const EventKind &kind, qint64 relNo)
{
    dao::Recordset rows = logstore::OpenDetailRowsByDate(db, eventkinds::TableName(kind), QStringLiteral("*"), relNo,
                                                         QStringLiteral("ChangeDate"));
    std::vector<ChangeLine> lines = changeLines(rows);
    std::stable_sort(lines.begin(), lines.end(),
                     [](const ChangeLine &a, const ChangeLine &b) { return a.date > b.date; });
    const userlocale::GeneralDateFormat dates;
    grid.setRows(int(lines.size()) + 1);
    for (int row = 1; row < grid.Rows(); ++row) {
        const ChangeLine &line = lines[std::size_t(row - 1)];
        SetGridRow(grid, row, 0, false, {row, dates.text(line.date), line.setting, line.value});
        grid.setRowData(row, line.date);
        if (line.shaded)
            colourRow(grid, row, 1, wincolor::rgb(224, 224, 224));
    }
}

void fillRows(FlexGrid &grid, dao::Database &db, const EventKind &kind, qint64 relNo)
{
    switch (kind.entry) {
    case Entry::GasEvent: fillNewestFirst(grid, db, kind, relNo, writeGasEvent); break;
    case Entry::Power: fillNewestFirst(grid, db, kind, relNo, writePower); break;
    case Entry::SensorChange: fillNewestFirst(grid, db, kind, relNo, writeSensorChange); break;
    case Entry::SettingChange: fillSettingChanges(grid, db, kind, relNo); break;
    }
}

void align(FlexGrid &grid, Entry entry)
{
    grid.setColAlignment(-1, FlexGrid::flexAlignLeftCenter);
    grid.setColAlignment(0, FlexGrid::flexAlignCenterCenter);
    if (const std::optional<int> centred = centredColumnOf(entry))
        grid.setColAlignment(*centred, FlexGrid::flexAlignCenterCenter);
    grid.setCellAlignment(0, 0, 0, grid.Cols() - 1, FlexGrid::flexAlignCenterCenter);
}

} // namespace

QString EventNameCell(const dao::Recordset &rows)
{
    const QVariant code = rows.field(QStringLiteral("Alarm_Type"));
    if (code.isNull())
        return QString();
    using Limits = std::numeric_limits<qint32>;
    return modGasCommon::EventName(qint32(std::clamp<qint64>(code.toLongLong(), Limits::min(), Limits::max())));
}

void FillEventTable(FlexGrid &grid, const BrowseDatasType &browse, const EventKind &kind)
{
    const QStringList captions = captionsOf(kind);
    dao::Database db(Globals::DatabasePath);

    grid.ClearAll();
    grid.setCols(int(captions.size()) + 2);
    grid.setRows(1);
    if (kind.entry == Entry::GasEvent)
        grid.setColHidden(kChannelColumn, true);
    grid.setMergeCells(FlexGrid::flexMergeRestrictRows);
    QVariantList header{modMain::LoadText(textid::NumberHeading), modMain::LoadText(textid::DateTimeHeading)};
    for (const QString &caption : captions)
        header << caption;
    SetGridRow(grid, 0, 0, false, header);

    if (const std::optional<qint64> relNo = browsedLogSeqNo(db, browse))
        fillRows(grid, db, kind, *relNo);
    align(grid, kind.entry);
}
