#pragma once

#include <QString>

class clsAlarm;

// The text export of an alarm trend, whole, every line ended by CR LF: the title, the property
// block (name, alarm moment, identity, sample count, interval), the alarm levels of channels 0 to
// 4, an empty line, the table heading and one row per sample (number, date and time as
// yyyy/mm/dd hh:nn:ss with the user's separators, the readings of channels 0 to 4).
//
// Fields are joined by `separator`; a field that holds the separator, a double quote, CR or LF is
// quoted (CsvField). In the plain layout a reading and its unit share one field ("20.9 vol%",
// "----- " for a reading without a unit); with `unitColumns` the unit, after a blank, has a field
// of its own (" vol%", " "), and the heading leaves an empty field after each of the first four
// channel captions.
QString BuildTrendExportText(const clsAlarm &record, const QString &separator, bool unitColumns);
