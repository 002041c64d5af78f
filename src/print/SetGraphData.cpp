#include "print/SetGraphData.h"

#include "core/Globals.h"
#include "graph/TrendGraphFill.h"
#include "platform/Failure.h"
#include "print/PrintKinds.h"
#include "records/clsAlarm.h"
#include "records/clsInterval.h"

namespace {

[[noreturn]] void missingRecord()
{
    throw Failure(Failure::Kind::Invalid, QStringLiteral("The trend to print as a graph is missing"));
}

// Every channel that was recorded and has a gas name, whether or not the window shows it: a
// channel switched off or without a name would print an empty scale and a line of no data.
void showRecordedChannels(trendgraph::FillOptions &options, const GasChannelRecord &record)
{
    for (int c = 0; c < trendgraph::kSeries; ++c) {
        const trendgraph::ChannelScale scale = trendgraph::channelScale(record, qint16(c));
        options.seriesVisible[std::size_t(c)] = scale.enabled && !scale.name.trimmed().isEmpty();
    }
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
    if (printkinds::Of(job.DataType).graph == printkinds::Graph::IntervalTrend) {
        if (!job.IntervalData)
            missingRecord();
        showRecordedChannels(options, *job.IntervalData);
        trendgraph::FillIntervalTrend(tzkPrint, *job.IntervalData, options);
    } else {
        if (!job.AlarmData)
            missingRecord();
        showRecordedChannels(options, *job.AlarmData);
        trendgraph::FillAlarmTrend(tzkPrint, *job.AlarmData, options);
    }
}
