#pragma once

#include <QStringList>

class FlexGrid;

// The frame of the list-shaped tables of the log detail grid (event lists, calibration and bump
// tests): headings over rows of records, no cell merged.
namespace logdetail {

// Sizes the grid to the headings' columns and two rows, lets equal cells merge only in flagged
// rows, and writes the headings into row 0.
void StartListTable(FlexGrid &grid, const QStringList &headings);
// Centres the headings and clears the merge flag of every row.
void FinishListTable(FlexGrid &grid);

} // namespace logdetail
