#include "platform/WallClock.h"
#include "platform/locale.h"

#include <QLocale>
#include <QRegularExpression>
#include <QtTest>

class TestLocale : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void formats_data();
    void formats();
    void generalDateLeavesOutMidnight();
    void invalidDatesGiveEmptyText();
    void generalDateFormatKeepsItsLocale();
    void noBreakSpacesBecomePlainBlanks_data();
    void noBreakSpacesBecomePlainBlanks();
    void everyLocaleWritesPlainBlanks();
    void shortDatesReadWithEitherBlank_data();
    void shortDatesReadWithEitherBlank();
};

void TestLocale::formats_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("decimal");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("general");
    QTest::addColumn<QString>("shortDate");
    QTest::addColumn<QString>("dateSeparator");
    QTest::addColumn<QString>("timeSeparator");
    QTest::addColumn<QString>("medium");
    QTest::addColumn<QString>("separated");

    QTest::newRow("English (US)") << QLocale(QLocale::English, QLocale::UnitedStates) << "."
                                  << ","
                                  << "3/4/2024 5:06:07 PM"
                                  << "3/4/2024"
                                  << "/"
                                  << ":"
                                  << "04-Mar-24"
                                  << "2024/03/04 17:06:07";
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << ","
                            << ";"
                            << "04.03.2024 17:06:07"
                            << "04.03.2024"
                            << "."
                            << ":" << QString::fromUtf8("04-März-24") << "2024.03.04 17:06:07";
    QTest::newRow("English (UK)") << QLocale(QLocale::English, QLocale::UnitedKingdom) << "."
                                  << ","
                                  << "04/03/2024 17:06:07"
                                  << "04/03/2024"
                                  << "/"
                                  << ":"
                                  << "04-Mar-24"
                                  << "2024/03/04 17:06:07";
    QTest::newRow("French") << QLocale(QLocale::French, QLocale::France) << ","
                            << ";"
                            << "04/03/2024 17:06:07"
                            << "04/03/2024"
                            << "/"
                            << ":"
                            << "04-mars-24"
                            << "2024/03/04 17:06:07";
}

// The general date: the short date with a four-digit year, a blank, the time with seconds and
// no zone name.
void TestLocale::formats()
{
    QFETCH(QLocale, locale);
    QLocale::setDefault(locale);
    const QDateTime when = wallclock::at(QDate(2024, 3, 4), QTime(17, 6, 7));
    QTEST(QString(userlocale::decimalSymbol()), "decimal");
    QTEST(userlocale::listSeparator(), "list");
    QTEST(userlocale::generalDateText(when), "general");
    QTEST(userlocale::shortDateText(when.date()), "shortDate");
    QTEST(userlocale::dateSeparator(), "dateSeparator");
    QTEST(userlocale::timeSeparator(), "timeSeparator");
    QTEST(userlocale::mediumDateText(when.date()), "medium");
    const userlocale::SeparatedDateFormat separated;
    QTEST(separated.withYear(when), "separated");
    QCOMPARE(separated.withoutYear(when), separated.withYear(when).mid(5));
    QVERIFY(userlocale::shortDatePattern().contains(QStringLiteral("yyyy")));
    QVERIFY(!userlocale::longTimePattern().contains(QLatin1Char('t')));
}

void TestLocale::generalDateLeavesOutMidnight()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QCOMPARE(userlocale::generalDateText(wallclock::at(QDate(2021, 3, 5))), QStringLiteral("3/5/2021"));
    QCOMPARE(userlocale::generalDateText(wallclock::at(QDate(2021, 3, 5), QTime(0, 0, 1))),
             QStringLiteral("3/5/2021 12:00:01 AM"));
}

void TestLocale::invalidDatesGiveEmptyText()
{
    QCOMPARE(userlocale::generalDateText(QDateTime()), QString());
    QCOMPARE(userlocale::shortDateText(QDate()), QString());
    QCOMPARE(userlocale::mediumDateText(QDate()), QString());
    QCOMPARE(userlocale::longTimeText(QTime()), QString());
    QCOMPARE(userlocale::SeparatedDateFormat().withYear(QDateTime()), QString());
}

// A format made for a long fill writes what generalDateText writes, in the locale it was made in,
// for days that repeat, change and come back.
void TestLocale::generalDateFormatKeepsItsLocale()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const userlocale::GeneralDateFormat format;
    const QList<QDateTime> dates{wallclock::at(QDate(2024, 3, 4), QTime(17, 6, 7)),
                                 wallclock::at(QDate(2024, 3, 4), QTime(17, 6, 8)), wallclock::at(QDate(2024, 3, 5)),
                                 wallclock::at(QDate(2024, 3, 4), QTime(0, 0, 1)), QDateTime()};
    QStringList german;
    for (const QDateTime &date : dates)
        german << userlocale::generalDateText(date);
    QCOMPARE(german.first(), QStringLiteral("04.03.2024 17:06:07"));

    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QStringList written;
    for (const QDateTime &date : dates)
        written << format.text(date);
    QCOMPARE(written, german);
}

// The locales' data put a no-break or narrow no-break space in some patterns (newer data in the
// English time, before AM or PM); the program writes a plain blank for each.
void TestLocale::noBreakSpacesBecomePlainBlanks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("plain");
    QTest::newRow("narrow no-break space before AM/PM") << QStringLiteral("h:mm:ss\u202FAP") << "h:mm:ss AP";
    QTest::newRow("no-break spaces in a date") << QStringLiteral("yyyy.\u00A0MM.\u00A0dd.") << "yyyy. MM. dd.";
    QTest::newRow("both, and plain blanks") << QStringLiteral("1\u202F234 5\u00A0AM") << "1 234 5 AM";
    QTest::newRow("other blanks stay") << QStringLiteral("a\tb\u2009c") << QStringLiteral("a\tb\u2009c");
}

void TestLocale::noBreakSpacesBecomePlainBlanks()
{
    QFETCH(QString, text);
    QTEST(userlocale::withPlainBlanks(text), "plain");
}

// Whatever the toolkit's locale data, no locale it knows makes the program write a no-break space
// in a date, a time or a count.
void TestLocale::everyLocaleWritesPlainBlanks()
{
    const QDateTime when = wallclock::at(QDate(2024, 3, 4), QTime(17, 6, 7));
    const QRegularExpression noBreak(QStringLiteral("[\u00A0\u202F]"));
    int checked = 0;
    for (const QLocale &locale :
         QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
        QLocale::setDefault(locale);
        const QStringList written{userlocale::shortDatePattern(),        userlocale::longTimePattern(),
                                  userlocale::generalDateText(when),     userlocale::shortDateText(when.date()),
                                  userlocale::longTimeText(when.time()), userlocale::dateSeparator(),
                                  userlocale::timeSeparator(),           userlocale::countText(1234567)};
        for (const QString &text : written)
            QVERIFY2(!text.contains(noBreak), qPrintable(locale.name() + QStringLiteral(": ") + text));
        ++checked;
    }
    QVERIFY(checked > 100);
}

void TestLocale::shortDatesReadWithEitherBlank_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");
    const QLocale hungarian(QLocale::Hungarian, QLocale::Hungary);
    QTest::newRow("plain blanks") << hungarian << "2024. 03. 14.";
    QTest::newRow("no-break spaces") << hungarian << QStringLiteral("2024.\u00A003.\u00A014.");
    QTest::newRow("narrow no-break spaces") << hungarian << QStringLiteral("2024.\u202F03.\u202F14.");
    QTest::newRow("without blanks") << QLocale(QLocale::English, QLocale::UnitedStates) << "3/14/2024";
}

void TestLocale::shortDatesReadWithEitherBlank()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    QLocale::setDefault(locale);
    QCOMPARE(userlocale::readShortDate(text), QDate(2024, 3, 14));
    QVERIFY(!userlocale::readShortDate(QStringLiteral("14 March")).isValid());
}

QTEST_APPLESS_MAIN(TestLocale)
#include "tst_locale.moc"
