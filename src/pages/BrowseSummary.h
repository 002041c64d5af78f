#pragma once

class BrowseDatasType;
class FlexGrid;
class LogRecordBase;
namespace dataview {
struct Grids;
}

// The summary grid of the browsed log, as its kind fills it (pages/DataViewKinds.h): the trend
// summaries for interval trends and bar-hole logs (1, 9) and alarm trends (2); serial number,
// station, user and last download for the history and event logs (3, 5, 6, 7, 10, 14); the
// sampling span and serial number for the snapshot logs (11, 13, 16). A sensor change history (8)
// leaves the grid to its table; any other kind empties and hides it.
void FillBrowseSummary(const dataview::Grids &grids, BrowseDatasType &browse);

// Serial number, station, user and the time of the last download from the record's header; the
// last row keeps the grid's own alignment.
void FillLogHeadSummary(FlexGrid &grid, const LogRecordBase &record);
// The power-on span around the snapshot and the serial number.
void FillSnapshotSummary(FlexGrid &grid, const LogRecordBase &record);
