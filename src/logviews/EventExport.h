#pragma once

#include "records/EventKinds.h"

class BrowseDatasType;
class FlexGrid;

namespace dataexport {

class ExportLines;

// The export of an event log. Alarm, trouble and power events and sensor changes are read afresh
// through the browsed log's model and SeqNo: the title, the serial number, station, user and last
// download of its Log_Head row as stored, an empty line, the heading and a line per row, newest
// first, numbered from 1. A log whose Log_Head row is gone throws Failure NotFound with text 5353;
// a database without a SensorHistory table gives the heading without rows. Throws the Failure of a
// database that cannot be read.
// Setting changes are copied from the data view's grids as ShowBrowseTable filled them: rows 1
// to 4 of the summary grid (label and value), an empty line, then every row of the table grid,
// its heading row first.
void WriteEventExport(ExportLines &out, const BrowseDatasType &browse, const eventkinds::EventKind &kind,
                      const FlexGrid &summary, const FlexGrid &table);

} // namespace dataexport
