#pragma once

#include <QString>

// The part number that the splash window and the main window's title show: one for the edition
// with the Japanese text table ("JP"), another for every other one.
inline QString partNumber(const QString &languageKey)
{
    return languageKey == QLatin1String("JP") ? QStringLiteral("48215") : QStringLiteral("48216");
}
