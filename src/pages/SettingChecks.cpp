/*
 * Judges a gas's alarm levels and calibration values against the instrument they belong to. The
 * three checks only read from clsInstrument and keep no state, so they can be called in any order.
 * The two range checks take the value apart from the instrument, whose own levels serve as bounds
 * for oxygen, and let a missing value pass.
 */
#include "pages/SettingChecks.h"

#include "core/StatusCode.h"
#include "instrument/clsInstrument.h"

namespace settingchecks {

namespace {

constexpr int kOxygen = 1;
constexpr float kNoValue = float(kNoDataCode);
constexpr float kOxygenWarningHigh = 20.0f;
constexpr float kOxygenAlarmHighLow = 21.8f;

bool within(float value, float lower, float upper)
{
    return lower <= value && value <= upper;
}

} // namespace

bool CheckAlarmOrder(const clsInstrument &instrument, int gas)
{
    const float warning = instrument.Warning(gas);
    const float alarm = instrument.Alarm(gas);
    const float high = instrument.AlarmH(gas);
    if (warning < 0 || alarm < 0)
        return true;
    // Oxygen runs alarm, warning, high alarm: 18, 19.5 and 22 pass here but would fail the order
    // of the other gases.
    if (gas == kOxygen)
        return alarm <= warning && warning <= high;
    return warning <= alarm && alarm <= high;
}

bool CheckSettingRange(const clsInstrument &instrument, int gas, float value, int kind)
{
    if (value == kNoValue)
        return true;
    const float low = instrument.AlarmLoLimit(gas);
    const float high = instrument.AlarmHiLimit(gas);
    if (gas == kOxygen) {
        switch (kind) {
        // The lower bound moves with the instrument's own alarm: with that at 18, a warning of
        // 19.5 passes and 20.5 fails.
        case Warning: return within(value, instrument.Alarm(gas), kOxygenWarningHigh);
        case Alarm: return within(value, low, instrument.Warning(gas));
        case AlarmHigh: return within(value, kOxygenAlarmHighLow, high);
        default: return false;
        }
    }
    switch (kind) {
    case Warning:
    case Alarm:
    case AlarmHigh: return within(value, low, high);
    case Stel: return within(value, instrument.StelLoLimit(gas), instrument.StelHiLimit(gas));
    case Twa: return within(value, instrument.TWALoLimit(gas), instrument.TWAHiLimit(gas));
    default: return false;
    }
}

bool CheckAutoCalRange(const clsInstrument &instrument, int gas, float value)
{
    return value == kNoValue || within(value, instrument.CalLoLimit(gas), instrument.CalHiLimit(gas));
}

} // namespace settingchecks
