/*
 * Checks how modMain::PowerPeriod() finds the time an instrument was switched on around a record:
 * from the last power-on before it to the first power-off after it. The database is filled once
 * from kLogs, and each row of span_data() then asks for one model, serial number and time. Without
 * an earlier power-on both ends are the record time; without a later power-off only the end is.
 * The expected times depend on kLogs as a whole, so an event added there can change several rows.
 */
#include "core/DatabaseSchema.h"
#include "core/Globals.h"
#include "platform/Failure.h"
#include "platform/WallClock.h"
#include "platform/dao.h"
#include "records/LogType.h"
#include "records/PowerPeriod.h"
#include "support/SavedProgramState.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// Rebuilds the parsed time through wallclock::at(), so stored events and expected values are made
// the same way and compare equal.
QDateTime at(const char *text)
{
    const QDateTime time = QDateTime::fromString(QLatin1String(text), QStringLiteral("yyyy-MM-dd HH:mm"));
    return wallclock::at(time.date(), time.time());
}

struct StoredLog
{
    // Also written as RelNo of the log's events, which is what joins them to this head.
    int seqNo;
    const char *model;
    // A nullptr is stored as Null, which is a different case from the dashes of log 4.
    const char *serialNo;
    LogType types;
    QList<QPair<const char *, bool>> events; // time, power-on
};

// Power-event logs of two instruments and two models, and one log of another kind
// that holds power-event rows all the same.
const QList<StoredLog> kLogs{
    {1,
     "KV-Dorin",
     "SN1",
     LogType::PowerEvents,
     {{"2024-01-01 08:00", true},
      {"2024-01-01 17:00", false},
      {"2024-01-02 08:00", true},
      {"2024-01-02 09:00", true},
      {"2024-01-02 18:00", false},
      {"2024-01-02 19:00", false}}},
    {2, "OTHER", "SN1", LogType::PowerEvents, {{"2024-01-03 08:00", true}, {"2024-01-03 18:00", false}}},
    {3, "KV-Dorin", "SN1", LogType::IntervalTrend, {{"2024-01-04 08:00", true}, {"2024-01-04 18:00", false}}},
    {4,
     "KV-Dorin",
     "--------------------",
     LogType::PowerEvents,
     {{"2024-01-05 08:00", true}, {"2024-01-05 18:00", false}}},
    {5, "KV-Dorin", "SN2", LogType::PowerEvents, {{"2024-01-06 12:00", false}}},
    {6, "KV-Dorin", nullptr, LogType::PowerEvents, {{"2024-01-07 08:00", true}, {"2024-01-07 18:00", false}}},
    {7, "KV-Dorin", " sn3 ", LogType::PowerEvents, {{"2024-01-08 08:00", true}, {"2024-01-08 18:00", false}}},
};

} // namespace

class tst_PowerPeriod : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void span_data();
    void span();
    void missingDatabaseIsThrown();

private:
    // Removes the directory with the database when the test object is destroyed, so the file lasts
    // for all tests.
    QTemporaryDir m_dir;
};

void tst_PowerPeriod::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // PowerPeriod() takes no path; it works on the database named here.
    Globals::DatabasePath = m_dir.filePath(QStringLiteral("KVDorin.mdb"));
    modMain::CreateEmptyDatabase(Globals::DatabasePath);
    dao::Database db(Globals::DatabasePath);
    // Counts on across all logs, so that no two events share a SeqNo.
    int eventSeqNo = 0;
    for (const StoredLog &log : kLogs) {
        db.execute(QStringLiteral("INSERT INTO Log_Head (SeqNo, Model, SerialNo, Types) VALUES (?, ?, ?, ?)"),
                   {log.seqNo, QLatin1String(log.model),
                    log.serialNo ? QVariant(QLatin1String(log.serialNo)) : QVariant(), logtype::Code(log.types)});
        for (const auto &[time, powerOn] : log.events)
            db.execute(QStringLiteral("INSERT INTO Power_Event (SeqNo, RelNo, Dates, Power_Type)"
                                      " VALUES (?, ?, ?, ?)"),
                       {++eventSeqNo, log.seqNo, at(time), powerOn});
    }
}

// Each row gives the question first, then the expected start and end. Where nothing is found, the
// record time itself is expected.
void tst_PowerPeriod::span_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("serialNo");
    QTest::addColumn<QDateTime>("recordTime");
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("end");

    const QDateTime t1 = at("2024-01-01 12:00");
    // The events of SN3 in kLogs begin on 2024-01-08, so none precedes t1. The later power-off is
    // not taken as an end.
    QTest::newRow("no power events of the instrument") << "KV-Dorin"
                                                       << "SN3" << t1 << t1 << t1;
    QTest::newRow("between power-on and power-off") << "KV-Dorin"
                                                    << "SN1" << t1 << at("2024-01-01 08:00") << at("2024-01-01 17:00");
    // At 12:00 the power-ons of 08:00 and 09:00 lie before and the power-offs of 18:00 and 19:00
    // after; the nearest on each side counts.
    QTest::newRow("later of two power-ons, earlier of two power-offs")
        << "KV-Dorin"
        << "SN1" << at("2024-01-02 12:00") << at("2024-01-02 09:00") << at("2024-01-02 18:00");
    const QDateTime t3 = at("2024-01-03 12:00");
    QTest::newRow("power-on without a power-off after; other model not taken")
        << "KV-Dorin"
        << "SN1" << t3 << at("2024-01-02 09:00") << t3;
    QTest::newRow("the other model's own span") << "OTHER"
                                                << "SN1" << t3 << at("2024-01-03 08:00") << at("2024-01-03 18:00");
    const QDateTime t4 = at("2024-01-04 12:00");
    QTest::newRow("events of another log kind not taken") << "KV-Dorin"
                                                          << "SN1" << t4 << at("2024-01-02 09:00") << t4;
    // SN2 has a power-off at 12:00, two hours later, but without a power-on before it the end
    // stays at the record time too.
    const QDateTime t6 = at("2024-01-06 10:00");
    QTest::newRow("power-off without a power-on before") << "KV-Dorin"
                                                         << "SN2" << t6 << t6 << t6;
    const QDateTime onTime = at("2024-01-01 08:00");
    QTest::newRow("power-on at the record time not taken") << "KV-Dorin"
                                                           << "SN1" << onTime << onTime << onTime;
    // The power-off of 17:00 itself is passed over, so the end is the next one, a day later, even
    // though another power-on lies between.
    QTest::newRow("power-off at the record time not taken")
        << "KV-Dorin"
        << "SN1" << at("2024-01-01 17:00") << onTime << at("2024-01-02 18:00");
    // A serial number of blanks finds log 4, stored as 20 dashes. The next row finds log 6, stored
    // as Null, so both forms stand for the same instrument without a number.
    QTest::newRow("empty serial number is stored as dashes")
        << "KV-Dorin"
        << "  " << at("2024-01-05 12:00") << at("2024-01-05 08:00") << at("2024-01-05 18:00");
    QTest::newRow("Null serial number is the blank one")
        << "KV-Dorin"
        << "" << at("2024-01-07 12:00") << at("2024-01-07 08:00") << at("2024-01-07 18:00");
    // Log 7 holds " sn3 ": blanks around the number and upper or lower case make no difference.
    QTest::newRow("serial number stored in another case, with blanks")
        << "KV-Dorin"
        << "SN3" << at("2024-01-08 12:00") << at("2024-01-08 08:00") << at("2024-01-08 18:00");
    QTest::newRow("serial number with a quote mark is only a value") << "KV-Dorin"
                                                                     << "SN1' OR '1'='1" << t1 << t1 << t1;
}

void tst_PowerPeriod::span()
{
    QFETCH(QString, model);
    QFETCH(QString, serialNo);
    QFETCH(QDateTime, recordTime);
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, end);
    // Both start out invalid, so the comparison fails if PowerPeriod() leaves either of them
    // unset.
    QDateTime foundStart;
    QDateTime foundEnd;
    modMain::PowerPeriod(model, serialNo, recordTime, foundStart, foundEnd);
    QCOMPARE(foundStart, start);
    QCOMPARE(foundEnd, end);
}

void tst_PowerPeriod::missingDatabaseIsThrown()
{
    const SavedProgramState saved;
    Globals::DatabasePath = m_dir.filePath(QStringLiteral("missing.mdb"));
    QDateTime start;
    QDateTime end;
    QVERIFY_THROWS_EXCEPTION(Failure, modMain::PowerPeriod(QStringLiteral("KV-Dorin"), QStringLiteral("SN1"),
                                                           at("2024-01-01 12:00"), start, end));
    // Failing to open must not leave a new file behind.
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("missing.mdb"))));
}

QTEST_GUILESS_MAIN(tst_PowerPeriod)
#include "tst_powerperiod.moc"
