// The events of the data view's graph and table (shell/DataViewCommands.h): the search of the alarm
// trend linked to a picked event, and the calibration report of the table's pop-up menu.

#include "shell/DataViewCommands.h"

#include "shell/frmMain.h"

#include "core/DataAccess.h"
#include "core/Globals.h"
#include "core/TextIds.h"
#include "core/TextResources.h"
#include "graph/uclTzkGraph.h"
#include "link/uclKvif.h"
#include "logviews/DataViewKinds.h"
#include "logviews/EventSearch.h"
#include "pages/BrowsePage.h"
#include "platform/FlexGrid.h"
#include "platform/dialogs.h"
#include "print/CalibrationReportEntry.h"
#include "records/LogFields.h"
#include "records/TrendLog.h"
#include "trendsearch/LinkedTrend.h"

#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>

#include <cmath>

namespace {

constexpr qint16 kDefaultPointer = 0;
constexpr qint16 kHourglass = 11;
constexpr qint16 kCustomPointer = 99;

// The event of the graph under (x, y), twips of its picture: its flag and date.
struct PointedEvent
{
    QString flag;
    QDateTime date;
};
PointedEvent eventAt(const uclTzkGraph &graph, double x, double y)
{
    PointedEvent found;
    graph.SearchEvent(graph.xData(x), qint32(std::nearbyint(y)), found.date, found.flag);
    return found;
}

void setGridPointer(FlexGrid &grid, qint16 pointer, const QPixmap &icon = QPixmap())
{
    QWidget *area = grid.viewport();
    if (pointer == kCustomPointer)
        area->setCursor(QCursor(icon));
    else if (pointer == kHourglass)
        area->setCursor(Qt::WaitCursor);
    else
        area->unsetCursor();
}

} // namespace

void DataViewCommands::tzkGraph_MouseDown(double x, double y)
{
    BrowsePage &page = *m_window.pages.browse;
    uclTzkGraph &graph = *page.tzkGraph;
    if (!page.chkBrowse[graphbox::kEvent]->isChecked()) {
        graph.setMousePointer(kDefaultPointer);
        return;
    }
    const PointedEvent picked = eventAt(graph, x, y);
    if (!eventsearch::StartsSearchInGraph(picked.flag))
        return;
    openLinkedTrend(picked.date, [&graph](qint16 pointer) { graph.setMousePointer(pointer); });
}

void DataViewCommands::tzkGraph_MouseMove(double x, double y)
{
    BrowsePage &page = *m_window.pages.browse;
    uclTzkGraph &graph = *page.tzkGraph;
    if (page.chkBrowse[graphbox::kEvent]->isChecked() && eventsearch::StartsSearchInGraph(eventAt(graph, x, y).flag)) {
        graph.setMouseIcon(page.Alarm0->pixmap());
        graph.setMousePointer(kCustomPointer);
    } else {
        graph.setMousePointer(kDefaultPointer);
    }
}

void DataViewCommands::vfgBrowse_MouseDown(Qt::MouseButton button, int row, int col, const QPoint &globalPosition)
{
    BrowsePage &page = *m_window.pages.browse;
    FlexGrid &grid = *page.vfgBrowse;
    if (button == Qt::RightButton) {
        if (modMain::LoadText(textid::LanguageCode) == QLatin1String("JP") && !Globals::DebugMode)
            return;
        if (!dataview::RowOf(m_window.BrowseDatas.Types).offersCalibrationReport)
            return;
        if (const std::optional<int> before = eventsearch::CertificateRowAt(grid, row, col)) {
            Globals::CertificateRow = *before;
            page.mnuCertificate->popup(globalPosition);
        }
        return;
    }
    if (!dataview::RowOf(m_window.BrowseDatas.Types).searchesLinkedTrend)
        return;
    if (const std::optional<QDateTime> eventDate = eventsearch::PickedTableEvent(grid, row, col))
        openLinkedTrend(*eventDate, [&grid](qint16 pointer) { setGridPointer(grid, pointer); });
}

void DataViewCommands::vfgBrowse_MouseMove(int row, int col)
{
    BrowsePage &page = *m_window.pages.browse;
    FlexGrid &grid = *page.vfgBrowse;
    if (dataview::RowOf(m_window.BrowseDatas.Types).searchesLinkedTrend
        && eventsearch::StartsSearchInTable(grid, row, col))
        setGridPointer(grid, kCustomPointer, page.AlarmG->pixmap());
    else
        setGridPointer(grid, kDefaultPointer);
}

void DataViewCommands::openLinkedTrend(const QDateTime &eventDate, const std::function<void(qint16)> &setPointer)
{
    setPointer(kHourglass);
    const QString serialNo = m_window.BrowseDatas.Interval().GasBaseInfo(LogBaseInfo::SerialNo).toString();
    qint32 found = -1;
    try {
        found =
            m_window.FindLinkedTrend(m_window.BrowseDatas.SeqNo, serialNo, eventDate, m_window.BrowseDatas.ModelName());
    } catch (const std::exception &failure) {
        setPointer(kDefaultPointer);
        dataaccess::TellFailure(failure, textid::DatabaseNotOpened, dataaccess::Access::Read, &m_window);
        return;
    }
    if (found < 0) {
        setPointer(kDefaultPointer);
        dialogs::messageBox(modMain::LoadText(textid::TrendDataNotFound), dialogs::Buttons::Ok,
                            dialogs::Icon::Information, modMain::LoadText(textid::TrendSearch), &m_window);
        return;
    }
    Globals::LinkedSeqNo = found;
    Globals::LinkedTypes = logtype::Code(LogType::AlarmTrend);
    Globals::LinkedBaseDate = eventDate;
    BrowsePage &page = *m_window.pages.browse;
    LinkedTrendPageState state;
    state.outerSize = m_window.frameGeometry().size();
    state.summaryVisible = !page.vfgSummary->isHidden();
    for (std::size_t k = 0; k < state.optBrowse.size(); ++k)
        state.optBrowse[k] = page.optBrowse[k]->isChecked();
    for (std::size_t k = 0; k < state.chkBrowse.size(); ++k)
        state.chkBrowse[k] = page.chkBrowse[k]->isChecked();
    state.intervalG = page.IntervalG->pixmap();
    state.alarmG = page.AlarmG->pixmap();
    state.interval0 = page.Interval0->pixmap();
    state.alarm0 = page.Alarm0->pixmap();
    ShowLinkedTrend(m_window.BrowseDatas.ModelName(), m_window.UnitIR, state, &m_window);
    setPointer(kDefaultPointer);
}

void DataViewCommands::btnCertificate_Click()
{
    BrowsePage &page = *m_window.pages.browse;
    OpenCalibrationReport(*page.vfgBrowse, *page.vfgSummary, m_window.BrowseDatas.SeqNo,
                          m_window.uclKV5750->ModelName(), &m_window);
}
