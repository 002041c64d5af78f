/*
 * Turns what a snap record stores into scales, reading texts and status codes. A caller takes the
 * scales once for the log and hands the channel's scale to ReadingText for each row. StatusCode
 * needs no scale, since it works from the stored flags alone.
 */
#include "logviews/SnapshotCells.h"

#include "core/modGasCommon.h"
#include "records/clsSnapShot.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace snapshotcells {

namespace {

// The status flags of a reading as the 16-bit value they are stored as.
qint16 statusFlags(float flags)
{
    // NaN would pass through the clamp unchanged, and its conversion to an integer is undefined;
    // infinities also count as no flags here.
    if (!std::isfinite(flags))
        return 0;
    using Limits = std::numeric_limits<qint16>;
    // Clamping keeps the conversion in range: 40000 becomes 32767.
    return qint16(std::clamp(std::nearbyint(flags), float(Limits::min()), float(Limits::max())));
}

} // namespace

valuecell::ChannelScale PlainScale(const clsSnapShot &record, qint16 channel)
{
    valuecell::ChannelScale scale = valuecell::channelScale(record, channel);
    scale.upperLimit = 0;
    return scale;
}

std::array<valuecell::ChannelScale, instrument::kChannels> ReadingScales(const clsSnapShot &record)
{
    std::array<valuecell::ChannelScale, instrument::kChannels> scales;
    for (qint16 channel = 0; channel < GasChannelSource::kTemperatureChannel; ++channel)
        scales[std::size_t(channel)] = valuecell::channelScale(record, channel);
    scales[GasChannelSource::kTemperatureChannel] = PlainScale(record, GasChannelSource::kTemperatureChannel);
    return scales;
}

QString ReadingText(const clsSnapShot &record, qint16 channel, qint32 row, const valuecell::ChannelScale &scale)
{
    QString text = valuecell::ValueText(record.GasValue(channel, row), false, scale);
    // A row that recorded another gas than the channel's gets the suffix, as in "12 (Hexane)"; the
    // other channels keep the bare value.
    if (channel == 0 && record.HCname(row) != record.GasListInfo(0, GasChannelInfo::Name).toString())
        text += QStringLiteral(" (") + record.HCname(row) + QLatin1Char(')');
    return text;
}

qint16 StatusCode(const clsSnapShot &record, qint16 channel, qint32 row)
{
    return modGasCommon::AlarmFlagCode(statusFlags(record.GasEvent(channel, row)));
}

} // namespace snapshotcells
