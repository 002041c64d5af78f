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

namespace {

// The characters between the first two runs of pattern letters, blanks trimmed unless that
// leaves nothing; the fallback for a pattern without two runs.
QString separatorOf(const QString &pattern, const QString &fallback)
{
    static const QRegularExpression between(QStringLiteral("[A-Za-z]([^A-Za-z]+)[A-Za-z]"));
    const QRegularExpressionMatch match = between.match(pattern);
    if (!match.hasMatch())
        return fallback;
    const QString separator = match.captured(1).trimmed();
    return separator.isEmpty() ? match.captured(1) : separator;
}

} // namespace

QString dateSeparator()
{
    return separatorOf(QLocale().dateFormat(QLocale::ShortFormat), QStringLiteral("/"));
}

QString timeSeparator()
{
    return separatorOf(QLocale().timeFormat(QLocale::ShortFormat), QStringLiteral(":"));
}

GeneralDateFormat::GeneralDateFormat() : m_datePattern(shortDatePattern()), m_timePattern(longTimePattern()) {}

QString GeneralDateFormat::text(const QDateTime &dateTime) const
{
    if (!dateTime.isValid())
        return {};
    const QDate date = dateTime.date();
    if (date != m_lastDate) {
        m_lastDate = date;
        m_lastDateText = m_locale.toString(date, m_datePattern);
    }
    const QTime time = dateTime.time();
    if (time == QTime(0, 0))
        return m_lastDateText;
    return m_lastDateText + QLatin1Char(' ') + m_locale.toString(time, m_timePattern);
}

QString generalDateText(const QDateTime &dateTime)
{
    return GeneralDateFormat().text(dateTime);
}

QString nowText()
{
    return generalDateText(QDateTime::currentDateTime());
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

QString monthDayTimeText(const QDateTime &dateTime)
{
    if (!dateTime.isValid())
        return {};
    const auto twoDigits = [](int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); };
    const QString dateSeparator = userlocale::dateSeparator();
    const QString timeSeparator = userlocale::timeSeparator();
    const QTime time = dateTime.time();
    return twoDigits(dateTime.date().month()) + dateSeparator + twoDigits(dateTime.date().day())
           + QLatin1Char(' ') + twoDigits(time.hour()) + timeSeparator + twoDigits(time.minute()) + timeSeparator
           + twoDigits(time.second());
}

} // namespace userlocale
