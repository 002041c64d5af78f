#include "core/modGasCommon.h"

#include "core/TextHelpers.h"
#include "platform/Failure.h"
#include "platform/NumberFormat.h"
#include "platform/locale.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace modGasCommon {

namespace {

constexpr float kNoData = kNoDataCode;
constexpr QLatin1String kNoCaption("----(---)");

// A number text read the way every numeric field is read (a point in any locale); nothing for a
// text that is not a number or does not fit single precision.
std::optional<float> readNumber(const QString &text)
{
    const std::optional<double> number = texthelpers::localeNumber(text);
    if (!number || std::fabs(*number) > std::numeric_limits<float>::max())
        return std::nullopt;
    return float(*number);
}

// A number as it is shown with a point, read back as single precision (infinite beyond it): the
// value that is judged against a full scale. Called for every cell of a long table, so it reads
// the plain digits itself rather than through the locale.
float shownValue(const QString &pointText)
{
    const QByteArray digits = pointText.toLatin1();
    double number = 0;
    std::from_chars(digits.constData(), digits.constData() + digits.size(), number);
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    if (std::fabs(number) > std::numeric_limits<float>::max())
        return number < 0 ? -kInfinity : kInfinity;
    return float(number);
}

// The decimals of the "#0" to "#0.000" patterns of readings and instrument fields.
int readingDecimals(qint16 decimals)
{
    return decimals >= 0 && decimals <= 3 ? decimals : 0;
}

// "name(full scale unit)". A full scale that holds no value (none given) shows as the captions of
// channels without a gas show theirs, "(---)", without a unit: never as the number that marks it.
QString captionOf(const QString &name, const std::optional<QString> &fullScaleText, const QString &unit)
{
    if (!fullScaleText)
        return name + QStringLiteral("(---)");
    return name + QLatin1Char('(') + *fullScaleText + unit + QLatin1Char(')');
}

// The full scale with the channel's decimals, in single or double precision as it is held; none
// for the no-data code.
template <typename Number>
std::optional<QString> fullScaleText(Number fullScale, qint16 decimals)
{
    if (fullScale == Number(kNoDataCode))
        return std::nullopt;
    return numberformat::userText(fullScale, numberformat::patternDecimals(DecimalFormat(decimals)));
}

struct AlarmFlag
{
    qint16 bit;
    qint16 code;
};
// In the order the bits are tested: the first set bit decides.
constexpr std::array<AlarmFlag, 8> kAlarmFlags = {{
    {0x08, -105}, // STEL
    {0x40, -112}, // A-1H
    {0x10, -106}, // TWA
    {0x80, -107}, // OVER
    {0x04, -110}, // ALARM H
    {0x02, -104}, // ALARM
    {0x01, -103}, // WARNING
    {0x20, -111}, // MINUS
}};

struct ThresholdWord
{
    const char *prefix;
    qint16 code;
};
// The words a level field may hold instead of a number, by their first three letters. The
// failure and range words ("FAI", "MAX", "MIN") carry no level and give -101 like any other text.
constexpr std::array<ThresholdWord, 6> kThresholdWords = {{
    {"OVE", -107},
    {"WAR", -103},
    {"ALR", -104},
    {"STE", -105},
    {"TWA", -106},
    {"NOR", -102},
}};

constexpr std::array<qint16, 7> kIntervals = {10, 20, 30, 60, 180, 300, 600};
constexpr qint16 kOtherIntervalIndex = 5;

qint16 decimalsOf(const QVariant &decimals)
{
    bool ok = false;
    const int count = decimals.toInt(&ok);
    if (!ok || count < std::numeric_limits<qint16>::min() || count > std::numeric_limits<qint16>::max())
        return qint16(kNoDataCode);
    return qint16(count);
}

// The full scale as the record returns it: single precision unless the rule keeps it as stored.
// A field that is not a number adds nothing to the caption.
std::optional<QString> recordFullScaleText(const QVariant &fullScale, qint16 decimals,
                                           GasChannelSource::CaptionRule rule)
{
    bool ok = false;
    if (rule == GasChannelSource::CaptionRule::FullScaleAsStored && fullScale.typeId() != QMetaType::Float) {
        const double value = fullScale.toDouble(&ok);
        return ok ? fullScaleText(value, decimals) : QString();
    }
    const float value = fullScale.toFloat(&ok);
    return ok ? fullScaleText(value, decimals) : QString();
}

} // namespace

// ---------------------------------------------------------------- status codes and event codes

QString StatusText(float value, qint16 decimals)
{
    const StatusCodeEntry *entry = findStatusCode(value);
    if (entry && entry->longText)
        return QLatin1String(entry->longText);
    return numberformat::userText(value, readingDecimals(decimals));
}

float ReadingValue(float value, qint16 decimals)
{
    return float(numberformat::roundedValue(value, readingDecimals(decimals)));
}

QString EventName(qint32 code)
{
    const StatusCodeEntry *entry = findStatusCode(code);
    return entry ? QString(QLatin1String(entry->shortName)) : QString();
}

qint16 EventCode(const QString &number)
{
    const std::optional<float> value = readNumber(number);
    if (!value)
        return qint16(kNoDataCode);
    const double eventNumber = std::nearbyint(*value); // half to even, the default rounding mode
    if (eventNumber < 0 || eventNumber > std::numeric_limits<qint16>::max())
        return qint16(kNoDataCode);
    for (const StatusCodeEntry &entry : kStatusCodes) {
        if (entry.eventNumber == eventNumber)
            return qint16(entry.code);
    }
    return qint16(kNoDataCode);
}

qint16 AlarmFlagCode(qint16 flags)
{
    constexpr qint16 kAllFlags = 255;
    if (flags <= 0 || flags == kAllFlags)
        return qint16(kNoDataCode);
    for (const AlarmFlag &flag : kAlarmFlags) {
        if (flags & flag.bit)
            return flag.code;
    }
    return qint16(kNoDataCode);
}

// ---------------------------------------------------------------- reading and value texts

QString ReadingText(float value, qint16 decimals, float upperLimit, float fullScale, qint16 lowDecimals,
                    float lowFullScale, qint16 lowRangeFlag, const QString &unit, const QString &lowUnit,
                    QString &unitOut)
{
    const StatusCodeEntry *entry = findStatusCode(value);
    if (entry && entry->family == StatusFamily::BlankMark) {
        unitOut.clear();
        return QLatin1String(entry->longText);
    }
    if (upperLimit > 0 && value < -(upperLimit / 10.0f)) {
        unitOut.clear();
        return QStringLiteral("-OVER");
    }

    const bool lowRange = lowRangeFlag != 0;
    const qint16 chosenDecimals = lowRange ? lowDecimals : decimals;
    const float chosenFullScale = lowRange ? lowFullScale : fullScale;
    const QString &chosenUnit = lowRange ? lowUnit : unit;
    const QString overWord = lowRange ? QStringLiteral("over") : QStringLiteral("OVER");

    if (fullScale == kNoData) {
        unitOut.clear();
        return QStringLiteral("-----");
    }
    // Over range is judged on the value as it is shown, after rounding.
    QString text = numberformat::pointText(value, readingDecimals(chosenDecimals));
    const bool overRange = shownValue(text) > chosenFullScale;
    const QString shown = overRange ? overWord : text.replace(QLatin1Char('.'), userlocale::decimalSymbol());

    if (!unitOut.isEmpty()) {
        unitOut = chosenUnit;
        return shown;
    }
    return overRange ? shown : shown + QLatin1Char(' ') + chosenUnit;
}

QString UnitText(qint16 unitCode, float ratio, float value, float limit, const QString &alternativeUnit,
                 const QString &unit)
{
    if (ratio > 0) {
        switch (unitCode) {
        case -173: return QStringLiteral(" %LEL");
        case -174: return QStringLiteral(" ppm");
        case -175: return QStringLiteral(" vol%");
        default: return QString();
        }
    }
    const bool alternative = !alternativeUnit.isEmpty() && value > limit;
    return QLatin1Char(' ') + (alternative ? alternativeUnit : unit);
}

QString OverText(const QString &text, float fullScale)
{
    if (fullScale == kNoData)
        return QStringLiteral("-----");
    const std::optional<float> value = readNumber(text);
    if (value && (*value < 0 || *value > fullScale))
        return QStringLiteral("OVER");
    return text;
}

QString GasCaption(const GasChannelSource *record, qint16 channel)
{
    if (!record)
        return kNoCaption;
    const QString name = record->GasListInfo(channel, GasChannelInfo::Name).toString();
    if (name.trimmed().isEmpty())
        return kNoCaption;
    const GasChannelSource::CaptionRule rule = record->captionRule();
    if (rule == GasChannelSource::CaptionRule::TemperatureChannel && channel == GasChannelSource::kTemperatureChannel)
        return QStringLiteral("Temperature");
    const qint16 decimals = decimalsOf(record->GasListInfo(channel, GasChannelInfo::Point));
    const QVariant fullScale = record->GasListInfo(channel, GasChannelInfo::Full);
    return captionOf(name, recordFullScaleText(fullScale, decimals, rule),
                     record->GasListInfo(channel, GasChannelInfo::Unit).toString());
}

namespace detail {
QString channelCaption(const QString &name, float fullScale, qint16 decimals, const QString &unit)
{
    if (name.trimmed().isEmpty())
        return kNoCaption;
    return captionOf(name, fullScaleText(fullScale, decimals), unit);
}
} // namespace detail

QString MakeGasCaption(const QString &name, const QString &unit, float fullScale, qint16 decimals)
{
    if (!name.trimmed().isEmpty() && fullScale == -1.0f)
        return captionOf(name, QString(), unit);
    return detail::channelCaption(name, fullScale, decimals, unit);
}

QString DecimalFormat(qint16 decimals)
{
    if (decimals == 0)
        return QStringLiteral("#0");
    if (decimals >= 1 && decimals <= kMostDecimals)
        return QStringLiteral("#0.") + QString(decimals, QLatin1Char('0'));
    return QString();
}

qint16 DecimalsOf(const QString &text)
{
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    if (point < 0)
        return 0;
    const qsizetype count = text.size() - point - 1;
    if (count > std::numeric_limits<qint16>::max())
        throw Failure(Failure::Kind::Overflow, QStringLiteral("Overflow"));
    return qint16(count);
}

std::optional<QString> InstValueText(float value, qint16 decimals)
{
    constexpr qsizetype kFieldWidth = 8;
    if (std::isnan(value) || value < 0)
        return QString(kFieldWidth, QLatin1Char('*'));
    if (!std::isfinite(value))
        return std::nullopt;
    const int fieldDecimals = decimals >= 1 && decimals <= 3 ? decimals : 0;
    const QString text = numberformat::pointText(value, fieldDecimals);
    if (text.size() > kFieldWidth)
        return std::nullopt;
    return text.rightJustified(kFieldWidth, QLatin1Char(' '));
}

float RoundToStep(float value, float step)
{
    if (value < 0)
        return 0;
    if (step == 0)
        return value;
    const float quotient = value / step;
    if (!std::isfinite(quotient))
        return value;
    return float(std::nearbyint(quotient)) * step; // half to even
}

qint16 IntervalIndex(qint16 seconds)
{
    for (std::size_t i = 0; i < kIntervals.size(); ++i) {
        if (kIntervals[i] == seconds)
            return qint16(i);
    }
    return kOtherIntervalIndex;
}

float ExpandValue16(qint32 raw)
{
    constexpr qint32 kPlainLimit = 0xD000;
    if (raw <= kPlainLimit)
        return float(raw);
    return float((qint64(raw) - kPlainLimit) * 100 + 50000);
}

// ---------------------------------------------------------------- instrument reply values

float ThresholdValue(const QString &text)
{
    if (const std::optional<float> value = readNumber(text))
        return *value;
    const QString word = text.trimmed().left(3).toUpper();
    for (const ThresholdWord &known : kThresholdWords) {
        if (word == QLatin1String(known.prefix))
            return known.code;
    }
    return kNoData;
}

std::optional<GasRecord> readGasRecord(const QString &record)
{
    if (record.size() < kGasRecordLength)
        return std::nullopt;
    if (record == QString(kGasRecordLength, QLatin1Char('*')))
        return GasRecord{};

    const QString resolutionField = record.mid(21, 8);
    const std::optional<float> fullScale = readNumber(record.mid(13, 8));
    const std::optional<float> resolution = readNumber(resolutionField);
    if (!fullScale || !resolution)
        return std::nullopt;
    GasRecord gas;
    gas.hasGas = true;
    gas.name = record.mid(3, 10).trimmed();
    gas.fullScale = *fullScale;
    gas.resolution = *resolution;
    gas.decimals = DecimalsOf(resolutionField);
    gas.unit = record.mid(29, 4).trimmed();
    return gas;
}

std::optional<AlarmPoints> readAlarmPoints(const clsToken &tokens)
{
    constexpr qint16 kFields = 6;
    if (tokens.TokenCount() < kFields)
        return std::nullopt;
    const std::optional<float> channel = readNumber(tokens.Tokens(0));
    if (!channel || *channel != std::trunc(*channel) || *channel < 0 || *channel >= kLevelChannels)
        return std::nullopt;
    AlarmPoints points;
    points.channel = qint16(*channel);
    for (std::size_t i = 0; i < points.levels.size(); ++i)
        points.levels[i] = ThresholdValue(tokens.Tokens(qint16(i + 1)));
    return points;
}

} // namespace modGasCommon
