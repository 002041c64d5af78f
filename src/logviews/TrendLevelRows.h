#pragma once

#include "logviews/DetailCells.h"

#include <span>

class FlexGrid;
namespace logstore {
class HeadRow;
}

namespace logdetail {

// The alarm-level rows that end the channel block of the interval and alarm trend details, from
// `firstRow` on: Warning, Alarm, AlarmH, STEL and TWA, each the level of gases 1 to 4 as a
// reading (in the low range when the level's bit of the channel's LoFlag is set: 1, 2, 2, 4, 8)
// and "*****" in the temperature column. The TWA label carries "(A-1H)" when the log's AH1 is set.
void WriteLevelRows(FlexGrid &grid, const logstore::HeadRow &head, std::span<const LogChannel> gases, int firstRow);

} // namespace logdetail
