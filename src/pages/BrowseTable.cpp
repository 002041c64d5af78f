/*
 * Fills the two grids of the data view for one log and reports a failure in a message box.
 * ShowBrowseTable leaves the work to fillGrids, which turns a std::exception into a message text.
 * The box opens after fillGrids has returned, when its wait cursor has gone and the table draws
 * again.
 */
#include "pages/BrowseTable.h"

#include "core/DataAccess.h"
#include "core/TextIds.h"
#include "core/TextResources.h"
#include "logviews/DataViewKinds.h"
#include "pages/BrowsePage.h"
#include "platform/FlexGrid.h"
#include "platform/WaitCursor.h"
#include "platform/dialogs.h"
#include "records/BrowseDatasType.h"

#include <QCheckBox>
#include <QRadioButton>

#include <exception>
#include <optional>

namespace {

// Holds the grid's drawing while a table is written; the grid redraws once when it goes.
class RedrawHold
{
public:
    // The destructor turns drawing on rather than back to an earlier state, so holds on one grid
    // must not be nested.
    explicit RedrawHold(FlexGrid &grid) : m_grid(grid) { m_grid.setRedraw(false); }
    ~RedrawHold() { m_grid.setRedraw(true); }
    RedrawHold(const RedrawHold &) = delete;
    RedrawHold &operator=(const RedrawHold &) = delete;

private:
    FlexGrid &m_grid;
};

void emptyTable(FlexGrid &grid)
{
    grid.ClearAll();
    grid.setRows(1);
}

// Fills both grids; the message of a failure, none when all went well.
std::optional<QString> fillGrids(BrowsePage &page, BrowseDatasType &browse)
{
    const WaitCursor wait;
    const dataview::Grids grids = dataview::GridsOf(page);
    const dataview::LogKindView *kind = dataview::KindOf(browse.Types);
    FlexGrid &table = grids.table;
    try {
        dataview::FillSummary(grids, browse);
        // Brings column 2 back into view, in case it was hidden, before this log's table is
        // written.
        table.setColHidden(2, false);
        if (kind && kind->fillTable && page.optBrowse[BrowsePage::TableOption]->isChecked()) {
            // Lives in this block alone, so a fill that throws releases the grid before the
            // handler trims its rows.
            const RedrawHold hold(table);
            kind->fillTable(grids, browse, page.chkEvent->isChecked());
        }
        // A type without an entry (kind is null) takes neither branch, and the table keeps its
        // rows.
        if (kind && !kind->fillTable)
            emptyTable(table);
    } catch (const std::exception &failure) {
        // Leaves the header at most: 40 rows become 1, while a grid with 0 rows stays at 0.
        table.setRows(qMin(table.Rows(), 1));
        return dataaccess::FailureMessage(failure, modMain::LoadText(textid::LogTableNotShown),
                                          dataaccess::Access::Read);
    }
    return std::nullopt;
}

} // namespace

bool ShowBrowseTable(BrowsePage &page, BrowseDatasType &browse)
{
    const std::optional<QString> failure = fillGrids(page, browse);
    if (failure)
        dialogs::messageBox(*failure, dialogs::Buttons::Ok, dialogs::Icon::Critical,
                            modMain::LoadText(textid::DatabaseError));
    return !failure;
}
