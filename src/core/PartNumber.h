#pragma once

#include "core/TextIds.h"
#include "core/TextResources.h"

#include <QString>

// The part number that the splash window and the main window's title show: one for the edition
// with the Japanese text table ("JP"), another for every other one.
inline QString partNumber(const QString &languageKey)
{
    return languageKey == QLatin1String("JP") ? QStringLiteral("48215") : QStringLiteral("48216");
}

// The title of the program's main windows: the program's name (text 5001) and the part number
// of the text table in use (text 101), as "... [P.No.48216]".
inline QString programTitle()
{
    return modMain::LoadText(textid::ProgramTitle) + QStringLiteral(" [P.No.")
           + partNumber(modMain::LoadText(textid::LanguageCode)) + QLatin1Char(']');
}
