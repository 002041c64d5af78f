#pragma once

#include "records/EventKinds.h"

class ReportPage;

// The report of an event log, read from the database by the job's SeqNo and ModelName: the log's
// serial number, station, user and last download under a "Property" / "Value" heading, then its
// rows newest first, numbered from 1, over as many pages as they need, under the kind's headings.
// Every heading stands centred over its column.
// A log without rows ends after its header block; a database without the sensor-history table
// prints no sensor table. Throws Failure NotFound (text 5353 "Data not found") when the log is not
// stored, the database's Failure when it cannot be read, and Failure Invalid for the setting
// changes, which print the data view's table instead.
void PrintEventTable(ReportPage &page, const eventkinds::EventKind &kind);

// The report of event kind `type`, whose row is taken while the program is built: a print job's
// row names it as its body.
template <LogType type>
void PrintEventTable(ReportPage &page)
{
    constexpr const eventkinds::EventKind &kind = eventkinds::RowOf<type>();
    static_assert(kind.entry != eventkinds::Entry::SettingChange, "setting changes print the data view's table");
    PrintEventTable(page, kind);
}
