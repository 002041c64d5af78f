/*
 * Checks the conversion between a count of days, 0.0 being midnight of 1899-12-30, and a date with
 * its time, both ways. Most tests take their rows from a _data function, and the rows of fromDays
 * serve toDays as well, so a date added there is checked in both directions. Expected dates are
 * built through wallclock::at, and several tests also check that a result is of that kind. The
 * rest covers rounding to seconds, the two ends of the span, values that are no date, counting
 * seconds from a start, and the current time under different time zones.
 */
#include "platform/WallClock.h"
#include "platform/oledate.h"

#include <QtTest>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

QDateTime wallClock(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return wallclock::at(QDate(y, mo, d), QTime(h, mi, s));
}

// Valid values lie strictly between kFirstDay - 1 and kAfterLastDay. The lower end is a day
// further out because a fraction before the epoch counts forward: -657434.75 is still the first
// day, at 18:00.
constexpr double kFirstDay = -657434.0;     // 0100-01-01
constexpr double kAfterLastDay = 2958466.0; // 10000-01-01

} // namespace

class TestOleDate : public QObject
{
    Q_OBJECT

private slots:
    void fromDays_data();
    void fromDays();
    void toDays_data() { fromDays_data(); }
    void toDays();
    void keepsWholeSeconds();
    void roundingStaysWithinTheSpan_data();
    void roundingStaysWithinTheSpan();
    void damagedValuesAreNoDate_data();
    void damagedValuesAreNoDate();
    void secondsAfterMatchesTheDateItNames_data();
    void secondsAfterMatchesTheDateItNames();
    void fromSerial();
    void wallClockIsTheLocalTime_data();
    void wallClockIsTheLocalTime();
};

void TestOleDate::fromDays_data()
{
    QTest::addColumn<double>("days");
    QTest::addColumn<QDateTime>("date");
    QTest::newRow("epoch") << 0.0 << wallClock(1899, 12, 30);
    QTest::newRow("error date 2.0") << 2.0 << wallClock(1900, 1, 1);
    QTest::newRow("noon") << 45000.5 << wallClock(2023, 3, 15, 12);
    QTest::newRow("evening") << 36526.75 << wallClock(2000, 1, 1, 18);
    QTest::newRow("no-data serial") << -101.0 << wallClock(1899, 9, 20);
    // Before the epoch the fraction still counts forward from midnight.
    QTest::newRow("morning before the epoch") << -1.25 << wallClock(1899, 12, 29, 6);
    QTest::newRow("evening before the epoch") << -101.75 << wallClock(1899, 9, 20, 18);
    // In zones whose clocks jump from 2:00 to 3:00 on this day, 2:30:15 does not exist as local
    // time; as a wall-clock date it must survive.
    QTest::newRow("seconds") << 45382.0 + (2 * 3600 + 30 * 60 + 15) / 86400.0 << wallClock(2024, 3, 31, 2, 30, 15);
    QTest::newRow("first day") << -657434.0 << wallClock(100, 1, 1);
    QTest::newRow("last day") << 2958465.0 << wallClock(9999, 12, 31);
    QTest::newRow("last second") << 2958465.0 + 86399.0 / 86400 << wallClock(9999, 12, 31, 23, 59, 59);
}

void TestOleDate::fromDays()
{
    QFETCH(double, days);
    QFETCH(QDateTime, date);
    const QDateTime result = oledate::fromDays(days);
    QCOMPARE(result, date);
    // QDateTime compares instants, so the comparison above would also accept an equal date of
    // another time spec.
    QVERIFY(wallclock::isWallClock(result));
}

void TestOleDate::toDays()
{
    QFETCH(double, days);
    QFETCH(QDateTime, date);
    // The tolerance of 1e-9 days is about 0.09 milliseconds, far below the whole second that
    // fromDays rounds to.
    QVERIFY(std::fabs(oledate::toDays(date) - days) < 1e-9);
    QCOMPARE(oledate::fromDays(oledate::toDays(date)), date);
}

void TestOleDate::keepsWholeSeconds()
{
    // 0.6 seconds rounds up to 1 second, and half of it, 0.3, rounds down to 0.
    const double almostOneSecond = 0.6 / 86400;
    QCOMPARE(oledate::fromDays(10.5 + almostOneSecond), wallClock(1900, 1, 9, 12, 0, 1));
    QCOMPARE(oledate::fromDays(10.5 + almostOneSecond / 2), wallClock(1900, 1, 9, 12, 0, 0));
    // Just short of midnight rounds up into the next day.
    QCOMPARE(oledate::fromDays(10.9999999), wallClock(1900, 1, 10));
}

// Rounding to whole seconds can carry a value into the next day; at the end of 9999 that day
// would lie outside the span.
void TestOleDate::roundingStaysWithinTheSpan_data()
{
    QTest::addColumn<double>("days");
    QTest::addColumn<QDateTime>("date");
    QTest::newRow("half a second before 10000") << 2958465.0 + 86399.5 / 86400 << wallClock(9999, 12, 31, 23, 59, 59);
    QTest::newRow("just below 10000") << std::nextafter(kAfterLastDay, 0.0) << wallClock(9999, 12, 31, 23, 59, 59);
    QTest::newRow("last second of the first day") << -657434.0 - 86399.0 / 86400 << wallClock(100, 1, 1, 23, 59, 59);
    // The fraction is just under 1, so the time rounds up to 24:00 of 0100-01-01. That is midnight
    // of the next day, which lies inside the span, so here the carry stands.
    QTest::newRow("just below the second day") << std::nextafter(kFirstDay - 1, 0.0) << wallClock(100, 1, 2);
}

void TestOleDate::roundingStaysWithinTheSpan()
{
    QFETCH(double, days);
    QFETCH(QDateTime, date);
    QCOMPARE(oledate::fromDays(days), date);
}

void TestOleDate::damagedValuesAreNoDate_data()
{
    QTest::addColumn<double>("days");
    // NaN compares false with both bounds, so a range check that only rejects values too low or
    // too high would let it pass.
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity();
    QTest::newRow("huge") << 1e300;
    QTest::newRow("hugely negative") << -1e300;
    QTest::newRow("after 9999") << kAfterLastDay;
    QTest::newRow("before 0100") << kFirstDay - 1;
}

void TestOleDate::damagedValuesAreNoDate()
{
    QFETCH(double, days);
    QVERIFY(!oledate::fromDays(days).isValid());
}

void TestOleDate::secondsAfterMatchesTheDateItNames_data()
{
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<qint64>("seconds");
    // Two seconds on is 00:00:01.750 of February 29, so the milliseconds must be carried over
    // midnight.
    const QDateTime withMsecs = wallclock::at(QDate(2024, 2, 28), QTime(23, 59, 59, 750));
    QTest::newRow("the start itself") << wallClock(2024, 3, 31, 2, 30, 15) << qint64(0);
    QTest::newRow("within the day") << wallClock(2024, 3, 31, 2, 30, 15) << qint64(3600);
    QTest::newRow("into the next days") << wallClock(2024, 3, 31, 2, 30, 15) << qint64(86400 * 3 + 7);
    QTest::newRow("onto midnight") << wallClock(2024, 3, 31, 23) << qint64(3600);
    QTest::newRow("over a leap day, with milliseconds") << withMsecs << qint64(2);
    QTest::newRow("backwards over midnight") << wallClock(2024, 1, 1, 0, 0, 10) << qint64(-20);
    QTest::newRow("before the epoch") << wallClock(1899, 12, 29, 6) << qint64(60);
    // Ends at 23:59 on 1899-12-29, which is -1 - 86340/86400, about -1.9993. Merely subtracting
    // 90/86400 from the start's days would give about -0.0007, a different time.
    QTest::newRow("back across the epoch") << wallClock(1899, 12, 30, 0, 0, 30) << qint64(-90);
    QTest::newRow("onto the epoch from before") << wallClock(1899, 12, 29, 23, 59) << qint64(60);
    // The cast comes before the multiplication because 1048576 * 3600 is 3774873600, too large for
    // a 32-bit int.
    QTest::newRow("a log a million samples long") << wallClock(2020, 6, 1, 8) << qint64(1 << 20) * 3600;
    // Dates that are not plain wall-clock dates take the long way and agree with it.
    QTest::newRow("local time") << QDateTime(QDate(2024, 3, 31), QTime(1, 30)) << qint64(3600);
    QTest::newRow("invalid start") << QDateTime() << qint64(60);
}

// Trend files store these days: any bit that differs from toDays of the date moves a sample.
void TestOleDate::secondsAfterMatchesTheDateItNames()
{
    QFETCH(QDateTime, start);
    QFETCH(qint64, seconds);
    const double expected = oledate::toDays(start.addSecs(seconds));
    const double days = oledate::SecondsAfter(start).toDays(seconds);
    // Comparing bytes is stricter than ==, which takes 0.0 and -0.0 as equal. The message prints
    // 17 digits, enough to tell any two different doubles apart.
    QVERIFY2(std::memcmp(&days, &expected, sizeof days) == 0,
             qPrintable(QStringLiteral("%1 != %2").arg(days, 0, 'g', 17).arg(expected, 0, 'g', 17)));
}

void TestOleDate::fromSerial()
{
    QCOMPARE(oledate::fromSerial(-101), wallClock(1899, 9, 20));
    QCOMPARE(oledate::fromSerial(2), wallClock(1900, 1, 1));
    QVERIFY(wallclock::isWallClock(oledate::fromSerial(0)));
}

void TestOleDate::wallClockIsTheLocalTime_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::newRow("UTC") << QByteArray("UTC");
    QTest::newRow("ahead of UTC") << QByteArray("Asia/Tokyo");
    QTest::newRow("behind UTC, with summer time") << QByteArray("America/New_York");
}

// The wall clock is the local time of the zone set, labelled UTC, whatever that zone is.
void TestOleDate::wallClockIsTheLocalTime()
{
    QFETCH(QByteArray, zone);
    const QByteArray saved = qgetenv("TZ");
    qputenv("TZ", zone);
    // The C library takes up a changed TZ for certain only once tzset is called.
    tzset();
    const QDateTime before = QDateTime::currentDateTime();
    const QDateTime wallClock = oledate::wallClockNow();
    const QDateTime after = QDateTime::currentDateTime();
    qputenv("TZ", saved);
    tzset();
    // The checks wait until after the second tzset because a failed QVERIFY returns from the test
    // at once.
    QVERIFY(wallclock::isWallClock(wallClock));
    // Relabels the local readings without shifting them, so that all three compare alike: noon in
    // New York in summer is 16:00 UTC, and compared as an instant it would be four hours off.
    const auto asWallClock = [](const QDateTime &local) { return wallclock::at(local.date(), local.time()); };
    QVERIFY2(asWallClock(before) <= wallClock && wallClock <= asWallClock(after), qPrintable(wallClock.toString()));
}

QTEST_APPLESS_MAIN(TestOleDate)
#include "tst_oledate.moc"
