#pragma once

#include "platform/Failure.h"
#include "records/LogType.h"

#include <QString>
#include <QtGlobal>

class FlexGrid;
class clsAlarm;
class clsHistory;
class clsInterval;
class clsLeak;
class clsSettingEvent;
class clsSnapShot;

namespace certificate {
struct Sheet;
}

// One printed report, as its caller describes it to GoPrinter (print/frmPrint.h). A caller fills
// a fresh PrintJob for every report, so nothing of an earlier job reaches a later one: the kind
// (DataType, with the kinds that only print: the latest lists and the calibration report), the
// table or the graph (PrintType), the stored log (SeqNo, ModelName and the loaded record of its
// kind) and what the report reads of the calling window (frmObj).
//
// What each kind reads (print/PrintKinds.cpp prints it):
//   interval trend, bar-hole log       IntervalData; an interval trend also frmObj.vfgBrowse
//                                      (table) or the graph
//   alarm trend                        AlarmData and frmObj.vfgBrowse (table) or the graph
//   calibration history, bump test     HistData and frmObj.vfgBrowse
//   snap log, benzene select           SnapData and frmObj.vfgBrowse
//   leak-check snap log                LeakData and frmObj.vfgBrowse
//   setting changes                    SettingData and frmObj.vfgBrowse
//   alarm, trouble and power events,   SeqNo and ModelName: the rows are read from the database
//   sensor change history
//   latest calibrations, bump tests    frmObj.latestList
//   calibration report                 frmObj.certificate
// The records and the grid belong to the caller and must live until GoPrinter returns; the print
// job only reads them.

// What the report reads of the window that started the job.
struct PrintSource
{
    // The window's table grid (the data view's or the linked-trend viewer's vfgBrowse): row 0 its
    // headings, rows 1 and on its data rows, as the window shows them.
    const FlexGrid *vfgBrowse = nullptr;
    // The Calibration History page's list: vfgHistory (LastCalibration) or vfgBumpHistory
    // (LastBumpTest).
    const FlexGrid *latestList = nullptr;
    // What the calibration report window shows, number included (CalibrationReport).
    const certificate::Sheet *certificate = nullptr;
};

struct PrintJob
{
    explicit PrintJob(LogType kind) : DataType(kind) {}

    LogType DataType;
    // 0 prints the table (or summary); any other value prints the graph of a trend.
    qint16 PrintType = 0;
    // The Log_Head key of the printed log.
    qint32 SeqNo = 0;
    QString ModelName;
    // The IR range in which the caller shows infrared channels: -173 %LEL, -175 vol%.
    qint16 UnitIR = -173;

    const clsInterval *IntervalData = nullptr;
    const clsAlarm *AlarmData = nullptr;
    const clsSnapShot *SnapData = nullptr;
    const clsLeak *LeakData = nullptr;
    const clsHistory *HistData = nullptr;
    const clsSettingEvent *SettingData = nullptr;

    PrintSource frmObj;

    bool isGraphJob() const { return PrintType != 0; }
};

// The record, grid or window a job prints from. Throws Failure Invalid, "The <what> to print is not
// loaded", when the caller gave none.
template <typename Source>
const Source &Loaded(const Source *source, const char *what)
{
    if (!source)
        throw Failure(Failure::Kind::Invalid, QStringLiteral("The %1 to print is not loaded").arg(QLatin1String(what)));
    return *source;
}

// How a job ended. A failed job has shown its message; cancelling is silent.
enum class PrintResult { Printed, Cancelled, Failed };
