#include "pages/DataViewOpening.h"

#include "core/Globals.h"
#include "core/TextResources.h"
#include "graph/uclTzkGraph.h"
#include "pages/BrowsePage.h"
#include "pages/BrowseTable.h"
#include "pages/DataViewGraph.h"
#include "pages/SensorHistoryTable.h"
#include "platform/FlexGrid.h"
#include "platform/WaitCursor.h"
#include "platform/dialogs.h"
#include "records/BrowseDatasType.h"
#include "records/LogFields.h"
#include "records/LogKinds.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>

namespace dataview {

namespace {

enum TextId { kDataView = 5151, kNoDataSelected = 5301, kNoViewData = 5302, kDataNotFound = 5353,
              kDataBaseError = 5370, kIntervalTrendText = 5624 };

constexpr int kSummaryCommand = 3;
constexpr qint32 kGraphAbove = 4;        // a trend with more valid samples is offered as a graph
constexpr qint32 kSampledAsInterval = 2; // the Sampling of an alarm trend taken like an interval trend
constexpr int kAlarmMomentRow = 361;

// How a kind of log is shown.
enum class View {
    GraphByValidSamples, // interval trend: the graph when CountValidSamples offers it
    GraphBySamples,      // alarm trend: the graph when its samples do
    SummaryOnly,         // bar-hole log: neither Table nor Graph
    Table,               // every other kind
};

// Loads the browsed log's record of one kind; false when the log is no longer stored.
using Load = bool (*)(BrowsePage &, BrowseDatasType &);

struct KindRule
{
    qint32 types;
    View view;
    Load load;
};

template <typename Record>
void name(Record &record, const BrowseDatasType &browse)
{
    record.setSeqNo(browse.SeqNo);
    record.setModelName(browse.ModelName());
}

bool loadInterval(BrowsePage &page, BrowseDatasType &browse)
{
    clsInterval &record = browse.Interval();
    record.ClearDatas();
    if (browse.Types == trendlog::kIntervalType)
        page.chkOutline->setChecked(Globals::CondensedView);
    name(record, browse);
    record.setBaseDate(logfields::ZeroDate());
    return record.ReLoad();
}

bool loadAlarm(BrowsePage &, BrowseDatasType &browse)
{
    clsAlarm &record = browse.Alarm();
    record.ClearDatas();
    record.setSeqNo(browse.SeqNo);
    return record.ReLoad();
}

// History, snapshot and leak-check records: cleared, named and loaded.
template <typename Record, Record &(BrowseDatasType::*member)()>
bool loadCleared(BrowsePage &, BrowseDatasType &browse)
{
    Record &record = (browse.*member)();
    record.ClearDatas();
    name(record, browse);
    record.ReLoad();
    return true;
}

// Event records load their header without a clearing of their own.
template <typename Record, Record &(BrowseDatasType::*member)()>
bool loadEvents(BrowsePage &, BrowseDatasType &browse)
{
    Record &record = (browse.*member)();
    name(record, browse);
    return record.ReLoad();
}

bool loadNothing(BrowsePage &, BrowseDatasType &) { return true; }

const KindRule *ruleOf(qint32 types)
{
    static const KindRule rules[] = {
        {trendlog::kIntervalType, View::GraphByValidSamples, loadInterval},
        {trendlog::kBarHoleType, View::SummaryOnly, loadInterval},
        {trendlog::kAlarmType, View::GraphBySamples, loadAlarm},
        {clsHistory::kCalibrationType, View::Table, loadCleared<clsHistory, &BrowseDatasType::History>},
        {clsHistory::kBumpTestType, View::Table, loadCleared<clsHistory, &BrowseDatasType::History>},
        {clsAlarmEvent::kTypes, View::Table, loadEvents<clsAlarmEvent, &BrowseDatasType::AlarmEvent>},
        {clsTroubleEvent::kTypes, View::Table, loadEvents<clsTroubleEvent, &BrowseDatasType::Trouble>},
        {clsPowerEvent::kTypes, View::Table, loadEvents<clsPowerEvent, &BrowseDatasType::Power>},
        {clsSettingEvent::kTypes, View::Table, loadEvents<clsSettingEvent, &BrowseDatasType::Setting>},
        {snapshotlog::kSnapType, View::Table, loadCleared<clsSnapShot, &BrowseDatasType::Snap>},
        {snapshotlog::kBenzeneType, View::Table, loadCleared<clsSnapShot, &BrowseDatasType::Benzene>},
        {snapshotlog::kLeakType, View::Table, loadCleared<clsLeak, &BrowseDatasType::Leak>},
        {kSensorHistoryType, View::Table, loadNothing},
    };
    for (const KindRule &rule : rules) {
        if (rule.types == types)
            return &rule;
    }
    return nullptr;
}

// The text of the log's kind in the page caption.
QString kindText(BrowseDatasType &browse)
{
    if (browse.Types == trendlog::kAlarmType
        && browse.Alarm().GasBaseInfo(LogBaseInfo::Sampling).toInt() == kSampledAsInterval)
        return modMain::LoadText(kIntervalTrendText);
    for (const logkinds::LogKind &kind : logkinds::All()) {
        if (kind.code == browse.Types)
            return modMain::LoadText(kind.captionText);
    }
    return QString();
}

// Hides the page while it is set up, and gives it back its visibility whatever happens.
class HiddenWhileSetUp
{
public:
    explicit HiddenWhileSetUp(QWidget &page) : m_page(page), m_visible(page.isVisible()) { m_page.hide(); }
    ~HiddenWhileSetUp() { m_page.setVisible(m_visible); }
    HiddenWhileSetUp(const HiddenWhileSetUp &) = delete;
    HiddenWhileSetUp &operator=(const HiddenWhileSetUp &) = delete;

private:
    QWidget &m_page;
    bool m_visible;
};

void setCommands(BrowsePage &page, bool enabled, bool summary)
{
    for (int k = 0; k <= kSummaryCommand; ++k)
        page.cmdBrowse[std::size_t(k)]->setEnabled(k == kSummaryCommand ? summary : enabled);
}

void setFilters(BrowsePage &page, bool enabled)
{
    page.chkEvent->setEnabled(enabled);
    page.chkOutline->setEnabled(enabled);
}

void selectTableOnly(BrowsePage &page)
{
    page.optBrowse[0]->setChecked(true);
    page.optBrowse[1]->setEnabled(false);
}

// Neither Table nor Graph chosen, nor choosable.
void clearViewOptions(BrowsePage &page)
{
    for (QRadioButton *option : page.optBrowse) {
        option->setAutoExclusive(false);
        option->setChecked(false);
        option->setAutoExclusive(true);
        option->setEnabled(false);
    }
}

void emptyGrid(FlexGrid &grid)
{
    grid.ClearAll();
    grid.setRows(1);
}

// Table and, when `graphOffered`, the graph; Table alone otherwise.
void showTrend(BrowsePage &page, BrowseDatasType &browse, qint16 &unitIR, bool graphOffered)
{
    if (!graphOffered) {
        selectTableOnly(page);
        ShowBrowseTable(page, browse);
        return;
    }
    page.optBrowse[1]->setEnabled(true);
    ShowBrowseTable(page, browse);
    DrawTrendGraph(page, browse, unitIR, false);
}

void showView(BrowsePage &page, BrowseDatasType &browse, View view, qint16 &unitIR)
{
    switch (view) {
    case View::GraphByValidSamples:
        showTrend(page, browse, unitIR, CountValidSamples(browse.Interval()) > kGraphAbove);
        break;
    case View::GraphBySamples:
        showTrend(page, browse, unitIR, browse.Alarm().DataCount() > kGraphAbove);
        break;
    case View::SummaryOnly:
        clearViewOptions(page);
        ShowBrowseTable(page, browse);
        break;
    case View::Table:
        selectTableOnly(page);
        ShowBrowseTable(page, browse);
        break;
    }
}

// Loads the record; the reason it could not be, if so.
std::optional<QString> loadRecord(BrowsePage &page, BrowseDatasType &browse, const KindRule &rule)
{
    try {
        if (!rule.load(page, browse))
            return modMain::LoadText(kDataNotFound);
    } catch (const std::exception &failure) {
        return QString::fromStdString(failure.what());
    }
    return std::nullopt;
}

// The nothing-selected page and the reason no log is on it.
void showFailure(BrowsePage &page, const QString &reason, QWidget *dialogParent)
{
    ShowNothingSelected(page);
    dialogs::messageBox(reason, dialogs::Buttons::Ok, dialogs::Icon::Critical, modMain::LoadText(kDataBaseError),
                        dialogParent);
}

Opening openKind(BrowsePage &page, BrowseDatasType &browse, qint16 &unitIR, QWidget *dialogParent)
{
    const KindRule *rule = ruleOf(browse.Types);
    if (!rule)
        return Opening::Unchanged;
    const bool barHole = rule->view == View::SummaryOnly;
    setCommands(page, true, !barHole);
    setFilters(page, rule->view == View::GraphByValidSamples);
    if (barHole)
        page.vfgSummary->show();
    if (const std::optional<QString> failure = loadRecord(page, browse, *rule)) {
        showFailure(page, *failure, dialogParent);
        return Opening::NothingSelected;
    }
    page.setTitle(modMain::LoadText(kDataView) + QLatin1Char('(') + kindText(browse) + QLatin1Char(')'));
    showView(page, browse, rule->view, unitIR);
    page.shownLog = {browse.ModelName(), browse.Types, browse.SeqNo};
    return Opening::Opened;
}

} // namespace

void ShowNothingSelected(BrowsePage &page)
{
    page.shownLog = {};
    page.setTitle(modMain::LoadText(kDataView));
    selectTableOnly(page);
    setCommands(page, false, false);
    setFilters(page, false);
    emptyGrid(*page.vfgSummary);
    emptyGrid(*page.vfgBrowse);
    uclTzkGraph &graph = *page.tzkGraph;
    graph.Clear();
    graph.setTitleTop(QString());
    graph.setTitleBottom(QString());
    graph.Refresh();
}

void ShowLogGone(BrowsePage &page, QWidget *dialogParent)
{
    showFailure(page, modMain::LoadText(kDataNotFound), dialogParent);
}

Opening OpenDataView(BrowsePage &page, BrowseDatasType &browse, const std::array<bool, 4> &gasEnabled,
                     qint16 &unitIR, QWidget *dialogParent)
{
    const WaitCursor wait;
    const HiddenWhileSetUp hidden(page);
    for (std::size_t g = 0; g < gasEnabled.size(); ++g)
        page.chkBrowse[g]->setChecked(gasEnabled[g]);
    page.optBrowse[0]->setEnabled(true);
    if (browse.Types == 0) {
        ShowNothingSelected(page);
        dialogs::messageBox(modMain::LoadText(kNoDataSelected), dialogs::Buttons::Ok, dialogs::Icon::Information,
                            modMain::LoadText(kNoViewData), dialogParent);
        return Opening::NothingSelected;
    }
    return openKind(page, browse, unitIR, dialogParent);
}

qint32 CountValidSamples(const clsInterval &record)
{
    constexpr qint16 kGasChannels = 4;
    constexpr float kOver = -107;
    std::array<qint32, kGasChannels> valid{};
    for (qint32 i = 0; i < record.DataCount(); ++i) {
        for (qint16 g = 0; g < kGasChannels; ++g) {
            const float value = record.GasValue(g, i).toFloat();
            if (value >= 0 || value == kOver)
                ++valid[std::size_t(g)];
        }
    }
    qint32 largest = 0;
    for (qint16 g = 0; g < kGasChannels; ++g) {
        if (record.GasListInfo(g, GasChannelInfo::Enable).toBool() && valid[std::size_t(g)] > largest)
            largest = valid[std::size_t(g)];
    }
    return largest;
}

int AlarmTableTopRow(bool sampledAsInterval, int bottomRow, int rows)
{
    if (sampledAsInterval)
        return 1;
    const int centred = int(std::nearbyint(kAlarmMomentRow - bottomRow / 2.0 + 1));
    return std::clamp(centred, 1, std::max(1, rows - 1));
}

} // namespace dataview
