/*
 * Fills the table of an alarm trend from its record, colours the alarm row and scrolls it to the
 * middle. Row 0 is the header, so sample k stands in row k + 1 and the alarm row is the sample
 * with index 360.
 */
#include "trendsearch/AlarmTrendTable.h"

#include "core/modGasCommon.h"
#include "instrument/GasChannels.h"
#include "platform/FlexGrid.h"
#include "platform/GridRows.h"
#include "platform/locale.h"
#include "platform/wincolor.h"
#include "records/clsAlarm.h"
#include "trendsearch/TrendTable.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kAlarmRow = 361; // the header row and the 360 samples before the alarm moment

void markAlarmRow(FlexGrid &grid)
{
    // A table of 361 rows ends at row 361 - 1 = 360 and has no alarm row to colour.
    if (grid.Rows() <= kAlarmRow)
        return;
    const QColor red = wincolor::toQColor(wincolor::rgb(255, 0, 0));
    for (int col = 1; col < grid.Cols(); ++col)
        grid.setCellBackColor(kAlarmRow, col, red);
}

} // namespace

void CentreAlarmRow(FlexGrid &grid)
{
    const int lastRow = grid.Rows() - 1;
    // With at least one sample row the upper bound of the clamp below is not less than its lower
    // bound, as std::clamp requires.
    if (lastRow < 1)
        return;
    // Seen from the top, BottomRow tells how many rows fit in the view; from another position it
    // would not.
    grid.setTopRow(1);
    // With BottomRow 20 the top row becomes 361 - 10 + 1 = 352; with 21 the sum is 351.5, which
    // also rounds to 352.
    const double middle = std::nearbyint(kAlarmRow - grid.BottomRow() / 2.0 + 1); // halves to even
    grid.setTopRow(int(std::clamp(middle, 1.0, double(lastRow))));
}

void FillAlarmTable(FlexGrid &grid, const clsAlarm &record)
{
    const qint16 count = record.DataCount();
    grid.ClearAll();
    grid.setCols(trendtable::kColumns);
    grid.setRows(count + 1);
    trendtable::writeHeader(grid, record, modGasCommon::GasCaption(&record, GasChannelSource::kTemperatureChannel));

    const trendtable::SampleTexts texts(record);
    const userlocale::GeneralDateFormat dates;
    for (qint16 k = 0; k < count; ++k) {
        const QDateTime date = record.DateTimes(k);
        if (trendtable::isPastEnd(date))
            break;
        std::array<float, instrument::kChannels> values{};
        for (qint16 channel = 0; channel < instrument::kChannels; ++channel)
            values[std::size_t(channel)] = record.Value(channel, k);
        SetGridRow(grid, k + 1, 0, false, texts.row(k + 1, dates.text(date), values, record.LoFlag(k)));
        grid.setRowData(k + 1, date);
    }
    markAlarmRow(grid);
    CentreAlarmRow(grid);
    trendtable::align(grid);
}
