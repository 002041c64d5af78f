// The rows one import of the image with a log of every kind leaves, read back with plain SQL:
// each column holds what the storing code writes, the columns it does not write are Null (a
// yes/no column holds No), and every stored log loads back.

#include "records/RecordsFixture.h"

#include "core/DatabaseSchema.h"
#include "core/TextResources.h"
#include "instrument/clsInstrument.h"
#include "link/uclKvif.h"
#include "records/LogImport.h"
#include "records/clsAlarm.h"
#include "records/clsAlarmEvent.h"
#include "records/clsHistory.h"
#include "records/clsInterval.h"
#include "records/clsLeak.h"
#include "records/clsPowerEvent.h"
#include "records/clsSettingEvent.h"
#include "records/clsSnapShot.h"
#include "records/clsTroubleEvent.h"
#include "support/EveryLogImage.h"

#include <QtTest>

#include <functional>
#include <optional>

namespace {

// The channel columns of a Log_Head row, and the groups the storing code leaves out.
const QStringList kHeadChannel{"Name",    "Full",  "Desit",   "Enable",  "Point",   "Unit",   "Avr",
                               "Max",     "Min",   "Warning", "Alarm",   "TWA",     "STEL",   "MaxDate",
                               "MinDate", "Ratio", "Full_l",  "Desit_l", "Point_l", "Unit_l", "Change",
                               "Factor",  "LoFlag", "Third",  "UpperLimit"};
// The part of kHeadChannel that stays Null for gases 1 to 4 in the headers of the history and
// event logs, though the trends and snapshots write it.
const QStringList kLowRange{"Full_l", "Desit_l", "Point_l", "Unit_l", "Change", "Factor"};
// The columns of one gas in a cHistory or Bump row.
const QStringList kHistoryChannel{"Name",   "Full",   "Desit",   "Point",   "Unit",   "Ratio",  "Enable", "Before",
                                  "After",  "Judge",  "LoFlag",  "Full_l",  "Desit_l", "Point_l", "Unit_l",
                                  "Change", "Factor"};
// The columns of one gas in a SnapShot or Leak row.
const QStringList kReadingChannel{"Name", "Full", "Desit", "Point", "Unit", "Enable", "val", "sts"};

// Pairs each number with each suffix, number by number: {5, 6} with two suffixes gives four names.
// The numbers count from 1, as in Gas5MaxDate, while channels count from 0, so channel 4 is gas 5.
QStringList gases(const QList<int> &numbers, const QStringList &suffixes)
{
    QStringList columns;
    for (const int n : numbers)
        for (const QString &suffix : suffixes)
            columns << schema::gasColumn(n, suffix);
    return columns;
}

const QList<int> kGases1To4{1, 2, 3, 4};
// The gases for which the history and event logs write no header columns at all.
const QList<int> kGases5And6{5, 6};

// The columns of a table, with the types the schema gives them (Log_Head with the upgrade's
// UpperLimit columns, as the fixture creates it).
QList<schema::ColumnDefinition> columnsOf(const QString &table)
{
    // A copy, so the columns appended below do not change the schema's own table.
    QList<schema::ColumnDefinition> columns = schema::table(table).columns;
    if (table.compare(QLatin1String("Log_Head"), Qt::CaseInsensitive) == 0)
        columns += schema::logHeadUpperLimitColumns();
    return columns;
}

// `columns` as Null is expected of them: a yes/no column is never Null, it holds No.
QStringList expectedNull(const QString &table, const QStringList &columns)
{
    QStringList expected;
    // Walks the table's columns and not the given names, so a name the table lacks simply drops
    // out. A misspelt name drops out too, but the column it meant is then reported as unexpectedly
    // Null.
    for (const schema::ColumnDefinition &column : columnsOf(table)) {
        if (column.type != schema::ColumnType::YesNo && columns.contains(column.name, Qt::CaseInsensitive))
            expected << column.name;
    }
    return expected;
}

// What a reloaded log holds: its date and serial number, and the count of its items.
struct Reloaded
{
    QDateTime dates;
    QString serialNo;
    // Stays 0 for logs of which only the header is loaded.
    qint64 items = 0;
};

// ReLoad takes no argument, so the sequence number has to be set on the cleared record first, and
// the results are read only after it. The caller supplies the count because each record class
// names its own differently. Record must be given explicitly, as it cannot be deduced from a
// lambda passed as std::function.
template <typename Record> Reloaded reload(qint32 seqNo, const std::function<qint64(const Record &)> &items)
{
    Record record;
    record.ClearDatas();
    record.setSeqNo(seqNo);
    record.setModelName(QStringLiteral("KV-Dorin"));
    record.ReLoad();
    return {record.GasBaseInfo(LogBaseInfo::Dates).toDateTime(), record.GasBaseInfo(LogBaseInfo::SerialNo).toString(),
            items(record)};
}

// The event logs load their header only: the pages read the event rows themselves.
template <typename Record> Reloaded reloadHeader(qint32 seqNo)
{
    // The 0 matches the empty itemsSql of these logs, for which everyLogReloads leaves the stored
    // count at 0.
    return reload<Record>(seqNo, [](const Record &) { return 0; });
}

} // namespace

class tst_ImportRows : public QObject
{
    Q_OBJECT

private slots:
    // One import for every test: none of them writes.
    void initTestCase();
    void cleanupTestCase();

    void unwrittenColumnsAreNull_data();
    void unwrittenColumnsAreNull();
    void dayZeroIsStoredAsADate();
    void everyLogReloads_data();
    void everyLogReloads();

private:
    // Kept until cleanupTestCase, since every test opens the database that the import filled.
    std::optional<RecordsFixture> m_fixture;
};

void tst_ImportRows::initTestCase()
{
    // Set before the fixture and the import, so that both run in one known language.
    modMain::setTextLanguage(modMain::TextLanguage::English);
    m_fixture.emplace();
    // The image has to be on disk before LogImport is given its path.
    m_fixture->saveImage(everylogimage::build());
    // Only handed over: nothing here opens a connection, and the logs come from the image file.
    uclKvif link;
    clsInstrument instrument;
    instrument.setSerialNo(QStringLiteral("SN-9"));
    LogImport import(link, m_fixture->imagePath(), instrument, {});
    // If this fails, Qt Test runs none of the test functions, so they never judge a partly filled
    // database.
    QVERIFY(import.ImportAll());
}

void tst_ImportRows::cleanupTestCase()
{
    m_fixture.reset();
}

// Each list has to be complete, because the test also fails on a Null column that is not named.
// Yes/no columns may be listed; expectedNull takes them out.
void tst_ImportRows::unwrittenColumnsAreNull_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<LogType>("types"); // the kind of the rows, or of their log for a detail table
    QTest::addColumn<QStringList>("notWritten");

    const QString head = QStringLiteral("Log_Head");
    // Enough for the logs that write five gases and leave only the sixth empty.
    const QStringList gas6 = gases({6}, kHeadChannel);
    const QStringList gases5And6 = gases(kGases5And6, kHeadChannel);
    QTest::newRow("interval trend") << head << LogType::IntervalTrend << gas6;
    QTest::newRow("bar-hole log") << head << LogType::BarHole << gas6;
    QTest::newRow("alarm trend") << head << LogType::AlarmTrend << QStringList{"Last"} + gas6;
    // Third is absent from this list and from that of the trouble events, so it must be written
    // there for gases 1 to 4. The alarm, power and setting event logs do expect it Null.
    const QStringList history =
        QStringList{"Last"} + gases(kGases1To4, kLowRange + QStringList{"UpperLimit"}) + gases5And6;
    QTest::newRow("calibration history") << head << LogType::CalibrationHistory << history;
    QTest::newRow("bump test") << head << LogType::BumpTest << history;
    QTest::newRow("alarm events") << head << LogType::AlarmEvents
                                  << QStringList{"Last"} + gases(kGases1To4, kLowRange + QStringList{"Third", "UpperLimit"})
                                         + gases5And6;
    QTest::newRow("trouble events") << head << LogType::TroubleEvents
                                    << QStringList{"LogNo", "Last"}
                                           + gases(kGases1To4, kLowRange + QStringList{"UpperLimit"}) + gases5And6;
    // Shared by the power and setting events. Besides LogNo, which the trouble events leave Null
    // as well, AH1 is not written.
    const QStringList instrumentEvents = QStringList{"LogNo", "Last", "AH1"}
                                         + gases(kGases1To4, kLowRange + QStringList{"Third", "UpperLimit"})
                                         + gases5And6;
    QTest::newRow("power events") << head << LogType::PowerEvents << instrumentEvents;
    QTest::newRow("setting events") << head << LogType::SettingChanges << instrumentEvents;
    QTest::newRow("snapshot") << head << LogType::SnapLog << gas6;
    QTest::newRow("benzene select") << head << LogType::BenzeneSelect << gas6;
    // gas6 already contains UpperLimit for gas 6; the leak check leaves it Null for the other five
    // too.
    QTest::newRow("leak check") << head << LogType::LeakCheck << gas6 + gases({1, 2, 3, 4, 5}, {"UpperLimit"});

    QTest::newRow("interval trend events") << "Interval_Event" << LogType::IntervalTrend << QStringList{"Gas6Event"};
    // An empty list is a strict one: no column of these rows may be Null.
    QTest::newRow("alarm event rows") << "Alarm_Event" << LogType::AlarmEvents << QStringList();
    QTest::newRow("trouble event rows") << "Trouble_Event" << LogType::TroubleEvents << QStringList();
    QTest::newRow("power event rows") << "Power_Event" << LogType::PowerEvents << QStringList();
    QTest::newRow("setting change rows") << "Setting_Event" << LogType::SettingChanges << QStringList();
    QStringList calibration = gases(kGases1To4, {"Ratio"}) + gases(kGases5And6, kHistoryChannel);
    // The Judge columns of gases 5 and 6 are not expected to be Null in cHistory. The Bump rows
    // below use the same groups and keep them in the list.
    calibration.removeIf([](const QString &column) { return column.endsWith(QLatin1String("Judge")); });
    QTest::newRow("calibration rows") << "cHistory" << LogType::CalibrationHistory << calibration;
    QTest::newRow("bump test rows") << "Bump" << LogType::BumpTest
                                    << gases(kGases1To4, {"Ratio"}) + gases(kGases5And6, kHistoryChannel);
    QTest::newRow("snapshot reading") << "SnapShot" << LogType::SnapLog << gases({6}, kReadingChannel);
    QTest::newRow("benzene select reading") << "SnapShot" << LogType::BenzeneSelect << gases({6}, kReadingChannel);
    QTest::newRow("leak check reading") << "Leak" << LogType::LeakCheck << gases({6}, kReadingChannel);
}

void tst_ImportRows::unwrittenColumnsAreNull()
{
    QFETCH(QString, table);
    QFETCH(LogType, types);
    QFETCH(QStringList, notWritten);
    const bool head = table == QLatin1String("Log_Head");
    // A detail row does not carry the kind of its log, so it is found through its header, where
    // RelNo equals SeqNo. Selecting d.* keeps the header's own Null columns out of the result. The
    // table name is put into the text because SQL cannot bind a name as a parameter; the kind is
    // bound.
    const QString sql = head ? QStringLiteral("SELECT * FROM Log_Head WHERE Types = ?")
                             : QStringLiteral("SELECT d.* FROM %1 d, Log_Head h WHERE d.RelNo = h.SeqNo AND h.Types = ?")
                                   .arg(table);
    const QStringList expected = expectedNull(table, notWritten);
    dao::Database db(Globals::DatabasePath);
    dao::Recordset rows = db.openRecordset(sql, {logtype::Code(types)});
    // Without this a kind that stored no rows would pass, since the loop would never run.
    QVERIFY2(!rows.atEnd(), "no row stored");
    for (; !rows.atEnd(); rows.moveNext()) {
        // Collected anew for each row, so one row that differs from the others is enough to fail.
        QStringList nulls;
        for (const QString &column : rows.fieldNames())
            if (rows.isNull(column))
                nulls << column;
        // The two loops together demand equal sets: this one finds a column written against
        // expectation, the next one a column left Null against expectation.
        for (const QString &column : expected)
            QVERIFY2(nulls.contains(column, Qt::CaseInsensitive), qPrintable(column + QStringLiteral(" is written")));
        for (const QString &column : nulls)
            QVERIFY2(expected.contains(column, Qt::CaseInsensitive), qPrintable(column + QStringLiteral(" is Null")));
    }
}

// Channel 4 of a snapshot keeps its dates at day 0: stored as that date, not as Null.
void tst_ImportRows::dayZeroIsStoredAsADate()
{
    dao::Database db(Globals::DatabasePath);
    dao::Recordset rows = db.openRecordset(
        QStringLiteral("SELECT Types, Gas5MaxDate, Gas5MinDate FROM Log_Head WHERE Types IN (?, ?, ?)"),
        {logtype::Code(LogType::SnapLog), logtype::Code(LogType::LeakCheck), logtype::Code(LogType::BenzeneSelect)});
    int logs = 0;
    for (; !rows.atEnd(); rows.moveNext(), ++logs) {
        // 1899-12-30 is day 0 of the OLE date count. Comparing the text fixes both the day and
        // midnight.
        QCOMPARE(rows.text(QStringLiteral("Gas5MaxDate")), QStringLiteral("1899-12-30 00:00:00"));
        QCOMPARE(rows.text(QStringLiteral("Gas5MinDate")), QStringLiteral("1899-12-30 00:00:00"));
    }
    // Guards against a loop that ran too few times: the three kinds must give three logs in all.
    QCOMPARE(logs, 3);
}

void tst_ImportRows::everyLogReloads_data()
{
    using Reload = std::function<Reloaded(qint32)>;
    QTest::addColumn<LogType>("types");
    QTest::addColumn<Reload>("reloadLog");
    QTest::addColumn<QString>("itemsSql"); // the items the log holds, its SeqNo bound; none: 0

    // Its samples from the trend file and its events.
    const Reload interval = [](qint32 seqNo) {
        // Samples and events are added because the sum is compared with the header's Dcount, which
        // covers both.
        return reload<clsInterval>(seqNo, [](const clsInterval &r) { return r.DataCount() + r.EventCount(); });
    };
    const QString headerCount = QStringLiteral("SELECT Dcount FROM Log_Head WHERE SeqNo = ?");
    QTest::newRow("interval trend") << LogType::IntervalTrend << interval << headerCount;
    QTest::newRow("bar-hole log") << LogType::BarHole << interval << headerCount;
    QTest::newRow("alarm trend") << LogType::AlarmTrend << Reload([](qint32 seqNo) {
        // Samples only: for an alarm trend Dcount is compared with these alone.
        return reload<clsAlarm>(seqNo, [](const clsAlarm &r) { return r.DataCount(); });
    }) << headerCount;
    const Reload history = [](qint32 seqNo) {
        return reload<clsHistory>(seqNo, [](const clsHistory &r) { return r.DataCount(); });
    };
    QTest::newRow("calibration history") << LogType::CalibrationHistory << history
                                         << "SELECT COUNT(*) FROM cHistory WHERE RelNo = ?";
    QTest::newRow("bump test") << LogType::BumpTest << history << "SELECT COUNT(*) FROM Bump WHERE RelNo = ?";
    // The empty query tells everyLogReloads to skip the count and compare only the date and the
    // serial number.
    QTest::newRow("alarm events") << LogType::AlarmEvents << Reload(reloadHeader<clsAlarmEvent>) << QString();
    QTest::newRow("trouble events") << LogType::TroubleEvents << Reload(reloadHeader<clsTroubleEvent>) << QString();
    QTest::newRow("power events") << LogType::PowerEvents << Reload(reloadHeader<clsPowerEvent>) << QString();
    QTest::newRow("setting events") << LogType::SettingChanges << Reload([](qint32 seqNo) {
        return reload<clsSettingEvent>(seqNo, [](const clsSettingEvent &r) { return r.DataCount(); });
    }) << "SELECT COUNT(*) FROM Setting_Event WHERE RelNo = ?";
    // A snapshot log loads the readings of its instrument's power-on span; the instrument has no
    // power events in the image, so the span holds the log's own reading.
    const Reload snapshot = [](qint32 seqNo) {
        return reload<clsSnapShot>(seqNo, [](const clsSnapShot &r) { return r.SnapCount(); });
    };
    QTest::newRow("snapshot") << LogType::SnapLog << snapshot << "SELECT COUNT(*) FROM SnapShot WHERE RelNo = ?";
    QTest::newRow("benzene select") << LogType::BenzeneSelect << snapshot
                                    << "SELECT COUNT(*) FROM SnapShot WHERE RelNo = ?";
    QTest::newRow("leak check") << LogType::LeakCheck << Reload([](qint32 seqNo) {
        return reload<clsLeak>(seqNo, [](const clsLeak &r) { return r.LeakCount(); });
    }) << "SELECT COUNT(*) FROM Leak WHERE RelNo = ?";
}

void tst_ImportRows::everyLogReloads()
{
    QFETCH(LogType, types);
    // Has to be the very type given to addColumn; Reload there is an alias for it.
    QFETCH(std::function<Reloaded(qint32)>, reloadLog);
    QFETCH(QString, itemsSql);
    qint32 seqNo = 0;
    Reloaded stored;
    {
        // The database and the recordset close at the end of this block, before the record class
        // reads the same log.
        dao::Database db(Globals::DatabasePath);
        dao::Recordset head =
            db.openRecordset(QStringLiteral("SELECT SeqNo, Dates, SerialNo FROM Log_Head WHERE Types = ?"),
                             {logtype::Code(types)});
        QVERIFY(!head.atEnd());
        // Takes the first log of the kind, and the reload below uses the same number.
        seqNo = qint32(head.integer(QStringLiteral("SeqNo")));
        stored.dates = head.date(QStringLiteral("Dates"));
        stored.serialNo = head.text(QStringLiteral("SerialNo"));
        if (!itemsSql.isEmpty()) {
            stored.items = db.scalar(itemsSql, {seqNo}).toLongLong();
            // Makes sure the comparison of counts means something: 0 stored and 0 loaded would
            // agree as well.
            QVERIFY(stored.items > 0);
        }
    }
    // From here the record class does the reading; its results are compared with what plain SQL
    // found above.
    const Reloaded loaded = reloadLog(seqNo);
    QCOMPARE(loaded.dates, stored.dates);
    QCOMPARE(loaded.serialNo, stored.serialNo);
    QCOMPARE(loaded.items, stored.items);
}

QTEST_MAIN(tst_ImportRows)
#include "tst_importrows.moc"
