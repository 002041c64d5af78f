#pragma once

class clsHistory;

namespace dataexport {

class ExportLines;

// The export of a calibration history or bump test (`bumpTest`) as the data
// view loaded it: the title, serial number, station, user and last download, an empty line, the
// heading "No", "Date/Time", an empty cell, "Ch1" to "Ch4", and a block per entry in the record's
// order (newest first): the gas names with the entry's number and date, then the results of gas
// channels 0 to 3: before and after calibration, or a bump test's result, concentration and
// judgement. A bump-test result that is a bare number (a gas without a unit) gets the unit of its
// ratio: " %LEL" when the ratio is above 0, else a blank.
void WriteHistoryExport(ExportLines &out, const clsHistory &history, bool bumpTest);

} // namespace dataexport
