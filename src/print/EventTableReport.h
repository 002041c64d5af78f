#pragma once

class ReportPage;

// The report of an event log (alarm 5, trouble 6, power 7 events, sensor history 8), read from
// the database by the job's SeqNo and ModelName: the log's serial number, station, user and last
// download under a "Property" / "Value" heading, then its events newest first, numbered from 1,
// over as many pages as they need. A log without events ends after its header block; a database
// without the sensor-history table prints no sensor table. Other kinds print two blank lines.
// Throws Failure NotFound (text 5353 "Data not found") when the log is not stored, and the
// database's Failure when it cannot be read.
void PrintEventTable(ReportPage &page);
