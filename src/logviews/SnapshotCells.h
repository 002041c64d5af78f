#pragma once

#include "core/ValueCell.h"
#include "instrument/GasChannels.h"

#include <QString>
#include <QtGlobal>

#include <array>

class clsSnapShot;

// The cells of a snap log that the data view's table and the export share.
namespace snapshotcells {

// The snapshot mode (Log_Head.LunchBreak) of a benzene-select reading of the concentration.
constexpr qint16 kConcentrationMode = 4;

// The log's settings of channel `channel` for readings that never read "-OVER" (the temperature
// channel, the benzene channel of a benzene-select log): normal range, no upper limit.
valuecell::ChannelScale PlainScale(const clsSnapShot &record, qint16 channel);

// The settings of channels 0 to 4 for the readings: the log's, normal range only; the temperature
// channel never reads "-OVER".
std::array<valuecell::ChannelScale, instrument::kChannels> ReadingScales(const clsSnapShot &record);

// The reading of channel `channel` in row `row`, as ValueText writes it with `scale`; channel 0
// is followed by " (" the gas name the row recorded and ")" when that name differs from the
// channel's (an exact comparison).
QString ReadingText(const clsSnapShot &record, qint16 channel, qint32 row, const valuecell::ChannelScale &scale);

// The status code of the alarm flags stored with a reading: modGasCommon::AlarmFlagCode of the
// flags taken as a 16-bit value (-101 for no flag).
qint16 StatusCode(const clsSnapShot &record, qint16 channel, qint32 row);

} // namespace snapshotcells
