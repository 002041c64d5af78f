#pragma once

#include <QVariant>
#include <QtGlobal>

// The numbered fields of a gas channel of a stored log (`GasListInfo(gasNo, index)`).
namespace GasChannelInfo {
constexpr qint32 Name = 0;
constexpr qint32 Full = 1;
constexpr qint32 Desit = 2;
constexpr qint32 Point = 3;
constexpr qint32 Unit = 4;
constexpr qint32 Max = 5;
constexpr qint32 Min = 6;
constexpr qint32 Avr = 7;
constexpr qint32 MaxDate = 8;
constexpr qint32 MinDate = 9;
constexpr qint32 Enable = 10;
constexpr qint32 Warning = 11;
constexpr qint32 Alarm = 12;
constexpr qint32 Stel = 13;
constexpr qint32 Twa = 14;
constexpr qint32 Ratio = 15;
constexpr qint32 Third = 16;
constexpr qint32 LoFlag = 17;
constexpr qint32 Change = 18;
constexpr qint32 Factor = 19;
constexpr qint32 Full_l = 20;
constexpr qint32 Desit_l = 21;
constexpr qint32 Point_l = 22;
constexpr qint32 Unit_l = 23;
constexpr qint32 UpperLimit = 24;
constexpr qint32 Count = 25;
} // namespace GasChannelInfo

// The bits of a channel's LoFlag field (GasChannelInfo::LoFlag): a set bit means that the statistic
// or alarm level is held in the channel's low range.
namespace LowRangeBit {
constexpr qint16 Warning = 1;
constexpr qint16 Alarm = 2; // the alarm and the high alarm
constexpr qint16 Stel = 4;
constexpr qint16 Twa = 8;
constexpr qint16 Avr = 16;
constexpr qint16 Max = 32;
constexpr qint16 Min = 64;
} // namespace LowRangeBit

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

    // The channel after gas channels 0 to 3 that holds the temperature.
    static constexpr qint16 kTemperatureChannel = 4;

    virtual ~GasChannelSource() = default;

    // Field `types` of channel `gasNo` (0 name, 1 full scale, 3 decimals, 4 unit, ...); an
    // invalid QVariant for a channel the record does not hold.
    virtual QVariant GasListInfo(qint16 gasNo, qint16 types) const = 0;
    virtual CaptionRule captionRule() const = 0;
};
