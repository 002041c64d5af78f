#pragma once

#include "records/LogType.h"

#include <QtGlobal>

class clsAlarm;
class clsInterval;
class uclTzkGraph;

// What the print run hands to the filling of its graph: the kind of log, the IR range of the page
// that prints it (-173 %LEL, -175 vol%) and the trend records.
struct GraphPrintData
{
    LogType DataType; // an interval trend's graph (print/PrintKinds.h) draws IntervalData, any other AlarmData
    qint16 UnitIR = -173;
    const clsInterval *IntervalData = nullptr;
    const clsAlarm *AlarmData = nullptr;
};

// Fills the printed graph with the trend of `job`: its channels that were recorded and have a gas
// name (the others draw no scale and no line), dual-unit channels in the
// IR range of the job and low-range channels with their low-range decimals, line widths from the
// print settings, no cursor, event marks hidden and the "Alarm" flag of an alarm trend shown.
// Without `keep` the IR range starts again at %LEL. Throws Failure Invalid when the record of the
// kind is missing.
void SetGraphData(uclTzkGraph &tzkPrint, GraphPrintData &job, bool keep);
