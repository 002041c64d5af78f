#pragma once

class ReportPage;

// The report of an event log, read from the database by the job's SeqNo and ModelName: the log's
// serial number, station, user and last download under a "Property" / "Value" heading, then its
// events newest first, numbered from 1, over as many pages as they need. A log without events ends
// after its header block; a database without the sensor-history table prints no sensor table.
// Each throws Failure NotFound (text 5353 "Data not found") when the log is not stored, and the
// database's Failure when it cannot be read.
void PrintAlarmEventTable(ReportPage &page);
void PrintTroubleEventTable(ReportPage &page);
void PrintPowerEventTable(ReportPage &page);
void PrintSensorHistoryTable(ReportPage &page);
