/*
 * Fills the property table of one trend log, or of a bar-hole log, from its Log_Head row. The row
 * gives the identity and period, then the channels, which are read once and shared by the
 * captions, the statistics and the level rows. The statistics and levels have fixed row numbers,
 * so a bar-hole log hides rows and does not move the ones below. Without a Log_Head row the
 * function returns once the table is started.
 */
#include "pages/TrendDetail.h"

#include "core/DatabaseSchema.h"
#include "core/TextResources.h"
#include "core/modMain.h"
#include "pages/PropertyTable.h"
#include "pages/TrendLevelRows.h"
#include "platform/FlexGrid.h"
#include "platform/GridRows.h"
#include "platform/locale.h"
#include "records/LogFields.h"
#include "records/LogStore.h"

namespace logdetail {

namespace {

constexpr int kCols = 6;
constexpr int kRows = 19;
constexpr int kGases = 4;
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
        text += QLatin1Char(' ') + modMain::LoadText(5674) + QLatin1Char(' ');
    text += modMain::LoadText(5676);
    const std::optional<QDateTime> last = DateOrNull(head, QStringLiteral("Last"));
    // Only a date equal to EmptyDate counts as no end; the text then stops after the joining word.
    if (last != logfields::EmptyDate())
        text += DateCell(last);
    return text;
}

// The time of a maximum or minimum: modMain::MaxTimeText / MinTimeText, "-----" when a column is Null.
using TimeText = QString (*)(float, const QDateTime &);

// Value and date come from a pair of columns whose names differ by the ending Date: the suffix Max
// reads the gas's Max and MaxDate columns. A disabled gas gives kNoValue too, whatever its columns
// hold.
QString timeCell(const logstore::HeadRow &head, const LogChannel &gas, int n, const char *valueSuffix,
                 TimeText timeText)
{
    const std::optional<float> value = SingleOrNull(head, schema::gasColumn(n, QLatin1String(valueSuffix)));
    const std::optional<QDateTime> date =
        DateOrNull(head, schema::gasColumn(n, QLatin1String(valueSuffix) + QStringLiteral("Date")));
    if (!gas.enabled || !value || !date)
        return kNoValue;
    return timeText(*value, *date);
}

// Writes rows 9 to 13. The vector must hold at least kGases channels, in gas order, since it is
// indexed by n - 1 without a check.
void writeStatisticsRows(FlexGrid &grid, const logstore::HeadRow &head, const std::vector<LogChannel> &gases)
{
    struct Statistic
    {
        int labelId;
        const char *column;
        qint16 lowBit;
    };
    const Statistic readings[] = {{5613, "Avr", 16}, {5614, "Max", 32}, {5615, "Min", 64}};
    // Rows 11 and 13 are left free for the times, so that each time stands right under its maximum
    // or minimum; the average has none.
    const int readingRows[] = {kAverageRow, 10, 12};
    for (std::size_t k = 0; k < std::size(readings); ++k) {
        QVariantList cells{modMain::LoadText(readings[k].labelId)};
        for (int n = 1; n <= kGases; ++n)
            cells << gases[std::size_t(n - 1)].Reading(
                SingleOrNull(head, schema::gasColumn(n, QLatin1String(readings[k].column))), readings[k].lowBit);
        // The temperature column has no statistics; the mark fills the sixth cell, after the label
        // and four gases.
        cells << kBlankMark;
        SetGridRow(grid, readingRows[k], 0, false, cells);
    }
    const struct
    {
        int row;
        int labelId;
        const char *column;
        TimeText text;
    } times[] = {{kMaxTimeRow, 5663, "Max", modMain::MaxTimeText}, {kMinTimeRow, 5664, "Min", modMain::MinTimeText}};
    for (const auto &time : times) {
        QVariantList cells{modMain::LoadText(time.labelId)};
        for (int n = 1; n <= kGases; ++n)
            cells << timeCell(head, gases[std::size_t(n - 1)], n, time.column, time.text);
        cells << kBlankMark;
        SetGridRow(grid, time.row, 0, false, cells);
    }
}

} // namespace

void FillTrendDetail(DetailFill &fill, bool barHole)
{
    FlexGrid &grid = fill.grid;
    StartPropertyTable(grid, kCols, kRows);
    const dao::Recordset found = logstore::OpenHeadRow(fill.db, fill.seqNo, fill.model);
    if (found.atEnd())
        return;
    const logstore::HeadRow head(found);

    WriteIdentityRows(grid, head, 5607, periodText(head));
    if (barHole) {
        // The count row stays in place, with kNoValue where other logs show Dcount.
        SetGridRow(grid, kCountRow, 0, true, {kNoValue});
        // The hidden rows are still written further down; of rows 14 to 18, only 18 stays in view.
        for (const int row : kBarHoleHiddenRows)
            grid.setRowHidden(row, true);
    } else {
        WritePropertyRow(grid, kCountRow, modMain::LoadText(5611), WholeCell(head, QStringLiteral("Dcount")));
    }
    WritePropertyRow(grid, 7, modMain::LoadText(5612), WholeCell(head, QStringLiteral("Interval")));

    const std::vector<LogChannel> gases = ReadLogChannels(head, kGases);
    QStringList captions;
    for (const LogChannel &gas : gases)
        captions << gas.Caption();
    WriteCaptionRow(grid, captions << QStringLiteral("Temperature"));
    writeStatisticsRows(grid, head, gases);
    WriteLevelRows(grid, head, gases, kFirstLevelRow);

    FinishPropertyTable(grid);
    for (const int row : {kMaxTimeRow, kMinTimeRow})
        grid.setCellAlignment(row, 0, row, kCols - 1, FlexGrid::flexAlignLeftCenter);
    MergeIdentityRows(grid);
}

} // namespace logdetail
