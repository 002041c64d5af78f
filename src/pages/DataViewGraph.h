#pragma once

#include <QtGlobal>

class BrowsePage;
class BrowseDatasType;

// The data view's graph of the browsed trend (an interval trend or an alarm trend)
// through the one trend filling (graph/TrendGraphFill.h), with the page's controls around it: the
// gas boxes (caption, colour, tick and visibility), the Event and Cursor boxes, the zoom list by
// the points filled, the IR range options. Dual-unit channels are drawn in the range `unitIR`
// names, low-range channels with their own decimals; series show as their boxes are ticked, the
// event marks and the "Alarm" flag as the Event box is, the cursor as the Cursor box is. The IR
// range frame stays hidden.
//
// Without `keepChoices` (a log filled for the first time) the IR range starts again at %LEL and
// each gas box is ticked and shown exactly when its channel was recorded; with it (a refill for
// another IR range) the user's choices stay. Any other kind of log leaves the graph empty with the
// zoom list "1".
void DrawTrendGraph(BrowsePage &page, BrowseDatasType &browse, qint16 &unitIR, bool keepChoices);
