#pragma once

#include "records/EventRecordBase.h"
#include "records/LogType.h"

#include <QString>
#include <QtGlobal>

// What power-event and setting-change records share: their blocks carry no identity, so a stored
// log takes the identity of the connected instrument (the record's Instrument) and holds the
// channel defaults and zero counts and range limits. Its reload reads the header, the range limits
// and the channels' settings and statistics.
class InstrumentEventRecord : public EventRecordBase
{
protected:
    InstrumentEventRecord();
    ~InstrumentEventRecord() = default;

    // Stores `events` at `now` under the log of kind `types`, named `logName`, of the Instrument's
    // identity and the record's ModelName. Sets Error and throws Failure when the record has no
    // Instrument or the store fails; nothing is stored then.
    void storeEvents(LogType types, const QString &logName, const QDateTime &now, const eventstore::EventRows &events);
    // EventRecordBase::reloadLog with the columns of these logs.
    bool reloadInstrumentLog(const std::function<void(dao::Database &)> &loadRest = {});
};
