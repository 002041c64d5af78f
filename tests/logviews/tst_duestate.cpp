/*
 * Checks the due routines: the due date as last date plus interval, the state, colour and text
 * that follow from it, and the rounding of the days left. In the tables for state and marks a row
 * gives the moment, the last date, the interval and LimitDays; the test must set the clock and the
 * limit before it calls the routines, as the results depend on both. The state counts whole days
 * from midnight and the colour counts from the moment, so the two can differ within one row. The
 * clock is shared by the tests, so cleanup() takes it back after each row.
 */
#include "core/Globals.h"
#include "core/TextResources.h"
#include "logviews/DueState.h"
#include "platform/WallClock.h"
#include "platform/oledate.h"
#include "support/SavedProgramState.h"

#include <QtTest>

#include <optional>

namespace {

// Without a time it gives midnight, which matters in the tables: at(2024, 3, 31) is the first
// moment of the due day.
QDateTime at(int year, int month, int day, int hour = 0, int minute = 0)
{
    return wallclock::at(QDate(year, month, day), QTime(hour, minute));
}

} // namespace

class tst_DueState : public QObject
{
    Q_OBJECT

private slots:
    // Expected texts such as "3/1/2024 10:05:00 AM" and "Remaining 7 Day" need the US locale and
    // the English texts, whatever the computer's own settings.
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        modMain::setTextLanguage(modMain::TextLanguage::English);
    }
    // QtTest calls init() and cleanup() around each data row, so a row has a SavedProgramState of
    // its own, made before the test changes Globals::LimitDays.
    void init() { m_saved.emplace(); }
    void cleanup()
    {
        // An empty function hands the time back to the computer's clock, so a fixed moment cannot
        // leak into the next row.
        duestate::setClock({});
        m_saved.reset();
    }
    void dueStateAgainstToday_data();
    void dueStateAgainstToday();
    void dueMarksAgainstTheClock_data();
    void dueMarksAgainstTheClock();
    void dueDateInCalendarDays_data();
    void dueDateInCalendarDays();
    void remainingDaysRoundHalfToEven_data();
    void remainingDaysRoundHalfToEven();
    void dateText_data();
    void dateText();
    void clockFollowsTheComputerUnlessSet();

private:
    // Optional so that the object can be made and destroyed once per row instead of living as long
    // as the test object.
    std::optional<SavedProgramState> m_saved;
};

void tst_DueState::dueStateAgainstToday_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QDateTime>("last");
    QTest::addColumn<int>("interval");
    QTest::addColumn<int>("limitDays");
    QTest::addColumn<int>("state");

    // Interval 30 from 1 March 2024: due on 31 March at 00:00.
    const QDateTime march1 = at(2024, 3, 1);
    // State 1 needs fewer days left than LimitDays: 31 - 24 = 7 is not below 7, so the state is 0.
    QTest::newRow("24 March 10:00, 7 days left is not fewer than 7") << at(2024, 3, 24, 10) << march1 << 30 << 7 << 0;
    QTest::newRow("24 March 12:00, counted from midnight") << at(2024, 3, 24, 12) << march1 << 30 << 7 << 0;
    QTest::newRow("25 March, 6 days left") << at(2024, 3, 25, 9) << march1 << 30 << 7 << 1;
    QTest::newRow("31 March, due today") << at(2024, 3, 31, 23, 59) << march1 << 30 << 7 << 1;
    QTest::newRow("1 April, overdue") << at(2024, 4, 1) << march1 << 30 << 7 << 2;
    QTest::newRow("due later on the day is not overdue")
        << at(2024, 3, 31, 23, 59) << at(2024, 3, 1, 10) << 30 << 7 << 1;
    QTest::newRow("the day after a due time of day") << at(2024, 4, 1) << at(2024, 3, 1, 10) << 30 << 7 << 2;
    // 10 April plus 30 days is 10 May, 47 days off: beyond a limit of 7, but inside the limit of
    // 60 in the next row.
    QTest::newRow("last date in the future, far off") << at(2024, 3, 24) << at(2024, 4, 10) << 30 << 7 << 0;
    QTest::newRow("last date in the future, near") << at(2024, 3, 24) << at(2024, 4, 10) << 30 << 60 << 1;
    // 0 days left is not fewer than 0, so even the due day stays at state 0; being overdue does
    // not depend on the limit.
    QTest::newRow("LimitDays 0 never due soon") << at(2024, 3, 31, 8) << march1 << 30 << 0 << 0;
    QTest::newRow("LimitDays 0 still overdue") << at(2024, 4, 1) << march1 << 30 << 0 << 2;
    QTest::newRow("negative LimitDays") << at(2024, 3, 31) << march1 << 30 << -5 << 0;
    // 22 February plus 30 days is 23 March in a leap year; one day late is overdue even with a
    // limit of 30.
    QTest::newRow("yesterday") << at(2024, 3, 24, 15) << at(2024, 2, 22) << 30 << 30 << 2;
    // The state does not judge the date; callers show it only for a date with a date text.
    QTest::newRow("1999") << at(2024, 3, 24) << at(1999, 12, 31) << 30 << 7 << 2;
    QTest::newRow("no-data serial -101") << at(2024, 3, 24) << oledate::fromSerial(-101) << 30 << 7 << 2;
    QTest::newRow("no date at all") << at(2024, 3, 24) << QDateTime() << 30 << 7 << 2;
}

void tst_DueState::dueStateAgainstToday()
{
    QFETCH(QDateTime, now);
    QFETCH(QDateTime, last);
    QFETCH(int, interval);
    QFETCH(int, limitDays);
    // The lambda copies now, since the clock outlives this method's locals until cleanup() clears
    // it.
    duestate::setClock([now] { return now; });
    Globals::LimitDays = qint16(limitDays);
    // QTEST needs the type of the column, hence the cast of the state to int.
    QTEST(int(duestate::DueState(last, qint16(interval))), "state");
}

void tst_DueState::dueMarksAgainstTheClock_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QDateTime>("last");
    QTest::addColumn<int>("interval");
    QTest::addColumn<int>("limitDays");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("state");
    QTest::addColumn<quint32>("colour");
    QTest::addColumn<QString>("text");

    const quint32 none = 0;
    const quint32 red = duestate::Red;
    const quint32 orange = duestate::Orange;
    const auto remaining = [](int days) { return QStringLiteral("Remaining %1 Day").arg(days); };
    const QString now = QStringLiteral("Now");

    // Interval 30 from 1 March 2024: due on 31 March at 00:00; the colour counts from the moment.
    const QDateTime march1 = at(2024, 3, 1);
    // From 10:00 to the due midnight are 6 days 14 hours, rounded to 7: not below the limit, so no
    // colour.
    QTest::newRow("24 March 10:00: 6.58 days round to 7")
        << at(2024, 3, 24, 10) << march1 << 30 << 7 << true << 0 << none << remaining(7);
    // 6.5 rounds to the even 6, below 7, so the colour is orange, while the state and the text
    // count 7 days from midnight.
    QTest::newRow("24 March 12:00: 6.5 days round to 6")
        << at(2024, 3, 24, 12) << march1 << 30 << 7 << true << 0 << orange << remaining(7);
    QTest::newRow("25 March") << at(2024, 3, 25, 9) << march1 << 30 << 7 << true << 1 << orange << remaining(6);
    QTest::newRow("31 March at midnight")
        << at(2024, 3, 31) << march1 << 30 << 7 << true << 1 << orange << remaining(0);
    // One second past the due moment turns the colour red, although the rounded days are still 0
    // and the state becomes 2 only on the next day.
    QTest::newRow("31 March a second later")
        << at(2024, 3, 31).addSecs(1) << march1 << 30 << 7 << true << 1 << red << remaining(0);
    QTest::newRow("1 April") << at(2024, 4, 1) << march1 << 30 << 7 << true << 2 << red << now;
    // A last date later than now is marked red with "Now", although the due date of 10 May leaves
    // the state at 0. The next row shows that one hour ahead is enough.
    QTest::newRow("last date in the future")
        << at(2024, 3, 24, 10) << at(2024, 4, 10) << 30 << 7 << true << 0 << red << now;
    QTest::newRow("last date later today")
        << at(2024, 3, 24, 10) << at(2024, 3, 24, 11) << 30 << 7 << true << 0 << red << now;
    // A date before 2000 gets neither colour nor text, though its state is 2; the null date below
    // is treated alike.
    QTest::newRow("1999") << at(2024, 3, 24, 10) << at(1999, 12, 31) << 30 << 7 << true << 2 << none << QString();
    QTest::newRow("no-data serial -101") << at(2024, 3, 24, 10) << oledate::fromSerial(-101) << 30 << 7 << true << 2
                                         << none << QString();
    QTest::newRow("no date (Null)") << at(2024, 3, 24, 10) << QDateTime() << 30 << 7 << true << 2 << none << QString();
    QTest::newRow("LimitDays 0 on the due day")
        << at(2024, 3, 31) << march1 << 30 << 0 << true << 0 << none << remaining(0);
    QTest::newRow("LimitDays 0 overdue") << at(2024, 4, 1) << march1 << 30 << 0 << true << 2 << red << now;
    // A disabled channel loses its colour, but state and text stay those of an enabled one.
    QTest::newRow("disabled channel, overdue") << at(2024, 4, 1) << march1 << 30 << 7 << false << 2 << none << now;
    QTest::newRow("disabled channel, due soon")
        << at(2024, 3, 25, 9) << march1 << 30 << 7 << false << 1 << none << remaining(6);
    // A due date with a time of day: red from that time, overdue from the next day.
    QTest::newRow("due at 10:00, at 9:00")
        << at(2024, 3, 31, 9) << at(2024, 3, 1, 10) << 30 << 7 << true << 1 << orange << remaining(0);
    QTest::newRow("due at 10:00, at 11:00")
        << at(2024, 3, 31, 11) << at(2024, 3, 1, 10) << 30 << 7 << true << 1 << red << remaining(0);
    // Calendar days across month ends and 29 February.
    QTest::newRow("from 31 January, the day before")
        << at(2024, 2, 29, 12) << at(2024, 1, 31) << 30 << 7 << true << 1 << orange << remaining(1);
    // 14 days lead to 29 February and 16 more to 16 March; in 2023 the same 30 days end on 17
    // March.
    QTest::newRow("over 29 February, due day")
        << at(2024, 3, 16) << at(2024, 2, 15) << 30 << 7 << true << 1 << orange << remaining(0);
    QTest::newRow("over 29 February, a day late")
        << at(2024, 3, 17) << at(2024, 2, 15) << 30 << 7 << true << 2 << red << now;
    QTest::newRow("over 28 February, a day early")
        << at(2023, 3, 16) << at(2023, 2, 15) << 30 << 7 << true << 1 << orange << remaining(1);
    QTest::newRow("over 28 February, due day")
        << at(2023, 3, 17, 1) << at(2023, 2, 15) << 30 << 7 << true << 1 << red << remaining(0);
}

void tst_DueState::dueMarksAgainstTheClock()
{
    QFETCH(QDateTime, now);
    QFETCH(QDateTime, last);
    QFETCH(int, interval);
    QFETCH(int, limitDays);
    QFETCH(bool, enabled);
    duestate::setClock([now] { return now; });
    Globals::LimitDays = qint16(limitDays);
    // QTEST leaves the method at the first mismatch, so a wrong state hides the colour and text
    // results of that row.
    QTEST(int(duestate::DueState(last, qint16(interval))), "state");
    QTEST(duestate::DueColor(last, qint16(interval), enabled), "colour");
    QTEST(duestate::DueText(last, qint16(interval)), "text");
}

void tst_DueState::dueDateInCalendarDays_data()
{
    QTest::addColumn<QDateTime>("last");
    QTest::addColumn<int>("interval");
    QTest::addColumn<QDateTime>("due");

    QTest::newRow("within a month") << at(2024, 3, 1) << 30 << at(2024, 3, 31);
    QTest::newRow("time of day carried") << at(2024, 3, 1, 10, 30) << 30 << at(2024, 3, 31, 10, 30);
    QTest::newRow("over 29 February") << at(2024, 2, 15) << 30 << at(2024, 3, 16);
    QTest::newRow("over 28 February") << at(2023, 2, 15) << 30 << at(2023, 3, 17);
    QTest::newRow("from a month's end") << at(2024, 1, 31) << 30 << at(2024, 3, 1);
    // The interval adds days, not a calendar year: 365 days from the leap day end on 28 February.
    QTest::newRow("from a leap day, a year on") << at(2024, 2, 29) << 365 << at(2025, 2, 28);
    QTest::newRow("over the year's end") << at(2023, 12, 20) << 91 << at(2024, 3, 20);
    QTest::newRow("negative interval") << at(2024, 3, 1) << -1 << at(2024, 2, 29);
    // 32767 is the largest qint16, so no longer interval can be passed.
    QTest::newRow("largest interval") << at(2000, 1, 1) << 32767 << at(2089, 9, 17);
    // A null last date must stay null instead of becoming a date counted from some start.
    QTest::newRow("no date") << QDateTime() << 30 << QDateTime();
}

void tst_DueState::dueDateInCalendarDays()
{
    QFETCH(QDateTime, last);
    QFETCH(int, interval);
    QTEST(duestate::DueDate(last, qint16(interval)), "due");
}

void tst_DueState::remainingDaysRoundHalfToEven_data()
{
    QTest::addColumn<QDateTime>("due");
    QTest::addColumn<QDateTime>("reference");
    QTest::addColumn<int>("days");

    const QDateTime due = at(2024, 3, 31);
    QTest::newRow("6.58 gives 7") << due << at(2024, 3, 24, 10) << 7;
    QTest::newRow("6.5 gives 6") << due << at(2024, 3, 24, 12) << 6;
    QTest::newRow("7.5 gives 8") << due << at(2024, 3, 23, 12) << 8;
    QTest::newRow("due at the reference") << due << due << 0;
    // -0.5 goes to the even 0, while -1.5 in the next row goes to the even -2.
    QTest::newRow("half a day late gives 0") << due << at(2024, 3, 31, 12) << 0;
    QTest::newRow("a day and a half late gives -2") << due << at(2024, 4, 1, 12) << -2;
    // Beyond the 16 bits of a day count.
    QTest::newRow("far future") << at(9999, 12, 31) << at(2024, 3, 24) << 2913090;
    // The count is negative for a past date and, like the one above, far outside -32768 to 32767.
    QTest::newRow("far past") << at(100, 1, 1) << at(2024, 3, 24) << -702809;
}

void tst_DueState::remainingDaysRoundHalfToEven()
{
    QFETCH(QDateTime, due);
    QFETCH(QDateTime, reference);
    QTEST(int(duestate::RemainingDays(due, reference)), "days");
}

void tst_DueState::dateText_data()
{
    QTest::addColumn<QDateTime>("date");
    QTest::addColumn<QString>("text");

    // A time of midnight is left out of the text, so it cannot be told from a date without a time.
    QTest::newRow("midnight: the date alone") << at(2024, 3, 1) << QStringLiteral("3/1/2024");
    QTest::newRow("with its time") << at(2024, 3, 1, 10, 5) << QStringLiteral("3/1/2024 10:05:00 AM");
    QTest::newRow("first day shown") << at(2000, 1, 1) << QStringLiteral("1/1/2000");
    // Texts begin with 1 January 2000; a minute earlier gives an empty one. Serial 0, which is 30
    // December 1899, falls before that limit too.
    QTest::newRow("1999") << at(1999, 12, 31, 23, 59) << QString();
    QTest::newRow("serial 0") << oledate::fromSerial(0) << QString();
    QTest::newRow("no-data serial -101") << oledate::fromSerial(-101) << QString();
    QTest::newRow("no date") << QDateTime() << QString();
}

void tst_DueState::dateText()
{
    QFETCH(QDateTime, date);
    QTEST(duestate::DateText(date), "text");
}

void tst_DueState::clockFollowsTheComputerUnlessSet()
{
    const QDateTime set = at(2024, 3, 24, 10);
    duestate::setClock([set] { return set; });
    QCOMPARE(duestate::Now(), set);
    // Today() is the moment of the set clock cut back to midnight.
    QCOMPARE(duestate::Today(), at(2024, 3, 24));

    duestate::setClock({});
    const QDateTime before = oledate::wallClockNow();
    const QDateTime now = duestate::Now();
    // Two readings of the real clock bracket Now(), as an exact comparison would fail by the time
    // passed between the calls.
    QVERIFY(now >= before && now <= oledate::wallClockNow());
    // The time alone is compared: midnight may pass between the calls and change the date.
    QCOMPARE(duestate::Today().time(), QTime(0, 0));
}

QTEST_APPLESS_MAIN(tst_DueState)
#include "tst_duestate.moc"
