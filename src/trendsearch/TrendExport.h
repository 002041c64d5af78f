#pragma once

#include "records/LogType.h"

class clsAlarm;
class clsInterval;

namespace dataexport {

class ExportLines;

// The export of a trend log as the data view loaded it: the title, the property rows (name, the
// sampling period or alarm time, identity, data count, interval), a row per gas channel 0 to 4
// with its statistics and alarm levels, an empty line, and the data table.
//
// An interval trend lists its samples and events merged in time order, numbered
// together; an event whose codes hold a range change (LEL, ppm, vol) and no other code below -101
// is left out unless DebugView is on, and range codes read "-----" unless DebugView is on. A
// bar-hole log (`types` BarHole) has no data table and ends with a second empty line. Between
// two items of the table the walk lets the window's events through, the user's input waiting
// (shortsteps::PassEvents), so the window keeps painting while the browsed log cannot change.
// `unitColumns`: each sample value and its unit stand in cells of their own (the heading gets an
// empty cell after each gas caption but the last; an event's text stands in the unit cell). Throws
// the Failure of a record that cannot be read.
void WriteIntervalExport(ExportLines &out, clsInterval &record, LogType types, bool unitColumns);
// An alarm trend: its samples in order, numbered from 1.
void WriteAlarmExport(ExportLines &out, const clsAlarm &record, bool unitColumns);

} // namespace dataexport
