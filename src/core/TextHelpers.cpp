/*
 * Trims, parses and formats short texts without keeping any state; only the number parsing depends
 * on the locale.
 */
#include "core/TextHelpers.h"

#include "platform/locale.h"

#include <QLocale>
#include <QTime>

#include <cmath>

namespace texthelpers {

QString trimBlanks(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == QLatin1Char(' '))
        ++first;
    // In a text of blanks only, first has already reached last, so the result is empty.
    while (last > first && text.at(last - 1) == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}

std::optional<double> localeNumber(const QString &text)
{
    QString number = text.trimmed();
    const QChar decimalSymbol = userlocale::decimalSymbol();
    // With a decimal comma, "1.5" becomes "1,5" before QLocale reads it.
    if (decimalSymbol != QLatin1Char('.'))
        number.replace(QLatin1Char('.'), decimalSymbol);
    bool ok = false;
    const double value = QLocale().toDouble(number, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString elapsedText(qint64 elapsedMs)
{
    constexpr qint64 DayMs = 24 * 3600 * 1000;
    // The remainder stays below 86,400,000 and so fits an int; 90,061,000 ms shows as 01:01:01.
    return QTime(0, 0).addMSecs(int(elapsedMs % DayMs)).toString(QStringLiteral("HH:mm:ss"));
}

} // namespace texthelpers
