// The data view's commands (shell/DataViewCommands.h): its controls connected, the page after a
// deletion of stored logs, opening the browsed log on the page and the page's view options. Its
// buttons and text export are in DataViewPrintSave.cpp, its graph's and table's events in
// DataViewEventSearch.cpp.

#include "shell/DataViewCommands.h"

#include "core/Globals.h"
#include "core/TextIds.h"
#include "core/TextResources.h"
#include "graph/uclTzkGraph.h"
#include "logviews/DataViewKinds.h"
#include "pages/BrowsePage.h"
#include "pages/BrowseTable.h"
#include "pages/DataViewGraph.h"
#include "pages/DataViewOpening.h"
#include "pages/GridMouse.h"
#include "platform/FlexGrid.h"
#include "platform/OptionChoice.h"
#include "platform/WaitCursor.h"
#include "platform/dialogs.h"
#include "records/BrowseDatasType.h"
#include "records/LogHeadQuery.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The channels, 0 to 4, whose boxes optBrowse_Click sets again when it returns to a graph already
// drawn.
constexpr int kGraphSeries = 5;

} // namespace

DataViewCommands::DataViewCommands(BrowsePage &page, const StoredLogsNotice &storedLogs, std::unique_ptr<Window> window)
    : m_page(page), m_window(std::move(window))
{
    // Needs m_page and m_window in place, which the initializer list has seen to. The notice below
    // is connected straight to its handler, not through runCommand.
    connectPage();
    connect(&storedLogs, &StoredLogsNotice::changed, this, &DataViewCommands::storedLogsChanged);
}

DataViewCommands::~DataViewCommands() = default;

// Boxes and options are connected by clicked, and the list by activated, which Qt emits for the
// user's action and not for setChecked or a change made by code. The handlers can therefore set
// these controls themselves without starting another command.
void DataViewCommands::connectPage()
{
    for (int k = 0; k < int(m_page.cmdBrowse.size()); ++k)
        connect(m_page.cmdBrowse[std::size_t(k)], &QPushButton::clicked, this,
                [this, k] { m_window->runCommand([this, k] { cmdBrowse_Click(k); }); });
    connect(m_page.viewChoice, &OptionChoice::chosen, this,
            [this] { m_window->runCommand([this] { optBrowse_Click(); }); });
    for (int k = 0; k < int(m_page.chkBrowse.size()); ++k)
        connect(m_page.chkBrowse[std::size_t(k)], &QCheckBox::clicked, this,
                [this, k] { m_window->runCommand([this, k] { chkBrowse_Click(k); }); });
    connect(m_page.chkEvent, &QCheckBox::clicked, this, [this] { m_window->runCommand([this] { chkEvent_Click(); }); });
    connect(m_page.chkOutline, &QCheckBox::clicked, this,
            [this] { m_window->runCommand([this] { chkOutline_Click(); }); });
    connect(m_page.cmbBrowse, &QComboBox::activated, this,
            [this] { m_window->runCommand([this] { cmbBrowse_Click(); }); });
    for (int k = 0; k < int(m_page.optIr.size()); ++k)
        connect(m_page.optIr[std::size_t(k)], &QRadioButton::clicked, this,
                [this, k] { m_window->runCommand([this, k] { optIr_Click(k); }); });
    // The coordinates arrive as references to the emitter's variables and the inner lambda
    // captures them by reference too. The direct connection keeps the handler inside the emit, and
    // runCommand has to finish with the lambda before it returns, or the references would dangle.
    connect(
        m_page.tzkGraph, &uclTzkGraph::MouseDown, this,
        [this](qint16 &, qint16 &, double &x, double &y) { m_window->runCommand([&] { tzkGraph_MouseDown(x, y); }); },
        Qt::DirectConnection);
    connect(
        m_page.tzkGraph, &uclTzkGraph::MouseMove, this,
        [this](qint16 &, qint16 &, double &x, double &y) { m_window->guarded([&] { tzkGraph_MouseMove(x, y); }); },
        Qt::DirectConnection);
    connect(m_page.vfgBrowseMouse, &GridMouse::MouseDown, this,
            [this](Qt::MouseButton button, int row, int col, const QPoint &globalPosition) {
                // Captured by reference like the graph's coordinates, so the command must run
                // before this call returns.
                m_window->runCommand([&] { vfgBrowse_MouseDown(button, row, col, globalPosition); });
            });
    connect(m_page.vfgBrowseMouse, &GridMouse::MouseMove, this,
            [this](int row, int col) { m_window->guarded([&] { vfgBrowse_MouseMove(row, col); }); });
    connect(m_page.btnCertificate, &QAction::triggered, this,
            [this] { m_window->runCommand([this] { btnCertificate_Click(); }); });
}

void DataViewCommands::storedLogsChanged(StoredLogsNotice::Change change)
{
    const BrowsePage::ShownLog &shown = m_page.shownLog;
    // The order of the tests matters: the type is checked before it is dereferenced, and the
    // stored logs are asked only after a deletion and with a log on the page.
    if (change == StoredLogsNotice::Change::Deleted && shown.type && shown.seqNo != 0
        && !loghead::StillStored(shown.model, *shown.type, shown.seqNo))
        dataview::ShowNothingSelected(m_page);
}

// ---------------------------------------------------------------- opening

void DataViewCommands::cmdDetail_Click()
{
    BrowseDatasType &browsed = m_window->browsed();
    // Types 0 means that no log is selected; RowOf further down is then not reached.
    if (!browsed.Types) {
        dialogs::messageBox(modMain::LoadText(textid::NoDataSelected), dialogs::Buttons::Ok, dialogs::Icon::Information,
                            modMain::LoadText(textid::NoViewData), &m_window->owner());
        return;
    }
    // An opening needs one view chosen; with neither option set the table is taken, while an
    // earlier choice of the graph is kept.
    if (!m_page.optBrowse[BrowsePage::TableOption]->isChecked()
        && !m_page.optBrowse[BrowsePage::GraphOption]->isChecked())
        m_page.optBrowse[BrowsePage::TableOption]->setChecked(true);
    // Set anew at each opening, because chkOutline_Click may have changed it for the log shown
    // before.
    Globals::CondensedView = !Globals::CompletelyView;
    const dataview::Opening opening =
        dataview::OpenDataView(m_page, browsed, m_window->enabledGases(), m_unitIR, &m_window->owner());
    // Cleared whatever the outcome, so that neither view still counts as filled from the log
    // before.
    m_viewFilled = {};
    // A log that could not be opened (the reason was shown) leaves the window on the page it came
    // from, the log still chosen there, so that View Data can be given again.
    if (opening == dataview::Opening::NothingSelected)
        return;
    m_window->showDataView();
    if (opening == dataview::Opening::Opened && dataview::RowOf(browsed.Types).opensAtAlarmMoment) {
        FlexGrid &table = *m_page.vfgBrowse;
        // Goes to row 1 first so that BottomRow() is read from a known position, not from wherever
        // the previous log was scrolled to; AlarmTableTopRow works out the final top row from it.
        table.setTopRow(1);
        const bool sampledAsInterval = browsed.Alarm().ShownAsIntervalTrend();
        table.setTopRow(dataview::AlarmTableTopRow(sampledAsInterval, table.BottomRow(), table.Rows()));
    }
}

// ---------------------------------------------------------------- options

void DataViewCommands::optBrowse_Click()
{
    // Fills a view when it is first chosen and merely shows it on later choices; m_viewFilled[0]
    // stands for the table and [1] for the graph. A log kind without a graph row skips the graph
    // branch, and the layout pass at the end runs in each case.
    const WaitCursor wait;
    uclTzkGraph &graph = *m_page.tzkGraph;
    if (m_page.optBrowse[BrowsePage::TableOption]->isChecked()) {
        if (!m_viewFilled[0]) {
            ShowBrowseTable(m_page, m_window->browsed());
            // Marked after the filling, so if that throws, the next choice of the table tries
            // again.
            m_viewFilled[0] = true;
        }
    } else if (const dataview::LogKindView &kind = dataview::RowOf(m_window->browsed().Types);
               kind.graph && m_page.optBrowse[BrowsePage::GraphOption]->isChecked()) {
        graph.show();
        if (!m_viewFilled[1]) {
            DrawTrendGraph(m_page, m_window->browsed(), m_unitIR, false);
            m_viewFilled[1] = true;
        } else {
            // The curves are already drawn, so only the boxes and visibility go back to what the
            // log recorded: a channel not enabled gets its box cleared and hidden and its series
            // hidden, while a recorded one that the user had unticked comes back ticked.
            const GasChannelRecord &record = kind.graph->trend(m_window->browsed());
            for (int g = 0; g < kGraphSeries; ++g) {
                const bool recorded = record.GasListInfo(qint16(g), GasChannelInfo::Enable).toBool();
                m_page.chkBrowse[std::size_t(g)]->setChecked(recorded);
                m_page.chkBrowse[std::size_t(g)]->setVisible(recorded);
                graph.setSampleVisible(g, recorded);
            }
            m_page.chkBrowse[graphbox::kEvent]->show();
            m_page.chkBrowse[graphbox::kCursor]->show();
            graph.Refresh();
        }
        graph.setFocus();
    }
    m_window->layOut();
}

void DataViewCommands::chkBrowse_Click(int index)
{
    uclTzkGraph &graph = *m_page.tzkGraph;
    const bool ticked = m_page.chkBrowse[std::size_t(index)]->isChecked();
    if (index < graphbox::kEvent) {
        // A box without a series of its own must not reach the common flag row.
        if (index < graph.SampleDataCount()) {
            graph.setSampleVisible(index, ticked);
            // A series shows its event marks only if its own box and the event box are both
            // ticked: with the event box clear, ticking series 2 brings back its curve without
            // marks.
            graph.setEventVisible(index, ticked && m_page.chkBrowse[graphbox::kEvent]->isChecked());
        }
    } else if (index == graphbox::kEvent) {
        // Runs over the series the graph holds, not over the boxes: with three series it sets 0, 1
        // and 2.
        for (qint32 s = 0; s < graph.SampleDataCount(); ++s)
            graph.setEventVisible(s, ticked);
        graph.setEventVisible(1000, ticked);
    } else if (index == graphbox::kCursor) {
        graph.setCursorVisible(ticked);
    }
    refreshShownGraph();
}

void DataViewCommands::chkEvent_Click()
{
    // Fills the table again at once, without asking m_viewFilled, since the table on view has to
    // follow the box.
    ShowBrowseTable(m_page, m_window->browsed());
    m_page.chkOutline->setEnabled(!m_page.chkEvent->isChecked());
}

void DataViewCommands::chkOutline_Click()
{
    // Stored before the log is opened again, in the same order as in cmdDetail_Click; the choice
    // lasts until that command next sets the variable.
    Globals::CondensedView = m_page.chkOutline->isChecked();
    dataview::OpenDataView(m_page, m_window->browsed(), m_window->enabledGases(), m_unitIR, &m_window->owner());
    // Opening again makes both fillings out of date, so the next choice of either view builds it
    // anew.
    m_viewFilled = {};
    m_window->layOut();
}

void DataViewCommands::cmbBrowse_Click()
{
    // toInt() gives 0 unless the whole text is a number, so the entries must be plain digits:
    // "200" gives 200, "200%" would give 0.
    m_page.tzkGraph->setZoom(qint16(m_page.cmbBrowse->currentText().toInt()));
    refreshShownGraph();
}

void DataViewCommands::optIr_Click(int index)
{
    // Kept beyond this drawing: later openings and first drawings of the graph are handed the same
    // range.
    m_unitIR = index == 0 ? -173 : -175;
    DrawTrendGraph(m_page, m_window->browsed(), m_unitIR, true);
    refreshShownGraph();
}

void DataViewCommands::refreshShownGraph()
{
    uclTzkGraph &graph = *m_page.tzkGraph;
    // isHidden() tells whether the graph itself was hidden, not whether its page is on view.
    // Leaving here also keeps the focus where it is while the table is shown; otherwise it moves
    // from the control just used to the graph.
    if (graph.isHidden())
        return;
    graph.Refresh();
    graph.setFocus();
}
