#pragma once

#include "logviews/DetailFill.h"

namespace logdetail {

// The detail of an interval trend or bar-hole log: a property/value table of 19 rows by 6 columns
// from its Log_Head row alone (its trend file is never opened): the identity with the sampling
// period, the gas captions, the stored average, maximum and minimum with their times, and the
// alarm levels. A bar-hole log shows "-----" for its data count and hides the average and the
// Warning, Alarm, AlarmH and STEL rows. Without a Log_Head row only the heading row is written.
void FillTrendDetail(DetailFill &fill, bool barHole);

} // namespace logdetail
