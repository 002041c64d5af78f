#include "platform/locale.h"

#include <QLocale>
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
    const QDateTime when(QDate(2024, 3, 4), QTime(17, 6, 7), Qt::UTC);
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
    QCOMPARE(userlocale::generalDateText(QDateTime(QDate(2021, 3, 5), QTime(0, 0), Qt::UTC)),
             QStringLiteral("3/5/2021"));
    QCOMPARE(userlocale::generalDateText(QDateTime(QDate(2021, 3, 5), QTime(0, 0, 1), Qt::UTC)),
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
    const QList<QDateTime> dates{QDateTime(QDate(2024, 3, 4), QTime(17, 6, 7), Qt::UTC),
                                 QDateTime(QDate(2024, 3, 4), QTime(17, 6, 8), Qt::UTC),
                                 QDateTime(QDate(2024, 3, 5), QTime(0, 0), Qt::UTC),
                                 QDateTime(QDate(2024, 3, 4), QTime(0, 0, 1), Qt::UTC), QDateTime()};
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

QTEST_APPLESS_MAIN(TestLocale)
#include "tst_locale.moc"
