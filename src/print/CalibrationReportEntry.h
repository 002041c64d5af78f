#pragma once

#include <functional>

class FlexGrid;
class QWidget;

// The calibration report of the calibration entry whose Before row in the data view's table
// (`vfgBrowse`) is Globals::CertificateRow, with the log's summary grid (`vfgSummary`): the entry
// "Report" of the table's pop-up menu.
//
// The calibration report is not built yet: until it is, the entry does nothing.
void OpenCalibrationReport(const FlexGrid &vfgBrowse, const FlexGrid &vfgSummary, QWidget *parent);

// Tests replace the entry: while a hook is set, OpenCalibrationReport calls it instead. An empty
// function removes it.
using CalibrationReportHook = std::function<void()>;
void setCalibrationReportHook(CalibrationReportHook hook);
