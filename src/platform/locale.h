#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>

// The user's number and date formats, read from the default QLocale (the system locale unless a
// test sets another). Numbers sent to the instrument never go through here: they always use ".".
//
// What the locale's data puts as a no-break space (U+00A0) or a narrow no-break space (U+202F) in a
// date, time or number pattern or text (the English time's blank before AM or PM, from the toolkit
// releases with newer locale data on; a French count's digit grouping) is written as a plain blank,
// on screen, in files and on paper, so that the program's texts are the same whatever the toolkit's
// data; a date it reads takes either.
namespace userlocale {

// The text with a plain blank in place of each no-break and narrow no-break space.
QString withPlainBlanks(QString text);

QChar decimalSymbol();
// ";" where the decimal symbol is ",", else ",": the field separator of comma-separated files.
QString listSeparator();

// The locale's short date with a four-digit year, a blank, and the locale's time with seconds
// and no zone name: the "general date" of the program's texts. At exactly midnight the date
// stands alone.
QString generalDateText(const QDateTime &dateTime);
// The general date with the locale's patterns read once, for a filler that writes a date in every
// row of a long table. Keep one for the fill: the locale is the one in use when it was made.
class GeneralDateFormat
{
public:
    GeneralDateFormat();
    // As generalDateText.
    QString text(const QDateTime &dateTime) const;

private:
    QLocale m_locale;
    QString m_datePattern;
    QString m_timePattern;
    // Rows of a table mostly share their day: the text of the last day written.
    mutable QDate m_lastDate;
    mutable QString m_lastDateText;
};

// A date and time with the user's date and time separators, as the data exports write them:
// "yyyy/MM/dd HH:mm:ss", or "MM/dd HH:mm:ss" without the year (monthDayTimeText): "2024/03/14
// 09:05:07" in English, "2024.03.14 09:05:07" in German. The separators are read once: keep one for
// an export that writes a date in every line. An invalid date gives "".
class SeparatedDateFormat
{
public:
    SeparatedDateFormat();
    QString withYear(const QDateTime &dateTime) const;
    QString withoutYear(const QDateTime &dateTime) const;

private:
    QString text(const QDateTime &dateTime, bool year) const;

    QString m_dateSeparator;
    QString m_timeSeparator;
};

// A count with the locale's digit grouping: "1,048,576" in English, "1.048.576" in German.
QString countText(qint64 count);

// generalDateText of the computer's clock now.
QString nowText();
QString shortDateText(const QDate &date);
// Day, abbreviated month name and two-digit year, as "12-Dec-26".
QString mediumDateText(const QDate &date);
QString longTimeText(const QTime &time);
// Two-digit month and day, a blank, and the time as two-digit hours (0 to 23), minutes and
// seconds, with the locale's separators: "03/14 09:05:07" in English. Empty for an invalid date.
QString monthDayTimeText(const QDateTime &dateTime);

// The format patterns behind the texts above, for grids and reports that format columns.
QString shortDatePattern();
QString longTimePattern();

// The date a short date (shortDateText's form) stands for, its blanks plain or no-break; invalid
// when the text reads as none.
QDate readShortDate(const QString &text);

// The separators the locale puts between the parts of a date and of a time ("/" and ":" in
// English, "." and ":" in German).
QString dateSeparator();
QString timeSeparator();

} // namespace userlocale
