/*
 * Heads a log for events whose blocks carry no identity, and loads that head back. Storing runs
 * from the instrument to a log key, from the key to the values of a head row, and then hands both
 * to the base class together with the events. Reloading only passes on the two column lists below.
 */
#include "records/InstrumentEventRecord.h"

#include "instrument/clsInstrument.h"
#include "records/LogStore.h"

using namespace logfields;

namespace {

// The list of loaded header columns leaves AH1 out as well, so the two agree.
constexpr HeaderRules kHeaderRules = withoutFields(kLogHeaderRules, {LogBaseInfo::AH1});
constexpr ChannelRules kChannelRules = gasChannelRules(Let::Single, LowRange::NotHeld);

// Includes the ten fields that storeEvents writes as 0, so a reload reads those zeros back.
constexpr qint32 kLoadedHeader[] = {
    LogBaseInfo::Names,    LogBaseInfo::Dates,      LogBaseInfo::UserID,   LogBaseInfo::StationID,
    LogBaseInfo::SerialNo, LogBaseInfo::Interval,   LogBaseInfo::Sampling, LogBaseInfo::Dcount,
    LogBaseInfo::FolderID, LogBaseInfo::LunchBreak, LogBaseInfo::LEL_lo,   LogBaseInfo::LEL_hi,
    LogBaseInfo::ppm_lo,   LogBaseInfo::ppm_hi,     LogBaseInfo::vol_lo,   LogBaseInfo::vol_hi};
constexpr qint32 kLoadedChannelFields[] = {GasChannelInfo::Name,    GasChannelInfo::Full,   GasChannelInfo::Desit,
                                           GasChannelInfo::Point,   GasChannelInfo::Unit,   GasChannelInfo::Avr,
                                           GasChannelInfo::Max,     GasChannelInfo::Min,    GasChannelInfo::MaxDate,
                                           GasChannelInfo::MinDate, GasChannelInfo::Enable, GasChannelInfo::Warning,
                                           GasChannelInfo::Alarm,   GasChannelInfo::Stel,   GasChannelInfo::Twa,
                                           GasChannelInfo::Ratio,   GasChannelInfo::LoFlag};

} // namespace

InstrumentEventRecord::InstrumentEventRecord() : EventRecordBase(kHeaderRules, kChannelRules)
{}

void InstrumentEventRecord::storeEvents(LogType types, const QString &logName, const QDateTime &now,
                                        const eventstore::EventRows &events)
{
    // Comes first, so that a record without an Instrument fails before anything is built or
    // stored.
    const clsInstrument &instrument = requireInstrument();
    // User, station and serial number come from the instrument, but the model comes from the
    // record itself.
    const eventstore::LogKey key =
        eventstore::KeyOf(instrument.UserID(), instrument.StationID(), instrument.SerialNo(), ModelName(), types);
    // Static, so one column object serves every call, whichever record or log kind makes it.
    static logstore::InsertColumns headColumns(QStringLiteral("Log_Head"), 1);
    logstore::RowValues head = eventstore::HeadIdentityValues(headColumns, key, logName, now);
    head.add(QStringLiteral("RomNum"), instrument.RomNumber()).add(QStringLiteral("FolderID"), QStringLiteral("-----"));
    for (const qint32 index : {LogBaseInfo::Interval, LogBaseInfo::Sampling, LogBaseInfo::Dcount,
                               LogBaseInfo::LunchBreak, LogBaseInfo::LEL_lo, LogBaseInfo::LEL_hi, LogBaseInfo::ppm_lo,
                               LogBaseInfo::ppm_hi, LogBaseInfo::vol_lo, LogBaseInfo::vol_hi})
        head.add(headerColumn(index), 0);
    addChannelColumns(head, false);
    // The head must be complete by now, because it goes in together with its key and events.
    storeLog(key, now, head, events);
}

bool InstrumentEventRecord::reloadInstrumentLog(const std::function<void(dao::Database &)> &loadRest)
{
    return reloadLog({kLoadedHeader, kLoadedChannelFields}, loadRest);
}
