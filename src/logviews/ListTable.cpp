/*
 * Sets up and finishes a list table around the caller's own filling of its rows.
 */
#include "logviews/ListTable.h"

#include "platform/FlexGrid.h"
#include "platform/GridRows.h"

namespace logdetail {

void StartListTable(FlexGrid &grid, const QStringList &headings)
{
    // The width comes from the headings; the second row is ready for the first entry.
    grid.setCols(int(headings.size()));
    grid.setRows(2);
    grid.setMergeCells(FlexGrid::flexMergeRestrictRows);
    SetGridRow(grid, 0, 0, false, QVariantList(headings.cbegin(), headings.cend()));
}

// Call it after the last row is added, since it switches merging off row by row.
void FinishListTable(FlexGrid &grid)
{
    grid.setCellAlignment(0, 0, 0, grid.Cols() - 1, FlexGrid::flexAlignCenterCenter);
    for (int row = 0; row < grid.Rows(); ++row)
        grid.setMergeRow(row, false);
}

} // namespace logdetail
