#include "records/LogKinds.h"

#include <QString>

namespace logkinds {

const std::array<LogKind, 13> &All()
{
    static const std::array<LogKind, 13> kinds{{
        {1, QLatin1Char('I'), QLatin1Char('G'), "Interval0", 5624, false, false},
        {9, QLatin1Char('J'), QLatin1Char('a'), "Barhole", 5677, false, false},
        {10, QLatin1Char('N'), QLatin1Char('b'), "BumpTest", 5678, false, false},
        {11, QLatin1Char('O'), QLatin1Char('c'), "SnapShot", 5679, false, true},
        {16, QLatin1Char('f'), QLatin1Char('e'), "BenzeneMode", 5689, false, true},
        {13, QLatin1Char('Y'), QLatin1Char('d'), "Leak", 5720, false, true},
        {2, QLatin1Char('A'), QLatin1Char('K'), "Alarm0", 5625, false, false},
        {3, QLatin1Char('D'), QLatin1Char('H'), "History", 5673, false, false},
        {5, QLatin1Char('E'), QLatin1Char('V'), "AEvent", 5627, false, false},
        {6, QLatin1Char('B'), QLatin1Char('W'), "TEvent", 5628, false, false},
        {7, QLatin1Char('R'), QLatin1Char('P'), "PEvent", 5629, true, false},
        {14, QLatin1Char('Z'), QLatin1Char('z'), "SEvent", 5688, true, false},
        {8, QLatin1Char('X'), QLatin1Char('Q'), "Change", 5630, false, false},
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
