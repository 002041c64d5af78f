#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

class FlexGrid;
class QWidget;

// The calibration report of the calibration entry whose Before row in the data view's table
// (`vfgBrowse`) is Globals::CertificateRow, with the log's summary grid (`vfgSummary`), the log's
// SeqNo (`relNo`) and the model name the report shows: the entry "Report" of the table's pop-up
// menu (certificate::RunCalibrationReport).
void OpenCalibrationReport(const FlexGrid &vfgBrowse, const FlexGrid &vfgSummary, qint32 relNo, const QString &model,
                           QWidget *parent);

// Tests replace the entry: while a hook is set, OpenCalibrationReport calls it instead. An empty
// function removes it.
using CalibrationReportHook = std::function<void()>;
void setCalibrationReportHook(CalibrationReportHook hook);
