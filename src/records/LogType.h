#pragma once

#include "platform/SwitchWithDefault.h"

#include <QtGlobal>

#include <array>
#include <cstddef>
#include <iterator>
#include <optional>

// The kind of a log, by the code the database keeps in Log_Head.Types (also called its LogType),
// and the kinds of report that only a print job knows. The values are the stored codes: a kind
// keeps its code for ever, and a new kind takes the next one (named in logtype::FromCode and
// logtype::kAll, which the build checks).
enum class LogType : qint32 {
    IntervalTrend = 1,
    AlarmTrend = 2,
    CalibrationHistory = 3,
    LastCalibration = 4, // printed only: the latest calibration of each instrument
    AlarmEvents = 5,
    TroubleEvents = 6,
    PowerEvents = 7,
    SensorChangeHistory = 8,
    BarHole = 9,
    BumpTest = 10,
    SnapLog = 11,
    LastBumpTest = 12, // printed only: the latest bump test of each instrument
    LeakCheck = 13,
    SettingChanges = 14,
    CalibrationReport = 15, // printed only: the report of one calibration
    BenzeneSelect = 16,
};

// A switch over a kind names every kind and has no default (platform/SwitchWithDefault.h).
template <>
inline constexpr bool switches::kNamesEveryValue<LogType> = true;

namespace logtype {

// Every kind, in the order of their codes (EveryKindInPlace below).
inline constexpr std::array kAll{
    LogType::IntervalTrend,
    LogType::AlarmTrend,
    LogType::CalibrationHistory,
    LogType::LastCalibration,
    LogType::AlarmEvents,
    LogType::TroubleEvents,
    LogType::PowerEvents,
    LogType::SensorChangeHistory,
    LogType::BarHole,
    LogType::BumpTest,
    LogType::SnapLog,
    LogType::LastBumpTest,
    LogType::LeakCheck,
    LogType::SettingChanges,
    LogType::CalibrationReport,
    LogType::BenzeneSelect,
};

// The kinds a database stores: every kind but those only a print job knows.
inline constexpr std::array kStored{
    LogType::IntervalTrend, LogType::AlarmTrend,  LogType::CalibrationHistory,  LogType::AlarmEvents,
    LogType::TroubleEvents, LogType::PowerEvents, LogType::SensorChangeHistory, LogType::BarHole,
    LogType::BumpTest,      LogType::SnapLog,     LogType::LeakCheck,           LogType::SettingChanges,
    LogType::BenzeneSelect,
};

// Whether a table of kinds holds one row (anything with a `type`) for each of `kinds` and no other:
// each per-kind table checks itself with it, so that a kind without its row does not build.
template <typename Rows, typename Kinds>
constexpr bool OneRowPerKind(const Rows &rows, const Kinds &kinds)
{
    std::size_t count = 0;
    for (const auto &row : rows) {
        ++count;
        bool known = false;
        for (const LogType kind : kinds)
            known = known || row.type == kind;
        if (!known)
            return false;
    }
    for (const LogType kind : kinds) {
        int rowsOfKind = 0;
        for (const auto &row : rows)
            rowsOfKind += row.type == kind ? 1 : 0;
        if (rowsOfKind != 1)
            return false;
    }
    return count == kinds.size();
}

// The row of `type` in a table of kinds; nullptr when the table has none.
template <typename Rows>
constexpr auto FindRow(const Rows &rows, LogType type) -> decltype(&*std::begin(rows))
{
    for (const auto &row : rows)
        if (row.type == type)
            return &row;
    return nullptr;
}

// The code stored for the kind.
constexpr qint32 Code(LogType type)
{
    return static_cast<qint32>(type);
}

// The kind of a stored code; none for a code that names no kind (a damaged or foreign database).
// Every kind is named here: one left out fails the build (-Werror=switch-enum), a default or none.
constexpr std::optional<LogType> FromCode(qint32 code)
{
    const auto type = static_cast<LogType>(code);
    switch (type) {
    case LogType::IntervalTrend:
    case LogType::AlarmTrend:
    case LogType::CalibrationHistory:
    case LogType::LastCalibration:
    case LogType::AlarmEvents:
    case LogType::TroubleEvents:
    case LogType::PowerEvents:
    case LogType::SensorChangeHistory:
    case LogType::BarHole:
    case LogType::BumpTest:
    case LogType::SnapLog:
    case LogType::LastBumpTest:
    case LogType::LeakCheck:
    case LogType::SettingChanges:
    case LogType::CalibrationReport:
    case LogType::BenzeneSelect: return type;
    }
    return std::nullopt;
}

// Whether kAll holds every kind at the place of its code: the codes run 1, 2, 3 … without a gap
// and no later code names a kind. A new kind takes the next code, so one left out of kAll, or out
// of its place, fails the build. Codes are small numbers: those up to 1000 are looked at.
constexpr bool EveryKindInPlace()
{
    constexpr qint32 highestCodeChecked = 1000;
    for (qint32 code = 0; code <= highestCodeChecked; ++code) {
        const bool listed = code >= 1 && std::size_t(code) <= kAll.size();
        if (FromCode(code) != (listed ? std::optional(kAll[std::size_t(code - 1)]) : std::nullopt))
            return false;
    }
    return true;
}
static_assert(EveryKindInPlace(), "logtype::kAll lists every kind, in the order of their codes 1, 2, 3 ...");

} // namespace logtype
