#pragma once

#include "logviews/DetailFill.h"

namespace logdetail {

// The details of the calibration history and bump-test logs: their two newest tests, four rows
// each (one per gas 1 to 4: date, caption, the Before and After readings, for a bump test also the
// judgement), and for more than two tests an empty row and a total line. A gas without a name
// shows "----(---)" and dashes, its date kept only in a test's first row. Nothing merges.

// Calibration history: "DateTime", "Gas", "Before", "After".
void FillHistoryDetail(DetailFill &fill);
// Bump test: "DateTime", "Gas", "Test Result", "Concentration", "Judge".
void FillBumpDetail(DetailFill &fill);

} // namespace logdetail
