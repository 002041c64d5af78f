#pragma once

class TwipsSurface;

namespace certificate {
struct Sheet;
}

// The calibration report's page under its heading: a ruled form of eleven blocks (issue date,
// laboratory name and address, report number, detector data, standard, traceability, the results
// of four gas columns, environmental conditions, observations, executor) and "1/1". Every position
// follows from the printable width and one row height measured in the report face (the system's
// title font, else the application font); the texts are cut into lines as certificate::Cut says.
void PrintCertificate(TwipsSurface &target, const certificate::Sheet &sheet);
