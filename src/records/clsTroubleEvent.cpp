/*
 * Sets the shared gas event record up for trouble events by handing it their log type, table and
 * channel rules, and adds the limits on index and count.
 */
#include "records/clsTroubleEvent.h"

#include "platform/oledate.h"

using namespace logfields;

namespace {

// Must stay above kTroubleKind, which is built from it: objects of one file are initialised in the
// order of their definitions.
const eventstore::EventTable kTroubleEvents = GasEventRecord::EventTableNamed(QStringLiteral("Trouble_Event"));
const GasEventRecord::Kind kTroubleKind{
    LogType::TroubleEvents, "Trouble Events", kTroubleEvents, false, true, false, true};

// Ratio with a point in any locale; the low-range fields are read-only.
constexpr ChannelRules kChannelRules = gasChannelRules(Let::Single, LowRange::ReadOnly);

} // namespace

clsTroubleEvent::clsTroubleEvent() : GasEventRecord(kTroubleKind, kChannelRules)
{
    ClearDatas();
}

QDateTime clsTroubleEvent::DateTimes(qint32 index) const
{
    return index >= 0 && index < kIndexedEvents ? Dates(index) : oledate::fromSerial(0);
}

void clsTroubleEvent::setDataCount(qint16 count)
{
    setEventCount(qBound<qint32>(0, count, kIndexedEvents));
}
