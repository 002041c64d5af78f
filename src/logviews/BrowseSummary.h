#pragma once

class FlexGrid;
class LogRecordBase;

// The summaries that the data view's kinds share (logviews/DataViewKinds.cpp).
// Serial number, station, user and the time of the last download from the record's header; the
// last row keeps the grid's own alignment.
void FillLogHeadSummary(FlexGrid &grid, const LogRecordBase &record);
// The power-on span around the snapshot and the serial number.
void FillSnapshotSummary(FlexGrid &grid, const LogRecordBase &record);
