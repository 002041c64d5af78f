#include "core/ValueCell.h"

#include "core/modGasCommon.h"

#include <cmath>
#include <limits>

namespace valuecell {

namespace {

const QString kNoValue = QStringLiteral("-----");

// A code's long text, when the value is a code that has one.
const char *codeText(float value)
{
    const StatusCodeEntry *entry = findStatusCode(value);
    return entry ? entry->longText : nullptr;
}

// `stored` divided by `divisor` in the range `lowRange` selects. `unit` empty on entry: the unit
// goes after the number; not empty: it comes back apart.
QString cellText(float stored, float divisor, bool lowRange, const ChannelScale &scale, QString &unit)
{
    if (const char *text = codeText(stored)) {
        unit.clear();
        return QLatin1String(text);
    }
    const float value = stored / divisor;
    if (!std::isfinite(value)) {
        unit.clear();
        return kNoValue;
    }
    return modGasCommon::ReadingText(value, scale.decimals, scale.upperLimit, scale.fullScale, scale.lowDecimals,
                                     scale.lowFullScale, lowRange ? 1 : 0, scale.unit, scale.lowUnit, unit);
}

// What a sample is divided by: the factor when it was recorded in the normal range of a dual-unit
// channel, else 1.
float sampleDivisor(bool lowRange, const ChannelScale &scale)
{
    return !lowRange && scale.dividesSamples() ? scale.factor : 1.0f;
}

QString joinedText(float stored, float divisor, bool lowRange, const ChannelScale &scale)
{
    QString unit;
    return cellText(stored, divisor, lowRange, scale, unit);
}

QString splitText(float stored, float divisor, bool lowRange, const ChannelScale &scale, QString &unit)
{
    unit = QStringLiteral(" "); // asks ReadingText for the unit apart
    return cellText(stored, divisor, lowRange, scale, unit);
}

qint16 decimalsOf(const QVariant &field)
{
    const int decimals = field.toInt();
    return decimals >= std::numeric_limits<qint16>::min() && decimals <= std::numeric_limits<qint16>::max()
               ? qint16(decimals)
               : qint16(0);
}

} // namespace

bool ChannelScale::dividesSamples() const
{
    return std::isfinite(factor) && factor > 0 && unit != lowUnit;
}

bool inLowRange(qint32 lowRangeBits, qint32 bit)
{
    return lowRangeBits != kNoDataCode && (lowRangeBits & bit) != 0;
}

ChannelScale channelScale(const GasChannelSource &record, qint16 channel)
{
    const auto field = [&](qint32 index) { return record.GasListInfo(channel, qint16(index)); };
    ChannelScale scale;
    scale.decimals = decimalsOf(field(GasChannelInfo::Point));
    scale.fullScale = field(GasChannelInfo::Full).toFloat();
    scale.upperLimit = field(GasChannelInfo::UpperLimit).toFloat();
    scale.unit = field(GasChannelInfo::Unit).toString();
    scale.lowDecimals = decimalsOf(field(GasChannelInfo::Point_l));
    scale.lowFullScale = field(GasChannelInfo::Full_l).toFloat();
    scale.lowUnit = field(GasChannelInfo::Unit_l).toString();
    scale.factor = field(GasChannelInfo::Factor).toFloat();
    return scale;
}

QString ValueText(float value, bool lowRange, const ChannelScale &scale)
{
    return joinedText(value, 1.0f, lowRange, scale);
}

QString ValueText(float value, bool lowRange, const ChannelScale &scale, QString &unit)
{
    return splitText(value, 1.0f, lowRange, scale, unit);
}

QString SampleText(float value, bool lowRange, const ChannelScale &scale)
{
    return joinedText(value, sampleDivisor(lowRange, scale), lowRange, scale);
}

QString SampleText(float value, bool lowRange, const ChannelScale &scale, QString &unit)
{
    return splitText(value, sampleDivisor(lowRange, scale), lowRange, scale, unit);
}

QString CodeText(float value, qint16 decimals)
{
    if (!std::isfinite(value))
        return kNoValue;
    return modGasCommon::StatusText(value, decimals);
}

} // namespace valuecell
