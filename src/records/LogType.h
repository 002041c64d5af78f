#pragma once

#include <QtGlobal>

#include <array>
#include <optional>

// The kind of a log, by the code the database keeps in Log_Head.Types (also called its LogType),
// and the kinds of report that only a print job knows. The values are the stored codes: a kind
// keeps its code for ever.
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

namespace logtype {

// Every kind, in the order of their codes.
inline constexpr std::array kAll{
    LogType::IntervalTrend, LogType::AlarmTrend,    LogType::CalibrationHistory, LogType::LastCalibration,
    LogType::AlarmEvents,   LogType::TroubleEvents, LogType::PowerEvents,        LogType::SensorChangeHistory,
    LogType::BarHole,       LogType::BumpTest,      LogType::SnapLog,            LogType::LastBumpTest,
    LogType::LeakCheck,     LogType::SettingChanges, LogType::CalibrationReport, LogType::BenzeneSelect,
};

// The code stored for the kind.
constexpr qint32 Code(LogType type)
{
    return static_cast<qint32>(type);
}

// The kind of a stored code; none for a code that names no kind (a damaged or foreign database).
constexpr std::optional<LogType> FromCode(qint32 code)
{
    for (const LogType type : kAll)
        if (Code(type) == code)
            return type;
    return std::nullopt;
}

} // namespace logtype
