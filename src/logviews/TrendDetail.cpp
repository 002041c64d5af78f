#include "logviews/TrendDetail.h"

#include "core/DatabaseSchema.h"
#include "core/TextIds.h"
#include "core/TextResources.h"
#include "core/modMain.h"
#include "instrument/GasChannels.h"
#include "logviews/PropertyTable.h"
#include "logviews/TrendLevelRows.h"
#include "platform/FlexGrid.h"
#include "platform/GridRows.h"
#include "records/LogFields.h"
#include "records/LogStore.h"

namespace logdetail {

namespace {

constexpr int kRows = 19;
constexpr int kCountRow = 6;
constexpr int kAverageRow = 9;
constexpr int kMaxTimeRow = 11;
constexpr int kMinTimeRow = 13;
constexpr int kFirstLevelRow = 14;
// The rows a bar-hole log keeps from view: the average and the Warning, Alarm, AlarmH and STEL levels.
constexpr int kBarHoleHiddenRows[] = {kAverageRow, 14, 15, 16, 17};

// "start to end", with the lunch-break note after the start; the end left out when the log has none.
QString periodText(const logstore::HeadRow &head)
{
    QString text = DateCell(DateOrNull(head, QStringLiteral("Dates")));
    if (head.int32(QStringLiteral("LunchBreak"), 0) != 0)
        text += QLatin1Char(' ') + modMain::LoadText(textid::AfterLunchBreak) + QLatin1Char(' ');
    text += modMain::LoadText(textid::RangeTo);
    const std::optional<QDateTime> last = DateOrNull(head, QStringLiteral("Last"));
    if (last != logfields::EmptyDate())
        text += DateCell(last);
    return text;
}

// The time of a maximum or minimum (modMain::MaxTimeText, MinTimeText); "-----" for a disabled gas
// and when the value or its date is Null.
using TimeText = QString (*)(float, const QDateTime &);

QString timeCell(const logstore::HeadRow &head, const LogChannel &gas, int n, const QString &valueColumn,
                 TimeText timeText)
{
    const std::optional<float> value = SingleOrNull(head, schema::gasColumn(n, valueColumn));
    const std::optional<QDateTime> date = DateOrNull(head, schema::gasColumn(n, valueColumn + QStringLiteral("Date")));
    if (!gas.enabled || !value || !date)
        return kNoValue;
    return timeText(*value, *date);
}

// Rows 9 to 13: the average, the maximum and its time, the minimum and its time of gases 1 to 4,
// each reading in the low range when its bit of the gas's LoFlag is set (16, 32, 64).
void writeStatisticsRows(FlexGrid &grid, const logstore::HeadRow &head, const std::vector<LogChannel> &gases)
{
    struct StatisticRow
    {
        int labelId;
        const char *column; // Avr, Max, Min
        qint16 lowBit;      // a reading row; 0 for the time row of the column
    };
    const StatisticRow rows[] = {{textid::Average, "Avr", 16},
                                 {textid::Maximum, "Max", 32},
                                 {textid::MaxDateTime, "Max", 0},
                                 {textid::Minimum, "Min", 64},
                                 {textid::MinDateTime, "Min", 0}};
    for (int k = 0; k < int(std::size(rows)); ++k) {
        const StatisticRow &row = rows[k];
        const QString column = QLatin1String(row.column);
        QVariantList cells{modMain::LoadText(row.labelId)};
        for (int n = 1; n <= instrument::kGasChannels; ++n) {
            const LogChannel &gas = gases[std::size_t(n - 1)];
            if (row.lowBit != 0)
                cells << gas.Reading(SingleOrNull(head, schema::gasColumn(n, column)), row.lowBit);
            else
                cells << timeCell(head, gas, n, column,
                                  column == QLatin1String("Max") ? modMain::MaxTimeText : modMain::MinTimeText);
        }
        cells << kBlankMark;
        SetGridRow(grid, kAverageRow + k, 0, false, cells);
    }
}

} // namespace

void FillTrendDetail(DetailFill &fill, bool barHole)
{
    FlexGrid &grid = fill.grid;
    const TrendTable table{.rows = kRows,
                           .dateLabelId = textid::SamplingDateTime,
                           .dateText = periodText,
                           .channelCount = instrument::kGasChannels};
    const bool stored =
        FillTrendTable(fill, table, [&](const logstore::HeadRow &head, const std::vector<LogChannel> &gases) {
            if (barHole) {
                // A bar-hole log shows no data count: its row is dashed, label and all.
                SetGridRow(grid, kCountRow, 0, true, {kNoValue});
                for (const int row : kBarHoleHiddenRows)
                    grid.setRowHidden(row, true);
            }
            writeStatisticsRows(grid, head, gases);
            WriteLevelRows(grid, head, gases, kFirstLevelRow);
        });
    if (stored)
        for (const int row : {kMaxTimeRow, kMinTimeRow})
            grid.setCellAlignment(row, 0, row, grid.Cols() - 1, FlexGrid::flexAlignLeftCenter);
}

} // namespace logdetail
