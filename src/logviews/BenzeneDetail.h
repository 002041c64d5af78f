#pragma once

#include "logviews/DetailFill.h"

namespace logdetail {

// The detail of a benzene-select snap log: a property/value table of 10 rows by 2 columns, the
// identity from its Log_Head row, then the caption and reading of the first gas (1 to 6) of its
// newest SnapShot row that has a name, labelled "Concentration" for snapshot mode 4 (the log's
// LunchBreak) and "STEL" otherwise. The reading shows only when the Log_Head row enables the gas.
// Gas 6 is never written by the snapshot import: a Null name is no name and a Null number -101.
void FillBenzeneDetail(DetailFill &fill);

} // namespace logdetail
