#pragma once

class BrowseDatasType;
class FlexGrid;

// The sensor change history on the data view's grids, read from the database: the table of its
// sensor changes (FillEventTable), and the summary grid with the log's serial number, user and
// download time ("-----" when the log is not stored). Throws the Failure of a database that cannot
// be opened or read.
void FillSensorHistoryTable(FlexGrid &grid, FlexGrid &summary, const BrowseDatasType &browse);
