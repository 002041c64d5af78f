/*
 * Fills the detail grid with a short list of a log's dated records. layoutOf picks for the event
 * kind its headings, the function that turns a record into cells and the one that makes the total
 * line; FillEventDetail then runs the same sequence for all kinds, from StartListTable to
 * FinishListTable. The records are counted before they are read, because the count fixes both the
 * height of the grid and how many records are fetched.
 */
#include "logviews/EventDetail.h"

#include "core/modGasCommon.h"
#include "logviews/DetailCells.h"
#include "logviews/ListTable.h"
#include "platform/FlexGrid.h"
#include "platform/GridRows.h"
#include "records/GasEventRecord.h"
#include "records/LogStore.h"

namespace logdetail {

namespace {

// Ten records fill rows 1 to 10. With eleven or more, the eight newest take rows 1 to 8, row 9
// stays empty and the total stands in row 10, so the list never grows past ten rows below the
// headings.
constexpr qint64 kAllShownUpTo = 10;
constexpr qint64 kShownOfMore = 8;
constexpr int kTotalRow = 10;
constexpr int kChannelCol = 1;
constexpr int kFullScaleCol = 3;

using RowCells = QVariantList (*)(const dao::Recordset &record);
using TotalCells = QVariantList (*)(qint64 count);

// How the list lays out the rows of one kind.
struct ListLayout
{
    QStringList headings;
    RowCells cells;
    TotalCells total;
    int centredCol; // besides the headings; -1 none
};

QString dateCell(const dao::Recordset &record, const QString &column)
{
    // HeadRow serves here as the reader of a detail record that may hold Nulls, not of a Log_Head
    // row.
    return DateCell(DateOrNull(logstore::HeadRow(record), column));
}

QVariantList gasEventCells(const dao::Recordset &record)
{
    const logstore::HeadRow row(record);
    const QString gasNo = QStringLiteral("GasNo");
    const QString type = QStringLiteral("Alarm_type");
    QString channel = kNoValue;
    if (!row.isNull(gasNo)) {
        const qint32 number = row.int32(gasNo, 0);
        // Stored channel numbers count from 0, so 0 shows as "1". The sum is made in 64 bits
        // because adding 1 to the highest qint32 would overflow.
        channel = number == GasEventRecord::kBodyGasNo ? QStringLiteral("-") : QString::number(qint64(number) + 1);
    }
    const QString event = row.isNull(type) ? kNoValue : modGasCommon::EventName(row.int32(type, 0));
    return {dateCell(record, QStringLiteral("Dates")), channel, row.text(QStringLiteral("gasName"), QString()), event};
}

QVariantList powerCells(const dao::Recordset &record)
{
    const logstore::HeadRow row(record);
    const QString type = QStringLiteral("Power_Type");
    // Null is tested first, since the default of false would otherwise show it as OFF.
    const QString power = row.isNull(type)        ? kNoValue
                          : row.flag(type, false) ? QStringLiteral("ON")
                                                  : QStringLiteral("OFF");
    return {dateCell(record, QStringLiteral("Dates")), power};
}

QVariantList settingCells(const dao::Recordset &record)
{
    return {dateCell(record, QStringLiteral("ChangeDate")), QStringLiteral("Change")};
}

// The table is written elsewhere: a column it lacks shows an empty cell, a Null number "-----".
QVariantList sensorCells(const dao::Recordset &record)
{
    const auto cell = [&record](const QString &column, const QString &nullText) -> QVariant {
        if (!record.hasField(column))
            return QString();
        const QVariant value = record.field(column);
        return value.isNull() ? QVariant(nullText) : value;
    };
    const QString dates = QStringLiteral("Dates");
    // dateCell does not ask whether the column exists, so that is tested here: a missing Dates
    // column gives an empty cell, a Null date "-----".
    return {record.hasField(dates) ? dateCell(record, dates) : QString(), cell(QStringLiteral("SensorNo"), kNoValue),
            cell(QStringLiteral("gasName"), QString()), cell(QStringLiteral("FullScale"), kNoValue)};
}

QVariantList gasEventTotal(qint64 count)
{
    return {QStringLiteral("..."), QStringLiteral("Total"), QStringLiteral("%1 Datas").arg(count)};
}

QVariantList listTotal(qint64 count)
{
    return {QStringLiteral("..."), QStringLiteral("Total %1 Datas").arg(count)};
}

// Headings, cells and centred column must agree column for column. Each cell function puts the
// date in column 0, and gasEventCells puts the channel in column 1, which is why the channel
// heading goes in before the kind's own headings.
ListLayout layoutOf(const eventkinds::EventKind &kind)
{
    using eventkinds::Entry;
    const QString dateTime = QStringLiteral("DateTime");
    const QStringList headings = eventkinds::Headings(kind);
    switch (kind.entry) {
    case Entry::GasEvent:
        return {QStringList{dateTime, QLatin1String(eventkinds::kChannelHeading)} + headings, gasEventCells,
                gasEventTotal, kChannelCol};
    case Entry::Power: return {QStringList{dateTime} + headings, powerCells, listTotal, -1};
    case Entry::SettingChange:
        // A change is one row, under the first heading, rather than the settings it changed.
        return {{dateTime, headings.first()}, settingCells, listTotal, -1};
    case Entry::SensorChange: return {QStringList{dateTime} + headings, sensorCells, listTotal, kFullScaleCol};
    }
    // A new Entry value needs its own case above, as reaching this point is undefined behaviour in
    // a release build.
    Q_UNREACHABLE();
    return {};
}

} // namespace

void FillEventDetail(DetailFill &fill, const eventkinds::EventKind &kind)
{
    const ListLayout layout = layoutOf(kind);
    const QString table = eventkinds::TableName(kind);
    FlexGrid &grid = fill.grid;
    StartListTable(grid, layout.headings);
    if (kind.entry == eventkinds::Entry::GasEvent)
        grid.setColHidden(kChannelCol, true);

    const bool hasTable = !eventkinds::OlderFilesOnly(kind) || fill.db.tableExists(table);
    // The order matters: the table must exist before its rows are counted, and LogIsStored checks
    // the model, which the count by SeqNo alone does not. A log that fails either test counts as
    // having no records.
    const qint64 count = hasTable && LogIsStored(fill) ? DetailRowCount(fill, table) : 0;
    if (count > 0) {
        const bool cut = count > kAllShownUpTo;
        grid.setRows(cut ? kTotalRow + 1 : int(count) + 1);
        dao::Recordset records = NewestDetailRows(fill, table, cut ? kShownOfMore : count);
        // The fetch limit ends this loop: of 25 records only 8 are fetched, so it stops after row
        // 8 and leaves row 9 empty.
        for (int row = 1; !records.atEnd(); ++row, records.moveNext())
            SetGridRow(grid, row, 0, false, layout.cells(records));
        if (cut)
            SetGridRow(grid, kTotalRow, 0, false, layout.total(count));
    }

    // Column -1 stands for all columns, so the single centred column has to be set afterwards or
    // it would be overwritten.
    grid.setColAlignment(-1, FlexGrid::flexAlignLeftCenter);
    if (layout.centredCol >= 0)
        grid.setColAlignment(layout.centredCol, FlexGrid::flexAlignCenterCenter);
    FinishListTable(grid);
}

} // namespace logdetail
