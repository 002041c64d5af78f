/*
 * Maps each stored kind of log to the functions that open, show, export and print it, in one
 * constant table, kKinds. The small functions before the table are adapters: each has the common
 * signature of its column, picks the record out of BrowseDatasType and passes it to the filler or
 * writer for that kind. Callers find a row by KindOf or RowOf and call load first, because the
 * adapters work on records held in that same BrowseDatasType. Static assertions check the
 * combinations in the rows at build time.
 */
#include "logviews/DataViewKinds.h"

#include "core/ExportLines.h"
#include "graph/TrendGraphFill.h"
#include "logviews/BrowseSummary.h"
#include "logviews/EventExport.h"
#include "logviews/EventTables.h"
#include "logviews/HistoryExport.h"
#include "logviews/HistoryTables.h"
#include "logviews/IntervalTrendSummary.h"
#include "logviews/IntervalTrendTable.h"
#include "logviews/LeakTable.h"
#include "logviews/SensorHistoryTable.h"
#include "logviews/SnapshotExport.h"
#include "logviews/SnapshotTables.h"
#include "platform/FlexGrid.h"
#include "print/PrintJob.h"
#include "records/BrowseDatasType.h"
#include "records/LogFields.h"
#include "trendsearch/AlarmTrendSummary.h"
#include "trendsearch/AlarmTrendTable.h"
#include "trendsearch/TrendExport.h"

namespace dataview {

namespace {

using dataexport::ExportLines;

// ---------------------------------------------------------------- opening

template <typename Record>
void name(Record &record, const BrowseDatasType &browse)
{
    // Loaders call this after ClearDatas, where they clear, and before ReLoad, so the log's number
    // and model are set when the record loads.
    record.setSeqNo(browse.SeqNo);
    record.setModelName(browse.ModelName());
}

// Serves interval trends and bar-hole logs alike, so both kinds use the same Interval() record and
// loading one replaces the other. The base date is set to the zero date after the clearing and
// before the load.
bool loadInterval(BrowseDatasType &browse)
{
    clsInterval &record = browse.Interval();
    record.ClearDatas();
    name(record, browse);
    record.setBaseDate(logfields::ZeroDate());
    return record.ReLoad();
}

bool loadAlarm(BrowseDatasType &browse)
{
    clsAlarm &record = browse.Alarm();
    record.ClearDatas();
    record.setSeqNo(browse.SeqNo);
    return record.ReLoad();
}

// History, snapshot and leak-check records: cleared, named and loaded.
template <typename Record, Record &(BrowseDatasType::*member)()>
bool loadCleared(BrowseDatasType &browse)
{
    // The member pointer chooses the record, not just its type: Snap and Benzene are both
    // clsSnapShot and differ only in the accessor named in the table.
    Record &record = (browse.*member)();
    record.ClearDatas();
    name(record, browse);
    record.ReLoad();
    return true;
}

// Event records load their header without a clearing of their own.
template <typename Record, Record &(BrowseDatasType::*member)()>
bool loadEvents(BrowseDatasType &browse)
{
    Record &record = (browse.*member)();
    name(record, browse);
    return record.ReLoad();
}

// Stands in the load column of the sensor change history, whose table filler is handed the whole
// BrowseDatasType instead of one record, and in the empty row of RowOf. The column is a
// RequiredFunction, so it cannot be left out.
bool loadNothing(BrowseDatasType &)
{
    return true;
}

// ---------------------------------------------------------------- summary and table

template <LogType types>
void intervalSummary(const Grids &grids, BrowseDatasType &browse)
{
    // The kind is a template argument because the table holds plain function pointers, which can
    // carry no value of their own; one filler thus serves interval trends and bar-hole logs.
    FillIntervalSummary(grids.summary, browse.Interval(), types);
}

void alarmSummary(const Grids &grids, BrowseDatasType &browse)
{
    FillAlarmSummary(grids.summary, browse.Alarm());
}

// Serial number, station, user and last download of the record's header.
template <typename Record, Record &(BrowseDatasType::*member)()>
void headSummary(const Grids &grids, BrowseDatasType &browse)
{
    FillLogHeadSummary(grids.summary, (browse.*member)());
}

template <typename Record, Record &(BrowseDatasType::*member)()>
void snapshotSummary(const Grids &grids, BrowseDatasType &browse)
{
    FillSnapshotSummary(grids.summary, (browse.*member)());
}

void leakSummary(const Grids &grids, BrowseDatasType &browse)
{
    // This summary filler also touches the table grid: it sets the merge mode there, which
    // leakTable does not do itself.
    grids.table.setMergeCells(FlexGrid::flexMergeRestrictRows);
    FillSnapshotSummary(grids.summary, browse.Leak());
}

// The one table adapter that passes eventOnly on; the others leave the parameter unnamed. It also
// receives the summary grid, although its row has a summary filler of its own, so a change to
// either filler must reckon with the other.
void intervalTable(const Grids &grids, BrowseDatasType &browse, bool eventOnly)
{
    FillIntervalTable(grids.table, grids.summary, browse.Interval(), eventOnly);
}

void alarmTable(const Grids &grids, BrowseDatasType &browse, bool)
{
    FillAlarmTable(grids.table, browse.Alarm());
}

// Calibration histories and bump tests use the same History record, and bumpTest tells the filler
// which of them to show.
template <bool bumpTest>
void historyTable(const Grids &grids, BrowseDatasType &browse, bool)
{
    FillHistoryTable(grids.table, browse.History(), bumpTest);
}

template <LogType type>
void eventTable(const Grids &grids, BrowseDatasType &browse, bool)
{
    FillEventTable(grids.table, browse, eventkinds::RowOf<type>());
}

void snapTable(const Grids &grids, BrowseDatasType &browse, bool)
{
    FillSnapTable(grids.table, browse.Snap());
}

void benzeneTable(const Grids &grids, BrowseDatasType &browse, bool)
{
    FillBenzeneTable(grids.table, browse.Benzene());
}

void sensorHistoryTable(const Grids &grids, BrowseDatasType &browse, bool)
{
    // Gets both grids because its row sets tableWritesSummary; FillSummary does nothing for this
    // kind.
    FillSensorHistoryTable(grids.table, grids.summary, browse);
}

void leakTable(const Grids &grids, BrowseDatasType &browse, bool)
{
    FillLeakTable(grids.table, browse.Leak());
}

// ---------------------------------------------------------------- graph

const GasChannelRecord &intervalTrend(BrowseDatasType &browse)
{
    return browse.Interval();
}
const GasChannelRecord &alarmTrend(BrowseDatasType &browse)
{
    return browse.Alarm();
}

void intervalGraph(uclTzkGraph &graph, BrowseDatasType &browse, const trendgraph::FillOptions &options)
{
    trendgraph::FillIntervalTrend(graph, browse.Interval(), options);
}

void alarmGraph(uclTzkGraph &graph, BrowseDatasType &browse, const trendgraph::FillOptions &options)
{
    trendgraph::FillAlarmTrend(graph, browse.Alarm(), options);
}

// Constants at namespace scope, so that their addresses are constant expressions and can stand in
// the constexpr kKinds.
constexpr TrendGraphView kIntervalGraph{.trend = intervalTrend, .fill = intervalGraph};
constexpr TrendGraphView kAlarmGraph{.trend = alarmTrend, .fill = alarmGraph};

// ---------------------------------------------------------------- export

template <LogType types>
void intervalExport(ExportLines &out, BrowseDatasType &browse, const Grids &, bool unitColumns)
{
    WriteIntervalExport(out, browse.Interval(), types, unitColumns);
}

void alarmExport(ExportLines &out, BrowseDatasType &browse, const Grids &, bool unitColumns)
{
    WriteAlarmExport(out, browse.Alarm(), unitColumns);
}

template <bool bumpTest>
void historyExport(ExportLines &out, BrowseDatasType &browse, const Grids &, bool)
{
    WriteHistoryExport(out, browse.History(), bumpTest);
}

template <LogType type>
void eventExport(ExportLines &out, BrowseDatasType &browse, const Grids &grids, bool)
{
    // Event exports are handed the grids along with the browse data, while the other writers get
    // just their record. The grids carry what was last filled into them, so they must be filled
    // for this log before the export.
    WriteEventExport(out, browse, eventkinds::RowOf<type>(), grids.summary, grids.table);
}

void snapExport(ExportLines &out, BrowseDatasType &browse, const Grids &, bool)
{
    WriteSnapExport(out, browse.Snap());
}

void benzeneExport(ExportLines &out, BrowseDatasType &browse, const Grids &, bool)
{
    WriteBenzeneExport(out, browse.Benzene());
}

void leakExport(ExportLines &out, BrowseDatasType &browse, const Grids &, bool)
{
    WriteLeakExport(out, browse.Leak());
}

void exportNothing(ExportLines &, BrowseDatasType &, const Grids &, bool)
{}

// ---------------------------------------------------------------- print

void printInterval(PrintJob &job, BrowseDatasType &browse)
{
    // The print adapters hand over an address, not a copy: the record must outlive the job's use
    // of it, and loading another log into the same record changes what the job sees.
    job.IntervalData = &browse.Interval();
}
void printAlarm(PrintJob &job, BrowseDatasType &browse)
{
    job.AlarmData = &browse.Alarm();
}
void printHistory(PrintJob &job, BrowseDatasType &browse)
{
    job.HistData = &browse.History();
}
void printSnap(PrintJob &job, BrowseDatasType &browse)
{
    job.SnapData = &browse.Snap();
}
void printBenzene(PrintJob &job, BrowseDatasType &browse)
{
    // Goes into SnapData, the same field that a snap log's record uses, because both are
    // clsSnapShot.
    job.SnapData = &browse.Benzene();
}
void printLeak(PrintJob &job, BrowseDatasType &browse)
{
    job.LeakData = &browse.Leak();
}
void printSettings(PrintJob &job, BrowseDatasType &browse)
{
    job.SettingData = &browse.Setting();
}

// ---------------------------------------------------------------- the kinds

constexpr LogKindView kKinds[] = {
    {.type = LogType::IntervalTrend,
     .view = View::GraphByValidSamples,
     .load = loadInterval,
     .fillSummary = intervalSummary<LogType::IntervalTrend>,
     .fillTable = intervalTable,
     .graph = &kIntervalGraph,
     .writeExport = intervalExport<LogType::IntervalTrend>,
     .handToPrint = printInterval,
     .exportStreamed = true,
     .trendFileTypes = true,
     .searchesLinkedTrend = true},
    {.type = LogType::BarHole,
     .view = View::SummaryOnly,
     .load = loadInterval,
     .fillSummary = intervalSummary<LogType::BarHole>,
     .writeExport = intervalExport<LogType::BarHole>,
     .handToPrint = printInterval,
     .exportStreamed = true},
    {.type = LogType::AlarmTrend,
     .view = View::GraphBySamples,
     .load = loadAlarm,
     .fillSummary = alarmSummary,
     .fillTable = alarmTable,
     .graph = &kAlarmGraph,
     .writeExport = alarmExport,
     .handToPrint = printAlarm,
     .trendFileTypes = true,
     .captionBySampling = true,
     .opensAtAlarmMoment = true},
    {.type = LogType::CalibrationHistory,
     .load = loadCleared<clsHistory, &BrowseDatasType::History>,
     .fillSummary = headSummary<clsHistory, &BrowseDatasType::History>,
     .fillTable = historyTable<false>,
     .writeExport = historyExport<false>,
     .handToPrint = printHistory,
     .offersCalibrationReport = true},
    {.type = LogType::BumpTest,
     .load = loadCleared<clsHistory, &BrowseDatasType::History>,
     .fillSummary = headSummary<clsHistory, &BrowseDatasType::History>,
     .fillTable = historyTable<true>,
     .writeExport = historyExport<true>,
     .handToPrint = printHistory},
    {.type = LogType::AlarmEvents,
     .load = loadEvents<clsAlarmEvent, &BrowseDatasType::AlarmEvent>,
     .fillSummary = headSummary<clsAlarmEvent, &BrowseDatasType::AlarmEvent>,
     .fillTable = eventTable<LogType::AlarmEvents>,
     .writeExport = eventExport<LogType::AlarmEvents>},
    {.type = LogType::TroubleEvents,
     .load = loadEvents<clsTroubleEvent, &BrowseDatasType::Trouble>,
     .fillSummary = headSummary<clsTroubleEvent, &BrowseDatasType::Trouble>,
     .fillTable = eventTable<LogType::TroubleEvents>,
     .writeExport = eventExport<LogType::TroubleEvents>},
    {.type = LogType::PowerEvents,
     .load = loadEvents<clsPowerEvent, &BrowseDatasType::Power>,
     .fillSummary = headSummary<clsPowerEvent, &BrowseDatasType::Power>,
     .fillTable = eventTable<LogType::PowerEvents>,
     .writeExport = eventExport<LogType::PowerEvents>},
    {.type = LogType::SettingChanges,
     .load = loadEvents<clsSettingEvent, &BrowseDatasType::Setting>,
     .fillSummary = headSummary<clsSettingEvent, &BrowseDatasType::Setting>,
     .fillTable = eventTable<LogType::SettingChanges>,
     .writeExport = eventExport<LogType::SettingChanges>,
     .handToPrint = printSettings},
    {.type = LogType::SnapLog,
     .load = loadCleared<clsSnapShot, &BrowseDatasType::Snap>,
     .fillSummary = snapshotSummary<clsSnapShot, &BrowseDatasType::Snap>,
     .fillTable = snapTable,
     .writeExport = snapExport,
     .handToPrint = printSnap},
    {.type = LogType::BenzeneSelect,
     .load = loadCleared<clsSnapShot, &BrowseDatasType::Benzene>,
     .fillSummary = snapshotSummary<clsSnapShot, &BrowseDatasType::Benzene>,
     .fillTable = benzeneTable,
     .writeExport = benzeneExport,
     .handToPrint = printBenzene},
    {.type = LogType::LeakCheck,
     .load = loadCleared<clsLeak, &BrowseDatasType::Leak>,
     .fillSummary = leakSummary,
     .fillTable = leakTable,
     .writeExport = leakExport,
     .handToPrint = printLeak},
    {.type = LogType::SensorChangeHistory,
     .load = loadNothing,
     .fillTable = sensorHistoryTable,
     .tableWritesSummary = true,
     .writeExport = eventExport<LogType::SensorChangeHistory>},
};
// Adding a stored kind stops the build here until kKinds has a row for it; a second row for the
// same kind does too.
static_assert(logtype::OneRowPerKind(kKinds, logtype::kStored), "every stored kind needs its data view row, once");

// A kind shown by a graph view has its graph, and only such a kind.
constexpr bool graphsOfGraphViews()
{
    // Both sides are yes-or-no answers and must agree. The leak check has no graph and the Table
    // view, false and false, and passes; a Table row with a graph would give true and false and
    // stop the build.
    for (const LogKindView &kind : kKinds)
        if ((kind.graph != nullptr) != (kind.view == View::GraphByValidSamples || kind.view == View::GraphBySamples))
            return false;
    return true;
}
static_assert(graphsOfGraphViews(), "a data view row has its graph exactly when its view offers the graph");

// A kind has the filler of what its view shows: a summary-only kind its summary's and no table's,
// every other kind its table's. Every kind fills its summary grid: by its summary's filler, or by
// its table's, which the row then says, never both.
constexpr bool fillersOfViews()
{
    for (const LogKindView &kind : kKinds) {
        // The bar-hole row has the SummaryOnly view, a summary filler and no table filler, so it
        // passes. Any other view needs just its table filler here.
        const bool filled = kind.view == View::SummaryOnly ? kind.fillSummary && !kind.fillTable : bool(kind.fillTable);
        // The sensor change history sets tableWritesSummary, so it must have a table filler and no
        // summary filler; setting the flag beside a summary filler fails.
        const bool summaryFilled =
            kind.tableWritesSummary ? kind.fillTable && !kind.fillSummary : bool(kind.fillSummary);
        if (!filled || !summaryFilled)
            return false;
    }
    return true;
}
static_assert(fillersOfViews(), "a data view row has the filler of what its view shows (its table's, or for a "
                                "summary-only view its summary's and no table's) and its summary's filler, or "
                                "says that its table's filler writes the summary (tableWritesSummary)");

} // namespace

const LogKindView *KindOf(std::optional<LogType> type)
{
    return type ? logtype::FindRow(kKinds, *type) : nullptr;
}

const LogKindView &RowOf(std::optional<LogType> type)
{
    // Static, since the function returns a reference to it. The two RequiredFunction members need
    // functions that do nothing; the rest keep their defaults, so fillSummary, fillTable, graph
    // and handToPrint are null and a caller must test them before use. Its type is a mere default
    // and must not be read as the log's kind.
    static constexpr LogKindView nothing{.type = {}, .load = loadNothing, .writeExport = exportNothing};
    const LogKindView *kind = KindOf(type);
    return kind ? *kind : nothing;
}

void FillSummary(const Grids &grids, BrowseDatasType &browse)
{
    const LogKindView *kind = KindOf(browse.Types);
    // A row with a summary filler runs it. A row without one, the sensor change history, falls
    // through both branches and leaves the grid alone. A missing row goes to the emptying below.
    if (kind && kind->fillSummary) {
        kind->fillSummary(grids, browse);
    } else if (!kind) {
        FlexGrid &summary = grids.summary;
        // Cleared and cut to one cell before hiding, so that no rows of an earlier log stay behind
        // in the grid.
        summary.ClearAll();
        summary.setCols(1);
        summary.setRows(1);
        summary.hide();
    }
}

} // namespace dataview
