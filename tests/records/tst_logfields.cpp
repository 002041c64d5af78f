/*
 * Checks how log header and gas channel fields are read and written as QVariant values under
 * constexpr rule tables, and how loosely typed input turns into whole numbers, flags and dates.
 * The two tables below are shared, while each test builds its own header or channel, so no field
 * state passes between tests. Functions ending in _data supply the rows for the slot they are
 * named after. The default locale is process-wide state, changed only by the last test.
 */
#include "platform/Failure.h"
#include "platform/WallClock.h"
#include "records/LogFields.h"
#include "support/FailureOf.h"

#include <QLocale>
#include <QTest>

#include <cmath>

using namespace logfields;

namespace {

// LogNo and Count have no entry, and rulesDecideWhatIsHeld relies on that for its null checks.
constexpr HeaderRules kHeader = headerRules({{LogBaseInfo::Names, Let::Text},
                                             {LogBaseInfo::Last, Let::Ignore},
                                             {LogBaseInfo::StationSerialNo, Let::Identity},
                                             {LogBaseInfo::PowerOnStart, Let::DateOnly},
                                             {LogBaseInfo::Dcount, Let::NumberOnly}});
// Name has no entry, so it reads as Null. Ratio needs LocaleSingle for the "0,25" case in the
// comma locale test.
constexpr ChannelRules kChannel = channelRules({{GasChannelInfo::Point, Let::NumberOnly},
                                                {GasChannelInfo::Ratio, Let::LocaleSingle},
                                                {GasChannelInfo::Enable, Let::Flag}});

} // namespace

class tst_LogFields : public QObject
{
    Q_OBJECT

private slots:
    void nullIsNotEmpty();
    void specialDates();
    void rulesDecideWhatIsHeld();
    void lets();
    void columns();
    void roundWhole_data();
    void roundWhole();
    void flags_data();
    void flags();
    void dates_data();
    void dates();
    // Qt Test runs slots in declaration order, so the locale change comes after the other tests.
    void numbersInACommaLocale();
};

void tst_LogFields::nullIsNotEmpty()
{
    // Null() is a valid variant holding a null, while a default QVariant is invalid and means
    // empty. QVariant's own isNull() is true for both, so only the logfields function tells them
    // apart.
    QVERIFY(Null().isValid());
    QVERIFY(Null().isNull());
    QVERIFY(isNull(Null()));
    QVERIFY(!isNull(QVariant()));
    QVERIFY(!isNull(QVariant(0)));
}

void tst_LogFields::specialDates()
{
    // Both markers are real, valid dates, so isValid() cannot detect them; compare against them
    // instead.
    QCOMPARE(EmptyDate(), wallclock::at(QDate(1900, 1, 1)));
    QCOMPARE(NoDataDate(), wallclock::at(QDate(1899, 9, 20)));
}

void tst_LogFields::rulesDecideWhatIsHeld()
{
    LogHeader header;
    header.Names = QStringLiteral("n");
    header.Last = EmptyDate();
    QCOMPARE(headerValue(header, kHeader, LogBaseInfo::Names).toString(), QStringLiteral("n"));
    QCOMPARE(headerValue(header, kHeader, LogBaseInfo::Last).toDateTime(), EmptyDate());
    QVERIFY(isNull(headerValue(header, kHeader, LogBaseInfo::LogNo)));
    QVERIFY(isNull(headerValue(header, kHeader, LogBaseInfo::Count)));
    // Neither write may change the header: Last has an Ignore rule and LogNo has no rule, so they
    // keep EmptyDate and 0.
    setHeaderValue(header, kHeader, LogBaseInfo::Last, QDateTime::currentDateTime());
    setHeaderValue(header, kHeader, LogBaseInfo::LogNo, 5);
    QCOMPARE(header.Last, EmptyDate());
    QCOMPARE(header.LogNo, 0);

    GasChannel channel;
    QCOMPARE(channelValue(channel, kChannel, GasChannelInfo::Point).typeId(), QMetaType::Short);
    QVERIFY(isNull(channelValue(channel, kChannel, GasChannelInfo::Name)));
    QVERIFY(isNull(channelValue(channel, kChannel, 25)));
}

void tst_LogFields::lets()
{
    LogHeader header;
    setHeaderValue(header, kHeader, LogBaseInfo::StationSerialNo, QStringLiteral("  "));
    QCOMPARE(headerValue(header, kHeader, LogBaseInfo::StationSerialNo).toString(), QString(20, '-'));
    // Clearing the member directly bypasses the setter, which shows that reading alone also turns
    // a blank identity into 20 dashes.
    header.StationSerialNo.clear();
    QCOMPARE(headerValue(header, kHeader, LogBaseInfo::StationSerialNo).toString(), QString(20, '-'));
    setHeaderValue(header, kHeader, LogBaseInfo::PowerOnStart, QDate(2024, 1, 2));
    QCOMPARE(header.PowerOnStart, wallclock::at(QDate(2024, 1, 2)));
    setHeaderValue(header, kHeader, LogBaseInfo::Dcount, QStringLiteral("12"));
    QCOMPARE(header.Dcount, 12);
    // An empty variant leaves the earlier 12 in place instead of resetting it to 0.
    setHeaderValue(header, kHeader, LogBaseInfo::Dcount, QVariant());
    QCOMPARE(header.Dcount, 12);

    GasChannel channel;
    setChannelValue(channel, kChannel, GasChannelInfo::Enable, -1);
    QVERIFY(channel.Enable);
    QCOMPARE(failureOf([&] { setChannelValue(channel, kChannel, GasChannelInfo::Enable, QStringLiteral("yes")); }),
             Failure::Kind::TypeMismatch);
    // 1e39 fits a double but exceeds the largest float, about 3.4e38.
    QCOMPARE(failureOf([&] { setChannelValue(channel, kChannel, GasChannelInfo::Ratio, 1e39); }),
             Failure::Kind::Overflow);
    // Point is a 16-bit short, so 40000 is past its limit of 32767.
    QCOMPARE(failureOf([&] { setChannelValue(channel, kChannel, GasChannelInfo::Point, 40000); }),
             Failure::Kind::Overflow);
}

void tst_LogFields::columns()
{
    QCOMPARE(headerColumn(LogBaseInfo::Names), QStringLiteral("Names"));
    QCOMPARE(headerColumn(LogBaseInfo::vol_hi), QStringLiteral("vol_hi"));
    // Having a rule in kHeader does not imply having a column: PowerOnStart and StationSerialNo
    // both have rules, yet give an empty name, as does index 22.
    QCOMPARE(headerColumn(LogBaseInfo::PowerOnStart), QString());
    QCOMPARE(headerColumn(LogBaseInfo::StationSerialNo), QString());
    QCOMPARE(headerColumn(22), QString());
    // Channel indexes start at 0 but column names at 1, so index 0 gives Gas1.
    QCOMPARE(channelColumn(0, GasChannelInfo::Name), QStringLiteral("Gas1Name"));
    QCOMPARE(channelColumn(2, GasChannelInfo::Twa), QStringLiteral("Gas3Twa"));
    QCOMPARE(channelColumn(4, GasChannelInfo::UpperLimit), QStringLiteral("Gas5UpperLimit"));
    QCOMPARE(channelFieldName(GasChannelInfo::Unit_l), QStringLiteral("Unit_l"));
}

void tst_LogFields::roundWhole_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<qint64>("expected"); // -999: Overflow, -998: TypeMismatch
    QTest::newRow("half to even, down") << QVariant(2.5) << qint64(2);
    QTest::newRow("half to even, up") << QVariant(3.5) << qint64(4);
    QTest::newRow("negative half") << QVariant(-2.5) << qint64(-2);
    QTest::newRow("text") << QVariant(" 7 ") << qint64(7);
    // True counts as -1, not 1.
    QTest::newRow("truth") << QVariant(true) << qint64(-1);
    // The limit applies after rounding: 32767.5 goes to the even 32768, one above the maximum.
    QTest::newRow("above") << QVariant(32767.5) << qint64(-999);
    QTest::newRow("no number") << QVariant("x") << qint64(-998);
    QTest::newRow("not a number") << QVariant(std::nan("")) << qint64(-998);
    QTest::newRow("empty") << QVariant() << qint64(-998);
    QTest::newRow("date") << QVariant(QDateTime::currentDateTime()) << qint64(-998);
}

void tst_LogFields::roundWhole()
{
    QFETCH(QVariant, value);
    QFETCH(qint64, expected);
    // The two marker values lie inside the tested range, so no row can use -999 or -998 as an
    // ordinary result.
    if (expected == -999) {
        // The namespace prefix is required, because inside this class the plain name finds the
        // test slot instead.
        QCOMPARE(failureOf([&] { logfields::roundWhole(value, -32768, 32767); }), Failure::Kind::Overflow);
    } else if (expected == -998) {
        QCOMPARE(failureOf([&] { logfields::roundWhole(value, -32768, 32767); }), Failure::Kind::TypeMismatch);
    } else {
        QCOMPARE(logfields::roundWhole(value, -32768, 32767), expected);
    }
}

void tst_LogFields::flags_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("expected");
    QTest::newRow("true") << QVariant(true) << true;
    QTest::newRow("\"False\"") << QVariant("False") << false;
    QTest::newRow("\"TRUE\"") << QVariant("TRUE") << true;
    QTest::newRow("0") << QVariant(0) << false;
    QTest::newRow("2") << QVariant(2) << true;
    // Text holding a number is judged by its value, so "0" is false although the string is not
    // empty.
    QTest::newRow("\"0\"") << QVariant("0") << false;
}

void tst_LogFields::flags()
{
    QFETCH(QVariant, value);
    QFETCH(bool, expected);
    QCOMPARE(toFlag(value), expected);
}

void tst_LogFields::dates_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QDateTime>("expected"); // invalid: no date
    const QDateTime moment = wallclock::at(QDate(2024, 3, 14), QTime(9, 5, 7));
    QTest::newRow("date and time") << QVariant(moment) << moment;
    QTest::newRow("slashes") << QVariant("2024/3/14 9:05:07") << moment;
    QTest::newRow("stored form") << QVariant("2024-03-14 09:05:07") << moment;
    QTest::newRow("no-break space before the time") << QVariant(QStringLiteral("2024/3/14\u00A09:05:07")) << moment;
    QTest::newRow("narrow no-break space before the time")
        << QVariant(QStringLiteral("2024-03-14\u202F09:05:07")) << moment;
    QTest::newRow("no time") << QVariant("2024/03/14") << wallclock::at(QDate(2024, 3, 14));
    QTest::newRow("no date") << QVariant("14th") << QDateTime();
    // A plain number does not read as a date.
    QTest::newRow("number") << QVariant(45000) << QDateTime();
}

void tst_LogFields::dates()
{
    QFETCH(QVariant, value);
    QFETCH(QDateTime, expected);
    // The two functions must agree: where readsAsDate says no, toDate returns an invalid
    // QDateTime.
    QCOMPARE(readsAsDate(value), expected.isValid());
    QCOMPARE(toDate(value), expected);
}

void tst_LogFields::numbersInACommaLocale()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QVERIFY(isNumeric(QStringLiteral("1,5")));
    // The point is still accepted here, although German uses it to group digits.
    QVERIFY(isNumeric(QStringLiteral("1.5")));
    QVERIFY(!isNumeric(QStringLiteral("1x")));
    // Text is parsed by locale first and then rounded half to even, so "2,5" becomes 2.5 and then
    // 2.
    QCOMPARE(logfields::roundWhole(QStringLiteral("2,5"), 0, 10), 2);
    GasChannel channel;
    setChannelValue(channel, kChannel, GasChannelInfo::Ratio, QStringLiteral("0,25"));
    QCOMPARE(channel.Ratio, 0.25f);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

// The guiless main creates a QCoreApplication, so no display is needed. The moc include below is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(tst_LogFields)
#include "tst_logfields.moc"
