#pragma once

#include "core/GasChannelSource.h"

// How many channels the instrument has, named once for every folder that walks them (its settings,
// the logs read from it, their tables, exports and reports).
namespace instrument {

// The gas channels 0 to 3: the instrument's sensors, with their settings, readings, alarm levels
// and results.
inline constexpr int kGasChannels = 4;

// The gas channels and channel 4 after them, the temperature channel: what a log's readings, the
// settings' records of the channels and the channel columns Gas1 to Gas5 of a log hold.
inline constexpr int kChannels = kGasChannels + 1;

static_assert(GasChannelSource::kTemperatureChannel == kGasChannels,
              "the temperature channel is the channel after the gas channels");

} // namespace instrument
