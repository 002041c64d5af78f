#pragma once

#include "logviews/DetailFill.h"
#include "records/EventKinds.h"

namespace logdetail {

// The detail of a log that is a list of dated records (an event kind): the headings, then its
// records newest first, one per row; a log of more than ten records shows its eight newest, an
// empty row and a total line. The channel column of the gas event lists is hidden. A database
// without the SensorHistory table shows a sensor change log as the headings and one empty row; a
// column that table lacks shows an empty cell.
void FillEventDetail(DetailFill &fill, const eventkinds::EventKind &kind);

} // namespace logdetail
