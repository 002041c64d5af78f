#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>

#include <optional>

class FlexGrid;

// The event search of the data view: an alarm-type event of an interval trend, picked in its graph
// or its table, leads to the alarm trend the same instrument recorded around it. Also the rule of
// the calibration table's report menu.
namespace eventsearch {

// The event flag of the graph names an event that starts a search: "WARNING", "ALARM", "OVER",
// "DOWN" or "PANIC", exactly.
bool StartsSearchInGraph(const QString &flag);

// The table cell (row, col) of an interval trend shows such an event: a data cell coloured by its
// status code whose text begins with "WARN", "ALAR", "OVER", "DOWN" or "PANI".
bool StartsSearchInTable(const FlexGrid &grid, int row, int col);
// The time of the event picked in such a cell: the date-time its row keeps. None for any other
// cell.
std::optional<QDateTime> PickedTableEvent(const FlexGrid &grid, int row, int col);

// The SeqNo of the alarm trend of `model` and the instrument `serialNo` (compared as the log tree
// compares identities) dated from TrendSearchBefore to TrendSearchAfter seconds around `eventDate`,
// bounds included, nearest to the event in whole seconds and under 600 s from it (the earlier of
// equally near ones); never the log `seqNo` itself. -1 when there is none. Throws the Failure of
// the database.
qint32 FindLinkedTrend(qint32 seqNo, const QString &serialNo, const QDateTime &eventDate, const QString &model);

// The row of the calibration entry under (row, col) of a calibration history's table whose report
// the menu offers: the entry's Before row, the middle of its three rows. None for the heading row
// or column, and for an entry with a reading before calibration but none after ("-----") in any of
// the gas columns 3 to 8.
std::optional<int> CertificateRowAt(const FlexGrid &grid, int row, int col);

} // namespace eventsearch
