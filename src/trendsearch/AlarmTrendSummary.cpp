#include "trendsearch/AlarmTrendSummary.h"

#include "core/TextResources.h"
#include "platform/locale.h"
#include "records/clsAlarm.h"
#include "trendsearch/TrendSummary.h"

void FillAlarmSummary(FlexGrid &grid, const clsAlarm &record)
{
    using namespace trendsummary;
    constexpr int kRows = kGasTitleRow + 1 + kLevelRows;
    prepare(grid, kRows);

    const auto header = [&record](qint32 index) { return record.GasBaseInfo(index); };
    writeProperty(grid, 0, modMain::LoadText(5604), modMain::LoadText(5605));
    writeProperty(grid, 1, modMain::LoadText(5606), header(LogBaseInfo::Names));
    writeProperty(grid, 2, modMain::LoadText(5616), userlocale::generalDateText(header(LogBaseInfo::Dates).toDateTime()));
    writeProperty(grid, 3, modMain::LoadText(5608), header(LogBaseInfo::SerialNo));
    writeProperty(grid, 4, modMain::LoadText(5609), header(LogBaseInfo::StationID));
    writeProperty(grid, 5, modMain::LoadText(5610), header(LogBaseInfo::UserID));
    writeProperty(grid, 6, modMain::LoadText(5611), record.DataCount());
    writeProperty(grid, 7, modMain::LoadText(5612), header(LogBaseInfo::Interval));

    writeGasTitles(grid, record);
    writeLevelRows(grid, kGasTitleRow + 1, record);
    finish(grid);
}
