#pragma once

class clsInstrument;

// The checks of the alarm levels and auto-calibration values that the Option page shows in red and
// that the settings upload insists on. Gas 1 is oxygen, whose alarms lie below its warning.
namespace settingchecks {

// The kinds of level, numbered as the columns of the Option page's grid.
enum LevelKind { Warning = 1, Alarm = 2, AlarmHigh = 3, Stel = 4, Twa = 5 };

// The warning, alarm and high alarm of the gas are in order; a warning or alarm without a value
// (a status code below 0) is not judged.
bool CheckAlarmOrder(const clsInstrument &instrument, int gas);
// The value may be set as that kind of level of the gas: within the instrument's limits of the
// kind, or for oxygen within its own bounds. -101 (no value) is always allowed.
bool CheckSettingRange(const clsInstrument &instrument, int gas, float value, int kind);
// The auto-calibration value lies within the gas's calibration limits, both included, or is -101.
bool CheckAutoCalRange(const clsInstrument &instrument, int gas, float value);

} // namespace settingchecks
