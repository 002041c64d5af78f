#pragma once

#include "pages/DetailFill.h"
#include "records/LogType.h"

namespace logdetail {

// The detail of a log that is a list of dated records: the headings, then its records newest
// first, one per row; a log of more than ten records shows its eight newest, an empty row and a
// total line. The channel column of the alarm and trouble event lists is hidden. A database without
// the SensorHistory table shows a sensor change log as the headings and one empty row; a column
// that table lacks shows an empty cell.
// `type` is one of the listed kinds: alarm, trouble and power events, setting changes and sensor
// change history.
void FillEventDetail(DetailFill &fill, LogType type);

} // namespace logdetail
