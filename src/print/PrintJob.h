#pragma once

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
// (DataType, a LogType code, with the report-only kinds 4, 12 and 15), the table or the graph
// (PrintType), the stored log (SeqNo, ModelName and the loaded record of its kind) and what the
// report reads of the calling window (frmObj).
//
// What each kind reads:
//   1 interval trend, 9 bar-hole log   IntervalData; 1 also frmObj.vfgBrowse (table) or the graph
//   2 alarm trend                      AlarmData and frmObj.vfgBrowse (table) or the graph
//   3 calibration history, 10 bump     HistData and frmObj.vfgBrowse
//   11 snap log, 16 benzene select     SnapData and frmObj.vfgBrowse
//   13 leak-check snap log             LeakData and frmObj.vfgBrowse
//   14 setting changes                 SettingData and frmObj.vfgBrowse
//   5, 6, 7, 8 event logs              SeqNo and ModelName: the rows are read from the database
//   4 latest calibrations, 12 latest bump tests   frmObj.latestList
//   15 calibration report              frmObj.certificate
// The records and the grid belong to the caller and must live until GoPrinter returns; the print
// job only reads them.

// What the report reads of the window that started the job.
struct PrintSource
{
    // The window's table grid (the data view's or the linked-trend viewer's vfgBrowse): row 0 its
    // headings, rows 1 and on its data rows, as the window shows them.
    const FlexGrid *vfgBrowse = nullptr;
    // The Calibration History page's list: vfgHistory (kind 4) or vfgBumpHistory (kind 12).
    const FlexGrid *latestList = nullptr;
    // What the calibration report window shows, number included (kind 15).
    const certificate::Sheet *certificate = nullptr;
};

struct PrintJob
{
    qint32 DataType = 0;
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

// How a job ended. A failed job has shown its message; cancelling is silent.
enum class PrintResult { Printed, Cancelled, Failed };
