#pragma once

#include "logviews/DetailFill.h"

namespace logdetail {

// The detail of a leak-check snap log: a property/value table of 10 rows, the identity from its
// Log_Head row, then from its newest Leak row the mode and gas 1, plus a column for gas 2 and one
// for gas 4 when the leak row enables them. A gas's reading shows only when the Log_Head row
// enables it too.
void FillLeakDetail(DetailFill &fill);

} // namespace logdetail
