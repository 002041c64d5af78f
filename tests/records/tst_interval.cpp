/*
 * Exercises the in-memory sample and event tables of clsInterval together with its header and
 * channel fields, without loading a stored log. Each test builds its own record, so no state
 * passes from one test to the next; only the clearing test also creates a database fixture. Times
 * are given as seconds after one fixed start, and fill puts them into channel 0 in the order
 * listed. Results use two numberings: the add and search calls return rows counted from 0, while
 * getOrder and SerchValue return 1-based numbers, positive for a sample, negative for an event and
 * 0 for none.
 */
#include "RecordsFixture.h"
#include "platform/Failure.h"
#include "platform/WallClock.h"
#include "records/clsInterval.h"
#include "support/FailureOf.h"

#include <QTest>

namespace {

const QDateTime kStart = wallclock::at(QDate(2024, 3, 14), QTime(10, 0, 0));

QDateTime later(qint64 seconds)
{
    return kStart.addSecs(seconds);
}

// A record holding samples and events at the given seconds after kStart.
void fill(clsInterval &log, const QList<int> &samples, const QList<int> &events)
{
    // The rows keep the order of the list, not of time: {30, 10} puts 30 s in row 0 and 10 s in
    // row 1. The search tests depend on this.
    for (const int s : samples)
        log.AddValue(0, later(s), 1.0f);
    for (const int e : events)
        log.AddEvents(0, later(e), -104, kStart, QString());
}

// Walks the record from its beginning and collects what getOrder yields. The position is kept
// inside the record, so setgetOrder(0) has to come first, and the walk ends at the first 0.
QList<qint32> order(clsInterval &log)
{
    QList<qint32> result;
    log.setgetOrder(0);
    for (qint32 item = log.getOrder(); item != 0; item = log.getOrder())
        result << item;
    return result;
}

} // namespace

class tst_Interval : public QObject
{
    Q_OBJECT

private slots:
    void fieldsTheClassDoesNotHold();
    void clearDatas();
    void headerLets_data();
    void headerLets();
    void channelLets_data();
    void channelLets();
    void conversionErrorsReachTheCaller();
    void dataCountTakesOnlyTheTable_data();
    void dataCountTakesOnlyTheTable();
    void accessorsOutsideTheItems();
    void getOrder_data();
    void getOrder();
    void getOrderFailsPastTheEventTable();
    void addEventsMergesOneMoment();
    void addEventsStopsAtTheTable();
    void addValueMergesOneMoment();
    void searches();
    void serchValue_data();
    void serchValue();
    void priorityEvent_data();
    void priorityEvent();
};

void tst_Interval::fieldsTheClassDoesNotHold()
{
    clsInterval log;
    // A header index the class does not hold reads as Null, with no failure, even for -1.
    for (const qint32 index : {4, 5, 9, 22, 100, -1})
        QVERIFY2(logfields::isNull(log.GasBaseInfo(index)), qPrintable(QString::number(index)));
    QVERIFY(!logfields::isNull(log.GasBaseInfo(LogBaseInfo::Last)));
    // Two kinds of "nothing" are told apart here: a channel that is not served (5) gives an
    // invalid variant, which does not count as Null, while an unknown field (25) of a served
    // channel gives Null.
    QVERIFY(!log.GasListInfo(5, GasChannelInfo::Name).isValid());
    QVERIFY(!logfields::isNull(log.GasListInfo(5, GasChannelInfo::Name)));
    QVERIFY(logfields::isNull(log.GasListInfo(0, 25)));
    QCOMPARE(log.captionRule(), GasChannelSource::CaptionRule::TemperatureChannel);
}

void tst_Interval::clearDatas()
{
    // Declared before the record so that it outlives it; the last check compares the record's path
    // with the global database path.
    RecordsFixture fixture;
    clsInterval log;
    log.setGasBaseInfo(LogBaseInfo::LogNo, 12);
    log.setGasBaseInfo(LogBaseInfo::Names, QStringLiteral("iv1"));
    log.setGasBaseInfo(LogBaseInfo::UserID, QStringLiteral("JOHN"));
    log.setGasListInfo(1, GasChannelInfo::Full, 50);
    log.setKey(QStringLiteral("1 L"));
    log.setSeqNo(3);
    log.setError(true);
    log.AddEvents(0, kStart, -104, kStart, QString());
    log.ClearDatas();
    // LogNo is the one field set above that survives ClearDatas. The other texts fall back to
    // empty or to dashes of a fixed width: 16 for the user and station, 20 for the serial number.
    QCOMPARE(log.GasBaseInfo(LogBaseInfo::LogNo).toInt(), 12);
    QCOMPARE(log.GasBaseInfo(LogBaseInfo::Names).toString(), QString());
    QCOMPARE(log.GasBaseInfo(LogBaseInfo::UserID).toString(), QString(16, '-'));
    QCOMPARE(log.GasBaseInfo(LogBaseInfo::StationID).toString(), QString(16, '-'));
    QCOMPARE(log.GasBaseInfo(LogBaseInfo::SerialNo).toString(), QString(20, '-'));
    QCOMPARE(log.GasBaseInfo(LogBaseInfo::Dates).toDateTime(), wallclock::at(QDate(1900, 1, 1)));
    // Channels 0 to 4 are all reset, including channel 1, whose Full was set to 50. -101 marks "no
    // value" in numbers and, as text, in Unit_l.
    for (qint16 c = 0; c < 5; ++c) {
        QCOMPARE(log.GasListInfo(c, GasChannelInfo::Unit_l).toString(), QStringLiteral("-101"));
        QCOMPARE(log.GasListInfo(c, GasChannelInfo::MaxDate).toDateTime(), logfields::EmptyDate());
        QCOMPARE(log.GasListInfo(c, GasChannelInfo::Full).toFloat(), -101.0f);
        QCOMPARE(log.GasListInfo(c, GasChannelInfo::LoFlag).toInt(), 0);
        QCOMPARE(log.GasListInfo(c, GasChannelInfo::Enable).toBool(), false);
    }
    QCOMPARE(log.Key(), QString());
    QCOMPARE(log.SeqNo(), 0);
    QVERIFY(!log.Error());
    QCOMPARE(log.EventCount(), 0);
    QCOMPARE(log.databasePath(), Globals::DatabasePath);
}

void tst_Interval::headerLets_data()
{
    QTest::addColumn<qint32>("index");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QVariant>("expected"); // invalid: unchanged
    // A tie rounds to the even neighbour, so 2.5 becomes 2; a plain round-half-up would give 3.
    QTest::newRow("LogNo rounds half to even") << LogBaseInfo::LogNo << QVariant(2.5) << QVariant(2);
    QTest::newRow("LogNo from text") << LogBaseInfo::LogNo << QVariant("7") << QVariant(7);
    QTest::newRow("Dates from a date") << LogBaseInfo::Dates << QVariant(kStart) << QVariant(kStart);
    QTest::newRow("Dates from date text") << LogBaseInfo::Dates << QVariant("2024/03/14 10:00:00") << QVariant(kStart);
    QTest::newRow("Dates: no date") << LogBaseInfo::Dates << QVariant("soon") << QVariant();
    QTest::newRow("Last is read-only") << LogBaseInfo::Last << QVariant(kStart) << QVariant();
    QTest::newRow("UserID blank") << LogBaseInfo::UserID << QVariant("   ") << QVariant(QString(16, '-'));
    QTest::newRow("SerialNo trimmed") << LogBaseInfo::SerialNo << QVariant(" A1 ") << QVariant("A1");
    QTest::newRow("Interval: no number") << LogBaseInfo::Interval << QVariant("ten") << QVariant();
    QTest::newRow("Interval") << LogBaseInfo::Interval << QVariant(600) << QVariant(600);
    QTest::newRow("Sampling") << LogBaseInfo::Sampling << QVariant(1.0) << QVariant(1);
    // The text is turned into a number first and then rounded: "12.6" gives 13.
    QTest::newRow("range limit through single") << LogBaseInfo::ppm_hi << QVariant("12.6") << QVariant(13);
    QTest::newRow("range limit: no number") << LogBaseInfo::ppm_hi << QVariant("x") << QVariant();
    QTest::newRow("not held") << qint32(9) << QVariant("x") << QVariant();
}

void tst_Interval::headerLets()
{
    QFETCH(qint32, index);
    QFETCH(QVariant, value);
    QFETCH(QVariant, expected);
    clsInterval log;
    // Read before the write, because an invalid expectation means the let must leave whatever the
    // new record held.
    const QVariant before = log.GasBaseInfo(index);
    log.setGasBaseInfo(index, value);
    const QVariant after = log.GasBaseInfo(index);
    if (!expected.isValid())
        QCOMPARE(after, before);
    else if (expected.typeId() == QMetaType::QDateTime)
        QCOMPARE(after.toDateTime(), expected.toDateTime());
    else
        QCOMPARE(after.toString(), expected.toString());
}

void tst_Interval::channelLets_data()
{
    QTest::addColumn<qint32>("index");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QVariant>("expected"); // invalid: unchanged
    QTest::newRow("Full") << GasChannelInfo::Full << QVariant("12.5") << QVariant(12.5f);
    QTest::newRow("Full: no number") << GasChannelInfo::Full << QVariant("x") << QVariant();
    QTest::newRow("Point") << GasChannelInfo::Point << QVariant(2) << QVariant(qint16(2));
    QTest::newRow("MaxDate: no date") << GasChannelInfo::MaxDate << QVariant(3) << QVariant();
    QTest::newRow("Enable") << GasChannelInfo::Enable << QVariant("True") << QVariant(true);
    QTest::newRow("Ratio through ToSingle") << GasChannelInfo::Ratio << QVariant("1.5") << QVariant(1.5f);
    // The counterpart of the 2.5 case: 3.5 lies between 3 and 4, and the even one is 4.
    QTest::newRow("LoFlag") << GasChannelInfo::LoFlag << QVariant(3.5) << QVariant(qint16(4));
    QTest::newRow("UpperLimit is read-only") << GasChannelInfo::UpperLimit << QVariant(5) << QVariant();
    QTest::newRow("Unit_l") << GasChannelInfo::Unit_l << QVariant("ppm") << QVariant("ppm");
}

void tst_Interval::channelLets()
{
    QFETCH(qint32, index);
    QFETCH(QVariant, value);
    QFETCH(QVariant, expected);
    clsInterval log;
    const QVariant before = log.GasListInfo(0, qint16(index));
    log.setGasListInfo(0, index, value);
    log.setGasListInfo(5, index, value); // a channel the record does not serve: ignored
    const QVariant after = log.GasListInfo(0, qint16(index));
    QCOMPARE(after, expected.isValid() ? expected : before);
}

// Not every bad value is ignored. Text without a number leaves Full unchanged but raises
// TypeMismatch for Third, and numbers too large for LogNo or Sampling raise Overflow. A channel
// outside 0 to 5 raises OutOfRange when a value or event is read, even on an empty record.
void tst_Interval::conversionErrorsReachTheCaller()
{
    clsInterval log;
    QCOMPARE(failureOf([&] { log.setGasListInfo(0, GasChannelInfo::Third, QStringLiteral("x")); }),
             Failure::Kind::TypeMismatch);
    QCOMPARE(failureOf([&] { log.setGasBaseInfo(LogBaseInfo::LogNo, 40000); }), Failure::Kind::Overflow);
    QCOMPARE(failureOf([&] { log.setGasBaseInfo(LogBaseInfo::Sampling, 70000); }), Failure::Kind::Overflow);
    QCOMPARE(failureOf([&] { log.GasValue(6, 0); }), Failure::Kind::OutOfRange);
    QCOMPARE(failureOf([&] { log.GasEvent(-1, 0); }), Failure::Kind::OutOfRange);
}

void tst_Interval::dataCountTakesOnlyTheTable_data()
{
    QTest::addColumn<qint32>("count");
    QTest::addColumn<qint32>("stored");
    QTest::newRow("53,999") << 53999 << 53999;
    QTest::newRow("54,000") << 54000 << 7;
    QTest::newRow("negative") << -1 << 7;
    QTest::newRow("0") << 0 << 0;
}

void tst_Interval::dataCountTakesOnlyTheTable()
{
    QFETCH(qint32, count);
    QFETCH(qint32, stored);
    clsInterval log;
    // A known count of 7 goes in first, so that a refused count shows as 7 and an accepted 0 can
    // be told from a refusal.
    log.setDataCount(7);
    log.setDataCount(count);
    QCOMPARE(log.DataCount(), stored);
}

void tst_Interval::accessorsOutsideTheItems()
{
    clsInterval log;
    // One sample and one event, so row 0 is the only valid row of either table and index 1 is
    // already outside.
    fill(log, {10}, {20});
    const QDateTime zero = wallclock::at(QDate(1899, 12, 30));
    QCOMPARE(log.DateTimes(1), zero);
    QCOMPARE(log.EventDateTimes(-1), zero);
    QCOMPARE(log.StartTime(5), zero);
    QVERIFY(!log.GasValue(0, 1).isValid());
    QVERIFY(!log.GasEvent(0, 1).isValid());
    QVERIFY(!log.ComEvent(1).isValid());
    QCOMPARE(log.LoFlag(1), qint16(0));
    // Writes to a row past the count are dropped and do not extend the table: the count stays 1.
    log.setDateTimes(1, kStart);
    log.setGasValue(0, 1, 3);
    QCOMPARE(log.DataCount(), 1);
    // Sample values have a sixth channel, 5, although the channel fields are served for 0 to 4
    // only.
    log.setGasValue(5, 0, 3);
    QCOMPARE(log.GasValue(5, 0).toFloat(), 3.0f);
}

void tst_Interval::getOrder_data()
{
    QTest::addColumn<QList<int>>("samples");
    QTest::addColumn<QList<int>>("events");
    QTest::addColumn<QList<qint32>>("expected");
    // Sample 1 at 0 s, event 1 at 30 s, sample 2 at 60 s: the two tables are merged by time into
    // 1, -1, 2.
    QTest::newRow("event between samples") << QList<int>{0, 60} << QList<int>{30} << QList<qint32>{1, -1, 2};
    QTest::newRow("same second: sample first") << QList<int>{30} << QList<int>{30} << QList<qint32>{1, -1};
    QTest::newRow("no events") << QList<int>{0, 10, 20} << QList<int>{} << QList<qint32>{1, 2, 3};
    // Neither table is sorted first: the event at 5 s was added before the one at 1 s and comes
    // out before it.
    QTest::newRow("only events") << QList<int>{} << QList<int>{5, 1} << QList<qint32>{-1, -2};
    QTest::newRow("nothing") << QList<int>{} << QList<int>{} << QList<qint32>{};
}

void tst_Interval::getOrder()
{
    QFETCH(QList<int>, samples);
    QFETCH(QList<int>, events);
    QFETCH(QList<qint32>, expected);
    clsInterval log;
    fill(log, samples, events);
    QCOMPARE(order(log), expected);
    // Asking again after the end still gives 0; the walk does not start over by itself.
    QCOMPARE(log.getOrder(), 0);
}

void tst_Interval::getOrderFailsPastTheEventTable()
{
    clsInterval log;
    fill(log, {}, {1});
    // The count is raised past the table's capacity while only one event was really added. The
    // first call still returns that event; the next raises OutOfRange instead of reporting the end
    // with 0.
    log.setEventCount(clsInterval::kEventCapacity + 5);
    log.setgetOrder(0);
    QCOMPARE(log.getOrder(), -1);
    QCOMPARE(failureOf([&] { log.getOrder(); }), Failure::Kind::OutOfRange);
}

void tst_Interval::addEventsMergesOneMoment()
{
    clsInterval log;
    QCOMPARE(log.AddEvents(0, kStart, -104, kStart, QStringLiteral("a")), 0);
    // Channel 2 has no code yet at this moment, so the code joins row 0. The row has a single
    // text, and the later "b" replaces "a"; channel 1 keeps -101.
    QCOMPARE(log.AddEvents(2, kStart, -103, kStart, QStringLiteral("b")), 0);
    QCOMPARE(log.EventCount(), 1);
    QCOMPARE(log.GasEvent(0, 0).toFloat(), -104.0f);
    QCOMPARE(log.GasEvent(1, 0).toFloat(), -101.0f);
    QCOMPARE(log.GasEvent(2, 0).toFloat(), -103.0f);
    QCOMPARE(log.ComEvent(0).toString(), QStringLiteral("b"));
    // Channel 0 already holds -104 in the row of this moment. The new code does not overwrite it
    // but opens row 1 with the same time.
    QCOMPARE(log.AddEvents(0, kStart, -102, kStart, QString()), 1);
    QCOMPARE(log.EventCount(), 2);
    QCOMPARE(log.AddEvents(2, later(1), -102, kStart, QString()), 2);
}

void tst_Interval::addEventsStopsAtTheTable()
{
    clsInterval log;
    // Each event gets its own second, so none can join another and every call takes a new row
    // until the table is full.
    for (int i = 0; i < clsInterval::kEventCapacity; ++i)
        log.AddEvents(0, later(i), -104, kStart, QString());
    QCOMPARE(log.EventCount(), clsInterval::kEventCapacity);
    // One second before the start matches no row, so a new one would be needed. The call fails and
    // the count stays as it was.
    QCOMPARE(failureOf([&] { log.AddEvents(0, later(-1), -104, kStart, QString()); }), Failure::Kind::OutOfRange);
    QCOMPARE(log.EventCount(), clsInterval::kEventCapacity);
    // A code that joins a row of its moment still finds room.
    QCOMPARE(log.AddEvents(1, later(5), -103, kStart, QString()), 5);
}

void tst_Interval::addValueMergesOneMoment()
{
    clsInterval log;
    QCOMPARE(log.AddValue(0, kStart, 1.0f), 0);
    // Another channel at the same moment shares row 0; a new moment opens row 1. Channels not
    // given a value read -101.
    QCOMPARE(log.AddValue(3, kStart, 4.0f), 0);
    QCOMPARE(log.AddValue(0, later(10), 2.0f), 1);
    QCOMPARE(log.DataCount(), 2);
    QCOMPARE(log.GasValue(3, 0).toFloat(), 4.0f);
    QCOMPARE(log.GasValue(1, 0).toFloat(), -101.0f);
    QCOMPARE(log.GasValue(5, 1).toFloat(), -101.0f);
}

void tst_Interval::searches()
{
    clsInterval log;
    fill(log, {30, 10, 31, 50}, {40, 20});
    // Moves row 2 from 31 s to 30 s, giving two rows with one time. Adding 30 s twice would not
    // do, since AddValue can join values of one moment.
    log.setDateTimes(2, later(30));
    QCOMPARE(log.SerchDatas(later(15), 0), 2); // 30 s, the later of the two
    // The match must be strictly later than the given time: 50 s is the last sample, so asking
    // from 50 s finds nothing.
    QCOMPARE(log.SerchDatas(later(50), 0), -1);
    // The second argument is the row to start from. From row 3 only the 50 s sample is left, so
    // the nearer 30 s rows are not seen.
    QCOMPARE(log.SerchDatas(later(15), 3), 3);
    QCOMPARE(log.SerchEvent(later(15), 0), 1);
    QCOMPARE(log.SerchEvent(later(40), 0), -1);
}

void tst_Interval::serchValue_data()
{
    QTest::addColumn<QDateTime>("date");
    QTest::addColumn<qint32>("expected");
    QTest::newRow("sample first") << later(5) << 2;  // sample at 10 s
    QTest::newRow("event first") << later(15) << -1; // event at 20 s before sample at 30 s
    // Sample 3 and event 2 both lie at 40 s; the event wins here, whereas getOrder puts the sample
    // first.
    QTest::newRow("equal seconds: the event") << later(35) << -2;
    QTest::newRow("nothing after") << later(60) << 0;
    // All the rows are later than this date, yet the result is 0: the boundary itself is not
    // accepted as a search date.
    QTest::newRow("1998-01-01 exactly") << wallclock::at(QDate(1998, 1, 1)) << 0;
    QTest::newRow("2199-01-01 exactly") << wallclock::at(QDate(2199, 1, 1)) << 0;
}

void tst_Interval::serchValue()
{
    QFETCH(QDateTime, date);
    QFETCH(qint32, expected);
    clsInterval log;
    fill(log, {30, 10, 40}, {20, 40});
    QCOMPARE(log.SerchValue(date), expected);
}

// Whether a new event code takes the place of the current one. The row names tell the codes apart,
// and the ranking does not follow their numbers: -107 gives way to -106 but not to -104.
void tst_Interval::priorityEvent_data()
{
    QTest::addColumn<qint32>("newEvent");
    QTest::addColumn<float>("current");
    QTest::addColumn<bool>("replaces");
    QTest::newRow("nothing yet") << -104 << -101.0f << true;
    QTest::newRow("zero") << -107 << 0.0f << true;
    // A new code outside the alarm codes replaces even -105, which the "STEL never" row shows
    // holding against -102.
    QTest::newRow("not an alarm code") << -130 << -105.0f << true;
    QTest::newRow("WARNING by NORMAL") << -102 << -103.0f << true;
    QTest::newRow("WARNING by ALARM") << -104 << -103.0f << false;
    QTest::newRow("ALARM by OVER") << -107 << -104.0f << true;
    QTest::newRow("ALARM by WARNING") << -103 << -104.0f << false;
    QTest::newRow("STEL never") << -102 << -105.0f << false;
    QTest::newRow("TWA by STEL") << -105 << -106.0f << true;
    QTest::newRow("OVER by TWA") << -106 << -107.0f << true;
    QTest::newRow("OVER by ALARM") << -104 << -107.0f << false;
    QTest::newRow("other current") << -104 << -130.0f << true;
}

void tst_Interval::priorityEvent()
{
    QFETCH(qint32, newEvent);
    QFETCH(float, current);
    QFETCH(bool, replaces);
    QCOMPARE(clsInterval::priorityEvent(newEvent, current), replaces);
}

// Runs the tests with a core application only, so no display is needed.
QTEST_GUILESS_MAIN(tst_Interval)
#include "tst_interval.moc"
