#include "BindMount.h"
#include "RecordsFixture.h"
#include "core/DatabaseSchema.h"
#include "core/TextResources.h"
#include "platform/WallClock.h"
#include "records/LogDeletion.h"
#include "records/LogKinds.h"
#include "records/LogSpans.h"
#include "support/FailureOf.h"
#include "support/SavedProgramState.h"
#include "support/SlowSync.h"
#include "support/StoredLogs.h"

#include <QTest>

#include <functional>
#include <optional>

#include <unistd.h>

using loghead::Filter;

namespace {

using Deletion = std::function<logdeletion::Outcome(dao::Database &)>;

const QString kModel = QStringLiteral("KV-Dorin");
const QString kOther = QStringLiteral("OTHER");
// The detail tables a deletion must empty of a deleted log's rows, as the schema lists them.
QStringList detailTables()
{
    QStringList tables;
    for (const schema::DetailTable &table : schema::kDetailTables)
        tables << schema::TableName(table);
    return tables;
}
const QStringList kDetailTables = detailTables();

QDateTime at(int hour, int minute = 0)
{
    return wallclock::at(QDate(2024, 1, 15), QTime(hour, minute));
}

// Trend logs whose file names begin alike or hold path characters, logs of other kinds, of a
// blank serial number and of another model.
QList<StoredLog> folderLogs()
{
    return {
        StoredLog(1, LogType::IntervalTrend).withSerial(QStringLiteral("SN1")).withNames(QStringLiteral("INT1")),
        StoredLog(2, LogType::AlarmTrend).withSerial(QStringLiteral("SN1")).withNames(QStringLiteral("INT1")),
        StoredLog(3, LogType::IntervalTrend)
            .withSerial(QStringLiteral("SN1"))
            .withMonth(QStringLiteral("02/24"))
            .withNames(QStringLiteral("INT1X")),
        StoredLog(4, LogType::BarHole).withSerial(QStringLiteral("SN2")).withNames(QStringLiteral("..")),
        StoredLog(5, LogType::CalibrationHistory).withSerial(QStringLiteral("SN2")),
        StoredLog(6, LogType::SnapLog).withSerial(QStringLiteral("SN1")),
        StoredLog(7, LogType::SensorChangeHistory).withSerial(QStringLiteral("SN1")),
        StoredLog(8, LogType::IntervalTrend)
            .withSerial(QStringLiteral("SN1"))
            .withNames(QStringLiteral("INT1"))
            .withModel(kOther),
        StoredLog(9, LogType::IntervalTrend).withSerial(QVariant()).withNames(QStringLiteral("/*")),
        StoredLog(10, LogType::IntervalTrend).withSerial(QStringLiteral("   ")).withNames(QStringLiteral("INT*")),
    };
}

// Snap logs around two power-on spans of SN1 (08:00-12:00 and 13:00-17:00), a benzene-select and a
// leak-check log in the first span, and logs of another instrument and model at the same time.
QList<StoredLog> spanLogs()
{
    QList<StoredLog> logs{
        StoredLog(20, LogType::PowerEvents).withSerial(QStringLiteral("SN1")), // the power events
        StoredLog(21, LogType::SnapLog).withSerial(QStringLiteral("SN1")),
        StoredLog(22, LogType::SnapLog).withSerial(QStringLiteral("SN1")),
        StoredLog(23, LogType::SnapLog).withSerial(QStringLiteral("SN1")),
        StoredLog(24, LogType::SnapLog).withSerial(QStringLiteral("SN1")),
        StoredLog(25, LogType::SnapLog).withSerial(QStringLiteral("SN1")),
        StoredLog(26, LogType::BenzeneSelect).withSerial(QStringLiteral("SN1")),
        StoredLog(27, LogType::SnapLog).withSerial(QStringLiteral("SN2")),
        StoredLog(28, LogType::SnapLog).withSerial(QStringLiteral(" sn1 ")),
        StoredLog(29, LogType::SnapLog).withSerial(QStringLiteral("SN1")).withModel(kOther),
        StoredLog(30, LogType::LeakCheck).withSerial(QStringLiteral("SN1")),
        StoredLog(31, LogType::LeakCheck).withSerial(QStringLiteral("SN1")),
    };
    const QList<QDateTime> times{at(8),      at(9),  at(10),     at(11),     at(14),    at(7),
                                 at(10, 30), at(10), at(10, 15), at(10, 20), at(9, 30), at(14, 30)};
    for (qsizetype i = 0; i < logs.size(); ++i)
        logs[i].dates = times[i];
    return logs;
}

QList<qint32> seqNosOf(const QList<StoredLog> &logs)
{
    QList<qint32> seqNos;
    for (const StoredLog &stored : logs)
        seqNos << stored.seqNo;
    return seqNos;
}

} // namespace

Q_DECLARE_METATYPE(Deletion)

// How a log that stays reaches the trend file of a deleted log.
enum class Reach {
    LinkedMonth,       // through its month folder, a link to the deleted log's
    MountedMonth,      // through its month folder, mounted over the deleted log's
    StayingFileLinked, // its trend file is a link to the deleted log's
    SecondName,        // its trend file is a second name of the deleted log's (a hard link)
};
Q_DECLARE_METATYPE(Reach)

class tst_LogDeletion : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void scopes_data();
    void scopes();
    void listedSpans();
    void spans_data();
    void spans();
    void spanWithoutStoredPowerOff();
    void onlyModelDeletesEverything();
    void sensorChangeLogWithoutItsTable();
    void failureLeavesEverything_data();
    void failureLeavesEverything();
    void badDataFolderRefusesTheModel_data();
    void badDataFolderRefusesTheModel();
    void undeletableFileIsNamed();
    void fileALogThatStaysReachesStays_data();
    void fileALogThatStaysReachesStays();
    void failureAfterTheCommitIsNoFailureOfTheDeletion_data();
    void failureAfterTheCommitIsNoFailureOfTheDeletion();
    void manyLogsAreDurableOnlyAtTheCommit_data();
    void manyLogsAreDurableOnlyAtTheCommit();

private:
    // Stores the logs and remembers them for the checks.
    void store(const QList<StoredLog> &logs);
    // The headers, detail rows and trend files of exactly these logs are stored.
    void verifyStored(const QList<qint32> &expected) const;

    RecordsFixture *m_fixture = nullptr;
    QList<StoredLog> m_logs;
};

void tst_LogDeletion::init()
{
    m_fixture = new RecordsFixture;
    m_logs.clear();
    StoredLogs(Globals::DatabasePath).createSensorHistory();
}

void tst_LogDeletion::cleanup()
{
    delete m_fixture;
    m_fixture = nullptr;
}

void tst_LogDeletion::store(const QList<StoredLog> &logs)
{
    StoredLogs stored(Globals::DatabasePath);
    stored.add(logs);
    m_logs += logs;
    // The power events of the span logs' instrument: two spans.
    for (const StoredLog &each : logs) {
        if (each.types != LogType::PowerEvents)
            continue;
        for (const auto &[time, on] : {std::pair{at(8), true}, {at(12), false}, {at(13), true}, {at(17), false}})
            stored.addPowerEvent(each.seqNo, time, on);
    }
}

void tst_LogDeletion::verifyStored(const QList<qint32> &expected) const
{
    QCOMPARE(StoredLogs::StoredSeqNos(Globals::DatabasePath), expected);
    dao::Database db(Globals::DatabasePath);

    QList<StoredLog> kept;
    for (const StoredLog &stored : m_logs)
        if (expected.contains(stored.seqNo))
            kept << stored;
    for (const QString &table : kDetailTables) {
        // Every detail row left belongs to a kept log, and every kept log has its rows.
        const QVariant orphans = db.scalar(
            QStringLiteral("SELECT COUNT(*) FROM %1 WHERE RelNo NOT IN (SELECT SeqNo FROM Log_head)").arg(table));
        QCOMPARE(orphans.toInt(), 0);
        qint64 wanted = 0;
        for (const StoredLog &stored : kept) {
            const LogType type = stored.types;
            const bool own = logkinds::Of(type)->HasDetailTable(table.toStdString());
            if (own)
                wanted += type == LogType::PowerEvents ? 6 : 2; // a power-event log holds its four power events too
        }
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toLongLong(), wanted);
    }
    QStringList files;
    for (const StoredLog &stored : kept)
        if (StoredLogs::isTrend(stored.types))
            files << QDir(Globals::DataFolder).relativeFilePath(StoredLogs::trendFile(stored));
    files.sort();
    QCOMPARE(StoredLogs::DataFolderFiles(), files);
}

void tst_LogDeletion::scopes_data()
{
    QTest::addColumn<Deletion>("deletion");
    QTest::addColumn<QList<qint32>>("kept");

    auto logs = [](const QString &model, auto set) {
        return Deletion([model, set](dao::Database &db) {
            Filter filter;
            set(filter);
            return logdeletion::DeleteLogs(db, model, filter);
        });
    };
    QTest::newRow("serial-number folder")
        << logs(kModel, [](Filter &f) { f.serialNo = QStringLiteral("sn1"); }) << QList<qint32>{4, 5, 8, 9, 10};
    QTest::newRow("blank serial-number folder: Null and blanks")
        << logs(kModel, [](Filter &f) { f.serialNo = QString(); }) << QList<qint32>{1, 2, 3, 4, 5, 6, 7, 8};
    QTest::newRow("month folder") << logs(kModel, [](Filter &f) { f.month = QStringLiteral("01/24"); })
                                  << QList<qint32>{3, 8};
    QTest::newRow("kind folder: a file whose name begins alike stays") << logs(kModel, [](Filter &f) {
        f.serialNo = QStringLiteral("SN1");
        f.month = QStringLiteral("01/24");
        f.types = {LogType::IntervalTrend};
    }) << QList<qint32>{2, 3, 4, 5, 6, 7, 8, 9, 10};
    QTest::newRow("one alarm trend, the interval trend of its name stays") << logs(kModel, [](Filter &f) {
        f.types = {LogType::AlarmTrend};
        f.seqNo = 2;
    }) << QList<qint32>{1, 3, 4, 5, 6, 7, 8, 9, 10};
    QTest::newRow("one bar-hole log named ..") << logs(kModel, [](Filter &f) {
        f.types = {LogType::BarHole};
        f.seqNo = 4;
    }) << QList<qint32>{1, 2, 3, 5, 6, 7, 8, 9, 10};
    QTest::newRow("one sensor change with its history") << logs(kModel, [](Filter &f) {
        f.types = {LogType::SensorChangeHistory};
        f.seqNo = 7;
    }) << QList<qint32>{1, 2, 3, 4, 5, 6, 8, 9, 10};
    QTest::newRow("one log of another model is not this model's")
        << logs(kModel, [](Filter &f) { f.seqNo = 8; }) << QList<qint32>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    QTest::newRow("folder matching nothing")
        << logs(kModel, [](Filter &f) { f.serialNo = QStringLiteral("x' OR 1=1 OR '"); })
        << QList<qint32>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    QTest::newRow("model root beside another model")
        << Deletion([](dao::Database &db) { return logdeletion::DeleteModel(db, kModel); }) << QList<qint32>{8};
}

void tst_LogDeletion::scopes()
{
    QFETCH(Deletion, deletion);
    QFETCH(QList<qint32>, kept);
    store(folderLogs());
    logdeletion::Outcome outcome;
    {
        dao::Database db(Globals::DatabasePath);
        outcome = deletion(db);
    }
    QCOMPARE(outcome.filesLeft, QStringList());
    verifyStored(kept);
}

// The snap logs of model KV-Dorin in date order, one item per instrument and power-on span: SN2's
// log at 10:00 parts the first span of SN1 in two.
void tst_LogDeletion::listedSpans()
{
    store(spanLogs());
    dao::Database db(Globals::DatabasePath);
    Filter snapLogs;
    snapLogs.types = {LogType::SnapLog};
    const QList<logspans::ListedSpan> spans = logspans::ListSpans(db, kModel, snapLogs);
    QStringList listed;
    for (const logspans::ListedSpan &span : spans) {
        QStringList seqNos;
        for (const qint32 seqNo : span.seqNos)
            seqNos << QString::number(seqNo);
        listed << QStringLiteral("%1 %2 %3-%4 %5")
                      .arg(seqNos.join(QLatin1Char(',')), span.names, span.start.toString(QStringLiteral("hh:mm")),
                           span.end.toString(QStringLiteral("hh:mm")), span.serialNo);
    }
    QCOMPARE(listed, (QStringList{"25 LOG25 07:00-07:00 SN1", "21,22 LOG21 08:00-12:00 SN1", "27 LOG27 10:00-10:00 SN2",
                                  "28,23 LOG28 08:00-12:00 SN1", "24 LOG24 13:00-17:00 SN1"}));
}

void tst_LogDeletion::spans_data()
{
    QTest::addColumn<LogType>("types");
    QTest::addColumn<qint32>("seqNo");
    QTest::addColumn<QList<qint32>>("deleted");

    QTest::newRow("snap logs of one span up to another instrument's log")
        << LogType::SnapLog << 22 << QList<qint32>{21, 22};
    QTest::newRow("the rest of that span, any spelling of the serial number")
        << LogType::SnapLog << 23 << QList<qint32>{28, 23};
    QTest::newRow("the next span") << LogType::SnapLog << 24 << QList<qint32>{24};
    QTest::newRow("before any power-on: its own time alone") << LogType::SnapLog << 25 << QList<qint32>{25};
    QTest::newRow("benzene select of the span, the snap logs stay")
        << LogType::BenzeneSelect << 26 << QList<qint32>{26};
    QTest::newRow("leak check of the span") << LogType::LeakCheck << 30 << QList<qint32>{30};
    QTest::newRow("a log that is not stored") << LogType::SnapLog << 99 << QList<qint32>{};
    QTest::newRow("a log of another kind") << LogType::BenzeneSelect << 22 << QList<qint32>{};
}

// The span listed with the log goes, exactly the logs it lists; a log no span lists is asked for
// alone.
void tst_LogDeletion::spans()
{
    QFETCH(LogType, types);
    QFETCH(qint32, seqNo);
    QFETCH(QList<qint32>, deleted);
    store(spanLogs());
    {
        dao::Database db(Globals::DatabasePath);
        Filter ofKind;
        ofKind.types = {types};
        QList<qint32> listed{seqNo};
        for (const logspans::ListedSpan &span : logspans::ListSpans(db, kModel, ofKind))
            if (span.seqNos.contains(seqNo))
                listed = span.seqNos;
        QCOMPARE(logdeletion::DeleteSpan(db, kModel, types, listed).filesLeft, QStringList());
    }
    QList<qint32> kept = seqNosOf(m_logs);
    for (const qint32 gone : deleted)
        kept.removeOne(gone);
    verifyStored(kept);
}

// An instrument still switched on at download: a power-on at 13:00 and no power-off. Its span ends
// at its last log, and all of its logs go together.
void tst_LogDeletion::spanWithoutStoredPowerOff()
{
    StoredLogs stored(Globals::DatabasePath);
    QList<StoredLog> logs{StoredLog(40, LogType::PowerEvents).withSerial(QStringLiteral("SN1"))};
    for (const int hour : {14, 15, 16})
        logs << StoredLog(40 + hour - 13, LogType::SnapLog).withSerial(QStringLiteral("SN1")).withDates(at(hour));
    stored.add(logs);
    stored.addPowerEvent(40, at(13), true);
    dao::Database db(Globals::DatabasePath);
    Filter snapLogs;
    snapLogs.types = {LogType::SnapLog};
    const QList<logspans::ListedSpan> spans = logspans::ListSpans(db, kModel, snapLogs);
    QCOMPARE(spans.size(), 1);
    QCOMPARE(spans.first().seqNos, (QList<qint32>{41, 42, 43}));
    QCOMPARE(spans.first().start, at(13));
    QCOMPARE(spans.first().end, at(16));
    logdeletion::DeleteSpan(db, kModel, LogType::SnapLog, spans.first().seqNos);
    QCOMPARE(StoredLogs::StoredSeqNos(Globals::DatabasePath), QList<qint32>{40});
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM SnapShot")).toInt(), 0);
}

void tst_LogDeletion::onlyModelDeletesEverything()
{
    QList<StoredLog> logs = folderLogs();
    logs.removeAt(7); // the other model's log
    store(logs);
    dao::Database db(Globals::DatabasePath);
    // Rows of no model, detail rows of no log and a file of no log go as well; the latest results,
    // certificates and sensor history of no log stay.
    db.execute(QStringLiteral("INSERT INTO Log_head (SeqNo, Types) VALUES (50, ?)"),
               {logtype::Code(LogType::IntervalTrend)});
    db.execute(QStringLiteral("INSERT INTO Alarm_Data (SeqNo, RelNo) VALUES (90, 77)"));
    db.execute(QStringLiteral("INSERT INTO SensorHistory (SeqNo, RelNo) VALUES (90, 77)"));
    db.execute(QStringLiteral("INSERT INTO cLatestHist (SeqNo, SerialNo) VALUES (1, 'SN1')"));
    QVERIFY(QDir(Globals::DataFolder).mkpath(QStringLiteral("stray/folder")));
    QCOMPARE(logdeletion::DeleteModel(db, kModel).filesLeft, QStringList());
    for (const QString &table : kDetailTables + QStringList{QStringLiteral("Log_head")})
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt(),
                 table == QLatin1String("SensorHistory") ? 1 : 0);
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM cLatestHist")).toInt(), 1);
    QVERIFY(QFileInfo(Globals::DataFolder).isDir());
    QCOMPARE(QDir(Globals::DataFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

void tst_LogDeletion::sensorChangeLogWithoutItsTable()
{
    {
        dao::Database db(Globals::DatabasePath);
        db.execute(QStringLiteral("DROP TABLE SensorHistory"));
    }
    store({StoredLog(1, LogType::SensorChangeHistory).withSerial(QStringLiteral("SN1")),
           StoredLog(2, LogType::SensorChangeHistory).withSerial(QStringLiteral("SN1"))});
    dao::Database db(Globals::DatabasePath);
    Filter one;
    one.types = {LogType::SensorChangeHistory};
    one.seqNo = 1;
    logdeletion::DeleteLogs(db, kModel, one);
    QCOMPARE(db.scalar(QStringLiteral("SELECT SeqNo FROM Log_head")).toInt(), 2);
}

void tst_LogDeletion::failureLeavesEverything_data()
{
    QTest::addColumn<Deletion>("deletion");

    QTest::newRow("folder") << Deletion([](dao::Database &db) {
        Filter filter;
        filter.serialNo = QStringLiteral("SN1");
        return logdeletion::DeleteLogs(db, kModel, filter);
    });
    QTest::newRow("model beside another")
        << Deletion([](dao::Database &db) { return logdeletion::DeleteModel(db, kModel); });
    QTest::newRow("span") << Deletion([](dao::Database &db) {
        return logdeletion::DeleteSpan(db, kModel, LogType::SnapLog, {21, 22});
    });
}

// A statement that fails after the detail rows went takes the whole scope back, and no trend file
// is removed.
void tst_LogDeletion::failureLeavesEverything()
{
    QFETCH(Deletion, deletion);
    store(folderLogs() + spanLogs());
    dao::Database db(Globals::DatabasePath);
    db.execute(QStringLiteral(
        "CREATE TRIGGER refuse BEFORE DELETE ON Log_head BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END"));
    QCOMPARE(failureOf([&] { deletion(db); }), Failure::Kind::Database);
    verifyStored(seqNosOf(m_logs));
}

void tst_LogDeletion::badDataFolderRefusesTheModel_data()
{
    QTest::addColumn<QString>("dataFolder");
    QTest::newRow("not set") << QString();
    QTest::newRow("another folder") << QStringLiteral("Start");
    QTest::newRow("missing") << QStringLiteral("Gone");
}

void tst_LogDeletion::badDataFolderRefusesTheModel()
{
    QFETCH(QString, dataFolder);
    QList<StoredLog> logs = folderLogs();
    store(logs);
    {
        // The data folder comes back for the check of its files below.
        const SavedProgramState dataFolderKept;
        Globals::DataFolder = dataFolder.isEmpty() ? QString() : m_fixture->path(dataFolder);
        dao::Database db(Globals::DatabasePath);
        for (const QString &model : {kModel, kOther})
            QCOMPARE(failureOf([&] { logdeletion::DeleteModel(db, model); }), Failure::Kind::File);
        // Told in the user's language, naming the database.
        modMain::setTextLanguage(modMain::TextLanguage::Japanese);
        try {
            logdeletion::DeleteModel(db, kModel);
            QFAIL("the deletion was not refused");
        } catch (const Failure &refusal) {
            QVERIFY2(refusal.message().startsWith(QStringLiteral("データフォルダ")), qPrintable(refusal.message()));
            QVERIFY(refusal.message().contains(QDir::toNativeSeparators(Globals::DatabasePath)));
        }
    }
    verifyStored(seqNosOf(m_logs));
}

void tst_LogDeletion::fileALogThatStaysReachesStays_data()
{
    QTest::addColumn<Reach>("reach");
    QTest::addColumn<QList<qint32>>("deleted");
    QTest::addColumn<bool>("fileStays");
    for (const auto &[reach, name] : {std::pair{Reach::LinkedMonth, "a linked month"},
                                      {Reach::MountedMonth, "a month mounted over another"},
                                      {Reach::StayingFileLinked, "the file of the log that stays a link to it"},
                                      {Reach::SecondName, "the file of the log that stays a second name of it"}}) {
        QTest::addRow("%s, the log of the file deleted", name) << reach << QList<qint32>{1} << true;
        QTest::addRow("%s, both logs deleted", name) << reach << QList<qint32>{1, 2} << false;
    }
}

// A trend file that a log which stays reaches by another path goes only with the last log that
// reaches it, and the deletion leaves no note of it: a month folder linked to another or mounted
// over it (24/05 over 24/02) makes one file the trend file of two logs of the same name, kind and
// number, one in each month; a trend file that is a link to another log's, or a second name of it,
// makes one file that log's too.
void tst_LogDeletion::fileALogThatStaysReachesStays()
{
    QFETCH(Reach, reach);
    QFETCH(QList<qint32>, deleted);
    QFETCH(bool, fileStays);
    const bool monthReach = reach == Reach::LinkedMonth || reach == Reach::MountedMonth;
    store({StoredLog(1, LogType::IntervalTrend)
               .withMonth(monthReach ? QStringLiteral("05/24") : QStringLiteral("02/24"))
               .withNames(monthReach ? QStringLiteral("SAME") : QStringLiteral("DELETED")),
           StoredLog(2, LogType::IntervalTrend)
               .withMonth(QStringLiteral("02/24"))
               .withNames(monthReach ? QStringLiteral("SAME") : QStringLiteral("STAYS"))});
    dao::Database db(Globals::DatabasePath);
    QDir data(Globals::DataFolder);
    // The file of log 1, which log 2 reaches.
    QString file = StoredLogs::trendFile(m_logs.constFirst());
    std::optional<BindMount> mounted;
    if (monthReach) {
        db.execute(QStringLiteral("UPDATE Log_head SET LogNo = 1"));
        file = data.filePath(QStringLiteral("24/02/SAME_T1_L1.Dat"));
        QVERIFY(data.rename(QStringLiteral("24/02/SAME_T1_L2.Dat"), file));
        QVERIFY(QDir(data.filePath(QStringLiteral("24/05"))).removeRecursively());
        if (reach == Reach::LinkedMonth) {
            QVERIFY(QFile::link(QStringLiteral("02"), data.filePath(QStringLiteral("24/05"))));
        } else {
            QVERIFY(data.mkdir(QStringLiteral("24/05")));
            mounted.emplace(data.filePath(QStringLiteral("24/02")), data.filePath(QStringLiteral("24/05")));
            if (!mounted->mounted())
                QSKIP(qPrintable(mounted->why()));
        }
    } else {
        const QString staying = StoredLogs::trendFile(m_logs.constLast());
        QVERIFY(QFile::remove(staying));
        if (reach == Reach::StayingFileLinked)
            QVERIFY(QFile::link(QFileInfo(file).fileName(), staying));
        else
            QCOMPARE(::link(QFile::encodeName(file).constData(), QFile::encodeName(staying).constData()), 0);
    }

    Filter filter;
    filter.serialNo = QStringLiteral("SN1");
    if (deleted.size() == 1)
        filter.seqNo = deleted.constFirst();
    const logdeletion::Outcome outcome = logdeletion::DeleteLogs(db, kModel, filter);
    QCOMPARE(outcome.filesLeft, QStringList());
    QCOMPARE(QFileInfo::exists(file), fileStays);
    if (fileStays && !monthReach)
        QVERIFY(QFileInfo::exists(StoredLogs::trendFile(m_logs.constLast())));
    QCOMPARE(StoredLogs::StoredSeqNos(Globals::DatabasePath), fileStays ? QList<qint32>{2} : QList<qint32>());
    QVERIFY(!QFileInfo::exists(data.filePath(QStringLiteral("Placed trend files.txt"))));
}

// A trend file that cannot be removed (here a folder stands in its place) does not hold the
// deletion back; it is named.
void tst_LogDeletion::undeletableFileIsNamed()
{
    store({StoredLog(1, LogType::IntervalTrend).withSerial(QStringLiteral("SN1")),
           StoredLog(2, LogType::IntervalTrend).withSerial(QStringLiteral("SN1"))});
    const QString file = StoredLogs::trendFile(m_logs.first());
    QVERIFY(QFile::remove(file));
    QVERIFY(QDir().mkpath(file));
    dao::Database db(Globals::DatabasePath);
    const logdeletion::Outcome outcome = logdeletion::DeleteLogs(db, kModel, Filter());
    QCOMPARE(outcome.filesLeft, QStringList{file});
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Log_head")).toInt(), 0);
    QVERIFY(!QFileInfo::exists(StoredLogs::trendFile(m_logs.last())));
}

void tst_LogDeletion::failureAfterTheCommitIsNoFailureOfTheDeletion_data()
{
    QTest::addColumn<bool>("wholeModel");
    QTest::newRow("a folder") << false;
    QTest::newRow("the only model") << true;
}

// Once the rows are committed the logs are gone, whatever stops the removal of their files (here
// the progress it reports to): the deletion returns, saying why the removal stopped, and throws
// nothing that its caller would tell as nothing deleted.
void tst_LogDeletion::failureAfterTheCommitIsNoFailureOfTheDeletion()
{
    QFETCH(bool, wholeModel);
    store({StoredLog(1, LogType::IntervalTrend).withSerial(QStringLiteral("SN1")),
           StoredLog(2, LogType::AlarmTrend).withSerial(QStringLiteral("SN1"))});
    const logdeletion::DeletionProgress failingAtTheFiles = [](logdeletion::DeletionStage stage, qsizetype, qsizetype) {
        if (stage == logdeletion::DeletionStage::Files)
            throw Failure(Failure::Kind::File, QStringLiteral("The window went."));
    };
    dao::Database db(Globals::DatabasePath);
    logdeletion::Outcome outcome;
    try {
        outcome = wholeModel ? logdeletion::DeleteModel(db, kModel, failingAtTheFiles)
                             : logdeletion::DeleteLogs(db, kModel, Filter(), failingAtTheFiles);
    } catch (const Failure &failure) {
        QFAIL(qPrintable(QStringLiteral("thrown after the commit: ") + failure.message()));
    }
    QCOMPARE(outcome.removalStopped, QStringLiteral("The window went."));
    QCOMPARE(StoredLogs::StoredSeqNos(Globals::DatabasePath), QList<qint32>());
    for (const QString &file : std::as_const(outcome.filesLeft))
        QVERIFY2(QFileInfo::exists(file), qPrintable(file));
}

void tst_LogDeletion::manyLogsAreDurableOnlyAtTheCommit_data()
{
    QTest::addColumn<bool>("wholeModel");
    QTest::newRow("a folder") << false;
    QTest::newRow("the only model") << true;
}

// A deletion whose changed pages are many more than the engine keeps in memory by default (a few
// megabytes) waits for the disk only at its end: its trend files noted, then its commit. Nothing of
// the database is made durable while its rows go.
void tst_LogDeletion::manyLogsAreDurableOnlyAtTheCommit()
{
    QFETCH(bool, wholeModel);
    constexpr int kLogs = 3000;
    QList<StoredLog> logs;
    for (int k = 1; k <= kLogs; ++k)
        logs << StoredLog(k, LogType::IntervalTrend);
    StoredLogs(Globals::DatabasePath).add(logs, 40);
    QStringList synced;
    slowsync::onSync = [&synced](const std::string &path) {
        const QString name = QFileInfo(QString::fromStdString(path)).fileName();
        if (name.startsWith(QLatin1String("KVDorin.mdb")) || name == QLatin1String("Placed trend files.txt"))
            synced << name;
    };
    dao::Database db(Globals::DatabasePath);
    const logdeletion::Outcome outcome =
        wholeModel ? logdeletion::DeleteModel(db, kModel) : logdeletion::DeleteLogs(db, kModel, {});
    slowsync::onSync = nullptr;

    QCOMPARE(outcome.filesLeft, QStringList());
    QCOMPARE(StoredLogs::StoredSeqNos(Globals::DatabasePath), QList<qint32>());
    QVERIFY(!synced.isEmpty());
    QCOMPARE(synced.constFirst(), QStringLiteral("Placed trend files.txt"));
    QVERIFY(synced.contains(QStringLiteral("KVDorin.mdb-journal")));
}

QTEST_GUILESS_MAIN(tst_LogDeletion)
#include "tst_logdeletion.moc"
