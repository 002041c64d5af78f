#include "records/clsAlarmEvent.h"

using namespace logfields;

namespace {

const GasEventRecord::Kind kAlarmKind{LogType::AlarmEvents, "Alarm Events", "Alarm_Event", true, false, true, false};

// Ratio by the user's locale; the low-range fields can be set.
constexpr ChannelRules kChannelRules = gasChannelRules(Let::LocaleSingle, LowRange::Settable);

} // namespace

clsAlarmEvent::clsAlarmEvent() : GasEventRecord(kAlarmKind, kChannelRules)
{
    ClearDatas();
}
