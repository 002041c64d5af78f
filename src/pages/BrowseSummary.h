#pragma once

class BrowsePage;
class BrowseDatasType;

// The summary grid of the browsed log, by its LogType: the trend summaries for interval trends and
// bar-hole logs (1, 9) and alarm trends (2); serial number, station, user and last download for the
// history and event logs (3, 5, 6, 7, 10, 14); the sampling span and serial number for the snapshot
// logs (11, 13, 16). A sensor change history (8) leaves the grid to its table; any other kind
// empties and hides it.
void FillBrowseSummary(BrowsePage &page, BrowseDatasType &browse);
