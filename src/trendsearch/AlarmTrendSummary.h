#pragma once

class FlexGrid;
class clsAlarm;

// The summary grid of an alarm trend: its name, alarm moment, identity, sample count and interval,
// the captions of its gas channels and the alarm levels of the enabled ones (14 rows, 6 columns).
// Shown by the data view and by the linked-trend viewer.
void FillAlarmSummary(FlexGrid &grid, const clsAlarm &record);
