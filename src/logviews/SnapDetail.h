#pragma once

#include "logviews/DetailFill.h"

namespace logdetail {

// The detail of a snap log: a property/value table of 10 rows by 6 columns, the identity from its
// Log_Head row, then from its newest SnapShot row the captions of gases 1 to 4 and the readings of
// gases 1 to 4 and the temperature. The enabled flags and minus-over references come from the
// Log_Head row; a hidden third sensor (by the snapshot's name) shows as a channel without a name.
void FillSnapDetail(DetailFill &fill);

} // namespace logdetail
