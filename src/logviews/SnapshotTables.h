#pragma once

class FlexGrid;
class clsSnapShot;

// The table of a snapshot log on the data view's table grid, from the record loaded for it: every reading of
// its power-on span, oldest first, each row keeping the reading's date-time as row data.
//
// Snap log: per reading a row of values (gas channels 0 to 3 and the temperature; the
// first channel's value followed by the name it had in the reading when that differs from the
// log's) and a row of statuses, the gas channels' on their status colours.
// Benzene select: per reading one row with the kind of value taken (concentration or STEL)
// and the value of the log's first named channel; "-----" throughout when no channel is named.
void FillSnapTable(FlexGrid &grid, const clsSnapShot &record);
void FillBenzeneTable(FlexGrid &grid, const clsSnapShot &record);
