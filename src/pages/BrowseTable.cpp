#include "pages/BrowseTable.h"

#include "core/TextResources.h"
#include "pages/BrowsePage.h"
#include "pages/BrowseSummary.h"
#include "pages/EventTables.h"
#include "pages/HistoryTables.h"
#include "pages/IntervalTrendTable.h"
#include "pages/LeakTable.h"
#include "pages/SensorHistoryTable.h"
#include "pages/SnapshotTables.h"
#include "platform/FlexGrid.h"
#include "platform/WaitCursor.h"
#include "platform/dialogs.h"
#include "records/BrowseDatasType.h"
#include "trendsearch/AlarmTrendTable.h"

#include <QRadioButton>

#include <exception>
#include <optional>

namespace {

// Holds the grid's drawing while a table is written; the grid redraws once when it goes.
class RedrawHold
{
public:
    explicit RedrawHold(FlexGrid &grid) : m_grid(grid) { m_grid.setRedraw(false); }
    ~RedrawHold() { m_grid.setRedraw(true); }
    RedrawHold(const RedrawHold &) = delete;
    RedrawHold &operator=(const RedrawHold &) = delete;

private:
    FlexGrid &m_grid;
};

void fillTable(BrowsePage &page, BrowseDatasType &browse)
{
    switch (browse.Types) {
    case trendlog::kIntervalType: FillIntervalTable(page, browse); break;
    case trendlog::kAlarmType: FillAlarmTable(*page.vfgBrowse, browse.Alarm()); break;
    case clsHistory::kCalibrationType:
    case clsHistory::kBumpTestType: FillHistoryTable(page, browse); break;
    case clsAlarmEvent::kTypes:
    case clsTroubleEvent::kTypes:
    case clsPowerEvent::kTypes:
    case clsSettingEvent::kTypes: FillEventTable(page, browse); break;
    case snapshotlog::kSnapType:
    case snapshotlog::kBenzeneType: FillSnapshotTable(page, browse); break;
    case kSensorHistoryType: FillSensorHistoryTable(page, browse); break;
    case snapshotlog::kLeakType: FillLeakTable(page, browse); break;
    default: break;
    }
}

void emptyTable(FlexGrid &grid)
{
    grid.ClearAll();
    grid.setRows(1);
}

// Fills both grids; the message of a failure, none when all went well.
std::optional<QString> fillGrids(BrowsePage &page, BrowseDatasType &browse)
{
    const WaitCursor wait;
    FlexGrid &table = *page.vfgBrowse;
    try {
        FillBrowseSummary(page, browse);
        table.setColHidden(2, false);
        if (page.optBrowse[0]->isChecked()) {
            const RedrawHold hold(table);
            fillTable(page, browse);
        }
        if (browse.Types == trendlog::kBarHoleType)
            emptyTable(table);
    } catch (const std::exception &failure) {
        table.setRows(qMin(table.Rows(), 1));
        return QString::fromStdString(failure.what());
    }
    return std::nullopt;
}

} // namespace

bool ShowBrowseTable(BrowsePage &page, BrowseDatasType &browse)
{
    const std::optional<QString> failure = fillGrids(page, browse);
    if (failure)
        dialogs::messageBox(*failure, dialogs::Buttons::Ok, dialogs::Icon::Critical, modMain::LoadText(5370));
    return !failure;
}
