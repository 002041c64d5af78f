#pragma once

class FlexGrid;
class ReportPage;

// The latest calibrations or latest bump tests as the Calibration History
// page's list shows them: columns 0 to 8 of every row, the list's heading row on every page, a
// closing rule under the last row. Meant for a landscape page; on a portrait page (a printer that
// refused landscape) the first page prints at 0.65 of the window font's size.
void PrintLastListTable(ReportPage &page, const FlexGrid &list);
