#pragma once

#include "graph/GraphData.h"

class TwipsSurface;

// The drawing of the trend graph after its layout: frame, titles, time labels with their grid,
// value grid and value columns, the series lines with their gaps, and the event marks with their
// flags; or, instead of the plot, a notice. Writes the flag rows and the marks drawn, which the
// event search reads.
namespace graphdrawing {

void DrawGraph(GraphData &graph, TwipsSurface &surface);

// In the plot's place: the frame, the titles and the graph's notice centred in the frame, broken
// into lines that fit its width.
void DrawNotice(const GraphData &graph, TwipsSurface &surface);

// Each of red, green and blue: c2's + (c1's - c2's) x t, halves to even. t = 1 gives c1, 0 gives c2.
quint32 BlendColor(quint32 c1, quint32 c2, double t);

} // namespace graphdrawing
