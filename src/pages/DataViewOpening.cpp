/*
 * Takes the page from a selected log to a filled view, or to an empty page with a message.
 * OpenDataView guards visibility and cursor, then hands over to openKind, which looks up the kind,
 * sets the controls, loads the record, writes the caption and fills the table and perhaps the
 * graph. Load and view failures both end in showFailure, which empties the page before it shows
 * the reason. The log's identity is stored on the page only after the view has been set up.
 */
#include "pages/DataViewOpening.h"

#include "core/DataAccess.h"
#include "core/Globals.h"
#include "core/TextIds.h"
#include "core/TextResources.h"
#include "graph/uclTzkGraph.h"
#include "logviews/DataViewKinds.h"
#include "pages/BrowsePage.h"
#include "pages/BrowseTable.h"
#include "pages/DataViewGraph.h"
#include "platform/Failure.h"
#include "platform/FlexGrid.h"
#include "platform/OptionChoice.h"
#include "platform/WaitCursor.h"
#include "platform/dialogs.h"
#include "records/BrowseDatasType.h"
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

// Index of the last of the four commands 0 to 3, which setCommands switches separately from the
// others.
constexpr int kSummaryCommand = 3;
constexpr qint32 kGraphAbove = 4; // a trend with more valid samples is offered as a graph
constexpr int kAlarmMomentRow = 361;

// The text of the log's kind in the page caption.
QString kindText(BrowseDatasType &browse, const LogKindView &shown)
{
    // An alarm trend shown as an interval trend takes that caption in place of its own kind's.
    if (shown.captionBySampling && browse.Alarm().ShownAsIntervalTrend())
        return modMain::LoadText(textid::IntervalTrend);
    const logkinds::LogKind *kind = browse.Types ? logkinds::Of(*browse.Types) : nullptr;
    return kind ? modMain::LoadText(kind->captionText) : QString();
}

// Hides the page while it is set up, and gives it back its visibility whatever happens.
class HiddenWhileSetUp
{
public:
    // The visibility is read in the initializer list, before the body hides the page; read
    // afterwards it would be false and the page would stay hidden.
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
    // With enabled true and summary false, as for a bar-hole log, commands 0 to 2 work and 3 does
    // not.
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
    page.optBrowse[BrowsePage::TableOption]->setChecked(true);
    page.optBrowse[BrowsePage::GraphOption]->setEnabled(false);
}

// Neither Table nor Graph chosen, nor choosable.
void clearViewOptions(BrowsePage &page)
{
    page.viewChoice->clear();
    for (QRadioButton *option : page.optBrowse)
        option->setEnabled(false);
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
    // The option may still be disabled from an earlier log or the empty page, so it is enabled
    // again here. The final false makes the graph start afresh: boxes as recorded, range back to
    // %LEL.
    page.optBrowse[BrowsePage::GraphOption]->setEnabled(true);
    ShowBrowseTable(page, browse);
    DrawTrendGraph(page, browse, unitIR, false);
}

void showView(BrowsePage &page, BrowseDatasType &browse, View view, qint16 &unitIR)
{
    switch (view) {
    case View::GraphByValidSamples:
        // The limit is strict: 4 valid samples give the table alone, 5 offer the graph. Interval
        // trends count valid readings, alarm trends count stored samples.
        showTrend(page, browse, unitIR, CountValidSamples(browse.Interval()) > kGraphAbove);
        break;
    case View::GraphBySamples: showTrend(page, browse, unitIR, browse.Alarm().DataCount() > kGraphAbove); break;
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

// What was not done, a read of the log, and why.
QString notOpened(const std::exception &failure)
{
    return dataaccess::FailureMessage(failure, modMain::LoadText(textid::LogNotOpened), dataaccess::Access::Read);
}

// Loads the record; the reason it could not be, if so.
std::optional<QString> loadRecord(BrowseDatasType &browse, const LogKindView &kind)
{
    // Two outcomes are kept apart: a load that returns false means the log was not found, while an
    // exception means the read failed and carries its own reason. An empty result means success.
    try {
        if (!kind.load(browse))
            return modMain::LoadText(textid::LogNotFound);
    } catch (const std::exception &failure) {
        return notOpened(failure);
    }
    return std::nullopt;
}

// The nothing-selected page and the reason no log is on it.
void showFailure(BrowsePage &page, const QString &reason, QWidget *dialogParent)
{
    // The page is emptied before the message opens, so it holds no half-loaded log while the
    // dialog waits.
    ShowNothingSelected(page);
    dialogs::messageBox(reason, dialogs::Buttons::Ok, dialogs::Icon::Critical, modMain::LoadText(textid::DatabaseError),
                        dialogParent);
}

Opening openKind(BrowsePage &page, BrowseDatasType &browse, qint16 &unitIR, QWidget *dialogParent)
{
    const LogKindView *kind = KindOf(browse.Types);
    // Returns before any control is touched, which is what lets the page keep its former log.
    if (!kind)
        return Opening::Unchanged;
    const bool barHole = kind->view == View::SummaryOnly;
    const bool filtered = kind->view == View::GraphByValidSamples;
    setCommands(page, true, !barHole);
    setFilters(page, filtered);
    if (barHole)
        page.vfgSummary->show();
    // The stored choice is put in the box before the table is filled, and only for interval
    // trends.
    if (filtered)
        page.chkOutline->setChecked(Globals::CondensedView);
    if (const std::optional<QString> failure = loadRecord(browse, *kind)) {
        showFailure(page, *failure, dialogParent);
        return Opening::NothingSelected;
    }
    page.setTitle(modMain::LoadText(textid::DataView) + QLatin1Char('(') + kindText(browse, *kind) + QLatin1Char(')'));
    try {
        showView(page, browse, kind->view, unitIR);
    } catch (const Failure &failure) {
        showFailure(page, notOpened(failure), dialogParent);
        return Opening::NothingSelected;
    }
    // Reached only when both load and view succeeded; on failure ShowNothingSelected has already
    // cleared this field.
    page.shownLog = {browse.ModelName(), kind->type, browse.SeqNo};
    return Opening::Opened;
}

} // namespace

void ShowNothingSelected(BrowsePage &page)
{
    // Cleared first, so the page no longer names a log while its controls and grids are being
    // emptied.
    page.shownLog = {};
    page.setTitle(modMain::LoadText(textid::DataView));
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
    showFailure(page, modMain::LoadText(textid::LogNotFound), dialogParent);
}

Opening OpenDataView(BrowsePage &page, BrowseDatasType &browse,
                     const std::array<bool, instrument::kGasChannels> &gasEnabled, qint16 &unitIR,
                     QWidget *dialogParent)
{
    // Locals are destroyed in reverse order: the page gets its visibility back first, then the
    // wait cursor ends. Every return path below relies on this.
    const WaitCursor wait;
    const HiddenWhileSetUp hidden(page);
    // These ticks are only a starting point: for a trend drawn as a graph, prepareGasBoxes
    // replaces them with the recorded channels.
    for (std::size_t g = 0; g < gasEnabled.size(); ++g)
        page.chkBrowse[g]->setChecked(gasEnabled[g]);
    page.optBrowse[BrowsePage::TableOption]->setEnabled(true);
    if (!browse.Types) {
        ShowNothingSelected(page);
        dialogs::messageBox(modMain::LoadText(textid::NoDataSelected), dialogs::Buttons::Ok, dialogs::Icon::Information,
                            modMain::LoadText(textid::NoViewData), dialogParent);
        return Opening::NothingSelected;
    }
    return openKind(page, browse, unitIR, dialogParent);
}

// Counts each channel separately and returns the largest count, not the sum. With 6 valid samples
// on one recorded channel and 3 on another the result is 6, which is above kGraphAbove. A channel
// that was not recorded is counted in the first loop but ignored in the second.
qint32 CountValidSamples(const clsInterval &record)
{
    // A whole number this small is exact in a float, so testing for equality works; other negative
    // readings do not count.
    constexpr float kOver = -107;
    std::array<qint32, instrument::kGasChannels> valid{};
    for (qint32 i = 0; i < record.DataCount(); ++i) {
        for (qint16 g = 0; g < instrument::kGasChannels; ++g) {
            const float value = record.GasValue(g, i).toFloat();
            if (value >= 0 || value == kOver)
                ++valid[std::size_t(g)];
        }
    }
    qint32 largest = 0;
    for (qint16 g = 0; g < instrument::kGasChannels; ++g) {
        if (record.GasListInfo(g, GasChannelInfo::Enable).toBool() && valid[std::size_t(g)] > largest)
            largest = valid[std::size_t(g)];
    }
    return largest;
}

int AlarmTableTopRow(bool sampledAsInterval, int bottomRow, int rows)
{
    if (sampledAsInterval)
        return 1;
    // With bottomRow 20 this is 361 - 10 + 1 = 352, so rows 352 to 371 are in view with 361 near
    // the middle. Dividing by 2.0 keeps the half for odd values, which is then rounded.
    const int centred = int(std::nearbyint(kAlarmMomentRow - bottomRow / 2.0 + 1));
    // A table of 100 rows limits 352 to 99. The inner max keeps the upper bound at 1 or more,
    // since clamp requires that it is not below the lower one.
    return std::clamp(centred, 1, std::max(1, rows - 1));
}

} // namespace dataview
