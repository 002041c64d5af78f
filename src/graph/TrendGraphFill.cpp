/*
 * Turns a recorded interval or alarm trend into the series, points, titles and event marks of a
 * trend graph. A fill clears the graph, reads each channel's scale, adds the series, checks the
 * sample dates, and then writes either the points or a notice. Readings pass through PointValue,
 * which converts, rounds and limits them to the unit and decimals that the series was added with,
 * so the two must choose alike. Interval trends are thinned twice, first by dropping unchanged
 * samples and then by peak buckets; alarm trends keep each usable sample. The refresh comes last,
 * once the graph has all its data.
 */
#include "graph/TrendGraphFill.h"

#include "core/Globals.h"
#include "core/StatusCode.h"
#include "core/TextIds.h"
#include "core/TextResources.h"
#include "core/modGasCommon.h"
#include "graph/GraphData.h"
#include "graph/PeakDecimation.h"
#include "graph/uclTzkGraph.h"
#include "instrument/GasChannels.h"
#include "platform/WallClock.h"
#include "platform/locale.h"
#include "records/LogFields.h"
#include "records/clsAlarm.h"
#include "records/clsInterval.h"

#include <QDateTime>
#include <QFont>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace trendgraph {

namespace {

// Readings have to lie above this to be drawn. As a channel's factor it means that the channel has
// a single scale, and an event code at or above it gives no mark.
constexpr float kNoData = -101;
constexpr int kStoredValues = 6;        // a sample's five channels and its spare sixth value
constexpr qint16 kAlarmPoint = 360;     // the alarm moment of an alarm trend
constexpr qint16 kAlarmFlagAbove = 361; // trends of more samples show it
constexpr qint32 kCommonRow = 1000;     // a series index that addresses the common flag row
constexpr float kNotDrawnYet = -99.0f;  // the thinning's last drawn values at the start
const QDateTime kDataEnd = wallclock::at(QDate(2099, 12, 31), QTime(23, 59, 59));
// The longest span of dates a trend is drawn over: 2^31 - 1 seconds, about 68 years, the reach of
// the 32-bit seconds the time axis has always counted. An instrument records hours or days; dates
// further apart come from a damaged trend file, and the time labels, which show no year, could
// not tell them apart.
constexpr qint64 kLongestSpan = std::numeric_limits<qint32>::max();

using Scales = std::array<ChannelScale, kSeries>;
using PointValues = std::array<float, kSeries>;

// The points a trend gives the graph: dates and one value per series.
struct TrendPoints
{
    // Index i means the same moment in the dates and in each series, so points are added only
    // through add().
    std::vector<QDateTime> dates;
    std::array<std::vector<float>, kSeries> values;

    void add(const QDateTime &date, const PointValues &pointValues)
    {
        dates.push_back(date);
        for (int c = 0; c < kSeries; ++c)
            values[std::size_t(c)].push_back(pointValues[std::size_t(c)]);
    }
};

Scales scalesOf(const GasChannelRecord &record)
{
    Scales scales;
    for (int c = 0; c < kSeries; ++c)
        scales[std::size_t(c)] = channelScale(record, qint16(c));
    return scales;
}

// The samples a trend gives the graph: those before the first one dated after the end of the
// usable data; and, when their dates cannot make a time axis, the notice that says why.
struct UsableSamples
{
    qint32 count = 0;
    QString notice;
};

// Walks the dates once, up to the first one past the end of the data. At most one notice is set,
// by the first test that fails; an empty trend gets none. Dates 10:00, 10:05, 10:03 give the out
// of order notice, although the span from first to last is positive.
template <typename DateOf>
UsableSamples usableSamples(qint32 count, DateOf dateOf)
{
    UsableSamples usable{count, QString()};
    bool inOrder = true;
    QDateTime last;
    for (qint32 i = 0; i < count; ++i) {
        QDateTime date = dateOf(i);
        if (date > kDataEnd) {
            usable.count = i;
            break;
        }
        // Each date is compared with the one just before it; equal neighbours are in order.
        if (i > 0 && date < last)
            inOrder = false;
        last = std::move(date);
    }
    if (count == 0)
        return usable;
    if (usable.count == 0)
        usable.notice = modMain::LoadText(textid::TrendDatedPastDataEnd);
    else if (!inOrder)
        usable.notice = modMain::LoadText(textid::TrendDatesOutOfOrder);
    else if (const qint64 span = dateOf(0).secsTo(last); span == 0 && usable.count > 1)
        usable.notice = modMain::LoadText(textid::TrendDatesAllAlike);
    else if (span > kLongestSpan)
        usable.notice = modMain::LoadText(textid::TrendDatesTooFarApart);
    return usable;
}

QString titleDate(const QDateTime &date)
{
    return userlocale::mediumDateText(date.date()) + date.time().toString(QStringLiteral(" HH:mm:ss"));
}

// The common beginning of the fills. Clearing comes first, so that nothing of the previous trend
// stays beside the new one; without line widths in the options, the graph's own are left alone.
void start(uclTzkGraph &graph, const FillOptions &options)
{
    graph.Clear();
    graph.setCursorVisible(options.cursorVisible);
    QFont font = graph.font();
    font.setBold(true);
    graph.setFont(font);
    if (options.lineWidths) {
        graph.setDrawLineWidth((*options.lineWidths)[0]);
        graph.setScaleLineWidth((*options.lineWidths)[1]);
    }
}

void addSeries(uclTzkGraph &graph, const Scales &scales, const FillOptions &options)
{
    using modGasCommon::DecimalFormat;
    for (int c = 0; c < kSeries; ++c) {
        const ChannelScale &scale = scales[std::size_t(c)];
        const quint32 color = Globals::GraphColor[std::size_t(c)];
        // Unit, decimals and full scale switch together with the chosen IR unit. PointValue makes
        // the same choice for the readings, so a change here needs the same change there.
        if (scale.kind == ChannelScale::Kind::DualUnit) {
            const bool lel = options.unitIR == kUnitLel;
            graph.AddSample(scale.name, color, lel ? scale.unitLow : scale.unit,
                            DecimalFormat(lel ? scale.pointLow : scale.point), lel ? scale.fullLow : scale.full);
        } else if (scale.kind == ChannelScale::Kind::LowRange && options.lowRangeDecimals) {
            graph.AddSample(scale.name, color, scale.unit, DecimalFormat(scale.point), scale.full,
                            DecimalFormat(scale.pointLow), scale.fullLow);
        } else {
            graph.AddSample(scale.name, color, scale.unit, DecimalFormat(scale.point));
        }
        graph.setEventVisible(c, options.eventMarksVisible);
    }
}

// The first and last dates are those of the usable samples, so the title doesn't name dates that
// were cut off.
void setTitles(uclTzkGraph &graph, const GasChannelRecord &record, int kind, const QDateTime &first,
               const QDateTime &last)
{
    graph.setTitleTop(modMain::LoadText(textid::DataBrowseTitle, {record.GasBaseInfo(LogBaseInfo::Names)})
                      + QStringLiteral(" - ") + modMain::LoadText(kind));
    graph.setTitleBottom(modMain::LoadText(textid::SamplingDatesRange, {titleDate(first), titleDate(last)}));
    graph.setFormatX(QStringLiteral("hh:nn:ss"));
}

// Beyond the graph's time points, buckets of points keep their ends and peaks.
TrendPoints fitted(TrendPoints points)
{
    // All series are thinned by one common list of indexes, so a peak in one channel keeps that
    // moment in the others too. Missing values take no part in the peaks, but the first one in a
    // bucket is kept, so gaps survive.
    const std::vector<qint32> kept =
        peakdecimation::KeptPoints(points.values, graphdata::kTimePoints, graphdata::kMissing);
    // Equal sizes mean that nothing was dropped, and the points go back as they came.
    if (kept.size() == points.dates.size())
        return points;
    TrendPoints result;
    for (const qint32 i : kept) {
        PointValues values;
        for (int c = 0; c < kSeries; ++c)
            values[std::size_t(c)] = points.values[std::size_t(c)][std::size_t(i)];
        result.add(points.dates[std::size_t(i)], values);
    }
    return result;
}

void writePoints(uclTzkGraph &graph, const TrendPoints &points)
{
    for (qint32 n = 0; n < qint32(points.dates.size()); ++n) {
        graph.setvalueX(n, points.dates[std::size_t(n)]);
        for (int c = 0; c < kSeries; ++c)
            graph.setvalueY(c, n, points.values[std::size_t(c)][std::size_t(n)]);
    }
    graph.setSampleCount(qint32(points.dates.size()));
}

// Of a run of samples whose compared values all stay the same only the first and the last are
// drawn; the first and the last sample always are.
TrendPoints thinnedIntervalPoints(const clsInterval &trend, qint32 samples, const Scales &scales,
                                  const FillOptions &options)
{
    // The spare sixth value can keep a sample from being dropped, but it is not drawn itself.
    const int compared = options.compareSpareValue ? kStoredValues : kSeries;
    using Raw = std::array<float, kStoredValues>;
    const auto rawOf = [&](qint32 i) {
        Raw raw{};
        for (int c = 0; c < compared; ++c)
            raw[std::size_t(c)] = trend.GasValue(qint16(c), i).toFloat();
        return raw;
    };
    Raw last;
    last.fill(kNotDrawnYet);
    TrendPoints points;
    Raw current = rawOf(0);
    for (qint32 i = 0; i < samples; ++i) {
        // After the last sample there is no next one; the zeros standing in are not looked at, as
        // the last sample is drawn anyway.
        const Raw next = i + 1 < samples ? rawOf(i + 1) : Raw{};
        bool drawn = i == 0 || i == samples - 1;
        // A sample is drawn when it or its successor differs from the last one drawn. Values 5, 5,
        // 5, 7, 7 draw samples 0, 2, 3 and 4: sample 2 ends the flat run, so the line steps up
        // between 2 and 3 and not slantwise from 0. The comparison uses the raw readings, before
        // any conversion or rounding.
        for (int c = 0; c < compared && !drawn; ++c)
            drawn = current[std::size_t(c)] != last[std::size_t(c)] || next[std::size_t(c)] != last[std::size_t(c)];
        if (drawn) {
            PointValues values;
            // A channel that was not enabled gives missing values, so its series stays in place
            // but shows no line.
            for (int c = 0; c < kSeries; ++c)
                values[std::size_t(c)] = PointValue(current[std::size_t(c)], scales[std::size_t(c)], options,
                                                    scales[std::size_t(c)].enabled);
            points.add(trend.DateTimes(i), values);
            last = current;
        }
        current = next;
    }
    return points;
}

// Every sample of an alarm trend, without thinning or a test of the channels recorded.
TrendPoints alarmPoints(const clsAlarm &trend, qint32 samples, const Scales &scales, const FillOptions &options)
{
    TrendPoints points;
    for (qint32 t = 0; t < samples; ++t) {
        PointValues values;
        for (int c = 0; c < kSeries; ++c)
            values[std::size_t(c)] =
                PointValue(trend.Value(qint16(c), qint16(t)), scales[std::size_t(c)], options, true);
        points.add(trend.DateTimes(qint16(t)), values);
    }
    return points;
}

// Gives each channel its own row of marks, labelled with the text of the status code. Ordinary
// values, the two unit codes and events past the end of the data are passed over.
void fillIntervalEvents(uclTzkGraph &graph, const clsInterval &trend, const Scales &scales)
{
    for (int c = 0; c < instrument::kGasChannels; ++c) {
        qint32 marks = 0;
        for (qint32 e = 0; e < trend.EventCount(); ++e) {
            const QDateTime date = trend.EventDateTimes(e);
            const float code = trend.GasEvent(qint16(c), e).toFloat();
            if (date > kDataEnd || code >= kNoData || code == kUnitLel || code == kUnitVol)
                continue;
            // Only the first MaxEvents() marks are stored, in the trend's order, while the count
            // goes on.
            if (marks < graph.MaxEvents()) {
                graph.setEventX(c, marks, date);
                graph.setEventFlag(c, marks, modGasCommon::StatusText(code, scales[std::size_t(c)].point));
            }
            ++marks;
        }
        graph.setEventCount(c, marks);
    }
}

// The common end of the fills. The zero maxima make the layout take the time window and the value
// ranges from the data, and Refresh follows once these are set.
void finish(uclTzkGraph &graph, const FillOptions &options)
{
    for (int c = 0; c < kSeries; ++c)
        graph.setSampleVisible(c, options.seriesVisible[std::size_t(c)]);
    graph.setZoom(1);
    graph.setMinX(0);
    graph.setMaxX(0);
    graph.setMinY(0);
    graph.setMaxY(0);
    graph.Refresh();
}

} // namespace

ChannelScale channelScale(const GasChannelRecord &record, qint16 channel)
{
    const auto field = [&](qint32 index) { return record.GasListInfo(channel, index); };
    ChannelScale scale;
    scale.name = field(GasChannelInfo::Name).toString();
    scale.unit = field(GasChannelInfo::Unit).toString();
    scale.unitLow = field(GasChannelInfo::Unit_l).toString();
    scale.full = field(GasChannelInfo::Full).toFloat();
    scale.fullLow = field(GasChannelInfo::Full_l).toFloat();
    scale.desit = field(GasChannelInfo::Desit).toFloat();
    scale.factor = field(GasChannelInfo::Factor).toFloat();
    scale.point = qint16(field(GasChannelInfo::Point).toInt());
    scale.pointLow = qint16(field(GasChannelInfo::Point_l).toInt());
    scale.enabled = field(GasChannelInfo::Enable).toBool();
    // The order of the tests matters: the marker value of the factor is ruled out first, then
    // equal units, and only then is the factor judged as a divisor. It must be finite and above
    // zero, since PointValue divides by it for vol%; otherwise the channel's points are all
    // missing.
    if (scale.factor == kNoData)
        scale.kind = ChannelScale::Kind::Plain;
    else if (scale.unit == scale.unitLow)
        scale.kind = ChannelScale::Kind::LowRange;
    else if (std::isfinite(scale.factor) && scale.factor > 0)
        scale.kind = ChannelScale::Kind::DualUnit;
    else
        scale.kind = ChannelScale::Kind::Unconvertible;
    return scale;
}

// Gives the value to draw for one reading, or kMissing, which leaves a gap. The reading is first
// converted to the shown unit, then limited to the full scale, and rounded last.
float PointValue(float reading, const ChannelScale &scale, const FillOptions &options, bool recorded)
{
    if (!recorded || isStatusCode(reading) || scale.kind == ChannelScale::Kind::Unconvertible)
        return graphdata::kMissing;
    double value = reading;
    float fullScale = scale.full;
    qint16 decimals = scale.point;
    if (scale.kind == ChannelScale::Kind::DualUnit) {
        if (options.unitIR == kUnitLel) {
            fullScale = scale.fullLow;
            // For vol% the reading is divided by the factor and then rounded to a multiple of
            // desit: 47 with factor 20 gives 2.35, which at a step of 0.5 becomes 2.5. A reading
            // at or below kNoData is left as it is and ends as missing.
            decimals = scale.pointLow;
        } else if (reading > kNoData) {
            value = double(reading) / scale.factor;
            if (scale.desit > 0)
                value = scale.desit * std::nearbyint(value / scale.desit);
        }
    } else if (options.lowRangeDecimals && reading < scale.fullLow) {
        decimals = scale.pointLow;
    }
    // Readings above the scale are drawn at its top: 120 on a scale of 100 gives 100. A value that
    // is not a number fails this test and the next, and ends as missing.
    if (value >= fullScale)
        return fullScale;
    if (value > kNoData)
        return modGasCommon::ReadingValue(float(value), decimals);
    return graphdata::kMissing;
}

// Judges the unit from one sample, just after the alarm point. A single enabled channel with two
// different units and a valid reading above its full scale there is enough for vol%; a trend too
// short to hold that sample counts as %LEL.
qint16 AlarmTrendUnitIR(const clsAlarm &trend)
{
    constexpr qint16 kTestedSample = 361;
    if (trend.DataCount() <= kTestedSample)
        return kUnitLel;
    for (int c = 0; c < kSeries; ++c) {
        const ChannelScale scale = channelScale(trend, qint16(c));
        const float reading = trend.Value(qint16(c), kTestedSample);
        if (scale.enabled && scale.unit != scale.unitLow && !isStatusCode(reading) && reading > kNoData
            && reading > scale.full)
            return kUnitVol;
    }
    return kUnitLel;
}

void FillIntervalTrend(uclTzkGraph &graph, const clsInterval &trend, const FillOptions &options)
{
    start(graph, options);
    const Scales scales = scalesOf(trend);
    addSeries(graph, scales, options);
    const UsableSamples usable = usableSamples(trend.DataCount(), [&](qint32 i) { return trend.DateTimes(i); });
    setTitles(graph, trend, textid::IntervalTrend, trend.DateTimes(0), trend.DateTimes(usable.count - 1));
    // With a notice the series and titles are still set, but no points or events are written. An
    // empty notice is passed on as well, so that the plot is shown.
    graph.setNotice(usable.notice);
    if (usable.notice.isEmpty()) {
        writePoints(graph, fitted(thinnedIntervalPoints(trend, usable.count, scales, options)));
        fillIntervalEvents(graph, trend, scales);
    }
    finish(graph, options);
}

// Leaves an empty graph without series, titles or points, with the same settings as after a real
// fill.
void FillNoTrend(uclTzkGraph &graph, const FillOptions &options)
{
    start(graph, options);
    finish(graph, options);
}

void FillAlarmTrend(uclTzkGraph &graph, const clsAlarm &trend, const FillOptions &options)
{
    start(graph, options);
    const Scales scales = scalesOf(trend);
    addSeries(graph, scales, options);
    const UsableSamples usable = usableSamples(trend.DataCount(), [&](qint32 i) { return trend.DateTimes(qint16(i)); });
    setTitles(graph, trend, textid::AlarmTrend, trend.DateTimes(0), trend.DateTimes(qint16(usable.count - 1)));
    graph.setNotice(usable.notice);
    if (usable.notice.isEmpty()) {
        writePoints(graph, alarmPoints(trend, usable.count, scales, options));
        // The flag is placed by point number, which works because alarm points are not thinned:
        // point 360 is still sample 360. The second test makes sure that this sample is among the
        // usable ones; a trend of 400 samples with 300 usable gets no flag.
        if (trend.DataCount() > kAlarmFlagAbove && usable.count > kAlarmPoint) {
            graph.setEventFlag(kCommonRow, kAlarmPoint, QStringLiteral("Alarm"));
            graph.setEventVisible(kCommonRow, options.alarmFlagVisible);
        }
    }
    finish(graph, options);
}

} // namespace trendgraph
