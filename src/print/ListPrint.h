#pragma once

#include "records/LogType.h"

#include <QtGlobal>

#include <functional>

class FlexGrid;
class QWidget;

// The print of a list of the Calibration History page: the latest calibrations (LastCalibration)
// or the latest bump tests (LastBumpTest), printed from the list's grid as it stands when the print
// button is pressed. The page hands the job to Print(), which passes it to the installed printer:
// the report printing (GoPrinter, print/frmPrint.h) unless setPrinter() installed another. Tests
// install a printer of their own to see the jobs, and put the previous one back afterwards.
namespace listprint {

struct Job
{
    qint16 PrintType = 0;                        // 0: a table
    LogType DataType = LogType::LastCalibration; // or LogType::LastBumpTest
    const FlexGrid *grid = nullptr;
    QWidget *parent = nullptr; // the window the printer choice belongs to
};

using Printer = std::function<void(const Job &)>;

void Print(const Job &job);
// Installs `printer` (an empty one prints nothing) and returns the one it replaces.
Printer setPrinter(Printer printer);

} // namespace listprint
