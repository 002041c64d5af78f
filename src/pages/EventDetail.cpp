/*
 * Fills the detail grid with a short list of one log's events, newest rows only when there are
 * many. listKind turns the log type into a table name, headings and two functions, one for a
 * record's cells and one for the total line. FillEventDetail then runs the same steps for every
 * type: headings, row count, records, total, alignment. A new list type needs its entry in
 * listKind and, if its table may be absent, a place in the existence check.
 */
#include "pages/EventDetail.h"

#include "core/modGasCommon.h"
#include "pages/DetailCells.h"
#include "pages/ListTable.h"
#include "platform/FlexGrid.h"
#include "platform/GridRows.h"
#include "records/GasEventRecord.h"
#include "records/LogStore.h"

namespace logdetail {

namespace {

// Up to 10 records are all listed. With 11 or more, rows 1 to 8 hold the newest, row 9 gets no
// cells and row 10 holds the total.
constexpr qint64 kAllShownUpTo = 10;
constexpr qint64 kShownOfMore = 8;
constexpr int kTotalRow = 10;
constexpr int kChannelCol = 1;

using RowCells = QVariantList (*)(const dao::Recordset &record);
using TotalCells = QVariantList (*)(qint64 count);

// What differs between the lists; the order of the headings must match the order of the values
// that cells returns.
struct ListKind
{
    const char *table;
    QStringList headings;
    RowCells cells;
    TotalCells total;
    int centredCol; // besides the headings; -1 none
};

QString dateCell(const dao::Recordset &record, const QString &column)
{
    return DateCell(DateOrNull(logstore::HeadRow(record), column));
}

QVariantList gasEventCells(const dao::Recordset &record)
{
    const logstore::HeadRow row(record);
    const QString gasNo = QStringLiteral("GasNo");
    const QString type = QStringLiteral("Alarm_type");
    // Three cases: a Null number shows kNoValue, the body's number shows "-", and a channel shows
    // its number plus one, so GasNo 0 becomes 1. Widening to 64 bits before the addition avoids
    // overflow at the largest 32-bit value.
    QString channel = kNoValue;
    if (!row.isNull(gasNo)) {
        const qint32 number = row.int32(gasNo, 0);
        channel = number == GasEventRecord::kBodyGasNo ? QStringLiteral("-") : QString::number(qint64(number) + 1);
    }
    const QString event = row.isNull(type) ? kNoValue : modGasCommon::EventName(row.int32(type, 0));
    return {dateCell(record, QStringLiteral("Dates")), channel, row.text(QStringLiteral("gasName"), QString()), event};
}

QVariantList powerCells(const dao::Recordset &record)
{
    const logstore::HeadRow row(record);
    const QString type = QStringLiteral("Power_Type");
    // Null is tested first; otherwise the default false would show a missing value as "OFF".
    const QString power = row.isNull(type) ? kNoValue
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
    // The field is looked up only after hasField confirms it, and the caller chooses the text for
    // Null, so names can stay empty while numbers show kNoValue.
    const auto cell = [&record](const QString &column, const QString &nullText) -> QVariant {
        if (!record.hasField(column))
            return QString();
        const QVariant value = record.field(column);
        return value.isNull() ? QVariant(nullText) : value;
    };
    const QString dates = QStringLiteral("Dates");
    return {record.hasField(dates) ? dateCell(record, dates) : QString(), cell(QStringLiteral("SensorNo"), kNoValue),
            cell(QStringLiteral("gasName"), QString()), cell(QStringLiteral("FullScale"), kNoValue)};
}

QVariantList gasEventTotal(qint64 count)
{
    // "Total" falls in column 1, the channel column, which is hidden for gas events; what stays
    // visible is "..." and, under the gas heading, for example "25 Datas".
    return {QStringLiteral("..."), QStringLiteral("Total"), QStringLiteral("%1 Datas").arg(count)};
}

QVariantList listTotal(qint64 count)
{
    return {QStringLiteral("..."), QStringLiteral("Total %1 Datas").arg(count)};
}

ListKind listKind(LogType type)
{
    const QString dateTime = QStringLiteral("DateTime");
    switch (type) {
    case LogType::AlarmEvents:
        return {"Alarm_Event", {dateTime, QStringLiteral("Ch"), QStringLiteral("Gas"), QStringLiteral("Event")},
                gasEventCells, gasEventTotal, kChannelCol};
    case LogType::TroubleEvents:
        return {"Trouble_Event", {dateTime, QStringLiteral("Ch"), QStringLiteral("Gas/Body"), QStringLiteral("Event")},
                gasEventCells, gasEventTotal, kChannelCol};
    case LogType::PowerEvents:
        return {"Power_Event", {dateTime, QStringLiteral("Power")}, powerCells, listTotal, -1};
    case LogType::SettingChanges:
        return {"Setting_Event", {dateTime, QStringLiteral("Setting")}, settingCells, listTotal, -1};
    case LogType::SensorChangeHistory:
        return {"SensorHistory",
                {dateTime, QStringLiteral("SensorNO"), QStringLiteral("Gas"), QStringLiteral("FullScale")},
                sensorCells, listTotal, 3};
    default:
        break;
    }
    // Reaching this point is undefined behaviour, so a caller must pass one of the five types
    // handled above.
    Q_UNREACHABLE(); // the detail pane's table gives this fill the listed kinds only
    return {};
}

} // namespace

void FillEventDetail(DetailFill &fill, LogType type)
{
    const ListKind kind = listKind(type);
    const QString table = QLatin1String(kind.table);
    const bool gasEvents = type == LogType::AlarmEvents || type == LogType::TroubleEvents;
    FlexGrid &grid = fill.grid;
    StartListTable(grid, kind.headings);
    // The channel cells are still filled, which keeps the later columns at the same positions as
    // the headings.
    if (gasEvents)
        grid.setColHidden(kChannelCol, true);

    // Only the sensor history table is checked for existence; the other tables are taken to be
    // there.
    const bool hasTable = type != LogType::SensorChangeHistory || fill.db.tableExists(table);
    // The tests run from left to right, so rows are counted only when the table exists and the log
    // is stored. Otherwise the count is 0 and the grid keeps just its headings.
    const qint64 count = hasTable && LogIsStored(fill) ? DetailRowCount(fill, table) : 0;
    if (count > 0) {
        const bool cut = count > kAllShownUpTo;
        // One row more than the data, for the headings: 7 records need 8 rows, while a cut list
        // always has 11.
        grid.setRows(cut ? kTotalRow + 1 : int(count) + 1);
        dao::Recordset records = NewestDetailRows(fill, table, cut ? kShownOfMore : count);
        for (int row = 1; !records.atEnd(); ++row, records.moveNext())
            SetGridRow(grid, row, 0, false, kind.cells(records));
        // The total states the full count, not the 8 rows shown.
        if (cut)
            SetGridRow(grid, kTotalRow, 0, false, kind.total(count));
    }

    // The general alignment comes first, so that the one centred column set next is not
    // overwritten.
    grid.setColAlignment(-1, FlexGrid::flexAlignLeftCenter);
    if (kind.centredCol >= 0)
        grid.setColAlignment(kind.centredCol, FlexGrid::flexAlignCenterCenter);
    FinishListTable(grid);
}

} // namespace logdetail
