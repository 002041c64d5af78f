#pragma once

#include <QString>

class TwipsSurface;
struct PrintJob;

// The head of every printed page: "KV-Dorin Data Logger" with the kind of report in parentheses
// and, at the right edge, the date and time of printing; for the calibration report the centred
// heading "CALIBRATION REPORT". Afterwards the surface prints black text in 9 points, not
// bold, from the start of the line below the title (the calibration report: 12 points bold, on
// the heading's line).
void PrintTitle(TwipsSurface &page, const PrintJob &job);

// The title text with the kind of report, as the title line shows it: "KV-Dorin Data Logger  (Alarm
// Event)"; the calibration report's heading for that report.
QString ReportTitle(const PrintJob &job);
