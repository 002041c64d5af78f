#pragma once

class FlexGrid;
class clsInterval;

// The table of an interval trend (LogType 1) on the data view's table grid: its samples and events merged in
// time order, one row each (number, date and time, gas channels 0 to 3, temperature), every row
// keeping its date-time as row data. `eventOnly` (the Event Only box) leaves the samples out. An event that holds only
// IR range changes on channels 0 to 3 is left out unless DebugView is on; the codes of the other
// events show as their texts on their status colours, in bold when the table has at most 5,400
// rows or the view is condensed. An item dated after 2099 ends the table at the last row written.
// Writes the summary grid's Data Count (samples and events held, less the events left out) and,
// after such an end, its sampling period up to the last row's date.
void FillIntervalTable(FlexGrid &grid, FlexGrid &summary, clsInterval &record, bool eventOnly);
