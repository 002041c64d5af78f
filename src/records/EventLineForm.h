#pragma once

#include <QString>

class GasEventRecord;

// The line form of the event logs: one text line per call, characters 1-2 the record number,
// 3-4 the line code, the fields from character 5 on (positions from 1). The collections' SetDatas
// hand each line to the parser of its code (EventCollection::parseLine); the parsers of the
// records' own lines are defined in EventLineForm.cpp.
namespace eventline {

// The user and station line ("CA", "DA"): the user ID at 5-14 and the station ID at 15-24. Always
// accepted.
bool IdentityLine(GasEventRecord &record, const QString &line, bool checkOnly);

} // namespace eventline
