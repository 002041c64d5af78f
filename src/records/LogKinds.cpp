#include "records/LogKinds.h"

#include "core/TextIds.h"

#include <QString>

namespace logkinds {

const std::array<LogKind, 13> &All()
{
    static const std::array<LogKind, 13> kinds{{
        {LogType::IntervalTrend, QLatin1Char('I'), QLatin1Char('G'), "Interval0", textid::IntervalTrend, false, false},
        {LogType::BarHole, QLatin1Char('J'), QLatin1Char('a'), "Barhole", textid::BarHole, false, false},
        {LogType::BumpTest, QLatin1Char('N'), QLatin1Char('b'), "BumpTest", textid::BumpTest, false, false},
        {LogType::SnapLog, QLatin1Char('O'), QLatin1Char('c'), "SnapShot", textid::SnapLog, false, true},
        {LogType::BenzeneSelect, QLatin1Char('f'), QLatin1Char('e'), "BenzeneMode", textid::BenzeneSelect, false, true},
        {LogType::LeakCheck, QLatin1Char('Y'), QLatin1Char('d'), "Leak", textid::LeakCheckSnapLog, false, true},
        {LogType::AlarmTrend, QLatin1Char('A'), QLatin1Char('K'), "Alarm0", textid::AlarmTrend, false, false},
        {LogType::CalibrationHistory, QLatin1Char('D'), QLatin1Char('H'), "History", textid::CalibrationHistory, false,
         false},
        {LogType::AlarmEvents, QLatin1Char('E'), QLatin1Char('V'), "AEvent", textid::AlarmEvents, false, false},
        {LogType::TroubleEvents, QLatin1Char('B'), QLatin1Char('W'), "TEvent", textid::TroubleEvents, false, false},
        {LogType::PowerEvents, QLatin1Char('R'), QLatin1Char('P'), "PEvent", textid::PowerEvents, true, false},
        {LogType::SettingChanges, QLatin1Char('Z'), QLatin1Char('z'), "SEvent", textid::ChangeSettings, true, false},
        {LogType::SensorChangeHistory, QLatin1Char('X'), QLatin1Char('Q'), "Change", textid::SensorChangeHistory, false,
         false},
    }};
    return kinds;
}

bool IsGroupLetter(QChar letter)
{
    return !letter.isNull() && QStringLiteral("#STUM").contains(letter);
}

bool IsFolderLetter(QChar letter)
{
    return IsGroupLetter(letter) || ByFolderLetter(letter);
}

const LogKind *ByFolderLetter(QChar letter)
{
    for (const LogKind &kind : All())
        if (kind.folderLetter == letter)
            return &kind;
    return nullptr;
}

const LogKind *ByItemLetter(QChar letter)
{
    for (const LogKind &kind : All())
        if (kind.itemLetter == letter)
            return &kind;
    return nullptr;
}

} // namespace logkinds
