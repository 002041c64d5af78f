#pragma once

#include "records/GasEventRecord.h"

// One block of the alarm-event region of the dump image: the instrument's identity, gas channels
// and log date, and the gas alarms recorded at that moment. Stored as the alarm-event log
// ("Alarm Events", LogType::AlarmEvents) of its identity and the rows of Alarm_Event.
class clsAlarmEvent final : public GasEventRecord
{
public:
    clsAlarmEvent();

    // The line form: the gas line, the serial line, an event line and the date line.
    bool SetDataBC(const QString &line, bool checkOnly) { return gasLine(line, checkOnly); }
    bool SetDataBB(const QString &line, bool checkOnly) { return serialLine(line, checkOnly); }
    bool SetDataB0(const QString &line, bool checkOnly) { return eventLine(line, checkOnly); }
    // Any three numbers as the time, carrying over.
    bool SetDataBD(const QString &line, bool checkOnly) { return dateLine(line, checkOnly, "ae", false); }
};
