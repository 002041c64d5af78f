/*
 * Turns fractions of a grid's width into column widths, all rounded in setColumnWidth.
 */
#include "platform/GridColumns.h"

#include "platform/ControlPlace.h"
#include "platform/FlexGrid.h"

#include <cmath>

namespace gridcolumns {

void setColumnWidth(FlexGrid &grid, int col, double twips)
{
    grid.setColWidth(col, int(std::nearbyint(twips)));
}

void setColumnFractions(FlexGrid &grid, std::initializer_list<double> fractions)
{
    const double width = place::Width(&grid);
    int col = 0;
    for (double fraction : fractions)
        setColumnWidth(grid, col++, width * fraction);
}

void setColumnsKeepLast(FlexGrid &grid, double first, double rest)
{
    const int cols = grid.Cols();
    if (cols == 0)
        return;
    const double width = place::Width(&grid);
    setColumnWidth(grid, 0, width * first);
    // With 4 columns and rest 0.6, columns 1 and 2 get 0.2 each. A single column skips the loop,
    // and so the division by zero.
    for (int col = 1; col <= cols - 2; ++col)
        setColumnWidth(grid, col, width * rest / (cols - 1));
}

} // namespace gridcolumns
