// The data view's commands (shell/DataViewCommands.h): opening the browsed log on the page and the
// page's view options. Its buttons are in DataViewPrintSave.cpp, its graph's and table's events in
// DataViewEventSearch.cpp.

#include "shell/DataViewCommands.h"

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
#include "pages/LogPage.h"
#include "platform/FlexGrid.h"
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

DataViewCommands::DataViewCommands(frmMain &window) : m_window(window)
{}

// ---------------------------------------------------------------- opening

void DataViewCommands::cmdDetail_Click()
{
    BrowsePage &page = *m_window.pages.browse;
    if (!m_window.BrowseDatas.Types) {
        dialogs::messageBox(modMain::LoadText(textid::NoDataSelected), dialogs::Buttons::Ok, dialogs::Icon::Information,
                            modMain::LoadText(textid::NoViewData), &m_window);
        return;
    }
    if (!page.optBrowse[0]->isChecked() && !page.optBrowse[1]->isChecked())
        page.optBrowse[0]->setChecked(true);
    Globals::CondensedView = !Globals::CompletelyView;
    const dataview::Opening opening =
        dataview::OpenDataView(page, m_window.BrowseDatas, gasBoxesOfInstrument(), m_window.UnitIR, &m_window);
    m_window.ViewFilled = {};
    // A log that could not be opened (the reason was shown) leaves the window on the page it came
    // from, the log still chosen there, so that View Data can be given again.
    if (opening == dataview::Opening::NothingSelected)
        return;
    for (int k = 0; k < MainPages::count; ++k)
        m_window.pages.fraMenu(k)->setVisible(false);
    page.show();
    m_window.Form_Resize();
    if (opening == dataview::Opening::Opened && dataview::RowOf(m_window.BrowseDatas.Types).opensAtAlarmMoment) {
        FlexGrid &table = *page.vfgBrowse;
        table.setTopRow(1);
        const bool sampledAsInterval = m_window.BrowseDatas.Alarm().ShownAsIntervalTrend();
        table.setTopRow(dataview::AlarmTableTopRow(sampledAsInterval, table.BottomRow(), table.Rows()));
    }
}

void DataViewCommands::OpenDataView()
{
    dataview::OpenDataView(*m_window.pages.browse, m_window.BrowseDatas, gasBoxesOfInstrument(), m_window.UnitIR,
                           &m_window);
    m_window.ViewFilled = {};
}

std::array<bool, instrument::kGasChannels> DataViewCommands::gasBoxesOfInstrument()
{
    m_window.EnsureInstrument();
    std::array<bool, instrument::kGasChannels> enabled{};
    for (qint16 g = 0; g < qint16(enabled.size()); ++g)
        enabled[std::size_t(g)] = m_window.ConnectedInstrument->GasEnabled(g) != 0;
    return enabled;
}

void DataViewCommands::DrawTrendGraph(bool keepChoices)
{
    ::DrawTrendGraph(*m_window.pages.browse, m_window.BrowseDatas, m_window.UnitIR, keepChoices);
}

// ---------------------------------------------------------------- options

void DataViewCommands::optBrowse_Click()
{
    const WaitCursor wait;
    BrowsePage &page = *m_window.pages.browse;
    uclTzkGraph &graph = *page.tzkGraph;
    if (page.optBrowse[0]->isChecked()) {
        if (!m_window.ViewFilled[0]) {
            m_window.ShowBrowseTable();
            m_window.ViewFilled[0] = true;
        }
    } else if (const dataview::LogKindView &kind = dataview::RowOf(m_window.BrowseDatas.Types);
               kind.graph && page.optBrowse[1]->isChecked()) {
        graph.show();
        if (!m_window.ViewFilled[1]) {
            DrawTrendGraph(false);
            m_window.ViewFilled[1] = true;
        } else {
            const GasChannelRecord &record = kind.graph->trend(m_window.BrowseDatas);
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
    m_window.Form_Resize();
}

void DataViewCommands::chkBrowse_Click(int index)
{
    BrowsePage &page = *m_window.pages.browse;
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

void DataViewCommands::chkEvent_Click()
{
    BrowsePage &page = *m_window.pages.browse;
    m_window.ShowBrowseTable();
    page.chkOutline->setEnabled(!page.chkEvent->isChecked());
}

void DataViewCommands::chkOutline_Click()
{
    Globals::CondensedView = m_window.pages.browse->chkOutline->isChecked();
    OpenDataView();
    m_window.Form_Resize();
}

void DataViewCommands::cmbBrowse_Click()
{
    BrowsePage &page = *m_window.pages.browse;
    page.tzkGraph->setZoom(qint16(page.cmbBrowse->currentText().toInt()));
    refreshShownGraph();
}

void DataViewCommands::optIr_Click(int index)
{
    m_window.UnitIR = index == 0 ? -173 : -175;
    DrawTrendGraph(true);
    refreshShownGraph();
}

void DataViewCommands::chkRawData_Click()
{
    Globals::RawDataExport = m_window.pages.log->chkRawData->isChecked();
}

void DataViewCommands::refreshShownGraph()
{
    uclTzkGraph &graph = *m_window.pages.browse->tzkGraph;
    if (graph.isHidden())
        return;
    graph.Refresh();
    graph.setFocus();
}
