#pragma once

#include "core/GasChannelSource.h"
#include "core/StatusCode.h"

#include <QString>
#include <QtGlobal>

// The text of one value cell of a stored log: a reading, a statistic or an alarm level of one gas
// channel. The one rule of every table, summary, viewer and export that shows such values:
//
//  - a value that is a status code or a blank mark (StatusCode.h: -101 no data, -121, -118, the
//    image marks 56797, 65287 and 65535, the alarm, failure and mode codes) shows the code's long
//    text, as modGasCommon::StatusText writes it: never divided, never "-OVER", never as a negative
//    number, never with a unit;
//  - a value that is not a finite number shows "-----";
//  - any other value is written by modGasCommon::ReadingText with the channel's settings in the
//    range the value was recorded in: "-OVER" below a tenth of the negative upper limit (when the
//    limit is above 0), "-----" when the channel's full scale is -101, "OVER" (normal range) or
//    "over" (low range) when the value rounded to the range's decimals exceeds the range's full
//    scale, else the number with the range's decimals, a blank and the range's unit.
//
// Trend samples of a dual-unit channel (a low range in a unit of its own, with a Factor from the
// low-range unit to the normal one) are stored in the low-range unit: SampleText divides a sample
// recorded in the normal range by the Factor and shows it in the normal unit, and shows a sample
// recorded in the low range as stored, in the low-range unit. Statistics, levels and the readings
// of other logs are stored in the unit of the range they were recorded in: ValueText.
namespace valuecell {

// What the cells of one channel are written with.
struct ChannelScale
{
    qint16 decimals = 0;
    float fullScale = kNoDataCode; // -101: the channel has no gas
    float upperLimit = 0;          // above 0: a value below a tenth of its negative reads "-OVER"
    QString unit;
    qint16 lowDecimals = 0;
    float lowFullScale = 0;
    QString lowUnit;
    float factor = kNoDataCode; // stored sample / factor = value in the normal unit

    // A sample recorded in the normal range is divided: the factor is a finite number above 0 (so
    // never -101, the factor of a channel without a second range, nor 0, that of a blanked
    // channel) and the low-range unit differs from the unit.
    bool dividesSamples() const;
};

// Whether a value was recorded in the low range, by the low-range bits stored with its channel or
// entry and the value's own bit. Bits of no data (-101: a log stored without them) select none.
bool inLowRange(qint32 lowRangeBits, qint32 bit);

// The settings of channel `channel` of a stored log: GasChannelInfo Point, Full, UpperLimit, Unit,
// Point_l, Full_l, Unit_l and Factor. A field the record does not hold reads as 0 or an empty unit.
ChannelScale channelScale(const GasChannelSource &record, qint16 channel);

// A value as stored, in the range `lowRange` selects: "12.5 ppm", "OVER", "-----".
QString ValueText(float value, bool lowRange, const ChannelScale &scale);
// The same with the unit apart, for an export that gives units a column of their own: the number
// or word alone, and in `unit` the unit of the range for a number or an over-range word ("" for
// codes, marks, "-----" and "-OVER").
QString ValueText(float value, bool lowRange, const ChannelScale &scale, QString &unit);

// A trend sample: as ValueText, after dividing a sample of a dual-unit channel recorded in the
// normal range by the factor.
QString SampleText(float value, bool lowRange, const ChannelScale &scale);
QString SampleText(float value, bool lowRange, const ChannelScale &scale, QString &unit);

// An event code of a channel: the code's long text, "-----" for a value that is not a finite
// number, any other value as a number with `decimals` decimals (0 to 3; none for another count).
QString CodeText(float value, qint16 decimals);

} // namespace valuecell
