#pragma once

class FlexGrid;
class clsLeak;

// The leak-check snap log on the data view's table grid, from the record loaded for it: one row
// per reading of its power-on span, oldest first, with the gas columns of channel 0 and of those
// of channels 1 and 3 that carry readings (LeakChannels); each row keeps its reading's date-time as
// row data and a BASE reading's row is yellow. Channel 0 is shown with the settings stored with
// each reading ("OVER" followed by that reading's range), channels 1 and 3 with the log's.
void FillLeakTable(FlexGrid &grid, const clsLeak &record);
