#pragma once

// A dump image with both trend regions full: the interval-trend ring (a log of
// kLongLogSamples samples, then shorter logs up to the ring's last block) and all ten alarm
// trends, four gases and the temperature each. For the benchmarks of the trend import and of
// what shows the stored trends.

#include "support/DumpImageBuilder.h"

namespace fulltrendimage {

inline constexpr int kLongLogSamples = 54001;

DumpImageBuilder build();

} // namespace fulltrendimage
