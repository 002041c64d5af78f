#pragma once

#include "platform/RequiredFunction.h"
#include "records/LogType.h"

#include <QtGlobal>

#include <optional>

class BrowseDatasType;
class FlexGrid;
class GasChannelRecord;
class uclTzkGraph;
struct PrintJob;
namespace dataexport {
class ExportLines;
}
namespace trendgraph {
struct FillOptions;
}

// What the data view does with each kind of stored log: how it opens, what fills its summary and
// table grids, what draws its graph, which writer exports it and what its print job reads (the
// print job itself prints by the kind's row of print/PrintKinds.cpp). One row per stored kind; a
// stored kind without its row does not build.
namespace dataview {

// How a kind of log is shown.
enum class View {
    GraphByValidSamples, // interval trend: the graph when CountValidSamples offers it; Event Only
                         // and Condensed apply to its table
    GraphBySamples,      // alarm trend: the graph when its samples do
    SummaryOnly,         // bar-hole log: neither Table nor Graph
    Table,               // every other kind
};

// The data view's two grids.
struct Grids
{
    FlexGrid &summary;
    FlexGrid &table;
};

// The graph of a trend kind: the trend record it draws, and its filling.
struct TrendGraphView
{
    RequiredFunction<const GasChannelRecord &(BrowseDatasType &browse)> trend;
    RequiredFunction<void(uclTzkGraph &graph, BrowseDatasType &browse, const trendgraph::FillOptions &options)> fill;
};

// A kind's row. What every kind does is a RequiredFunction, so a row without it does not build;
// what only some kinds do may be none.
struct LogKindView
{
    LogType type;
    View view = View::Table;
    // Loads the browsed log's record; false when the log is no longer stored. Throws the Failure of
    // what it reads.
    RequiredFunction<bool(BrowseDatasType &browse)> load;
    // Fills the summary grid; none when the table's filler writes it, which the row then says
    // (tableWritesSummary). Every row has one or the other, and a summary-only kind has it
    // (static_assert).
    void (*fillSummary)(const Grids &grids, BrowseDatasType &browse) = nullptr;
    // Fills the table grid (`eventOnly`: the Event Only box). Every kind has it but a summary-only
    // one, whose table grid is emptied in either view (static_assert).
    void (*fillTable)(const Grids &grids, BrowseDatasType &browse, bool eventOnly) = nullptr;
    // The table's filler writes the summary grid too, and the row has no summary filler.
    bool tableWritesSummary = false;
    // Its graph; none for a kind without one. A kind has one exactly when its view offers it.
    const TrendGraphView *graph = nullptr;
    // Writes the text export (`unitColumns`: each sample's value and unit in cells of their own).
    RequiredFunction<void(dataexport::ExportLines &out, BrowseDatasType &browse, const Grids &grids, bool unitColumns)>
        writeExport;
    // Puts the record that the report reads into the print job; none when the report reads the
    // database.
    void (*handToPrint)(PrintJob &job, BrowseDatasType &browse) = nullptr;
    // The export is written line by line into its file, which then ends after its last line; a
    // file of any other kind ends with one more line end.
    bool exportStreamed = false;
    // The save dialog offers the text file types of the trends (the last with the units in columns
    // of their own).
    bool trendFileTypes = false;
    // The caption names an alarm trend sampled like an interval trend as an interval trend.
    bool captionBySampling = false;
    // The table opens with the alarm moment in the middle of the rows in view.
    bool opensAtAlarmMoment = false;
    // A right click on an entry of the table offers its calibration report.
    bool offersCalibrationReport = false;
    // A click on an event of the table searches its linked alarm trend.
    bool searchesLinkedTrend = false;
};

// The row of a kind; none for a kind only print jobs know (and for none, no log).
const LogKindView *KindOf(std::optional<LogType> type);
// The row of a kind, or for a kind only print jobs know (or none) an empty row: nothing to load,
// fill, draw, export or print.
const LogKindView &RowOf(std::optional<LogType> type);

// The summary grid of the browsed log, as its kind fills it: the trend summaries for interval
// trends and bar-hole logs (1, 9) and alarm trends (2); serial number, station, user and last
// download for the history and event logs (3, 5, 6, 7, 10, 14); the sampling span and serial number
// for the snapshot logs (11, 13, 16). A sensor change history (8) leaves the grid to its table; any
// other kind empties and hides it.
void FillSummary(const Grids &grids, BrowseDatasType &browse);

} // namespace dataview
