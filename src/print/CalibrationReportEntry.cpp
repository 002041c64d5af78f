/*
 * Hands the chosen record to certificate::RunCalibrationReport, with Globals::CertificateRow read
 * at the moment of the call, unless a hook is set: then the hook runs and its return ends the
 * call.
 */
#include "print/CalibrationReportEntry.h"

#include "core/Globals.h"
#include "print/CalibrationReport.h"

namespace {
CalibrationReportHook &hook()
{
    static CalibrationReportHook current;
    return current;
}
} // namespace

void setCalibrationReportHook(CalibrationReportHook newHook)
{
    hook() = std::move(newHook);
}

void OpenCalibrationReport(const FlexGrid &vfgBrowse, const FlexGrid &vfgSummary, qint32 relNo, const QString &model,
                           QWidget *parent)
{
    if (hook()) {
        hook()();
        return;
    }
    certificate::RunCalibrationReport({vfgBrowse, Globals::CertificateRow, vfgSummary, relNo, model}, parent);
}
