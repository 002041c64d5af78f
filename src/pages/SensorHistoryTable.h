#pragma once

#include "platform/dao.h"

#include <QtGlobal>

#include <optional>

class BrowseDatasType;
class FlexGrid;

// The sensor change history on the data view's grids, read from the database: the
// summary grid with the log's serial number, user and download time ("-----" when the log is not stored),
// and the table of its sensor changes, newest first, each row keeping its date-time as row data.
// A database without a SensorHistory table shows the header row alone. Throws the Failure of a
// database that cannot be opened or read.
void FillSensorHistoryTable(FlexGrid &grid, FlexGrid &summary, const BrowseDatasType &browse);

// The sensor changes of the log whose Log_Head SeqNo is `relNo`, newest first (of equal dates the
// row stored last first, when the table numbers its rows); nothing when the database has no
// SensorHistory table, which the program never creates. Throws the Failure of the query.
std::optional<dao::Recordset> OpenSensorChanges(dao::Database &db, qint64 relNo);
