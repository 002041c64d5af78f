#pragma once

#include "records/EventKinds.h"

#include <QString>

class BrowseDatasType;
class FlexGrid;
namespace dao {
class Recordset;
}

// The table of an event log on the data view's table grid, read from the database: alarm events,
// trouble events, power events, setting changes or sensor changes, newest first, each row keeping
// the date-time it shows as row data. The log is found by the browsed model and SeqNo; a log that
// is not stored, or that has no rows, shows the header row alone, as does a sensor change log in a
// database without the SensorHistory table. A power-on row is green; the lines of every second
// setting change, counted from the oldest, are grey. Setting changes are read oldest first and
// shown as the lines of the settings each changed (the first against a blank block), then ordered
// newest first, a change keeping the order of its lines. Null fields give empty cells. Throws the
// Failure of a database that cannot be opened or read.
void FillEventTable(FlexGrid &grid, const BrowseDatasType &browse, const eventkinds::EventKind &kind);

// The short name of the current row's Alarm_Type (modGasCommon::EventName); "" for Null.
QString EventNameCell(const dao::Recordset &rows);
