#pragma once

class FlexGrid;
class clsHistory;

// The table of a calibration history or bump test on the data view: one block of
// rows per entry, newest first, gas channels 0 to 3 side by side; every row of a block keeps the
// entry's date-time as row data and the block's first row (the gas names) is shaded.
//
// Calibration (`bumpTest` false): the rows Gas, Before and After, and three hidden columns, the last holding the
// entry's detail-row SeqNo on each of its rows. Bump test: the rows Gas, Test Result (the readings
// before), Concentration (after) and Judge ("PASS" and "FAIL" in bold, "-----").
void FillHistoryTable(FlexGrid &grid, const clsHistory &history, bool bumpTest);
