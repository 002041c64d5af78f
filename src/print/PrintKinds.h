#pragma once

#include "platform/PrintDocument.h"
#include "print/BrowseTableReport.h"
#include "records/LogType.h"

#include <QString>

#include <optional>

class ReportPage;
struct PrintJob;

// What a print job prints for each kind of report (PrintJob::DataType): the orientation of its
// pages, the kind named in the title, the body of a table job and what a graph job draws. Every
// kind has its row, the kinds that only print (the latest lists, the calibration report) too; a
// kind without a row, or a row without the body or summary it prints, does not build. A new kind
// of log fills its row here and its row of the data view (logviews/DataViewKinds.cpp).
namespace printkinds {

// The trend a graph job (PrintType not 0) draws from its record.
enum class Graph { None, IntervalTrend, AlarmTrend };

struct PrintKind
{
    LogType type;
    PrintDocument::Orientation orientation = PrintDocument::Orientation::Portrait;
    // The kind in the title line, "KV-Dorin Data Logger  (Alarm Event)"; none for the calibration
    // report, whose page has a heading of its own in place of the title line.
    QString (*title)(const PrintJob &job) = nullptr;
    // The body of a table job (PrintType 0) below the title: the summary block, then the table of
    // the calling window's grid in the kind's layout (none: the summary alone); or, for a report
    // read from elsewhere (the database, a list, the calibration report window), a body of its own.
    void (*summary)(ReportPage &page) = nullptr;
    TableLayoutOf table = nullptr;
    void (*body)(ReportPage &page) = nullptr;
    // A graph job: the trend it draws, below the summary block when `summaryOverGraph`.
    Graph graph = Graph::None;
    bool summaryOverGraph = false;
};

const PrintKind &Of(LogType type);

// The kind the job's title line names, by its row's title ("Alarm Event"); none for the calibration
// report. What PrintTitle and ReportTitle (print/PageTitle.h) are given.
std::optional<QString> KindTitle(const PrintJob &job);

} // namespace printkinds
