#include "shell/frmMain.h"

#include "core/Globals.h"
#include "core/TextIds.h"
#include "core/TextResources.h"
#include "graph/uclTzkGraph.h"
#include "instrument/clsInstrument.h"
#include "logviews/DataViewKinds.h"
#include "pages/BrowsePage.h"
#include "pages/DataViewGraph.h"
#include "pages/DataViewOpening.h"
#include "pages/GridMouse.h"
#include "pages/LogPage.h"
#include "platform/FlexGrid.h"
#include "platform/OptionChoice.h"
#include "platform/WaitCursor.h"
#include "platform/dialogs.h"
#include "trendsearch/LinkedTrend.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

namespace {

constexpr int kGraphSeries = 5;

} // namespace

void frmMain::connectDataView()
{
    BrowsePage &page = *pages.browse;
    connect(pages.log->cmdDetail, &QPushButton::clicked, this, [this] { runCommand([&] { cmdDetail_Click(); }); });
    connect(pages.log->chkRawData, &QCheckBox::clicked, this, [this] { runCommand([&] { chkRawData_Click(); }); });
    for (int k = 0; k < int(page.cmdBrowse.size()); ++k)
        connect(page.cmdBrowse[std::size_t(k)], &QPushButton::clicked, this,
                [this, k] { runCommand([&] { cmdBrowse_Click(k); }); });
    connect(page.viewChoice, &OptionChoice::chosen, this, [this] { runCommand([&] { optBrowse_Click(); }); });
    for (int k = 0; k < int(page.chkBrowse.size()); ++k)
        connect(page.chkBrowse[std::size_t(k)], &QCheckBox::clicked, this,
                [this, k] { runCommand([&] { chkBrowse_Click(k); }); });
    connect(page.chkEvent, &QCheckBox::clicked, this, [this] { runCommand([&] { chkEvent_Click(); }); });
    connect(page.chkOutline, &QCheckBox::clicked, this, [this] { runCommand([&] { chkOutline_Click(); }); });
    connect(page.cmbBrowse, &QComboBox::activated, this, [this] { runCommand([&] { cmbBrowse_Click(); }); });
    for (int k = 0; k < int(page.optIr.size()); ++k)
        connect(page.optIr[std::size_t(k)], &QRadioButton::clicked, this,
                [this, k] { runCommand([&] { optIr_Click(k); }); });
    connect(
        page.tzkGraph, &uclTzkGraph::MouseDown, this,
        [this](qint16 &button, qint16 &shift, double &x, double &y) {
            runCommand([&] { tzkGraph_MouseDown(button, shift, x, y); });
        },
        Qt::DirectConnection);
    connect(
        page.tzkGraph, &uclTzkGraph::MouseMove, this,
        [this](qint16 &button, qint16 &shift, double &x, double &y) {
            guarded([&] { tzkGraph_MouseMove(button, shift, x, y); });
        },
        Qt::DirectConnection);
    connect(page.vfgBrowseMouse, &GridMouse::MouseDown, this,
            [this](Qt::MouseButton button, int row, int col, const QPoint &globalPosition) {
                runCommand([&] { vfgBrowse_MouseDown(button, row, col, globalPosition); });
            });
    connect(page.vfgBrowseMouse, &GridMouse::MouseMove, this,
            [this](int row, int col) { guarded([&] { vfgBrowse_MouseMove(row, col); }); });
    connect(page.btnCertificate, &QAction::triggered, this, [this] { runCommand([&] { btnCertificate_Click(); }); });
}

// ---------------------------------------------------------------- opening

void frmMain::cmdDetail_Click()
{
    BrowsePage &page = *pages.browse;
    if (!BrowseDatas.Types) {
        dialogs::messageBox(modMain::LoadText(textid::NoDataSelected), dialogs::Buttons::Ok, dialogs::Icon::Information,
                            modMain::LoadText(textid::NoViewData), this);
        return;
    }
    if (!page.optBrowse[0]->isChecked() && !page.optBrowse[1]->isChecked())
        page.optBrowse[0]->setChecked(true);
    Globals::CondensedView = !Globals::CompletelyView;
    const dataview::Opening opening = dataview::OpenDataView(page, BrowseDatas, gasBoxesOfInstrument(), UnitIR, this);
    ViewFilled = {};
    // A log that could not be opened (the reason was shown) leaves the window on the page it came
    // from, the log still chosen there, so that View Data can be given again.
    if (opening == dataview::Opening::NothingSelected)
        return;
    for (int k = 0; k < MainPages::count; ++k)
        pages.fraMenu(k)->setVisible(false);
    page.show();
    Form_Resize();
    if (opening == dataview::Opening::Opened && dataview::RowOf(BrowseDatas.Types).opensAtAlarmMoment) {
        FlexGrid &table = *page.vfgBrowse;
        table.setTopRow(1);
        const bool sampledAsInterval = BrowseDatas.Alarm().ShownAsIntervalTrend();
        table.setTopRow(dataview::AlarmTableTopRow(sampledAsInterval, table.BottomRow(), table.Rows()));
    }
}

void frmMain::OpenDataView()
{
    dataview::OpenDataView(*pages.browse, BrowseDatas, gasBoxesOfInstrument(), UnitIR, this);
    ViewFilled = {};
}

std::array<bool, instrument::kGasChannels> frmMain::gasBoxesOfInstrument()
{
    EnsureInstrument();
    std::array<bool, instrument::kGasChannels> enabled{};
    for (qint16 g = 0; g < qint16(enabled.size()); ++g)
        enabled[std::size_t(g)] = ConnectedInstrument->GasEnabled(g) != 0;
    return enabled;
}

void frmMain::DrawTrendGraph(bool keepChoices)
{
    ::DrawTrendGraph(*pages.browse, BrowseDatas, UnitIR, keepChoices);
}

// ---------------------------------------------------------------- options

void frmMain::optBrowse_Click()
{
    const WaitCursor wait;
    BrowsePage &page = *pages.browse;
    uclTzkGraph &graph = *page.tzkGraph;
    if (page.optBrowse[0]->isChecked()) {
        if (!ViewFilled[0]) {
            ShowBrowseTable();
            ViewFilled[0] = true;
        }
    } else if (const dataview::LogKindView &kind = dataview::RowOf(BrowseDatas.Types);
               kind.graph && page.optBrowse[1]->isChecked()) {
        graph.show();
        if (!ViewFilled[1]) {
            DrawTrendGraph(false);
            ViewFilled[1] = true;
        } else {
            const GasChannelRecord &record = kind.graph->trend(BrowseDatas);
            for (int g = 0; g < kGraphSeries; ++g) {
                const bool recorded = record.GasListInfo(qint16(g), GasChannelInfo::Enable).toBool();
                page.chkBrowse[std::size_t(g)]->setChecked(recorded);
                page.chkBrowse[std::size_t(g)]->setVisible(recorded);
                graph.setSampleVisible(g, recorded);
            }
            page.chkBrowse[graphbox::kEvent]->show();
            page.chkBrowse[graphbox::kCursor]->show();
            graph.Refresh();
        }
        graph.setFocus();
    }
    Form_Resize();
}

void frmMain::chkBrowse_Click(int index)
{
    BrowsePage &page = *pages.browse;
    uclTzkGraph &graph = *page.tzkGraph;
    const bool ticked = page.chkBrowse[std::size_t(index)]->isChecked();
    if (index < graphbox::kEvent) {
        // A box without a series of its own must not reach the common flag row.
        if (index < graph.SampleDataCount()) {
            graph.setSampleVisible(index, ticked);
            graph.setEventVisible(index, ticked && page.chkBrowse[graphbox::kEvent]->isChecked());
        }
    } else if (index == graphbox::kEvent) {
        for (qint32 s = 0; s < graph.SampleDataCount(); ++s)
            graph.setEventVisible(s, ticked);
        graph.setEventVisible(1000, ticked);
    } else if (index == graphbox::kCursor) {
        graph.setCursorVisible(ticked);
    }
    refreshShownGraph();
}

void frmMain::chkEvent_Click()
{
    BrowsePage &page = *pages.browse;
    ShowBrowseTable();
    page.chkOutline->setEnabled(!page.chkEvent->isChecked());
}

void frmMain::chkOutline_Click()
{
    Globals::CondensedView = pages.browse->chkOutline->isChecked();
    OpenDataView();
    Form_Resize();
}

void frmMain::cmbBrowse_Click()
{
    BrowsePage &page = *pages.browse;
    page.tzkGraph->setZoom(qint16(page.cmbBrowse->currentText().toInt()));
    refreshShownGraph();
}

void frmMain::optIr_Click(int index)
{
    UnitIR = index == 0 ? -173 : -175;
    DrawTrendGraph(true);
    refreshShownGraph();
}

void frmMain::chkRawData_Click()
{
    Globals::RawDataExport = pages.log->chkRawData->isChecked();
}

void frmMain::refreshShownGraph()
{
    uclTzkGraph &graph = *pages.browse->tzkGraph;
    if (graph.isHidden())
        return;
    graph.Refresh();
    graph.setFocus();
}
