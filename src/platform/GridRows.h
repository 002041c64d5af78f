#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

class FlexGrid;

// The text a grid cell shows for a value: a null value as "", a number in its general form in the
// user's locale, a date as the general date, anything else as its own text.
QString GridCellText(const QVariant &value);

// Writes values into one row of a grid: element k into column startCol + k. Elements beyond the
// grid's last column are dropped; with repeatLast the columns after the last element written are
// filled with that element's text (the empty text when none was written) up to the last column.
// Columns before startCol are not touched; the grid's rows must already hold row.
void SetGridRow(FlexGrid &grid, int row, int startCol, bool repeatLast, const QVariantList &values);

// The texts of columns 0 to cells - 1 of one row, as a line of cells for a printed table (a cell
// outside the grid reads as the empty text).
QVariantList GridRowTexts(const FlexGrid &grid, int row, int cells);
