#include "platform/locale.h"

#include <QLocale>
#include <QRegularExpression>

namespace userlocale {

QChar decimalSymbol()
{
    const QString point = QLocale().decimalPoint();
    return point.isEmpty() ? QChar('.') : point.at(0);
}

QString listSeparator()
{
    return decimalSymbol() == QChar(',') ? QStringLiteral(";") : QStringLiteral(",");
}

QString shortDatePattern()
{
    QString pattern = QLocale().dateFormat(QLocale::ShortFormat);
    // Always four digits of year: a lone "yy" becomes "yyyy".
    static const QRegularExpression twoDigitYear(QStringLiteral("(?<!y)yy(?!y)"));
    pattern.replace(twoDigitYear, QStringLiteral("yyyy"));
    return pattern;
}

QString longTimePattern()
{
    QString pattern = QLocale().timeFormat(QLocale::LongFormat);
    static const QRegularExpression zone(QStringLiteral("\\s*t+\\s*"));
    pattern.replace(zone, QStringLiteral(" "));
    return pattern.trimmed();
}

QString generalDateText(const QDateTime &dateTime)
{
    if (!dateTime.isValid())
        return {};
    return QLocale().toString(dateTime.date(), shortDatePattern()) + QLatin1Char(' ') + longTimeText(dateTime.time());
}

QString shortDateText(const QDate &date)
{
    return date.isValid() ? QLocale().toString(date, shortDatePattern()) : QString();
}

QString mediumDateText(const QDate &date)
{
    return date.isValid() ? QLocale().toString(date, QStringLiteral("dd-MMM-yy")) : QString();
}

QString longTimeText(const QTime &time)
{
    return time.isValid() ? QLocale().toString(time, longTimePattern()) : QString();
}

} // namespace userlocale
