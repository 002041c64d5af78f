#include "graph/GraphLayout.h"

#include "platform/NumberFormat.h"
#include "platform/TwipsSurface.h"
#include "platform/twips.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <span>

namespace graphlayout {

namespace {

constexpr double kColumnPadding = 370; // added to the text of a column's value format
constexpr double kColumnWidth = 560;   // a value column whose texts fit it
constexpr double kTitleLines = 1.5;    // lines of "8888" between the top title and the plot
constexpr double kTopMargin = 120;
constexpr double kNoValueYet = 1e11;

// The wider of a series' two value formats, the normal one when both are as long.
const QString &widerFormat(const GraphSeries &series)
{
    return series.FormatYLow.size() > series.FormatY.size() ? series.FormatYLow : series.FormatY;
}

void fixTimeWindow(GraphData &graph)
{
    if (graph.MaxX == 0)
        graph.MinX = 0;
    if (graph.MaxX <= 0 || graph.MaxX <= graph.MinX) {
        double latest = -kNoValueYet;
        for (qint32 t = 0; t < graph.usedSampleCount(); ++t)
            latest = std::max(latest, double(graph.TimeAxis[std::size_t(t)].Seconds));
        graph.MaxX = latest;
    }
    graph.PosXStp = (graph.MaxX - graph.MinX) / 10;
    graph.XFactor = graph.MaxX != graph.MinX ? graph.PlotWidth / (graph.MaxX - graph.MinX) : 0;
}

void automaticScale(GraphSeries &series, qint32 samples)
{
    const double unit = series.FullScale >= 10 ? 10 : 1;
    const auto values = std::span(series.Values).first(std::size_t(samples));
    if (series.MaxY == 0) {
        double lowest = kNoValueYet;
        for (float v : values)
            lowest = std::min(lowest, double(v));
        series.MinY = lowest < double(graphdata::kMissing) ? -std::nearbyint(-lowest) : 0;
    }
    if (series.MaxY <= 0 || series.MinY >= series.MaxY) {
        double highest = -kNoValueYet;
        for (float v : values)
            highest = std::max(highest, double(v));
        if (highest > double(graphdata::kMissing)) {
            const double rounded = std::nearbyint(1.2 * highest);
            series.MaxY = unit * (std::trunc(rounded / unit) + 1);
        } else {
            series.MaxY = 0;
        }
    }
}

// The series' value range (automatic where the host asks for it) and its grid step.
void scaleSeries(GraphSeries &series, qint32 samples)
{
    automaticScale(series, samples);
    series.PosYStp = (series.MaxY - series.MinY) / 10;
}

} // namespace

qint32 leftSeriesCount(qint32 seriesCount)
{
    return qint32(std::nearbyint(seriesCount / 2.0));
}

void CalcLayout(GraphData &graph, const TwipsSurface &surface, const Area &area)
{
    graph.FormatX = kTimeFormat;
    const qint32 n = graph.seriesBound();
    const qint32 h = leftSeriesCount(n);
    const int titles = int(!graph.TitleTop.isEmpty()) + int(!graph.TitleBottom.isEmpty());

    // The value columns are measured with the texts of the scales they show.
    for (qint32 i = 0; i < n; ++i)
        scaleSeries(graph.Series[std::size_t(i)], graph.usedSampleCount());
    double allColumns = 0;
    double leftColumns = 0;
    double leftTexts = kFirstColumnLeft; // where the texts of the left columns end, as drawn
    for (qint32 i = 0; i < n; ++i) {
        const GraphSeries &series = graph.Series[std::size_t(i)];
        // Every series counts here, shown or not: the first right one stands beside the ticks.
        const double column = valueColumnWidth(
            series, surface, i == h ? ColumnPlace::BesideTheRightTicks : ColumnPlace::ApartFromTheTicks);
        // A column wider than the design's keeps the room the design leaves beside it.
        const double width = surface.TextWidth(widerFormat(series)) + kColumnPadding + (column - kColumnWidth);
        allColumns += width;
        if (i < h) {
            leftColumns += width;
            leftTexts += column;
        }
    }
    const double lineHeight = surface.TextHeight(graph.TitleBottom);
    const double digitHeight = surface.TextHeight(QStringLiteral("8"));
    // The top title stands 1.5 lines above the plot: in a large font the plot goes lower, so that
    // the title starts on the surface; the plot's bottom stays.
    const double titleRoom =
        graph.TitleTop.isEmpty()
            ? 0
            : std::max(0.0, kTitleLines * surface.TextHeight(QStringLiteral("8888")) - kTopMargin - lineHeight);
    // The design's margin is measured on the value formats, the columns are drawn as wide as their
    // texts and from the surface's left edge: where the formats are the narrower (a small font), the
    // plot starts a value tick and a blank beyond the left columns' texts, its right edge kept.
    const double designLeft = area.left + kFirstColumnLeft + leftColumns;
    const double clearOfTexts = h > 0 ? leftTexts + valueTickLength() + surface.TextWidth(QStringLiteral(" ")) : 0;
    graph.PlotLeft = std::max(designLeft, clearOfTexts);
    graph.PlotTop = area.top + kTopMargin + (titles > 0 ? lineHeight : 0) + titleRoom;
    graph.PlotWidth = area.width - allColumns - (graph.PlotLeft - designLeft);
    graph.PlotHeight = area.height - digitHeight - (titles + 1) * lineHeight - kTopMargin - titleRoom;
    if (graph.PlotWidth <= 0)
        graph.PlotWidth = 1;
    if (graph.PlotHeight <= 0)
        graph.PlotHeight = 1;

    fixTimeWindow(graph);
    CalcScaleY(graph);
}

void CalcScaleY(GraphData &graph)
{
    for (qint32 i = 0; i < graph.seriesBound(); ++i) {
        GraphSeries &series = graph.Series[std::size_t(i)];
        scaleSeries(series, graph.usedSampleCount());
        series.YFactor = series.MaxY != series.MinY ? graph.PlotHeight / (series.MaxY - series.MinY) : 0;
    }
}

QStringList scaleTexts(const GraphSeries &series)
{
    const int steps = series.PosYStp != 0 ? int(std::nearbyint((series.MaxY - series.MinY) / series.PosYStp)) : 0;
    const int decimals = numberformat::patternDecimals(series.FormatY);
    QStringList texts;
    for (int j = 0; j <= steps; ++j)
        texts << numberformat::userText(float(j * series.PosYStp + series.MinY), decimals);
    return texts;
}

double valueTickLength()
{
    return 4 * twips::perPixelX();
}

double valueColumnTextWidth(const GraphSeries &series, const TwipsSurface &surface)
{
    double widest = surface.TextWidth(series.Unit);
    for (const QString &text : scaleTexts(series))
        widest = std::max(widest, surface.TextWidth(text));
    return widest;
}

double valueColumnWidth(const GraphSeries &series, const TwipsSurface &surface, ColumnPlace place)
{
    const double besideTexts =
        surface.TextWidth(QStringLiteral(" ")) + (place == ColumnPlace::BesideTheRightTicks ? valueTickLength() : 0);
    return std::max(kColumnWidth, valueColumnTextWidth(series, surface) + besideTexts);
}

double xPos(const GraphData &graph, double seconds)
{
    return (seconds - graph.MinX) * graph.XFactor + graph.PlotLeft;
}

double yPos(const GraphData &graph, double value, qint32 series)
{
    const GraphSeries &s = graph.Series[std::size_t(series)];
    return graph.PlotTop + graph.PlotHeight - (value - s.MinY) * s.YFactor;
}

double xData(const GraphData &graph, double x)
{
    if (graph.XFactor == 0)
        return graph.MinX;
    return (x - graph.PlotLeft) / graph.XFactor + graph.MinX;
}

double yData(const GraphData &graph, double y, qint32 series)
{
    const GraphSeries &s = graph.Series[std::size_t(series)];
    if (s.YFactor == 0)
        return s.MinY;
    return (graph.PlotTop + graph.PlotHeight - y) / s.YFactor + s.MinY;
}

} // namespace graphlayout
