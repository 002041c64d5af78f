// The series store of the trend graph: series, time points, events and flags, each access
// guarded by index.

#include "graph/uclTzkGraph.h"

#include "graph/GraphLayout.h"
#include "platform/Failure.h"
#include "platform/oledate.h"

#include <cmath>
#include <limits>
#include <utility>

namespace {

// Moves a host's series, times, values and events into m_data and back; nothing is drawn here.
// AddSample opens a record and keeps a spare one behind the last series, so index n, the series
// count, still addresses storage. Access then goes one of two ways: through record(), which
// accepts the spare and throws above it, or through seriesBelowBound(), which gives nothing from n
// on so that the caller can ignore the index. Seconds of points and events are counted from time
// point 0, so its date has to be in place before theirs. The conversions at the end hand m_data to
// graphlayout.
const QString kTemperature = QStringLiteral("Temperature");
const QString kShortTemperature = QStringLiteral("Temp.");

// `last` is inclusive. The index comes back unchanged, so a check can stand inside a subscript and
// throws before the element is touched: time point 16361 gives "Time point 16361 is outside 0 to
// 16360".
qint32 checkedIndex(qint32 index, qint32 last, const char *what)
{
    if (index < 0 || index > last)
        throw Failure(Failure::Kind::OutOfRange,
                      QStringLiteral("%1 %2 is outside 0 to %3").arg(QLatin1String(what)).arg(index).arg(last));
    return index;
}

} // namespace

qint32 uclTzkGraph::checkedSeries(qint32 index) const
{
    return checkedIndex(index, m_data.seriesBound(), "Series");
}

qint32 uclTzkGraph::checkedAnySeries(qint32 index)
{
    // With the largest qint32 as the upper end, only a negative index can fail.
    return checkedIndex(index, std::numeric_limits<qint32>::max(), "Series");
}

qint32 uclTzkGraph::checkedPoint(qint32 index)
{
    return checkedIndex(index, graphdata::kTimePoints - 1, "Time point");
}

qint32 uclTzkGraph::checkedEvent(qint32 index)
{
    return checkedIndex(index, graphdata::kEventSlots - 1, "Event");
}

qint32 uclTzkGraph::AddSample(const QString &names, quint32 Colors, const QString &unit, const QString &Formats,
                              float FullScale, const QString &Formats_l, float FullScale_l)
{
    qint32 index = 0;
    QString name = names;
    if (m_data.SeriesAdded > 0) {
        index = m_data.SeriesAdded;
        // One record for the new series and one spare: for the third series index is 2, so 4
        // records, of which record 3 is the spare. The old spare becomes the new series and keeps
        // what was written to it, unless it is overwritten below. Growing may move the records, so
        // the reference to the series is taken only afterwards.
        const std::size_t records = std::size_t(index) + 2;
        m_data.Series.resize(records);
        m_data.EventLists.resize(records);
        m_data.EventCounts.resize(records, 0);
        if (name == kTemperature)
            name = kShortTemperature;
    }
    ++m_data.SeriesAdded;
    GraphSeries &series = m_data.Series[std::size_t(index)];
    series.Name = name;
    series.Unit = unit;
    series.Color = Colors;
    series.Visible = true;
    series.FullScale = FullScale;
    // An empty format leaves the one the record already holds.
    if (!Formats.isEmpty())
        series.FormatY = Formats;
    if (!Formats_l.isEmpty())
        series.FormatYLow = Formats_l;
    series.LowLimit = FullScale_l;
    // Event marks of a new series stay hidden until setEventVisible turns them on.
    m_data.EventLists[std::size_t(index)].Visible = false;
    return index;
}

void uclTzkGraph::Clear()
{
    m_data.clearSeries();
}

// ---------------------------------------------------------------- series properties

const GraphSeries &uclTzkGraph::record(qint32 series) const
{
    return m_data.Series[std::size_t(checkedSeries(series))];
}

GraphSeries &uclTzkGraph::record(qint32 series)
{
    return m_data.Series[std::size_t(checkedSeries(series))];
}

const GraphSeries *uclTzkGraph::seriesBelowBound(qint32 series) const
{
    checkedAnySeries(series);
    // SampleDataCount is 1 even before the first AddSample, so index 0 reaches record 0 then.
    return series < SampleDataCount() ? &m_data.Series[std::size_t(series)] : nullptr;
}

GraphSeries *uclTzkGraph::seriesBelowBound(qint32 series)
{
    // Casting const away is allowed because this overload runs only on a non-const graph.
    return const_cast<GraphSeries *>(std::as_const(*this).seriesBelowBound(series));
}

QString uclTzkGraph::ValueName(qint32 Index) const
{
    const GraphSeries *series = seriesBelowBound(Index);
    return series ? series->Name : QString();
}

void uclTzkGraph::setValueName(qint32 Index, const QString &NewValue)
{
    if (GraphSeries *series = seriesBelowBound(Index))
        series->Name = NewValue;
}

quint32 uclTzkGraph::ValueColor(qint32 Index) const
{
    const GraphSeries *series = seriesBelowBound(Index);
    return series ? series->Color : 0;
}

void uclTzkGraph::setValueColor(qint32 Index, quint32 NewValue)
{
    if (GraphSeries *series = seriesBelowBound(Index))
        series->Color = NewValue;
}

bool uclTzkGraph::SampleVisible(qint32 SampleNum) const
{
    // The getter reads the spare at n and throws above it, whereas the setter ignores both: with
    // five series, index 5 can be read but not set.
    return record(SampleNum).Visible;
}

void uclTzkGraph::setSampleVisible(qint32 SampleNum, bool NewValue)
{
    if (GraphSeries *series = seriesBelowBound(SampleNum))
        series->Visible = NewValue;
}

QString uclTzkGraph::FormatY(qint32 SampleNum) const
{
    return record(SampleNum).FormatY;
}

void uclTzkGraph::setFormatY(qint32 SampleNum, const QString &NewValue)
{
    record(SampleNum).FormatY = NewValue;
}

double uclTzkGraph::MinY(qint32 SampleNum) const
{
    return record(SampleNum).MinY;
}

void uclTzkGraph::setMinY(qint32 SampleNum, double NewValue)
{
    if (GraphSeries *series = seriesBelowBound(SampleNum))
        series->MinY = NewValue;
}

double uclTzkGraph::MaxY(qint32 SampleNum) const
{
    return record(SampleNum).MaxY;
}

void uclTzkGraph::setMaxY(qint32 SampleNum, double NewValue)
{
    if (GraphSeries *series = seriesBelowBound(SampleNum))
        series->MaxY = NewValue;
}

double uclTzkGraph::PosYStp(qint32 SampleNum) const
{
    return record(SampleNum).PosYStp;
}

// ---------------------------------------------------------------- time points and values

QDateTime uclTzkGraph::valueX(qint32 Index) const
{
    return m_data.TimeAxis[std::size_t(checkedPoint(Index))].Date;
}

void uclTzkGraph::setvalueX(qint32 Index, const QDateTime &NewValue)
{
    GraphTimePoint &point = m_data.TimeAxis[std::size_t(checkedPoint(Index))];
    point.Date = NewValue;
    // Point 0 is the origin, so its seconds are 0 by definition. Dating it again does not recount
    // the seconds already stored for later points and events; those have to be set again.
    point.Seconds = Index == 0 ? 0 : m_data.secondsOf(NewValue);
}

void uclTzkGraph::setDataX(qint32 Number, const QDateTime &NewValue)
{
    // Point 16360 passes the check but is ignored here, though setvalueX accepts it; 16361 throws.
    if (checkedPoint(Number) >= MaxSamples())
        return;
    setvalueX(Number, NewValue);
    // SampleCount is raised to the highest index written, not to the number of points: points 0 to
    // 9 give 9. It is never lowered here, and setvalueX leaves it alone.
    if (m_data.SampleCount < Number)
        m_data.SampleCount = Number;
}

float uclTzkGraph::valueY(qint32 Index, qint32 Number) const
{
    return record(Index).Values[std::size_t(checkedPoint(Number))];
}

void uclTzkGraph::setvalueY(qint32 Index, qint32 Number, float NewValue)
{
    // Checked first, so a bad point throws even when the series is one that would be ignored.
    checkedPoint(Number);
    if (GraphSeries *series = seriesBelowBound(Index)) {
        series->Values[std::size_t(Number)] = NewValue;
        // Keeps the highest point written, so filling out of order is fine: point 10 after point
        // 20 leaves 20.
        series->LastIndex = std::max(series->LastIndex, Number);
    }
}

// ---------------------------------------------------------------- events and flags

QDateTime uclTzkGraph::EventX(qint32 GasNo, qint32 Number) const
{
    return m_data.EventLists[std::size_t(checkedSeries(GasNo))].Events[std::size_t(checkedEvent(Number))].Date;
}

void uclTzkGraph::setEventX(qint32 GasNo, qint32 Number, const QDateTime &NewValue)
{
    // Index n is accepted and writes to the spare record's events, not to the common row that the
    // flags use from n on.
    checkedSeries(GasNo);
    if (checkedEvent(Number) >= MaxEvents())
        return;
    GraphEvent &event = m_data.EventLists[std::size_t(GasNo)].Events[std::size_t(Number)];
    event.Date = NewValue;
    // Before time point 0 is dated (a new control) an event has no seconds to count.
    if (std::nearbyint(oledate::toDays(m_data.TimeAxis[0].Date)) == 0) {
        // Point 0 counts as undated when its day number rounds to 0: 0.4 does, 0.6 does not. The
        // event keeps its date but does not raise the count, and its seconds stay 0 until it is
        // set again.
        event.Seconds = 0;
        return;
    }
    event.Seconds = m_data.secondsOf(NewValue);
    qint32 &count = m_data.EventCounts[std::size_t(GasNo)];
    count = std::max(count, Number);
}

qint32 uclTzkGraph::EventCount(qint32 GasNo) const
{
    return m_data.EventCounts[std::size_t(checkedSeries(GasNo))];
}

void uclTzkGraph::setEventCount(qint32 GasNo, qint32 NewValue)
{
    // Replaces the count outright and can lower it, so it belongs after the setEventX calls, which
    // could raise it again.
    m_data.EventCounts[std::size_t(checkedSeries(GasNo))] = NewValue;
}

QString uclTzkGraph::EventFlag(qint32 SampleNum, qint32 Index) const
{
    checkedAnySeries(SampleNum);
    checkedEvent(Index);
    if (SampleNum < SampleDataCount())
        return m_data.EventLists[std::size_t(SampleNum)].Flags[std::size_t(Index)];
    return m_data.CommonEventRow[std::size_t(Index)];
}

void uclTzkGraph::setEventFlag(qint32 SampleNum, qint32 Index, const QString &NewValue)
{
    checkedAnySeries(SampleNum);
    if (checkedEvent(Index) >= MaxEvents())
        return;
    // The border moves with each series added after the first: with one series, index 1 is the
    // common row, and after the second AddSample it is that series. Flags are therefore set once
    // the series are complete.
    if (SampleNum < SampleDataCount())
        m_data.EventLists[std::size_t(SampleNum)].Flags[std::size_t(Index)] = NewValue;
    else
        m_data.CommonEventRow[std::size_t(Index)] = NewValue;
}

bool uclTzkGraph::EventVisible(qint32 SampleNum) const
{
    checkedAnySeries(SampleNum);
    return SampleNum < SampleDataCount() ? m_data.EventLists[std::size_t(SampleNum)].Visible
                                         : m_data.CommonEventVisible;
}

void uclTzkGraph::setEventVisible(qint32 SampleNum, bool NewValue)
{
    checkedAnySeries(SampleNum);
    if (SampleNum < SampleDataCount())
        m_data.EventLists[std::size_t(SampleNum)].Visible = NewValue;
    else
        m_data.CommonEventVisible = NewValue;
}

// ---------------------------------------------------------------- conversions

double uclTzkGraph::xPos(double vals) const
{
    return graphlayout::xPos(m_data, vals);
}

double uclTzkGraph::yPos(double vals, qint32 SampleNum) const
{
    // Value scales are kept per series, so the y conversions need a series index; the x
    // conversions share the one time axis.
    return graphlayout::yPos(m_data, vals, checkedSeries(SampleNum));
}

double uclTzkGraph::xData(double vals) const
{
    return graphlayout::xData(m_data, vals);
}

double uclTzkGraph::yData(double vals, qint32 SampleNum) const
{
    return graphlayout::yData(m_data, vals, checkedSeries(SampleNum));
}
