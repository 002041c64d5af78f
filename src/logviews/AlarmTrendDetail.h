#pragma once

#include "instrument/GasChannels.h"
#include "logviews/DetailFill.h"

#include <QString>

#include <array>
#include <optional>

namespace logdetail {

// The five channel values of an alarm trend at its alarm moment, record 361 of its trend file
// (360 samples lie before the alarm): all -101 when the file holds fewer than 361 whole records.
// Nothing when the file is missing (an empty path included) or cannot be read. The file is opened
// read-only.
std::optional<std::array<float, instrument::kChannels>> ReadAlarmPointValues(const QString &trendFilePath);

// The detail of an alarm trend: a property/value table of 15 rows by 6 columns from its Log_Head
// row: the identity with the alarm date, the captions, the channels' readings at the alarm moment
// (channel 5 the temperature) and the alarm levels. When the trend file is missing or unreadable
// the reading row shows "-----" throughout and the fill ends with a notice. Without a Log_Head row
// only the heading row is written.
void FillAlarmTrendDetail(DetailFill &fill);

} // namespace logdetail
