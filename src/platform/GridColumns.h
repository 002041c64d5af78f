#pragma once

#include <initializer_list>

class FlexGrid;

// Column widths of a grid as parts of its width, for the window layouts. Widths are whole twips,
// halves going to the even neighbour.
namespace gridcolumns {

void setColumnWidth(FlexGrid &grid, int col, double twips);

// Columns 0, 1, ... get the given fractions of the grid's width; the others keep theirs.
void setColumnFractions(FlexGrid &grid, std::initializer_list<double> fractions);

// Column 0 gets `first` of the width, columns 1 to the second last `rest` / (n - 1) each; the
// last column keeps its width.
void setColumnsKeepLast(FlexGrid &grid, double first, double rest);

} // namespace gridcolumns
