#pragma once

#include <QDateTime>
#include <QRectF>
#include <QString>
#include <QtGlobal>

#include <vector>

// The state of the trend graph: its time axis, series, event marks, view settings and the layout
// values of the last paint. uclTzkGraph owns one and guards every access by index; the layout,
// drawing and cursor steps work on it directly.

namespace graphdata {

inline constexpr int kTimePoints = 16361;    // time points 0 to 16360
inline constexpr int kEventSlots = 2049;     // event slots 0 to 2048 of a series
inline constexpr int kWritableEvents = 2048; // writes reach slots 0 to 2047
inline constexpr float kMissing = -0.01f;    // a sample without a reading, compared exactly

} // namespace graphdata

// A time point or an event: its date and its whole seconds from time point 0, the x value of the
// graph.
struct GraphTimePoint
{
    QDateTime Date;
    qint64 Seconds = 0;
};
using GraphEvent = GraphTimePoint;

struct GraphSeries
{
    QString Name;
    QString Unit;
    quint32 Color = 0;
    qint32 LastIndex = 0; // highest time point written
    QString FormatY;
    QString FormatYLow; // used instead of FormatY below LowLimit
    float LowLimit = 0;
    double MinY = 0;
    double MaxY = 0; // 0 asks for the automatic scale
    float FullScale = 0;
    double PosYStp = 0; // value-grid step of the last layout
    double YFactor = 0; // twips per value unit of the last layout
    bool Visible = false;
    std::vector<float> Values = std::vector<float>(graphdata::kTimePoints, 0.0f);
};

struct GraphEventList
{
    bool Visible = false;
    std::vector<GraphEvent> Events = std::vector<GraphEvent>(graphdata::kEventSlots);
    std::vector<QString> Flags = std::vector<QString>(graphdata::kEventSlots);
    double FlagRowY = 0; // y of the row the flags were last drawn in
};

// An event mark the last paint drew, with what the event search compares.
struct DrawnMark
{
    qint64 Seconds = 0;
    QDateTime Date;
    QString Flag;
    double RowY = 0;
};

struct GraphData
{
    GraphData();

    // Empties series, events, flags, counts and the notice; the view settings stay.
    void clearSeries();

    // n: the series are 0 to n - 1, and record n is a spare that no series occupies.
    qint32 seriesBound() const { return qint32(Series.size()) - 1; }
    // Time points and events as the readers take them: the counts as set, within the arrays.
    qint32 usedSampleCount() const;
    qint32 usedEventCount(qint32 series) const;
    // Whole seconds from time point 0 to `date`, halves to even.
    qint64 secondsOf(const QDateTime &date) const;

    std::vector<GraphTimePoint> TimeAxis = std::vector<GraphTimePoint>(graphdata::kTimePoints);
    qint32 SampleCount = 0;
    std::vector<GraphSeries> Series;
    std::vector<GraphEventList> EventLists;
    std::vector<qint32> EventCounts;
    qint32 SeriesAdded = 0; // AddSample calls since the last Clear
    bool CommonEventVisible = false;
    std::vector<QString> CommonEventRow = std::vector<QString>(graphdata::kEventSlots);
    double CommonFlagRowY = 0;

    double MinX = 0;
    double MaxX = 0;
    QString FormatX;
    QString TitleTop;
    QString TitleBottom;
    // Said in the plot's place while it is not empty: why the host's data cannot be drawn.
    QString Notice;
    quint32 ScaleColor = 0;
    qint16 Zoom = 1;
    float DrawLineWidth = 1.0f;
    float ScaleLineWidth = 1.0f;
    double SetDrawLeft = 0;
    double SetDrawTop = 0;
    double SetDrawWidth = 1000;
    double SetDrawHeight = 1000;

    // Layout of the last paint.
    double PlotLeft = 0;
    double PlotTop = 0;
    double PlotWidth = 0;
    double PlotHeight = 0;
    double PosXStp = 0;
    double XFactor = 0;

    qint32 CursorIndex = 0;
    qint32 ReadoutOffset = 0; // pixels

    // Series event marks of the last paint, in series and event order.
    std::vector<std::vector<DrawnMark>> DrawnMarks;
    // What each event mark of the last paint covers with its flag text, series and common row
    // alike, in twips of the surface; the readout keeps clear of these.
    std::vector<QRectF> DrawnFlags;
};
