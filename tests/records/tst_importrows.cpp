// The rows one import of the image with a log of every kind leaves, read back with plain SQL:
// each column holds what the storing code writes, the columns it does not write are Null (a
// yes/no column holds No), and every stored log loads back.

#include "records/RecordsFixture.h"

#include "core/CommLogFile.h"
#include "core/DatabaseSchema.h"
#include "core/TextResources.h"
#include "instrument/clsInstrument.h"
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
#include "support/TestMain.h"

#include <QtTest>

#include <functional>
#include <optional>

namespace {

// The channel columns of a Log_Head row, and the groups the storing code leaves out.
const QStringList kHeadChannel{"Name",    "Full",   "Desit",   "Enable",    "Point",   "Unit",   "Avr",
                               "Max",     "Min",    "Warning", "Alarm",     "TWA",     "STEL",   "MaxDate",
                               "MinDate", "Ratio",  "Full_l",  "Desit_l",   "Point_l", "Unit_l", "Change",
                               "Factor",  "LoFlag", "Third",   "UpperLimit"};
const QStringList kLowRange{"Full_l", "Desit_l", "Point_l", "Unit_l", "Change", "Factor"};
const QStringList kHistoryChannel{"Name",    "Full",    "Desit",  "Point",  "Unit",   "Ratio",
                                  "Enable",  "Before",  "After",  "Judge",  "LoFlag", "Full_l",
                                  "Desit_l", "Point_l", "Unit_l", "Change", "Factor"};
const QStringList kReadingChannel{"Name", "Full", "Desit", "Point", "Unit", "Enable", "val", "sts"};

QStringList gases(const QList<int> &numbers, const QStringList &suffixes)
{
    QStringList columns;
    for (const int n : numbers)
        for (const QString &suffix : suffixes)
            columns << schema::gasColumn(n, suffix);
    return columns;
}

const QList<int> kGases1To4{1, 2, 3, 4};
const QList<int> kGases5And6{5, 6};

// The columns of a table, with the types the schema gives them (Log_Head with the upgrade's
// UpperLimit columns, as the fixture creates it).
QList<schema::ColumnDefinition> columnsOf(const QString &table)
{
    QList<schema::ColumnDefinition> columns = schema::table(table).columns;
    if (table.compare(QLatin1String("Log_Head"), Qt::CaseInsensitive) == 0)
        columns += schema::logHeadUpperLimitColumns();
    return columns;
}

// `columns` as Null is expected of them: a yes/no column is never Null, it holds No.
QStringList expectedNull(const QString &table, const QStringList &columns)
{
    QStringList expected;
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
    qint64 items = 0;
};

template <typename Record>
Reloaded reload(qint32 seqNo, const std::function<qint64(const Record &)> &items)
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
template <typename Record>
Reloaded reloadHeader(qint32 seqNo)
{
    return reload<Record>(seqNo, [](const Record &) { return 0; });
}

// The columns the import leaves unwritten in the rows of a stored kind: its Log_Head row and each
// detail table it writes (a row of the test's own). A kind no import stores has none.
struct DetailColumns
{
    const char *name;
    QString table;
    QStringList notWritten;
};
struct KindColumns
{
    LogType type;
    const char *name;
    bool imported = true;
    QStringList head;
    QList<DetailColumns> details;
};

QList<KindColumns> unwrittenColumns()
{
    const QStringList gas6 = gases({6}, kHeadChannel);
    const QStringList gases5And6 = gases(kGases5And6, kHeadChannel);
    const QStringList history =
        QStringList{"Last"} + gases(kGases1To4, kLowRange + QStringList{"UpperLimit"}) + gases5And6;
    const QStringList instrumentEvents = QStringList{"LogNo", "Last", "AH1"}
                                         + gases(kGases1To4, kLowRange + QStringList{"Third", "UpperLimit"})
                                         + gases5And6;
    const QStringList reading = gases({6}, kReadingChannel);
    QStringList calibration = gases(kGases1To4, {"Ratio"}) + gases(kGases5And6, kHistoryChannel);
    calibration.removeIf([](const QString &column) { return column.endsWith(QLatin1String("Judge")); });
    return {
        {LogType::IntervalTrend,
         "interval trend",
         true,
         gas6,
         {{"interval trend events", "Interval_Event", {"Gas6Event"}}}},
        {LogType::BarHole, "bar-hole log", true, gas6, {}},
        {LogType::AlarmTrend, "alarm trend", true, QStringList{"Last"} + gas6, {}},
        {LogType::CalibrationHistory,
         "calibration history",
         true,
         history,
         {{"calibration rows", "cHistory", calibration}}},
        {LogType::BumpTest,
         "bump test",
         true,
         history,
         {{"bump test rows", "Bump", gases(kGases1To4, {"Ratio"}) + gases(kGases5And6, kHistoryChannel)}}},
        {LogType::AlarmEvents,
         "alarm events",
         true,
         QStringList{"Last"} + gases(kGases1To4, kLowRange + QStringList{"Third", "UpperLimit"}) + gases5And6,
         {{"alarm event rows", "Alarm_Event", {}}}},
        {LogType::TroubleEvents,
         "trouble events",
         true,
         QStringList{"LogNo", "Last"} + gases(kGases1To4, kLowRange + QStringList{"UpperLimit"}) + gases5And6,
         {{"trouble event rows", "Trouble_Event", {}}}},
        {LogType::PowerEvents, "power events", true, instrumentEvents, {{"power event rows", "Power_Event", {}}}},
        {LogType::SettingChanges,
         "setting events",
         true,
         instrumentEvents,
         {{"setting change rows", "Setting_Event", {}}}},
        {LogType::SnapLog, "snapshot", true, gas6, {{"snapshot reading", "SnapShot", reading}}},
        {LogType::BenzeneSelect, "benzene select", true, gas6, {{"benzene select reading", "SnapShot", reading}}},
        {LogType::LeakCheck,
         "leak check",
         true,
         gas6 + gases({1, 2, 3, 4, 5}, {"UpperLimit"}),
         {{"leak check reading", "Leak", reading}}},
        // No log of the image.
        {LogType::SensorChangeHistory, "sensor change history", false, {}, {}},
    };
}

using Reload = std::function<Reloaded(qint32)>;

// How a log of each stored kind loads back, and the SQL that counts the items it holds, its SeqNo
// bound (none: it loads none). A kind no import stores has no reload.
struct KindReload
{
    LogType type;
    const char *name;
    Reload reloadLog;
    QString itemsSql;
};

QList<KindReload> reloads()
{
    // Its samples from the trend file and its events.
    const Reload interval = [](qint32 seqNo) {
        return reload<clsInterval>(seqNo, [](const clsInterval &r) { return r.DataCount() + r.EventCount(); });
    };
    const QString headerCount = QStringLiteral("SELECT Dcount FROM Log_Head WHERE SeqNo = ?");
    const Reload history = [](qint32 seqNo) {
        return reload<clsHistory>(seqNo, [](const clsHistory &r) { return r.DataCount(); });
    };
    // A snapshot log loads the readings of its instrument's power-on span; the instrument has no
    // power events in the image, so the span holds the log's own reading.
    const Reload snapshot = [](qint32 seqNo) {
        return reload<clsSnapShot>(seqNo, [](const clsSnapShot &r) { return r.SnapCount(); });
    };
    const QString snapshotReadings = QStringLiteral("SELECT COUNT(*) FROM SnapShot WHERE RelNo = ?");
    return {
        {LogType::IntervalTrend, "interval trend", interval, headerCount},
        {LogType::BarHole, "bar-hole log", interval, headerCount},
        {LogType::AlarmTrend, "alarm trend",
         [](qint32 seqNo) { return reload<clsAlarm>(seqNo, [](const clsAlarm &r) { return r.DataCount(); }); },
         headerCount},
        {LogType::CalibrationHistory, "calibration history", history,
         QStringLiteral("SELECT COUNT(*) FROM cHistory WHERE RelNo = ?")},
        {LogType::BumpTest, "bump test", history, QStringLiteral("SELECT COUNT(*) FROM Bump WHERE RelNo = ?")},
        {LogType::AlarmEvents, "alarm events", reloadHeader<clsAlarmEvent>, QString()},
        {LogType::TroubleEvents, "trouble events", reloadHeader<clsTroubleEvent>, QString()},
        {LogType::PowerEvents, "power events", reloadHeader<clsPowerEvent>, QString()},
        {LogType::SettingChanges, "setting events",
         [](qint32 seqNo) {
             return reload<clsSettingEvent>(seqNo, [](const clsSettingEvent &r) { return r.DataCount(); });
         },
         QStringLiteral("SELECT COUNT(*) FROM Setting_Event WHERE RelNo = ?")},
        {LogType::SnapLog, "snapshot", snapshot, snapshotReadings},
        {LogType::BenzeneSelect, "benzene select", snapshot, snapshotReadings},
        {LogType::LeakCheck, "leak check",
         [](qint32 seqNo) { return reload<clsLeak>(seqNo, [](const clsLeak &r) { return r.LeakCount(); }); },
         QStringLiteral("SELECT COUNT(*) FROM Leak WHERE RelNo = ?")},
        // No log of the image.
        {LogType::SensorChangeHistory, "sensor change history", {}, QString()},
    };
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
    std::optional<RecordsFixture> m_fixture;
};

void tst_ImportRows::initTestCase()
{
    modMain::setTextLanguage(modMain::TextLanguage::English);
    m_fixture.emplace();
    m_fixture->saveImage(everylogimage::build());
    clsInstrument instrument;
    instrument.setSerialNo(QStringLiteral("SN-9"));
    LogImport import(m_fixture->imagePath(), QStringLiteral("KV-Dorin"), instrument, {}, commlog::WriteSerialLog);
    QVERIFY(import.ImportAll());
}

void tst_ImportRows::cleanupTestCase()
{
    m_fixture.reset();
}

void tst_ImportRows::unwrittenColumnsAreNull_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<LogType>("types"); // the kind of the rows, or of their log for a detail table
    QTest::addColumn<QStringList>("notWritten");

    const QList<KindColumns> kinds = unwrittenColumns();
    for (const LogType kind : logtype::kStored) {
        const KindColumns *columns = logtype::FindRow(kinds, kind);
        if (!columns)
            QFAIL(qPrintable(QStringLiteral("No columns known of the stored kind %1").arg(logtype::Code(kind))));
        if (!columns->imported)
            continue;
        QTest::newRow(columns->name) << QStringLiteral("Log_Head") << kind << columns->head;
        for (const DetailColumns &detail : columns->details)
            QTest::newRow(detail.name) << detail.table << kind << detail.notWritten;
    }
}

void tst_ImportRows::unwrittenColumnsAreNull()
{
    QFETCH(QString, table);
    QFETCH(LogType, types);
    QFETCH(QStringList, notWritten);
    const bool head = table == QLatin1String("Log_Head");
    const QString sql =
        head ? QStringLiteral("SELECT * FROM Log_Head WHERE Types = ?")
             : QStringLiteral("SELECT d.* FROM %1 d, Log_Head h WHERE d.RelNo = h.SeqNo AND h.Types = ?").arg(table);
    const QStringList expected = expectedNull(table, notWritten);
    dao::Database db(Globals::DatabasePath);
    dao::Recordset rows = db.openRecordset(sql, {logtype::Code(types)});
    QVERIFY2(!rows.atEnd(), "no row stored");
    for (; !rows.atEnd(); rows.moveNext()) {
        QStringList nulls;
        for (const QString &column : rows.fieldNames())
            if (rows.isNull(column))
                nulls << column;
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
        QCOMPARE(rows.text(QStringLiteral("Gas5MaxDate")), QStringLiteral("1899-12-30 00:00:00"));
        QCOMPARE(rows.text(QStringLiteral("Gas5MinDate")), QStringLiteral("1899-12-30 00:00:00"));
    }
    QCOMPARE(logs, 3);
}

void tst_ImportRows::everyLogReloads_data()
{
    QTest::addColumn<LogType>("types");
    QTest::addColumn<Reload>("reloadLog");
    QTest::addColumn<QString>("itemsSql"); // the items the log holds, its SeqNo bound; none: 0

    const QList<KindReload> kinds = reloads();
    for (const LogType kind : logtype::kStored) {
        const KindReload *reload = logtype::FindRow(kinds, kind);
        if (!reload)
            QFAIL(qPrintable(QStringLiteral("No reload known of the stored kind %1").arg(logtype::Code(kind))));
        if (reload->reloadLog)
            QTest::newRow(reload->name) << kind << reload->reloadLog << reload->itemsSql;
    }
}

void tst_ImportRows::everyLogReloads()
{
    QFETCH(LogType, types);
    QFETCH(Reload, reloadLog);
    QFETCH(QString, itemsSql);
    qint32 seqNo = 0;
    Reloaded stored;
    {
        dao::Database db(Globals::DatabasePath);
        dao::Recordset head = db.openRecordset(
            QStringLiteral("SELECT SeqNo, Dates, SerialNo FROM Log_Head WHERE Types = ?"), {logtype::Code(types)});
        QVERIFY(!head.atEnd());
        seqNo = qint32(head.integer(QStringLiteral("SeqNo")));
        stored.dates = head.date(QStringLiteral("Dates"));
        stored.serialNo = head.text(QStringLiteral("SerialNo"));
        if (!itemsSql.isEmpty()) {
            stored.items = db.scalar(itemsSql, {seqNo}).toLongLong();
            QVERIFY(stored.items > 0);
        }
    }
    const Reloaded loaded = reloadLog(seqNo);
    QCOMPARE(loaded.dates, stored.dates);
    QCOMPARE(loaded.serialNo, stored.serialNo);
    QCOMPARE(loaded.items, stored.items);
}

KV_TEST_MAIN(tst_ImportRows)
#include "tst_importrows.moc"
