#pragma once

#include "graph/GraphData.h"

class TwipsSurface;

// The layout that starts every paint of the trend graph: margins for the titles, the time labels
// and one value column per series, the plot rectangle, the shown time window with its x factor,
// and per series its value range (automatic when MaxY is 0), grid step and y factor. The
// conversions between values and surface coordinates use what the last layout left.
namespace graphlayout {

// The format the layout gives the time labels and the readout on every paint.
inline const QString kTimeFormat = QStringLiteral("mm/dd hh:nn:ss");

// The area the graph lays itself out in, in twips of its surface.
struct Area
{
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

// Of n series, the first h (n / 2, halves to even) have their value columns and event rows on the
// left side of the plot, the others on the right.
qint32 leftSeriesCount(qint32 seriesCount);

// The left end of the first left value column, from the surface's left edge whatever the area.
inline constexpr double kFirstColumnLeft = 300;
// The length of the value ticks at the plot's sides: four screen pixels on every surface.
double valueTickLength();

// Measures with the surface's font. Ends with CalcScaleY.
//
// Each series' value column is 560 twips wide, or wider where the texts it shows (its value at
// each grid line, its unit) need it, a blank beside the widest: neighbouring scales stand apart at
// any size of the surface's font. The plot leaves each series a margin of its value format's text
// and 370 twips, and as much more as its column is wider than 560 twips, so that a wider column
// keeps the room beside it that the design gives. Where that leaves less than a value tick and a
// blank between the left columns' texts and the plot (formats narrower than their columns' texts,
// as in a small font), the plot starts that far beyond them instead, its right edge kept; on the
// right the first column is wider by a value tick's length where its texts need it. So the texts
// stand clear of the ticks at any size, and where they fit their columns the plot stands where the
// design puts it.
//
// A top title stands 1.5 lines of "8888" above the plot; where that would put it above the area
// (a large font), the plot starts lower, its bottom kept.
void CalcLayout(GraphData &graph, const TwipsSurface &surface, const Area &area);
void CalcScaleY(GraphData &graph);

// The value texts of a series' scale, bottom to top, on the scale the last layout gave it.
QStringList scaleTexts(const GraphSeries &series);
// Where a value column stands: the first right of the plot, whose texts begin beside the value
// ticks at the plot's right edge, or apart from the ticks (the left columns, which the plot's left
// edge clears, and the further right ones).
enum class ColumnPlace { BesideTheRightTicks, ApartFromTheTicks };

// The width of the widest text of a series' value column, and of the column, on the surface.
double valueColumnTextWidth(const GraphSeries &series, const TwipsSurface &surface);
double valueColumnWidth(const GraphSeries &series, const TwipsSurface &surface, ColumnPlace place);

double xPos(const GraphData &graph, double seconds);
double yPos(const GraphData &graph, double value, qint32 series);
double xData(const GraphData &graph, double x);
double yData(const GraphData &graph, double y, qint32 series);

} // namespace graphlayout
