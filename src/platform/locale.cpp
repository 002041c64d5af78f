/*
 * Turns dates, times and counts into text by the default locale's patterns, and reads a short date
 * back. Patterns and separators are cached by perLocale, which compares the default locale on each
 * call, so a changed default takes effect at the next one. GeneralDateFormat and
 * SeparatedDateFormat copy them when constructed and keep them for life; the free functions build
 * on these classes or ask for the patterns anew. Locale patterns and the texts formatted from them
 * both pass through withPlainBlanks.
 */
#include "platform/locale.h"

#include <QLocale>
#include <QRegularExpression>

#include <optional>
#include <utility>

namespace userlocale {

namespace {

// What `make` derives from the default locale, made again only when the default changed (the
// program sets it at start, a test may set another): the patterns are asked for every stored log,
// and reading them costs more than the log's own formatting. Each caller's lambda keeps its own.
template <typename Make>
QString perLocale(Make make)
{
    // One slot for each thread, so the cache needs no lock.
    thread_local std::optional<std::pair<QLocale, QString>> made;
    const QLocale now;
    if (!made || made->first != now)
        made.emplace(now, make(now));
    return made->second;
}

} // namespace

QString withPlainBlanks(QString text)
{
    for (QChar &character : text) {
        if (character == QChar(0x00A0) || character == QChar(0x202F))
            character = QLatin1Char(' ');
    }
    return text;
}

QChar decimalSymbol()
{
    const QString point = QLocale().decimalPoint();
    // A locale that gives no symbol falls back to "."; of a longer one only the first UTF-16 unit
    // is kept.
    return point.isEmpty() ? QChar('.') : point.at(0);
}

QString listSeparator()
{
    return decimalSymbol() == QChar(',') ? QStringLiteral(";") : QStringLiteral(",");
}

QString shortDatePattern()
{
    return perLocale([](const QLocale &locale) {
        QString pattern = withPlainBlanks(locale.dateFormat(QLocale::ShortFormat));
        // Always four digits of year: a lone "yy" becomes "yyyy".
        static const QRegularExpression twoDigitYear(QStringLiteral("(?<!y)yy(?!y)"));
        // The lookarounds refuse a "yy" with another y beside it: "M/d/yy" becomes "M/d/yyyy",
        // while "dd.MM.yyyy" stays as it is.
        pattern.replace(twoDigitYear, QStringLiteral("yyyy"));
        return pattern;
    });
}

QString longTimePattern()
{
    return perLocale([](const QLocale &locale) {
        QString pattern = withPlainBlanks(locale.timeFormat(QLocale::LongFormat));
        static const QRegularExpression zone(QStringLiteral("\\s*t+\\s*"));
        // The blanks on both sides go with the zone letters and one comes back, so a zone in
        // mid-pattern leaves its neighbours apart. At the end trimmed() drops it: "h:mm:ss AP t"
        // gives "h:mm:ss AP".
        pattern.replace(zone, QStringLiteral(" "));
        return pattern.trimmed();
    });
}

namespace {

// The characters between the first two runs of pattern letters, blanks trimmed unless that
// leaves nothing; the fallback for a pattern without two runs.
QString separatorOf(const QString &pattern, const QString &fallback)
{
    static const QRegularExpression between(QStringLiteral("[A-Za-z]([^A-Za-z]+)[A-Za-z]"));
    const QRegularExpressionMatch match = between.match(withPlainBlanks(pattern));
    if (!match.hasMatch())
        return fallback;
    // "d. M. yyyy" captures ". " and gives "."; "d M yyyy" captures a lone blank, which is kept.
    const QString separator = match.captured(1).trimmed();
    return separator.isEmpty() ? match.captured(1) : separator;
}

} // namespace

QString dateSeparator()
{
    return perLocale([](const QLocale &locale) {
        return separatorOf(locale.dateFormat(QLocale::ShortFormat), QStringLiteral("/"));
    });
}

QString timeSeparator()
{
    return perLocale([](const QLocale &locale) {
        return separatorOf(locale.timeFormat(QLocale::ShortFormat), QStringLiteral(":"));
    });
}

GeneralDateFormat::GeneralDateFormat() : m_datePattern(shortDatePattern()), m_timePattern(longTimePattern())
{}

QString GeneralDateFormat::text(const QDateTime &dateTime) const
{
    if (!dateTime.isValid())
        return {};
    const QDate date = dateTime.date();
    // m_lastDate starts out null, so the first valid date differs from it and fills the cache.
    // This const method writes to the object, so one object must not be used from two threads at
    // once.
    if (date != m_lastDate) {
        m_lastDate = date;
        m_lastDateText = withPlainBlanks(m_locale.toString(date, m_datePattern));
    }
    const QTime time = dateTime.time();
    // The comparison includes milliseconds: 00:00:00.500 is not midnight and gets its time
    // written.
    if (time == QTime(0, 0))
        return m_lastDateText;
    return m_lastDateText + QLatin1Char(' ') + withPlainBlanks(m_locale.toString(time, m_timePattern));
}

SeparatedDateFormat::SeparatedDateFormat() : m_dateSeparator(dateSeparator()), m_timeSeparator(timeSeparator())
{}

QString SeparatedDateFormat::withYear(const QDateTime &dateTime) const
{
    return text(dateTime, true);
}

QString SeparatedDateFormat::withoutYear(const QDateTime &dateTime) const
{
    return text(dateTime, false);
}

QString SeparatedDateFormat::text(const QDateTime &dateTime, bool year) const
{
    if (!dateTime.isValid())
        return {};
    const auto digits = [](int value, int width) {
        // Pads without cutting: 9 at width 2 gives "09", and a longer value keeps all its digits.
        return QString::number(value).rightJustified(width, QLatin1Char('0'));
    };
    const QDate date = dateTime.date();
    const QTime time = dateTime.time();
    QString text;
    text.reserve(20);
    if (year)
        text += digits(date.year(), 4) + m_dateSeparator;
    text += digits(date.month(), 2) + m_dateSeparator + digits(date.day(), 2) + QLatin1Char(' ');
    text += digits(time.hour(), 2) + m_timeSeparator + digits(time.minute(), 2) + m_timeSeparator
            + digits(time.second(), 2);
    return text;
}

QString generalDateText(const QDateTime &dateTime)
{
    return GeneralDateFormat().text(dateTime);
}

QString countText(qint64 count)
{
    return withPlainBlanks(QLocale().toString(count));
}

QString nowText()
{
    return generalDateText(QDateTime::currentDateTime());
}

QString shortDateText(const QDate &date)
{
    return date.isValid() ? withPlainBlanks(QLocale().toString(date, shortDatePattern())) : QString();
}

QDate readShortDate(const QString &text)
{
    // The pattern holds plain blanks, so the text's no-break blanks must be replaced too, or the
    // two would not match.
    return QLocale().toDate(withPlainBlanks(text), shortDatePattern());
}

QString mediumDateText(const QDate &date)
{
    // Order and dashes are fixed; only the month name follows the locale.
    return date.isValid() ? withPlainBlanks(QLocale().toString(date, QStringLiteral("dd-MMM-yy"))) : QString();
}

QString longTimeText(const QTime &time)
{
    return time.isValid() ? withPlainBlanks(QLocale().toString(time, longTimePattern())) : QString();
}

QString monthDayTimeText(const QDateTime &dateTime)
{
    return SeparatedDateFormat().withoutYear(dateTime);
}

} // namespace userlocale
