// The events of the data view's graph and table (shell/DataViewCommands.h): the search of the alarm
// trend linked to a picked event, and the calibration report of the table's pop-up menu.

#include "shell/DataViewCommands.h"

#include "core/DataAccess.h"
#include "core/Globals.h"
#include "core/TextIds.h"
#include "core/TextResources.h"
#include "graph/uclTzkGraph.h"
#include "logviews/DataViewKinds.h"
#include "logviews/EventSearch.h"
#include "pages/BrowsePage.h"
#include "pages/ProgressWindow.h"
#include "platform/FlexGrid.h"
#include "platform/dialogs.h"
#include "print/CalibrationReportEntry.h"
#include "records/BrowseDatasType.h"
#include "records/LogFields.h"
#include "records/TrendLog.h"
#include "trendsearch/LinkedTrend.h"

#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>

#include <cmath>
#include <memory>

namespace {

// Turns mouse events on the browsed log's graph and table into the display of a linked alarm
// trend, and a right click in the table into the pop-up menu. Each press handler first decides
// whether the picked event starts a search, then passes its date and a pointer callback to
// openLinkedTrend, which does the rest for both views. The move handlers only set the pointer,
// showing an alarm picture over an event that can be searched.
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
    // SearchEvent takes x as a graph value and y as whole twips, so only y is rounded; a half goes
    // to the even number by default, 10.5 to 10 and 11.5 to 12.
    graph.SearchEvent(graph.xData(x), qint32(std::nearbyint(y)), found.date, found.flag);
    return found;
}

void setGridPointer(FlexGrid &grid, qint16 pointer, const QPixmap &icon = QPixmap())
{
    // The cursor belongs on the viewport, the child widget that lies over the cells; unsetting it
    // lets the grid's own cursor apply again.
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
    uclTzkGraph &graph = *m_page.tzkGraph;
    if (!m_page.chkBrowse[graphbox::kEvent]->isChecked()) {
        graph.setMousePointer(kDefaultPointer);
        return;
    }
    const PointedEvent picked = eventAt(graph, x, y);
    if (!eventsearch::StartsSearchInGraph(picked.flag))
        return;
    // The lambda may hold the graph by reference because openLinkedTrend uses it only until it
    // returns.
    openLinkedTrend(picked.date, [&graph](qint16 pointer) { graph.setMousePointer(pointer); });
}

void DataViewCommands::tzkGraph_MouseMove(double x, double y)
{
    uclTzkGraph &graph = *m_page.tzkGraph;
    // The box is tested first, so a mouse move searches the graph for an event only while events
    // are ticked.
    if (m_page.chkBrowse[graphbox::kEvent]->isChecked()
        && eventsearch::StartsSearchInGraph(eventAt(graph, x, y).flag)) {
        graph.setMouseIcon(m_page.Alarm0->pixmap());
        graph.setMousePointer(kCustomPointer);
    } else {
        graph.setMousePointer(kDefaultPointer);
    }
}

void DataViewCommands::vfgBrowse_MouseDown(Qt::MouseButton button, int row, int col, const QPoint &globalPosition)
{
    FlexGrid &grid = *m_page.vfgBrowse;
    const dataview::LogKindView &kind = dataview::RowOf(m_window->browsed().Types);
    if (button == Qt::RightButton) {
        // With the Japanese texts the menu appears in debug mode only.
        if (modMain::LoadText(textid::LanguageCode) == QLatin1String("JP") && !Globals::DebugMode)
            return;
        if (!kind.offersCalibrationReport)
            return;
        if (const std::optional<int> before = eventsearch::CertificateRowAt(grid, row, col)) {
            // Stored before the menu opens, since popup() returns at once and the choice comes
            // later.
            Globals::CertificateRow = *before;
            m_page.mnuCertificate->popup(globalPosition);
        }
        // A right click ends here even without a row for the report, so it never starts a trend
        // search.
        return;
    }
    if (!kind.searchesLinkedTrend)
        return;
    if (const std::optional<QDateTime> eventDate = eventsearch::PickedTableEvent(grid, row, col))
        openLinkedTrend(*eventDate, [&grid](qint16 pointer) { setGridPointer(grid, pointer); });
}

void DataViewCommands::vfgBrowse_MouseMove(int row, int col)
{
    FlexGrid &grid = *m_page.vfgBrowse;
    if (dataview::RowOf(m_window->browsed().Types).searchesLinkedTrend
        && eventsearch::StartsSearchInTable(grid, row, col))
        setGridPointer(grid, kCustomPointer, m_page.AlarmG->pixmap());
    else
        setGridPointer(grid, kDefaultPointer);
}

void DataViewCommands::openLinkedTrend(const QDateTime &eventDate, const std::function<void(qint16)> &setPointer)
{
    setPointer(kHourglass);
    BrowseDatasType &browsed = m_window->browsed();
    QWidget &owner = m_window->owner();
    const QString serialNo = browsed.Interval().GasBaseInfo(LogBaseInfo::SerialNo).toString();
    // A negative number means that no trend was found; 0 counts as a found log.
    qint32 found = -1;
    try {
        found = eventsearch::FindLinkedTrend(browsed.SeqNo, serialNo, eventDate, browsed.ModelName());
    } catch (const std::exception &failure) {
        setPointer(kDefaultPointer);
        // A search that failed is told as a database failure, apart from one that ran and found
        // nothing.
        dataaccess::TellFailure(failure, textid::DatabaseNotOpened, dataaccess::Access::Read, &owner);
        return;
    }
    if (found < 0) {
        setPointer(kDefaultPointer);
        dialogs::messageBox(modMain::LoadText(textid::TrendDataNotFound), dialogs::Buttons::Ok,
                            dialogs::Icon::Information, modMain::LoadText(textid::TrendSearch), &owner);
        return;
    }
    // Set only once a trend is found, so a failed or empty search leaves the previous link as it
    // was.
    Globals::LinkedSeqNo = found;
    Globals::LinkedTypes = logtype::Code(LogType::AlarmTrend);
    Globals::LinkedBaseDate = eventDate;
    LinkedTrendPageState state;
    state.outerSize = owner.frameGeometry().size();
    // isHidden() gives the summary's own setting; isVisible() would also be false while a parent
    // is hidden.
    state.summaryVisible = !m_page.vfgSummary->isHidden();
    // The state's array sets the bound here and in the next loop, so the page needs at least as
    // many buttons and boxes.
    for (std::size_t k = 0; k < state.optBrowse.size(); ++k)
        state.optBrowse[k] = m_page.optBrowse[k]->isChecked();
    for (std::size_t k = 0; k < state.chkBrowse.size(); ++k)
        state.chkBrowse[k] = m_page.chkBrowse[k]->isChecked();
    state.intervalG = m_page.IntervalG->pixmap();
    state.alarmG = m_page.AlarmG->pixmap();
    state.interval0 = m_page.Interval0->pixmap();
    state.alarm0 = m_page.Alarm0->pixmap();
    // The viewer's waits for the disk show in a progress window of their own over it: the main
    // window's stands under the modal viewer.
    ShowLinkedTrend(browsed.ModelName(), m_unitIR, state, &owner, [](QWidget *viewer) -> std::unique_ptr<QObject> {
        // Ownership passes to the caller with the return, and the progress window closes when that
        // pointer is destroyed.
        auto progress = std::make_unique<ProgressWindow>(viewer);
        progress->ShowWaiting();
        return progress;
    });
    setPointer(kDefaultPointer);
}

void DataViewCommands::btnCertificate_Click()
{
    // The row picked by the right click is not passed here; it stays in Globals::CertificateRow.
    OpenCalibrationReport(*m_page.vfgBrowse, *m_page.vfgSummary, m_window->browsed().SeqNo, m_window->linkModel(),
                          &m_window->owner());
}
