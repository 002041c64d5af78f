#pragma once

// What a whole log of each stored kind holds besides its Log_Head row, as the tests of the import
// know it: the detail table that must hold rows of it (none: no such table), whether it keeps a
// trend file, and whether its Dates is the time of storing (a log stored once per instrument).
// Every stored kind has its row; a kind without one does not build.

#include "records/LogType.h"

namespace storedkinds {

struct Shape
{
    LogType type;
    const char *detailTable;
    bool trendFile;
    bool datedAtStoring;
};

inline constexpr Shape kShapes[] = {
    {LogType::IntervalTrend, nullptr, true, false},
    {LogType::AlarmTrend, nullptr, true, false},
    {LogType::CalibrationHistory, "cHistory", false, true},
    {LogType::AlarmEvents, "Alarm_Event", false, true},
    {LogType::TroubleEvents, "Trouble_Event", false, true},
    {LogType::PowerEvents, "Power_Event", false, true},
    {LogType::SensorChangeHistory, nullptr, false, false}, // no log of the image
    {LogType::BarHole, nullptr, true, false},
    {LogType::BumpTest, "Bump", false, true},
    {LogType::SnapLog, "SnapShot", false, false},
    {LogType::LeakCheck, "Leak", false, false},
    {LogType::SettingChanges, "Setting_Event", false, true},
    {LogType::BenzeneSelect, "SnapShot", false, false},
};
static_assert(logtype::OneRowPerKind(kShapes, logtype::kStored), "a stored kind without its shape");

// The shape of a stored kind's code; a code of no stored kind stops the test program.
inline const Shape &Of(qint32 code)
{
    const std::optional<LogType> kind = logtype::FromCode(code);
    const Shape *shape = kind ? logtype::FindRow(kShapes, *kind) : nullptr;
    if (!shape)
        qFatal("No stored kind has the code %d", int(code));
    return *shape;
}

} // namespace storedkinds
