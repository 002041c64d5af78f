#pragma once

#include <QString>

#include <optional>

class TwipsSurface;

// The head of every printed page: "KV-Dorin Data Logger" with the kind of report in parentheses
// and, at the right edge, the date and time of printing; for the calibration report the centred
// heading "CALIBRATION REPORT". Afterwards the surface prints black text in 9 points, not
// bold, from the start of the line below the title (the calibration report: 12 points bold, on
// the heading's line). `kind` is the kind of report the title names ("Alarm Event"), none for the
// calibration report: the caller takes it from the print job's table of kinds
// (printkinds::KindTitle).
void PrintTitle(TwipsSurface &page, const std::optional<QString> &kind);

// The title text with the kind of report, as the title line shows it: "KV-Dorin Data Logger  (Alarm
// Event)"; the calibration report's heading where there is no kind.
QString ReportTitle(const std::optional<QString> &kind);
