#include "graph/GraphDrawing.h"

#include "graph/GraphLayout.h"
#include "platform/TwipsSurface.h"
#include "platform/locale.h"
#include "platform/twips.h"
#include "platform/wincolor.h"

#include <QPointF>
#include <QRectF>
#include <QStringList>
#include <QTextLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace graphdrawing {

namespace {

using graphlayout::ColumnPlace;
using graphlayout::xPos;
using graphlayout::yPos;

constexpr double kTickLength = 40;
constexpr double kLabelGap = 80; // from the plot's bottom to the time labels
constexpr double kFlagRowStep = 300;
constexpr double kMarkerSize = 50;
constexpr double kGridShare = 0.8; // the grid is 80 % background and 20 % scale colour
constexpr quint32 kWhite = 0xFFFFFF;
constexpr quint32 kCommonMarkColor = 1; // red 1, green 0, blue 0: black to the eye
constexpr int kValueSteps = 10;
constexpr double kNoticeMargin = 240; // between a notice's lines and the frame's sides

constexpr double kThinnestPrintedLine = 10; // twips (half a point): a light colour stays visible on paper

// A pen of `width` pixels; on paper at least half a point wide, however fine the printer.
int pixelWidth(const TwipsSurface &surface, float width)
{
    const int pixels = int(std::nearbyint(width));
    if (surface.kind() != TwipsSurface::Kind::Printer)
        return pixels;
    return std::max(pixels, int(std::ceil(kThinnestPrintedLine / surface.TwipsPerPixelX())));
}

// A system colour as its plain colour value, so that it blends.
quint32 plainColor(quint32 color)
{
    return wincolor::fromQColor(wincolor::toQColor(color));
}

void printAt(TwipsSurface &surface, double x, double y, const QString &text)
{
    surface.setCurrentX(x);
    surface.setCurrentY(y);
    surface.Print(text);
}

// Where the plot's pieces are, read once per paint.
struct Frame
{
    double left;
    double top;
    double right;
    double bottom;
    qint32 seriesCount;
    qint32 leftSeries;
};

Frame frameOf(const GraphData &graph)
{
    const qint32 n = graph.seriesBound();
    return {graph.PlotLeft,
            graph.PlotTop,
            graph.PlotLeft + graph.PlotWidth,
            graph.PlotTop + graph.PlotHeight,
            n,
            graphlayout::leftSeriesCount(n)};
}

void drawTitles(const GraphData &graph, TwipsSurface &surface, const Frame &frame)
{
    const double gap = 1.5 * surface.TextHeight(QStringLiteral("8888"));
    const auto centred = [&](const QString &title, double top) {
        if (!title.isEmpty())
            printAt(surface, (surface.ScaleWidth() - surface.TextWidth(title)) / 2, top, title);
    };
    centred(graph.TitleTop, frame.top - gap);
    centred(graph.TitleBottom, frame.bottom + gap);
}

void dashedLine(TwipsSurface &surface, double x1, double y1, double x2, double y2, quint32 color)
{
    surface.setDrawStyle(TwipsSurface::DrawDashDotDot);
    surface.Line(x1, y1, x2, y2, color);
    surface.setDrawStyle(TwipsSurface::DrawSolid);
}

// Where the value texts beside the plot's bottom corners end (those of the left columns) and begin
// (those of the first right column): the time labels under the corners stay clear of them.
struct ValueTextsBeside
{
    double leftEnd = 0;
    double rightStart = std::numeric_limits<double>::max();
};

ValueTextsBeside valueTextsBeside(const GraphData &graph, const TwipsSurface &surface, const Frame &frame)
{
    ValueTextsBeside beside;
    double leftColumn = graphlayout::kFirstColumnLeft;
    for (qint32 i = 0; i < frame.seriesCount; ++i) {
        const GraphSeries &series = graph.Series[std::size_t(i)];
        if (!series.Visible)
            continue;
        if (i < frame.leftSeries) {
            leftColumn += graphlayout::valueColumnWidth(series, surface, ColumnPlace::ApartFromTheTicks);
            beside.leftEnd = leftColumn;
        } else {
            beside.rightStart = frame.right
                                + graphlayout::valueColumnWidth(series, surface, ColumnPlace::BesideTheRightTicks)
                                - graphlayout::valueColumnTextWidth(series, surface);
            break;
        }
    }
    return beside;
}

// Labels at every p-th time point, where p gives about ten labels per window; a label that would
// run into the one before it is left out with its tick and grid line. A label under a corner of the
// plot that would run over the value texts beside it is left out alone: its tick and grid line
// stay, and the labels after it are placed as if it stood there, so that the scale is the same
// whether it shows or not.
void drawTimeLabels(const GraphData &graph, TwipsSurface &surface, const Frame &frame, quint32 gridColor)
{
    const qint32 count = graph.usedSampleCount();
    const double divisions = std::nearbyint((graph.MaxX - graph.MinX) / (graph.PosXStp / graph.Zoom));
    qint32 step = divisions > 0 ? qint32(std::nearbyint(count / divisions)) : 1;
    if (step <= 0)
        step = 1;
    const ValueTextsBeside beside = valueTextsBeside(graph, surface, frame);
    double labelEnd = 0;
    for (qint32 k = 0; k < count; k += step) {
        const GraphTimePoint &point = graph.TimeAxis[std::size_t(k)];
        const double seconds = double(point.Seconds);
        if (seconds < graph.MinX || seconds > graph.MaxX)
            continue;
        const double x = xPos(graph, seconds);
        const QString label = userlocale::monthDayTimeText(point.Date);
        const double width = surface.TextWidth(label);
        const double left = x - width / 2;
        if (left <= labelEnd)
            continue;
        surface.Line(x, frame.bottom, x, frame.bottom + kTickLength);
        if (left > beside.leftEnd && x + width / 2 < beside.rightStart)
            printAt(surface, left, frame.bottom + kLabelGap, label);
        labelEnd = x + 1.125 * width / 2;
        if (seconds != graph.MinX && seconds != graph.MaxX)
            dashedLine(surface, x, frame.top, x, frame.bottom, gridColor);
    }
}

void drawValueGrid(const GraphData &graph, TwipsSurface &surface, const Frame &frame, quint32 gridColor)
{
    const double tick = graphlayout::valueTickLength();
    for (int v = 1; v < kValueSteps; ++v) {
        const double y = frame.top + graph.PlotHeight / kValueSteps * v;
        surface.Line(frame.left - tick, y, frame.left, y);
        surface.Line(frame.right + tick, y, frame.right, y);
        dashedLine(surface, frame.left, y, frame.right, y, gridColor);
    }
}

// One column per visible series: its name on top, its values beside the grid lines, its unit
// below; texts right-aligned in the column. Left columns run from the surface's left edge, right
// ones from the plot's right edge.
void drawValueColumns(GraphData &graph, TwipsSurface &surface, const Frame &frame)
{
    double leftColumn = graphlayout::kFirstColumnLeft;
    double rightColumn = frame.right;
    const double nameTop = graph.SetDrawTop + 2 * twips::perPixelY();
    const double unitTop = frame.bottom + 1.5 * surface.TextHeight(QStringLiteral("8888"));
    const double halfValueHeight = surface.TextHeight(QStringLiteral("00000")) / 2;
    for (qint32 i = 0; i < frame.seriesCount; ++i) {
        const GraphSeries &series = graph.Series[std::size_t(i)];
        if (!series.Visible)
            continue;
        const bool onLeft = i < frame.leftSeries;
        double &column = onLeft ? leftColumn : rightColumn;
        // The first right column stands beside the value ticks at the plot's right edge.
        const ColumnPlace place =
            !onLeft && column == frame.right ? ColumnPlace::BesideTheRightTicks : ColumnPlace::ApartFromTheTicks;
        const double width = graphlayout::valueColumnWidth(series, surface, place);
        const double textRight = column + width;
        const auto rightAligned = [&](const QString &text, double top) {
            printAt(surface, textRight - surface.TextWidth(text), top, text);
        };
        surface.setForeColor(series.Color);
        // A long name of the third series on the left starts where "H2S" would and runs past the
        // column, as it always has.
        if (onLeft && i == 2 && series.Name.size() > 3)
            printAt(surface, textRight - surface.TextWidth(QStringLiteral("H2S")), nameTop, series.Name);
        else
            rightAligned(series.Name, nameTop);
        rightAligned(series.Unit, unitTop);
        const QStringList values = graphlayout::scaleTexts(series);
        for (int j = 0; j < values.size(); ++j) {
            const double value = j * series.PosYStp + series.MinY;
            rightAligned(values[j], yPos(graph, value, i) - halfValueHeight);
        }
        column += width;
    }
}

// The frame in the scale colour and the titles; the fore colour stays the scale colour.
void drawFrameAndTitles(const GraphData &graph, TwipsSurface &surface, const Frame &frame)
{
    surface.setDrawWidth(pixelWidth(surface, graph.ScaleLineWidth));
    surface.setForeColor(graph.ScaleColor);
    surface.setFillStyle(TwipsSurface::FillTransparent);
    surface.Box(frame.left, frame.top, frame.right, frame.bottom);
    drawTitles(graph, surface, frame);
}

void drawScale(GraphData &graph, TwipsSurface &surface, const Frame &frame)
{
    const quint32 background = surface.kind() == TwipsSurface::Kind::Printer ? kWhite : plainColor(surface.BackColor());
    drawFrameAndTitles(graph, surface, frame);
    const quint32 gridColor = BlendColor(background, plainColor(surface.ForeColor()), kGridShare);
    drawTimeLabels(graph, surface, frame, gridColor);
    drawValueGrid(graph, surface, frame, gridColor);
    drawValueColumns(graph, surface, frame);
}

// Whether a line from a time point inside the window ends at one outside it, among the lines that
// start at time points 0 to `last` - 1. Only a time axis whose dates jump back or far ahead (a
// damaged trend) or a window that ends between time points has one; its end is cut back to the
// plot's edge, or the line would run across the value columns and off the plot.
bool linesLeaveTheWindow(const GraphData &graph, qint32 last)
{
    for (qint32 c = 0; c < last; ++c) {
        const double from = double(graph.TimeAxis[std::size_t(c)].Seconds);
        const double to = double(graph.TimeAxis[std::size_t(c) + 1].Seconds);
        if (from >= graph.MinX && from < graph.MaxX && (to < graph.MinX || to > graph.MaxX))
            return true;
    }
    return false;
}

// The end of a line from inside the plot, cut back to the plot's left or right edge when it lies
// beyond.
QPointF endWithinPlotWidth(const QPointF &from, const QPointF &to, const Frame &frame)
{
    if (to.x() >= frame.left && to.x() <= frame.right)
        return to;
    const double edge = to.x() < frame.left ? frame.left : frame.right;
    return QPointF(edge, from.y() + (to.y() - from.y()) * ((edge - from.x()) / (to.x() - from.x())));
}

// Lines between neighbouring time points from the window's start up to the series' last value.
// A missing value ends a line with a dot at the last reading; the first reading after a gap is
// reached by a level line from the last missing time point.
void drawLines(const GraphData &graph, TwipsSurface &surface, const Frame &frame)
{
    surface.setDrawWidth(pixelWidth(surface, graph.DrawLineWidth));
    surface.setDrawStyle(TwipsSurface::DrawSolid);
    qint32 lines = 0;
    for (const GraphSeries &series : graph.Series)
        lines = std::max(lines, series.LastIndex);
    const bool cutEnds = linesLeaveTheWindow(graph, lines);
    std::vector<QPointF> chain;
    for (qint32 i = 0; i < frame.seriesCount; ++i) {
        const GraphSeries &series = graph.Series[std::size_t(i)];
        if (!series.Visible)
            continue;
        const auto flush = [&] {
            surface.Polyline(chain, series.Color);
            chain.clear();
        };
        for (qint32 c = 0; c < series.LastIndex; ++c) {
            const double seconds = double(graph.TimeAxis[std::size_t(c)].Seconds);
            if (seconds < graph.MinX || seconds >= graph.MaxX)
                continue;
            const float value = series.Values[std::size_t(c)];
            const float next = series.Values[std::size_t(c) + 1];
            const double x = xPos(graph, seconds);
            QPointF from;
            QPointF to;
            if (next == graphdata::kMissing) {
                from = to = QPointF(x, yPos(graph, value, i));
            } else {
                const double nextX = xPos(graph, double(graph.TimeAxis[std::size_t(c) + 1].Seconds));
                const double nextY = yPos(graph, next, i);
                from = QPointF(x, value == graphdata::kMissing ? nextY : yPos(graph, value, i));
                to = QPointF(nextX, nextY);
                if (cutEnds)
                    to = endWithinPlotWidth(from, to, frame);
            }
            if (chain.empty() || chain.back() != from) {
                if (!chain.empty())
                    flush();
                chain.push_back(from);
            }
            chain.push_back(to);
        }
        if (!chain.empty())
            flush();
    }
    surface.setFillStyle(TwipsSurface::FillTransparent);
}

// A filled triangle with its tip one device pixel beyond (x, y), pointing down or up; answers the
// rectangle it covers.
QRectF drawMarker(TwipsSurface &surface, double x, double y, bool up, quint32 color, float lineWidth)
{
    surface.setFillColor(color);
    surface.setForeColor(color);
    surface.setFillStyle(TwipsSurface::FillSolid);
    surface.setDrawWidth(pixelWidth(surface, lineWidth));
    const double direction = up ? 1 : -1;
    const double tipY = y + direction * surface.TwipsPerPixelY();
    const double baseY = y + direction * 2.2 * kMarkerSize;
    const std::array<QPointF, 3> corners{QPointF(x, tipY), QPointF(x - 0.83 * kMarkerSize, baseY),
                                         QPointF(x + 0.83 * kMarkerSize, baseY)};
    surface.Polygon(corners);
    surface.setFillStyle(TwipsSurface::FillTransparent);
    return QRectF(QPointF(corners[1].x(), std::min(tipY, baseY)), QPointF(corners[2].x(), std::max(tipY, baseY)));
}

// Prints `text` centred on x; answers the rectangle it takes.
QRectF printCentred(TwipsSurface &surface, double x, double top, const QString &text)
{
    const double width = surface.TextWidth(text);
    printAt(surface, x - width / 2, top, text);
    return QRectF(x - width / 2, top, width, surface.TextHeight(text));
}

bool inWindow(const GraphData &graph, qint64 seconds)
{
    return graph.MinX <= double(seconds) && double(seconds) <= graph.MaxX;
}

// The flags of each series with visible event marks in a row of its own: left-side series from
// the plot's top down, flags above their marks; right-side series from the bottom up, flags below.
void drawSeriesEvents(GraphData &graph, TwipsSurface &surface, const Frame &frame)
{
    graph.DrawnMarks.assign(std::size_t(frame.seriesCount), {});
    for (qint32 i = 0; i < frame.seriesCount; ++i) {
        GraphEventList &list = graph.EventLists[std::size_t(i)];
        if (!list.Visible)
            continue;
        const bool onLeft = i < frame.leftSeries;
        const double rowY =
            onLeft ? frame.top + kFlagRowStep * (i / 2.0 + 1) : frame.bottom - kFlagRowStep * (i / 2.0 + 2);
        const quint32 color = graph.Series[std::size_t(i)].Color;
        for (qint32 j = 0; j < graph.usedEventCount(i); ++j) {
            const GraphEvent &event = list.Events[std::size_t(j)];
            const QString &flag = list.Flags[std::size_t(j)];
            if (!inWindow(graph, event.Seconds) || flag.isEmpty())
                continue;
            const double x = xPos(graph, double(event.Seconds));
            const QRectF marker = drawMarker(surface, x, rowY, false, color, graph.DrawLineWidth);
            list.FlagRowY = rowY;
            graph.DrawnFlags.push_back(marker.united(printCentred(surface, x, onLeft ? rowY - 240 : rowY + 120, flag)));
            graph.DrawnMarks[std::size_t(i)].push_back({event.Seconds, event.Date, flag, rowY});
        }
    }
}

void drawCommonEvents(GraphData &graph, TwipsSurface &surface, const Frame &frame)
{
    if (!graph.CommonEventVisible)
        return;
    const double rowY = frame.bottom - kFlagRowStep;
    const qint32 last = std::min(graph.usedSampleCount(), graphdata::kEventSlots);
    for (qint32 k = 0; k < last; ++k) {
        const GraphTimePoint &point = graph.TimeAxis[std::size_t(k)];
        const QString &flag = graph.CommonEventRow[std::size_t(k)];
        if (!inWindow(graph, point.Seconds) || flag.isEmpty())
            continue;
        const double x = xPos(graph, double(point.Seconds));
        const QRectF marker = drawMarker(surface, x, rowY, true, kCommonMarkColor, graph.DrawLineWidth);
        graph.CommonFlagRowY = rowY;
        graph.DrawnFlags.push_back(marker.united(printCentred(surface, x, frame.bottom - 180, flag)));
    }
}

// The text in lines no wider than `width` twips of the surface, broken where its language allows
// (at blanks in English, between most characters in Japanese).
QStringList linesWithin(const QString &text, const TwipsSurface &surface, double width)
{
    QTextLayout layout(text, surface.Font(), &surface.device());
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width / surface.TwipsPerPixelX());
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

void drawEvents(GraphData &graph, TwipsSurface &surface, const Frame &frame)
{
    const QFont font = surface.Font();
    surface.setFontBold(false);
    surface.setFontSize(surface.FontSize() - 3.5);
    drawSeriesEvents(graph, surface, frame);
    drawCommonEvents(graph, surface, frame);
    surface.setFont(font);
}

} // namespace

void DrawGraph(GraphData &graph, TwipsSurface &surface)
{
    const Frame frame = frameOf(graph);
    drawScale(graph, surface, frame);
    drawLines(graph, surface, frame);
    drawEvents(graph, surface, frame);
}

void DrawNotice(const GraphData &graph, TwipsSurface &surface)
{
    const Frame frame = frameOf(graph);
    drawFrameAndTitles(graph, surface, frame);
    const QStringList lines = linesWithin(graph.Notice, surface, frame.right - frame.left - 2 * kNoticeMargin);
    const double lineHeight = surface.TextHeight(graph.Notice);
    double top = (frame.top + frame.bottom - double(lines.size()) * lineHeight) / 2;
    for (const QString &line : lines) {
        printCentred(surface, (frame.left + frame.right) / 2, top, line);
        top += lineHeight;
    }
}

quint32 BlendColor(quint32 c1, quint32 c2, double t)
{
    quint32 result = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const double a = double(c1 >> shift & 0xFF);
        const double b = double(c2 >> shift & 0xFF);
        result |= quint32(std::nearbyint(b + (a - b) * t)) << shift;
    }
    return result;
}

} // namespace graphdrawing
