#include "print/CalibrationReportEntry.h"

namespace {
CalibrationReportHook &hook()
{
    static CalibrationReportHook current;
    return current;
}
} // namespace

void setCalibrationReportHook(CalibrationReportHook newHook) { hook() = std::move(newHook); }

void OpenCalibrationReport(const FlexGrid &, const FlexGrid &, QWidget *)
{
    if (hook())
        hook()();
}
