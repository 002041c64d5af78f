/*
 * Turns the columns of stored rows, which may be Null, into cell texts. Numbers and dates are
 * first read into optionals, so that Null stays distinct from a stored 0, and the cell functions
 * decide at the end what an empty optional shows. ReadLogChannels gathers the columns of each gas
 * of a head row into a LogChannel, whose caption and readings then pass through CaptionCell and
 * ReadingCell to modGasCommon. Nothing is kept between calls.
 */
#include "logviews/DetailCells.h"

#include "core/DatabaseSchema.h"
#include "core/modGasCommon.h"
#include "platform/locale.h"
#include "records/LogStore.h"
#include "records/TrendLog.h"

#include <cmath>
#include <limits>

namespace logdetail {

namespace {

constexpr float kNoData = -101;
constexpr qint16 kThirdSensor = 3;

} // namespace

std::optional<float> SingleOrNull(const logstore::HeadRow &row, const QString &column)
{
    // NaN is the default passed in, and a NaN result becomes none; other numbers, 0 and negative
    // ones included, are kept.
    const float value = row.single(column, std::numeric_limits<float>::quiet_NaN());
    if (std::isnan(value))
        return std::nullopt;
    return value;
}

std::optional<QDateTime> DateOrNull(const logstore::HeadRow &row, const QString &column)
{
    const QDateTime date = row.date(column, QDateTime());
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QString WholeCell(const logstore::HeadRow &row, const QString &column)
{
    return row.isNull(column) ? kNoValue : QString::number(row.int32(column, 0));
}

QString DateCell(const std::optional<QDateTime> &date)
{
    return date ? userlocale::generalDateText(*date) : kNoValue;
}

GasRange ReadRange(const logstore::HeadRow &row, int gas, bool lowRange)
{
    const QString suffix = lowRange ? QStringLiteral("_l") : QString();
    const QString pointColumn = schema::gasColumn(gas, QStringLiteral("Point") + suffix);
    GasRange range;
    range.full = SingleOrNull(row, schema::gasColumn(gas, QStringLiteral("Full") + suffix));
    // A qint16 has no NaN to stand for Null, so Null is asked for first and leaves `point` empty.
    if (!row.isNull(pointColumn))
        range.point = row.int16(pointColumn, qint16(kNoData));
    range.unit = row.text(schema::gasColumn(gas, QStringLiteral("Unit") + suffix), QString());
    return range;
}

GasRange NullsAs(GasRange range, float number)
{
    range.full = range.full.value_or(number);
    // The decimals take the same number cut to a whole one, so `number` must fit a qint16: -101
    // gives -101 in both fields.
    range.point = range.point.value_or(qint16(number));
    return range;
}

QString ReadingCell(const std::optional<float> &value, const GasRange &normal, const GasRange &low, bool lowRange,
                    float minusOverReference)
{
    const GasRange &chosen = lowRange ? low : normal;
    // The normal full scale is needed even in the low range, since ReadingText gets it either way.
    // The decimals are needed only for the range in use: a low-range reading with Null normal
    // decimals is still made, with 0 passed for them.
    if (!value || !normal.full || !chosen.full || !chosen.point)
        return kNoValue;
    QString unitOut;
    return modGasCommon::ReadingText(*value, normal.point.value_or(0), minusOverReference, *normal.full,
                                     low.point.value_or(0), low.full.value_or(0), lowRange ? 1 : 0, normal.unit,
                                     low.unit, unitOut);
}

QString CaptionCell(const QString &name, const GasRange &normal)
{
    // A full scale of -1 leaves the number out of the caption: the place of a Null one.
    if (!normal.full)
        return modGasCommon::MakeGasCaption(name, kNoValue + normal.unit, -1, 0);
    return modGasCommon::MakeGasCaption(name, normal.unit, *normal.full, normal.point.value_or(qint16(kNoData)));
}

QString NoGasCaption()
{
    return modGasCommon::MakeGasCaption(QString(), QString(), 0, 0);
}

QString LogChannel::Reading(const std::optional<float> &value, qint16 lowBit) const
{
    if (!enabled)
        return kNoValue;
    // One common bit is enough: loFlag 6 with lowBit 2 gives 2 and the low range, with lowBit 1 it
    // gives 0 and the normal one.
    return ReadingCell(value, normal, low, (loFlag & lowBit) != 0, upperLimit);
}

std::vector<LogChannel> ReadLogChannels(const logstore::HeadRow &head, int count)
{
    std::vector<LogChannel> channels;
    for (int gas = 1; gas <= count; ++gas) {
        LogChannel channel;
        channel.name = head.text(schema::gasColumn(gas, QStringLiteral("Name")), QString());
        channel.enabled = head.flag(schema::gasColumn(gas, QStringLiteral("Enable")), false);
        channel.normal = ReadRange(head, gas, false);
        channel.low = ReadRange(head, gas, true);
        channel.upperLimit = head.single(schema::gasColumn(gas, QStringLiteral("UpperLimit")), kNoData);
        channel.loFlag = head.int16(schema::gasColumn(gas, QStringLiteral("LoFlag")), 0);
        // The hidden sensor is still appended below, so channel n stays at index n - 1 of the
        // result.
        if (gas == kThirdSensor && trendlog::IsHiddenSensor(channel.name)) {
            channel.enabled = false;
            channel.name.clear();
        }
        channels.push_back(channel);
    }
    return channels;
}

} // namespace logdetail
