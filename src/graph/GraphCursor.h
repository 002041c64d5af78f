#pragma once

#include "graph/GraphData.h"

#include <QDateTime>
#include <QRectF>
#include <QString>

#include <optional>
#include <vector>

// The interactive side of the trend graph that needs no widget: the time point under a time, the
// cursor kept inside the shown window, the value readout, the event search among the marks the
// last paint drew, and the windows of zooming and scrolling.
namespace graphcursor {

// The first time point after `seconds` (0 at or before time point 0, the last one after all).
qint32 FindSample(const GraphData &graph, double seconds);
// Moves a cursor outside the shown window to the last time point at or before the window's edge,
// within the time points in use.
void KeepCursorInWindow(GraphData &graph);
// "[date]" and one "name : value" line per visible series, each line ending with a line break.
// An empty value format of a visible series becomes "##0.0" on the way.
QString ReadoutText(GraphData &graph);
// The y the readout's bottom sits on: the lowest point plotted at the cursor, within the plot.
double ReadoutBottom(const GraphData &graph);
// The top for a readout wanted at `readout` that keeps `gap` clear of every rectangle of `flags`:
// its own top when that is clear, else the nearest top above or below a flag that is, between
// `highest` and `lowest` (the readout then stays inside the picture); its own top when none is.
double ReadoutTopClearOf(const QRectF &readout, const std::vector<QRectF> &flags, double gap, double highest,
                         double lowest);

struct FoundEvent
{
    QDateTime date;
    QString name; // empty when no event is near
};
// The event mark nearest in time to `seconds`, nearer in y among equals, when it lies within a
// fortieth of the window and less than 180 twips from `y`.
FoundEvent SearchEvent(const GraphData &graph, double seconds, qint32 y);

// The scroll bar and window of a zoom factor over `samples` time points.
struct ZoomWindow
{
    qint16 zoom; // the factor used
    int scrollMaximum;
    int largeChange;
    qint32 lastPoint; // the window spans time points 0 to this one
};
// Nothing for fewer than two time points. A factor below 1 is 1; one that would leave fewer than
// two points in the window becomes the largest factor that leaves two.
std::optional<ZoomWindow> zoomWindow(qint32 samples, qint16 zoom);
// The last time point of the window that starts at scroll position `position`.
qint32 scrolledWindowEnd(qint32 samples, qint16 zoom, qint32 position);

} // namespace graphcursor
