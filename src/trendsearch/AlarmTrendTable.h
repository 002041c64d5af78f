#pragma once

class FlexGrid;
class clsAlarm;

// The table of an alarm trend: one row per sample (number, date and time, gas channels 0 to 3,
// temperature), each keeping its date-time as row data. The row of the alarm moment, 361, is red
// from the date column on and scrolled to the middle of the view. A sample dated after 2099 and
// the samples after it leave their rows empty. Shown by the data view and by the linked-trend
// viewer.
void FillAlarmTable(FlexGrid &grid, const clsAlarm &record);

// Scrolls the alarm row of a filled table to the middle of the view, as far as the table allows.
// A window that fills its table before it is shown calls it again once the table has its size.
void CentreAlarmRow(FlexGrid &grid);
