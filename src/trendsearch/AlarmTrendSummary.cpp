/*
 * Writes an alarm record into a summary grid: first the rows of captions and values, then the gas
 * titles, then the alarm levels. The trendsummary helpers set the layout; prepare has to size the
 * grid before a row is written, and finish comes last.
 */
#include "trendsearch/AlarmTrendSummary.h"

#include "core/TextIds.h"
#include "core/TextResources.h"
#include "platform/locale.h"
#include "records/clsAlarm.h"
#include "trendsearch/TrendSummary.h"

void FillAlarmSummary(FlexGrid &grid, const clsAlarm &record)
{
    using namespace trendsummary;
    // Rows count from 0, so kGasTitleRow + 1 is the number of rows down to and including the
    // titles; the same sum is the first level row below.
    constexpr int kRows = kGasTitleRow + 1 + kLevelRows;
    prepare(grid, kRows);

    const auto header = [&record](qint32 index) { return record.GasBaseInfo(index); };
    writeProperty(grid, 0, modMain::LoadText(textid::PropertyHeading), modMain::LoadText(textid::ValueHeading));
    writeProperty(grid, 1, modMain::LoadText(textid::NameLabel), header(LogBaseInfo::Names));
    writeProperty(grid, 2, modMain::LoadText(textid::AlarmDateTime),
                  userlocale::generalDateText(header(LogBaseInfo::Dates).toDateTime()));
    writeProperty(grid, 3, modMain::LoadText(textid::SerialNo), header(LogBaseInfo::SerialNo));
    writeProperty(grid, 4, modMain::LoadText(textid::StationId), header(LogBaseInfo::StationID));
    writeProperty(grid, 5, modMain::LoadText(textid::UserId), header(LogBaseInfo::UserID));
    writeProperty(grid, 6, modMain::LoadText(textid::DataCount), record.DataCount());
    writeProperty(grid, 7, modMain::LoadText(textid::IntervalTime), header(LogBaseInfo::Interval));

    writeGasTitles(grid, record);
    writeLevelRows(grid, kGasTitleRow + 1, record);
    finish(grid);
}
