#pragma once

#include "records/LogType.h"

#include <QtGlobal>

class BrowseDatasType;
class FlexGrid;

namespace dataexport {

class ExportLines;

// The exports of the logs that the data view reads from the database and of the setting changes.
//
// Alarm, trouble and power events and the sensor change history are read
// afresh through the browsed log's model and SeqNo: the title, the serial number, station, user
// and last download of its Log_Head row as stored, an empty line, the heading and a line per row,
// newest first, numbered from 1. A log whose Log_Head row is gone throws Failure NotFound with
// text 5353; a database without a SensorHistory table gives the heading without rows. Throws the
// Failure of a database that cannot be read.
// `type` is AlarmEvents, TroubleEvents or PowerEvents.
void WriteEventExport(ExportLines &out, const BrowseDatasType &browse, LogType type);
void WriteSensorHistoryExport(ExportLines &out, const BrowseDatasType &browse);

// Setting changes: copied from the data view's grids as ShowBrowseTable filled them:
// rows 1 to 4 of the summary grid (label and value), an empty line, then every row of the table
// grid, its heading row first.
void WriteSettingChangeExport(ExportLines &out, const FlexGrid &summary, const FlexGrid &table);

} // namespace dataexport
