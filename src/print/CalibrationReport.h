#pragma once

#include <QString>
#include <QtGlobal>

class FlexGrid;
class QWidget;

// The calibration report of one calibration record of the data view: "Report" in the pop-up
// menu of the calibration-history table.
namespace certificate {

// Where the record is: the calibration-history table and the Before row of the record in it, the
// log's summary grid, the log's SeqNo (the reports' RelNo) and the model name the report shows.
struct RecordSource
{
    const FlexGrid &vfgBrowse;
    int certificateRow;
    const FlexGrid &vfgSummary;
    qint32 relNo;
    QString model;
};

enum class ReportOutcome {
    Refused,     // the record or the database could not give a report: told to the user
    Closed,      // the window was closed: nothing stored
    StoreFailed, // storing failed and was rolled back (told), then the window was closed: nothing printed
    Printed,
    NotPrinted // stored, then the print was cancelled or failed (a failure told with the number)
};

// Fills the report window from the record and its stored report (the stored number and texts,
// or for a new report the next number and the newest report's texts), shows it through the
// dialog seam (a Window request titled "Calibration Report", answered as frmCertificate::Play
// says) and prints the report that Print stored. Print stores before the window leaves: a store
// that fails is told over the window, which stays with its texts. Data that may not be written is
// told before anything else (dataaccess::RefuseStore), and a look-up that fails (an unreadable
// value, a missing table) before the window: each under text 5898, the report not made. The
// database is opened for the look-up and again for the store, never held while the window shows.
ReportOutcome RunCalibrationReport(const RecordSource &source, QWidget *parent);

} // namespace certificate
