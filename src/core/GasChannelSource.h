#pragma once

#include <QVariant>
#include <QtGlobal>

// What the shared texts read of a stored log record: the fields of its gas channels. The record
// classes (interval and alarm trends, snapshots, leak checks, calibration history) implement it.
class GasChannelSource
{
public:
    // How a caption treats the record's channels.
    enum class CaptionRule {
        Plain,              // the full scale read as single precision
        TemperatureChannel, // as Plain, and a named channel 4 is the temperature channel
        FullScaleAsStored,  // the full scale formatted as the record holds it
    };

    virtual ~GasChannelSource() = default;

    // Field `types` of channel `gasNo` (0 name, 1 full scale, 3 decimals, 4 unit, ...); an
    // invalid QVariant for a channel the record does not hold.
    virtual QVariant GasListInfo(qint16 gasNo, qint16 types) const = 0;
    virtual CaptionRule captionRule() const = 0;
};
