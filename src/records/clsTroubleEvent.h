#pragma once

#include "records/GasEventRecord.h"

// One block of the trouble-event region of the dump image: the instrument's identity, gas channels
// and log date, and the one trouble event of that moment. Stored as the trouble-event log
// ("Trouble Events", LogType::TroubleEvents) of its identity and the rows of Trouble_Event.
class clsTroubleEvent final : public GasEventRecord
{
public:
    clsTroubleEvent();

    // The date of event entry `index`, as Dates; outside 0 to 1,023 the get answers date value 0
    // and the let does nothing.
    QDateTime DateTimes(qint32 index) const;
    void setDateTimes(qint32 index, const QDateTime &date) { setDates(index, date); }
    // The number of entries in use; a count above 1,024 becomes 1,024, one below 0 becomes 0.
    void setDataCount(qint16 count);

    // The line form: the gas line, the serial line, an event line and the date line.
    bool SetDataDC(const QString &line, bool checkOnly) { return gasLine(line, checkOnly); }
    bool SetDataDB(const QString &line, bool checkOnly) { return serialLine(line, checkOnly); }
    bool SetDataD0(const QString &line, bool checkOnly) { return eventLine(line, checkOnly); }
    // The time must be a time of day.
    bool SetDataDD(const QString &line, bool checkOnly) { return dateLine(line, checkOnly, "te", true); }
};
