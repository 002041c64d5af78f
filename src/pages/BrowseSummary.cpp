#include "pages/BrowseSummary.h"

#include "core/TextResources.h"
#include "pages/BrowsePage.h"
#include "pages/IntervalTrendSummary.h"
#include "pages/SensorHistoryTable.h"
#include "platform/FlexGrid.h"
#include "platform/GridRows.h"
#include "platform/locale.h"
#include "records/BrowseDatasType.h"
#include "trendsearch/AlarmTrendSummary.h"

#include <utility>
#include <vector>

namespace {

using SummaryRow = std::pair<int, QVariant>; // a label's text number and the value

// Rows of a label and a value each, the first row the header, then the header centred and the
// rows `leftFirst` to `leftLast` left-aligned.
void fillPropertyRows(FlexGrid &grid, const std::vector<SummaryRow> &rows, int leftFirst, int leftLast)
{
    grid.ClearAll();
    grid.setCols(2);
    grid.setRows(int(rows.size()) + 1);
    grid.setMergeCells(FlexGrid::flexMergeRestrictRows);
    SetGridRow(grid, 0, 0, true, {modMain::LoadText(5604), modMain::LoadText(5605)});
    for (std::size_t k = 0; k < rows.size(); ++k)
        SetGridRow(grid, int(k) + 1, 0, true, {modMain::LoadText(rows[k].first), rows[k].second});
    grid.setCellAlignment(0, 0, 0, grid.Cols() - 1, FlexGrid::flexAlignCenterCenter);
    grid.setCellAlignment(leftFirst, 0, leftLast, grid.Cols() - 1, FlexGrid::flexAlignLeftCenter);
}

// Serial number, station, user and the time of the last download; the last row keeps the grid's
// own alignment.
void fillCommonSummary(FlexGrid &grid, const LogRecordBase &record)
{
    const auto header = [&record](qint32 index) { return record.GasBaseInfo(index); };
    fillPropertyRows(grid,
                     {{5608, header(LogBaseInfo::SerialNo)},
                      {5609, header(LogBaseInfo::StationID)},
                      {5610, header(LogBaseInfo::UserID)},
                      {5668, userlocale::generalDateText(header(LogBaseInfo::Dates).toDateTime())}},
                     1, 3);
}

// The power-on span around the snapshot and the serial number.
void fillSnapshotSummary(FlexGrid &grid, const LogRecordBase &record)
{
    const userlocale::GeneralDateFormat dates;
    const auto date = [&](qint32 index) { return dates.text(record.GasBaseInfo(index).toDateTime()); };
    fillPropertyRows(grid,
                     {{5607, date(LogBaseInfo::PowerOnStart) + QStringLiteral(" - ") + date(LogBaseInfo::PowerOnEnd)},
                      {5608, record.GasBaseInfo(LogBaseInfo::SerialNo)}},
                     1, 2);
}

// The record whose header the common summary shows; none for another kind.
const LogRecordBase *commonSummaryRecord(BrowseDatasType &browse)
{
    switch (browse.Types) {
    case clsHistory::kCalibrationType:
    case clsHistory::kBumpTestType: return &browse.History();
    case clsAlarmEvent::kTypes: return &browse.AlarmEvent();
    case clsTroubleEvent::kTypes: return &browse.Trouble();
    case clsPowerEvent::kTypes: return &browse.Power();
    case clsSettingEvent::kTypes: return &browse.Setting();
    default: return nullptr;
    }
}

// The record whose power-on span the snapshot summary shows; none for another kind.
const LogRecordBase *snapshotSummaryRecord(BrowseDatasType &browse)
{
    switch (browse.Types) {
    case snapshotlog::kSnapType: return &browse.Snap();
    case snapshotlog::kLeakType: return &browse.Leak();
    case snapshotlog::kBenzeneType: return &browse.Benzene();
    default: return nullptr;
    }
}

} // namespace

void FillBrowseSummary(BrowsePage &page, BrowseDatasType &browse)
{
    FlexGrid &summary = *page.vfgSummary;
    const qint32 types = browse.Types;
    if (types == trendlog::kIntervalType || types == trendlog::kBarHoleType) {
        FillIntervalSummary(summary, browse.Interval(), types);
    } else if (types == trendlog::kAlarmType) {
        FillAlarmSummary(summary, browse.Alarm());
    } else if (const LogRecordBase *record = commonSummaryRecord(browse)) {
        fillCommonSummary(summary, *record);
    } else if (const LogRecordBase *snapshot = snapshotSummaryRecord(browse)) {
        if (types == snapshotlog::kLeakType)
            page.vfgBrowse->setMergeCells(FlexGrid::flexMergeRestrictRows);
        fillSnapshotSummary(summary, *snapshot);
    } else if (types != kSensorHistoryType) {
        summary.ClearAll();
        summary.setCols(1);
        summary.setRows(1);
        summary.hide();
    }
}
