/*
 * Derives cursor, readout, event search and zoom results from the graph's state without drawing
 * anything. KeepCursorInWindow uses FindSample to bring CursorIndex into the points in use;
 * ReadoutText and ReadoutBottom then index with it unchecked, so it must be valid before they run.
 * ReadoutBottom and SearchEvent rely on the layout and marks of the last paint. scrolledWindowEnd
 * divides by the zoom, which zoomWindow keeps at 1 or more.
 */
#include "graph/GraphCursor.h"

#include "graph/GraphLayout.h"
#include "platform/NumberFormat.h"
#include "platform/locale.h"
#include "platform/oledate.h"

#include <algorithm>
#include <cmath>

namespace graphcursor {

namespace {

constexpr double kFar = 99999999;
constexpr double kNearInY = 180;   // twips
constexpr double kNearInTime = 40; // a fortieth of the window
const QString kDefaultFormat = QStringLiteral("##0.0");
constexpr double kRoundingSlack = 1e-6; // twips

// Halves go to the even neighbour in the default rounding mode: 1.5 and 2.5 both give 2.
qint32 nearest(double value)
{
    return qint32(std::nearbyint(value));
}

double secondsAt(const GraphData &graph, qint32 point)
{
    return double(graph.TimeAxis[std::size_t(point)].Seconds);
}

QString valueText(const GraphSeries &series, float value)
{
    // Tested before LowLimit, or a missing sample would be formatted as a reading of -0.01.
    if (value == graphdata::kMissing)
        return QStringLiteral("-----");
    const QString &format = value < series.LowLimit ? series.FormatYLow : series.FormatY;
    return numberformat::userText(value, numberformat::patternDecimals(format));
}

} // namespace

qint32 FindSample(const GraphData &graph, double seconds)
{
    const qint32 count = graph.usedSampleCount();
    if (count == 0 || seconds <= secondsAt(graph, 0))
        return 0;
    for (qint32 t = 0; t < count; ++t) {
        if (seconds < secondsAt(graph, t))
            return t;
    }
    return count - 1;
}

void KeepCursorInWindow(GraphData &graph)
{
    const qint32 count = graph.usedSampleCount();
    if (count == 0)
        return;
    graph.CursorIndex = std::clamp(graph.CursorIndex, 0, count - 1);
    const double cursor = secondsAt(graph, graph.CursorIndex);
    if (cursor >= graph.MinX && cursor <= graph.MaxX)
        return;
    const double bound = cursor < graph.MinX ? graph.MinX : graph.MaxX;
    qint32 point = FindSample(graph, bound);
    // Past the last point this steps to `count`, which the clamp takes back. Otherwise the step
    // below goes from the first point after the bound to the one before it: with points at 0, 10,
    // 20 and 30 and a window from 12 to 25, a cursor at 0 finds 20 and lands on 10, one at 30
    // lands on 20.
    if (bound > secondsAt(graph, point))
        ++point;
    if (point < count && bound < secondsAt(graph, point))
        --point;
    // A window before or after the data leaves the cursor on its first or last point.
    graph.CursorIndex = std::clamp(point, 0, count - 1);
}

QString ReadoutText(GraphData &graph)
{
    const qint32 point = graph.CursorIndex;
    QString text = QLatin1Char('[') + userlocale::monthDayTimeText(graph.TimeAxis[std::size_t(point)].Date)
                   + QStringLiteral("]\n");
    for (qint32 s = 0; s < graph.seriesBound(); ++s) {
        GraphSeries &series = graph.Series[std::size_t(s)];
        if (!series.Visible)
            continue;
        if (series.FormatY.isEmpty())
            series.FormatY = kDefaultFormat;
        text += series.Name + QStringLiteral(" : ") + valueText(series, series.Values[std::size_t(point)])
                + QLatin1Char('\n');
    }
    return text;
}

double ReadoutBottom(const GraphData &graph)
{
    // y grows downwards, so the largest y is the lowest point; without any series the clamp turns
    // this start value into the plot's top.
    double lowest = -1e8;
    for (qint32 s = 0; s < graph.seriesBound(); ++s)
        lowest = std::max(
            lowest, graphlayout::yPos(graph, graph.Series[std::size_t(s)].Values[std::size_t(graph.CursorIndex)], s));
    return std::clamp(lowest, graph.PlotTop, graph.PlotTop + graph.PlotHeight);
}

double ReadoutTopClearOf(const QRectF &readout, const std::vector<QRectF> &flags, double gap, double highest,
                         double lowest)
{
    // A readout placed at exactly `gap` from a flag counts as clear, whatever the rounding of the sum.
    const double spacing = gap - kRoundingSlack;
    const auto clearAt = [&](double top) {
        const QRectF spaced = QRectF(readout.left(), top, readout.width(), readout.height())
                                  .adjusted(-spacing, -spacing, spacing, spacing);
        return std::none_of(flags.begin(), flags.end(), [&](const QRectF &flag) { return spaced.intersects(flag); });
    };
    if (clearAt(readout.top()))
        return readout.top();
    std::optional<double> best;
    const auto consider = [&](double top) {
        if (top < highest || top > lowest || !clearAt(top))
            return;
        // On equal distance the top tried first stays.
        if (!best || std::fabs(top - readout.top()) < std::fabs(*best - readout.top()))
            best = top;
    };
    // Just above and just below each flag are the places to try: one clear of the flag it touches
    // may lie on another.
    for (const QRectF &flag : flags) {
        // For a flag from 900 to 1100, a gap of 60 and a readout 300 high, the tops tried are 540
        // and 1160; a readout wanted at 1000 takes 1160.
        consider(flag.top() - gap - readout.height());
        consider(flag.bottom() + gap);
    }
    return best.value_or(readout.top());
}

FoundEvent SearchEvent(const GraphData &graph, double seconds, qint32 y)
{
    const FoundEvent nothing{oledate::fromSerial(0), QString()};
    if (seconds < graph.MinX || seconds > graph.MaxX)
        return nothing;
    double bestTime = kFar;
    double bestRow = kFar;
    FoundEvent found = nothing;
    for (const std::vector<DrawnMark> &marks : graph.DrawnMarks) {
        for (const DrawnMark &mark : marks) {
            const double time = std::fabs(double(mark.Seconds) - seconds);
            const double row = std::fabs(mark.RowY - y);
            if (time < bestTime) {
                bestTime = std::nearbyint(time);
            } else if (!(time == bestTime && row < bestRow)) {
                continue;
            }
            bestRow = std::nearbyint(row);
            found = {mark.Date, mark.Flag};
        }
    }
    // Only the mark chosen by time is held to the limits: if its row is too far from y, no other
    // mark is tried. A window of 3600 seconds asks for less than 90 seconds.
    if ((graph.MaxX - graph.MinX) / kNearInTime > bestTime && bestRow < kNearInY)
        return found;
    return nothing;
}

std::optional<ZoomWindow> zoomWindow(qint32 samples, qint16 zoom)
{
    if (samples <= 1)
        return std::nullopt;
    const double n = samples;
    qint16 used = std::max<qint16>(zoom, 1);
    // For 10 samples, zoom 8 and 7 round to 0 and 6 rounds 0.67 to 1, so 6 is used, with scroll
    // maximum 7 and last point 1.
    while (used > 1 && nearest(n / used - 1) < 1)
        --used;
    return ZoomWindow{used, std::max(0, nearest(n - n / used - 1)), nearest(n / used - 1), nearest(n / used - 1)};
}

qint32 scrolledWindowEnd(qint32 samples, qint16 zoom, qint32 position)
{
    // 100 samples at zoom 4 scroll up to 74, where 25 + 74 ends on the last point, 99; the cap
    // holds larger positions there.
    return std::min(nearest(double(samples) / zoom + position), samples - 1);
}

} // namespace graphcursor
