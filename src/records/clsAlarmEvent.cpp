#include "records/clsAlarmEvent.h"

using namespace logfields;

namespace {

const eventstore::EventTable kAlarmEvents = GasEventRecord::EventTableNamed(QStringLiteral("Alarm_Event"));
const GasEventRecord::Kind kAlarmKind{LogType::AlarmEvents, "Alarm Events", kAlarmEvents, true, false, true, false};

// Ratio by the user's locale; the low-range fields can be set.
constexpr ChannelRules kChannelRules = gasChannelRules(Let::LocaleSingle, LowRange::Settable);

} // namespace

clsAlarmEvent::clsAlarmEvent() : GasEventRecord(kAlarmKind, kChannelRules)
{
    ClearDatas();
}
