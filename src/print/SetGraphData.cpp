#include "print/SetGraphData.h"

#include "core/Globals.h"
#include "graph/TrendGraphFill.h"
#include "platform/Failure.h"

namespace {

constexpr qint32 kIntervalType = 1;
constexpr qint32 kBarHoleType = 9;

[[noreturn]] void missingRecord()
{
    throw Failure(Failure::Kind::Invalid, QStringLiteral("The trend to print as a graph is missing"));
}

} // namespace

void SetGraphData(uclTzkGraph &tzkPrint, GraphPrintData &job, bool keep)
{
    if (!keep)
        job.UnitIR = trendgraph::kUnitLel;
    trendgraph::FillOptions options;
    options.lowRangeDecimals = true;
    options.unitIR = job.UnitIR;
    options.compareSpareValue = true;
    options.eventMarksVisible = false;
    options.alarmFlagVisible = true;
    options.cursorVisible = false;
    options.lineWidths = Globals::PrtWidth;
    if (job.DataType == kIntervalType || job.DataType == kBarHoleType) {
        if (!job.IntervalData)
            missingRecord();
        trendgraph::FillIntervalTrend(tzkPrint, *job.IntervalData, options);
    } else {
        if (!job.AlarmData)
            missingRecord();
        trendgraph::FillAlarmTrend(tzkPrint, *job.AlarmData, options);
    }
}
