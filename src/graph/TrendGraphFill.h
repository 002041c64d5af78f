#pragma once

#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>

class GasChannelRecord;
class clsAlarm;
class clsInterval;
class uclTzkGraph;

// The one way a stored trend fills a graph, for the data view, the linked-trend viewer and the
// printed graph: five series in channel order (series c is channel c), the titles, the points
// (interval trends thinned to the samples that change, and a long trend thinned further without
// losing its peaks), the event flags of gas channels 0 to 3 of an interval trend, the "Alarm"
// flag of an alarm trend, zoom 1, the whole time range and automatic scales, then a refresh.
// The data ends at the first sample dated after 2099-12-31 23:59:59; events after it are left
// out. A trend whose dates cannot make a time axis (none before that end, dates that go backwards,
// all alike, or more than about 68 years apart: a damaged trend file) gives the graph no points
// and a notice that says so. Where the hosts differ is in the options.
namespace trendgraph {

inline constexpr qint16 kUnitLel = -173; // the IR range codes: %LEL
inline constexpr qint16 kUnitVol = -175; // and vol%
inline constexpr int kSeries = 5;

struct FillOptions
{
    // The range in which dual-unit channels are drawn: %LEL, their values as stored with the
    // second range's unit, decimals and full scale; vol%, their values converted, with their own.
    qint16 unitIR = kUnitLel;
    // Low-range channels with their low-range decimals below the low-range full scale (print and
    // linked-trend viewer); without, with their own decimals throughout (data view).
    bool lowRangeDecimals = false;
    // Thinning compares the record's spare sixth value as well (print).
    bool compareSpareValue = false;
    std::array<bool, kSeries> seriesVisible{true, true, true, true, true};
    bool eventMarksVisible = false;
    bool alarmFlagVisible = true;
    bool cursorVisible = true;
    // Widths of the data lines and of the scales; the graph's own without.
    std::optional<std::array<float, 2>> lineWidths;
};

// What decides how a channel's readings are drawn.
struct ChannelScale
{
    enum class Kind {
        Plain,    // no second range
        DualUnit, // a second range in another unit: stored in it, drawn in it or converted
        LowRange, // a second range in the same unit with its own decimals below its full scale
        // A second range in another unit without a Factor above 0 to convert it: drawn as a
        // plain channel without points (a blanked channel has Factor 0).
        Unconvertible,
    };
    Kind kind = Kind::Plain;
    bool enabled = false;
    QString name;
    QString unit;
    QString unitLow;
    float full = 0;
    float fullLow = 0;
    float desit = 0;
    float factor = 0;
    qint16 point = 0;
    qint16 pointLow = 0;
};
ChannelScale channelScale(const GasChannelRecord &record, qint16 channel);

// The graph's value of a reading: at full scale when at or above it, else rounded to the decimals
// its text shows; the graph's missing value, whatever the full scale, for no data, a status code,
// the blank marks 56797, 65287 and 65535, a channel not recorded (`recorded` false) and an
// Unconvertible channel.
float PointValue(float reading, const ChannelScale &scale, const FillOptions &options, bool recorded);

// The IR range in which an alarm trend first shows its dual-unit channels: vol% when an enabled
// channel whose unit differs from its low-range unit reads, at sample 361 (when the trend holds
// it), a reading above its full scale; else %LEL. The Factor plays no part.
qint16 AlarmTrendUnitIR(const clsAlarm &trend);

void FillIntervalTrend(uclTzkGraph &graph, const clsInterval &trend, const FillOptions &options);
// The graph of a log without a trend: empty, with the view settings of a filled one.
void FillNoTrend(uclTzkGraph &graph, const FillOptions &options);
void FillAlarmTrend(uclTzkGraph &graph, const clsAlarm &trend, const FillOptions &options);

} // namespace trendgraph
