/*
 * Sets up and empties the graph's state and clamps its counts to the arrays, so that loops over
 * them stay in bounds whatever count was set.
 */
#include "graph/GraphData.h"

#include "platform/oledate.h"

#include <algorithm>
#include <cmath>

GraphData::GraphData()
{
    const QDateTime dayZero = oledate::fromSerial(0);
    for (GraphTimePoint &point : TimeAxis)
        point.Date = dayZero;
    clearSeries();
}

void GraphData::clearSeries()
{
    // Two records are one series and the spare, so seriesBound() is 1 after clearing.
    Series.assign(2, GraphSeries());
    EventLists.assign(2, GraphEventList());
    EventCounts.assign(2, 0);
    DrawnMarks.clear();
    Notice.clear();
    DrawnFlags.clear();
    SeriesAdded = 0;
    SampleCount = 0;
    CursorIndex = 0;
    ReadoutOffset = 0;
    // Slots past the writable ones are left alone, as writes do not reach them.
    std::fill(CommonEventRow.begin(), CommonEventRow.begin() + graphdata::kWritableEvents, QString());
}

qint32 GraphData::usedSampleCount() const
{
    return std::clamp(SampleCount, 0, graphdata::kTimePoints);
}

qint32 GraphData::usedEventCount(qint32 series) const
{
    return std::clamp(EventCounts[std::size_t(series)], 0, graphdata::kWritableEvents);
}

qint64 GraphData::secondsOf(const QDateTime &date) const
{
    return qint64(std::nearbyint(double(TimeAxis[0].Date.msecsTo(date)) / 1000.0));
}
