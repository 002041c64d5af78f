#pragma once

#include "core/TextResources.h"

#include <QRegularExpression>
#include <QString>

#include <optional>
#include <utility>

// The counts of a progress line that tells how far a step has come, "<done> of <total>": those of
// `line` when it is the program's text `textId` with its last two numbers filled in; none for any
// other text. Header-only.
inline std::optional<std::pair<int, int>> ProgressCounts(const QString &line, int textId)
{
    static const QRegularExpression numbers(QStringLiteral("(\\d+)\\D+(\\d+)\\D*$"));
    const QRegularExpressionMatch match = numbers.match(line);
    if (!match.hasMatch() || line != modMain::LoadText(textId, {match.captured(1), match.captured(2)}))
        return std::nullopt;
    return std::pair{match.captured(1).toInt(), match.captured(2).toInt()};
}
