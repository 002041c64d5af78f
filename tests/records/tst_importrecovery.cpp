// An import cut short at a chosen record (a statement the database refuses) or at a trend file that
// cannot be written leaves no half log, and the next import of the same image completes the
// database: it then holds what one uninterrupted import stores. An import killed while its trend
// files move into place leaves no log without its file, and after the next start no file without
// its log.

#include "platform/WallClock.h"
#include "records/KillTrial.h"
#include "records/RecordsFixture.h"
#include "records/StoredKindShapes.h"

#include "core/CommLogFile.h"
#include "core/TextResources.h"
#include "instrument/clsInstrument.h"
#include "records/LogImport.h"
#include "records/TrendFilePlacement.h"
#include "records/TrendLog.h"
#include "support/EveryLogImage.h"
#include "support/HistoryImageBuilder.h"
#include "support/TestMain.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QtTest>

#include <optional>

#include <dlfcn.h>
#include <fcntl.h>

namespace {

const QByteArray kListName = "Placed trend files.txt";

bool isTemporary(const QByteArray &path)
{
    return path.endsWith(".pending");
}

} // namespace

// The calls a killed import stops at, passed on to the C library's own: before a move or removal,
// after a write. A killed import stops once the n-th trend file is written under its temporary name
// ("write", while the image is read), as the n-th moves to its own name ("rename"), or as the list
// of the store's trend files is removed for the n-th time ("unlink", once the kind has committed).
// A trend file is written under its temporary name through a descriptor of its own, and is whole
// once that is closed; it moves to its own name by a rename, which refuses to replace a file unless
// a row names the one in place.
extern "C" int close(int fd)
{
    static const auto real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "close"));
    if (killtrial::g_killAt.call != "write")
        return real(fd);
    const QByteArray path = killtrial::pathOfDescriptor(fd);
    const bool written = !path.isEmpty() && (fcntl(fd, F_GETFL) & O_ACCMODE) != O_RDONLY;
    const int result = real(fd);
    killtrial::reached("write", written && isTemporary(path));
    return result;
}

extern "C" int rename(const char *from, const char *to)
{
    killtrial::reached("rename", isTemporary(from));
    static const auto real = reinterpret_cast<int (*)(const char *, const char *)>(dlsym(RTLD_NEXT, "rename"));
    return real(from, to);
}

extern "C" int renameat2(int fromFolder, const char *from, int toFolder, const char *to, unsigned int flags)
{
    killtrial::reached("rename", isTemporary(from));
    static const auto real =
        reinterpret_cast<int (*)(int, const char *, int, const char *, unsigned int)>(dlsym(RTLD_NEXT, "renameat2"));
    return real(fromFolder, from, toFolder, to, flags);
}

extern "C" int unlink(const char *path)
{
    killtrial::reached("unlink", QByteArray(path).endsWith(kListName));
    static const auto real = reinterpret_cast<int (*)(const char *)>(dlsym(RTLD_NEXT, "unlink"));
    return real(path);
}

namespace {

// The image with a log of every kind, and a second calibration of the same instrument: its store
// replaces the header the first one wrote.
DumpImageBuilder image()
{
    DumpImageBuilder builder = everylogimage::build();
    historyimage::layHeaderBlock(builder, historyimage::kFirstRegion + 2 * historyimage::kBlockSize,
                                 twoGasHeader(wallclock::at(QDate(2024, 3, 27), QTime(9, 5, 7))), "ST0001",
                                 {{0x61, 0, 51, 0, 0}});
    return builder;
}

bool importImage(const QString &imagePath)
{
    clsInstrument instrument;
    instrument.setSerialNo(QStringLiteral("SN-9"));
    LogImport import(imagePath, QStringLiteral("KV-Dorin"), instrument, {}, commlog::WriteSerialLog);
    return import.ImportAll();
}

// The shape of the kind of a Log_Head row.
const storedkinds::Shape &shapeOf(const dao::Recordset &head)
{
    return storedkinds::Of(qint32(head.integer(QStringLiteral("Types"))));
}

// The trend file a Log_Head row names.
QString trendFileOf(const dao::Recordset &head)
{
    return trendlog::TrendDatFilePath(head.text(QStringLiteral("FolderID")), head.text(QStringLiteral("Names")),
                                      qint32(head.integer(QStringLiteral("Types"))),
                                      qint32(head.integer(QStringLiteral("LogNo"))));
}

// The detail tables, each with the columns that hold the time of storing.
const QList<std::pair<QString, QStringList>> kDetailTables{
    {QStringLiteral("Interval_Data"), {}},
    {QStringLiteral("Interval_Event"), {}},
    {QStringLiteral("Alarm_Data"), {}},
    {QStringLiteral("Alarm_Event"), {}},
    {QStringLiteral("Trouble_Event"), {}},
    {QStringLiteral("Power_Event"), {}},
    {QStringLiteral("Setting_Event"), {QStringLiteral("Dates")}},
    {QStringLiteral("cHistory"), {QStringLiteral("WriteDates")}},
    {QStringLiteral("Bump"), {QStringLiteral("WriteDates")}},
    {QStringLiteral("SnapShot"), {QStringLiteral("WriteDates")}},
    {QStringLiteral("Leak"), {QStringLiteral("WriteDates")}},
};

// The values of the current row, the columns in `left` left out.
QString rowText(const dao::Recordset &row, const QStringList &left)
{
    QStringList values;
    for (const QString &column : row.fieldNames()) {
        if (left.contains(column, Qt::CaseInsensitive))
            continue;
        const QVariant value = row.field(column);
        values << column + QLatin1Char('=') + (value.isNull() ? QStringLiteral("<Null>") : value.toString());
    }
    return values.join(QLatin1Char('|'));
}

// What the database and the trend files hold, one text per row and file, in no particular order
// of storing: a detail row names its log by identity (kind, identities, model and, for a log
// stored per date, its date) instead of by SeqNo; the numbers given at storing and the columns
// that hold the time of storing are left out.
QStringList content()
{
    QStringList texts;
    dao::Database db(Globals::DatabasePath);
    QHash<qint64, QString> logOf;
    for (dao::Recordset head = db.openRecordset(QStringLiteral("SELECT * FROM Log_Head")); !head.atEnd();
         head.moveNext()) {
        const bool datedAtStoring = shapeOf(head).datedAtStoring;
        QStringList identity;
        for (const char *column : {"Types", "UserID", "StationID", "SerialNo", "Model"})
            identity << head.text(QLatin1String(column));
        if (!datedAtStoring)
            identity << head.text(QStringLiteral("Dates"));
        logOf.insert(head.integer(QStringLiteral("SeqNo")), identity.join(QLatin1Char('/')));
        const QStringList left = datedAtStoring ? QStringList{"SeqNo", "Dates"} : QStringList{"SeqNo"};
        texts << QStringLiteral("Log_Head|") + rowText(head, left);
    }
    for (const auto &[table, storingTime] : kDetailTables) {
        for (dao::Recordset row = db.openRecordset(QStringLiteral("SELECT * FROM ") + table); !row.atEnd();
             row.moveNext()) {
            texts << table + QLatin1Char('|') + logOf.value(row.integer(QStringLiteral("RelNo")), QStringLiteral("?"))
                         + QLatin1Char('|') + rowText(row, QStringList{"SeqNo", "RelNo"} + storingTime);
        }
    }
    for (QDirIterator files(Globals::DataFolder, QDir::Files, QDirIterator::Subdirectories); files.hasNext();) {
        const QString path = files.next();
        texts << QStringLiteral("file|") + QDir(Globals::DataFolder).relativeFilePath(path) + QLatin1Char('|')
                     + QCryptographicHash::hash(RecordsFixture::readFile(path), QCryptographicHash::Sha1).toHex();
    }
    texts.sort();
    return texts;
}

// Log_Head rows without the rows or trend file that make their log, and detail rows without
// their Log_Head row.
QStringList halfLogs()
{
    QStringList found;
    dao::Database db(Globals::DatabasePath);
    for (dao::Recordset head = db.openRecordset(QStringLiteral("SELECT * FROM Log_Head")); !head.atEnd();
         head.moveNext()) {
        const qint64 seqNo = head.integer(QStringLiteral("SeqNo"));
        const storedkinds::Shape &shape = shapeOf(head);
        const QString table = QLatin1String(shape.detailTable);
        if (!table.isEmpty()
            && db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE RelNo = ?").arg(table), {seqNo}).toInt() == 0)
            found << QStringLiteral("log %1 without its %2 rows").arg(seqNo).arg(table);
        if (shape.trendFile && !QFileInfo(trendFileOf(head)).isFile())
            found << QStringLiteral("log %1 without its trend file").arg(seqNo);
    }
    for (const auto &[table, storingTime] : kDetailTables) {
        const qint64 orphans =
            db.scalar(
                  QStringLiteral("SELECT COUNT(*) FROM %1 WHERE RelNo NOT IN (SELECT SeqNo FROM Log_Head)").arg(table))
                .toLongLong();
        if (orphans > 0)
            found << QStringLiteral("%1 rows of %2 without their log").arg(orphans).arg(table);
    }
    return found;
}

// The files under the data folder that no Log_Head row names.
QStringList filesWithoutLog()
{
    QSet<QString> named;
    dao::Database db(Globals::DatabasePath);
    for (dao::Recordset head = db.openRecordset(QStringLiteral("SELECT * FROM Log_Head")); !head.atEnd();
         head.moveNext()) {
        if (shapeOf(head).trendFile)
            named << QDir::cleanPath(trendFileOf(head));
    }
    QStringList found;
    for (QDirIterator files(Globals::DataFolder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
         files.hasNext();) {
        const QString path = QDir::cleanPath(files.next());
        if (!named.contains(path))
            found << QDir(Globals::DataFolder).relativeFilePath(path);
    }
    return found;
}

// Imports the image in a child process that is killed at the point; whether it was.
bool importKilledAt(const QString &imagePath, const killtrial::KillPoint &point)
{
    return killtrial::killedAt([&imagePath] { importImage(imagePath); }, point);
}

} // namespace

class tst_ImportRecovery : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cutImportCompletedByTheNext_data();
    void cutImportCompletedByTheNext();
    void killedImportLeavesEveryLogWithItsFile_data();
    void killedImportLeavesEveryLogWithItsFile();
    void rolledBackKindKeepsTheFilesOfStoredLogs();
    void lostTrendFileComesBackWithTheNextImport();

private:
    QStringList m_uninterrupted;
};

void tst_ImportRecovery::initTestCase()
{
    modMain::setTextLanguage(modMain::TextLanguage::English);
    RecordsFixture fixture;
    QVERIFY(importImage(fixture.saveImage(image())));
    m_uninterrupted = content();
    QVERIFY(halfLogs().isEmpty());
}

void tst_ImportRecovery::cutImportCompletedByTheNext_data()
{
    QTest::addColumn<QString>("cut");         // a trigger that refuses what the case names
    QTest::addColumn<QString>("blockedFile"); // a trend file made unwritable: a folder in its place

    const auto refuse = [](const QString &when) {
        return QStringLiteral("CREATE TRIGGER cut %1 BEGIN SELECT RAISE(ABORT, 'cut'); END").arg(when);
    };
    QTest::newRow("a leak check's reading") << refuse(QStringLiteral("BEFORE INSERT ON Leak")) << QString();
    QTest::newRow("one of the alarm events of a record")
        << refuse(QStringLiteral("BEFORE INSERT ON Alarm_Event WHEN NEW.GasNo = 1")) << QString();
    QTest::newRow("a power event after its log was re-dated")
        << refuse(QStringLiteral("BEFORE INSERT ON Power_Event WHEN NEW.LogCnt = 2")) << QString();
    QTest::newRow("a calibration entry after its header was replaced")
        << refuse(QStringLiteral("BEFORE INSERT ON cHistory WHEN NEW.Dates > '2024-03-20'")) << QString();
    QTest::newRow("a setting change") << refuse(QStringLiteral("BEFORE INSERT ON Setting_Event")) << QString();
    QTest::newRow("the engine rolls the snapshots back")
        << QStringLiteral("CREATE TRIGGER cut BEFORE INSERT ON SnapShot WHEN (SELECT COUNT(*) FROM SnapShot) > 0 "
                          "BEGIN SELECT RAISE(ROLLBACK, 'cut'); END")
        << QString();
    QTest::newRow("an alarm trend's header")
        << refuse(QStringLiteral("BEFORE INSERT ON Log_Head WHEN NEW.Types = 2")) << QString();
    QTest::newRow("the engine rolls the interval trends back at the bar-hole log")
        << QStringLiteral("CREATE TRIGGER cut BEFORE INSERT ON Log_Head WHEN NEW.Types = 9 "
                          "BEGIN SELECT RAISE(ROLLBACK, 'cut'); END")
        << QString();
    QTest::newRow("an alarm trend file") << QString() << everylogimage::expectedTrendFiles().constFirst();
    QTest::newRow("a bar-hole log's trend file") << QString() << everylogimage::expectedTrendFiles().constLast();
}

void tst_ImportRecovery::cutImportCompletedByTheNext()
{
    QFETCH(QString, cut);
    QFETCH(QString, blockedFile);
    RecordsFixture fixture;
    const QString imagePath = fixture.saveImage(image());
    const QString blocked = QDir(Globals::DataFolder).filePath(blockedFile);
    if (!cut.isEmpty()) {
        dao::Database db(Globals::DatabasePath);
        db.execute(cut);
    } else {
        QVERIFY(QDir().mkpath(blocked));
    }

    QVERIFY(!importImage(imagePath));
    QCOMPARE(halfLogs(), QStringList());
    QVERIFY(content() != m_uninterrupted);
    if (!cut.isEmpty()) {
        QCOMPARE(filesWithoutLog(), QStringList());
        dao::Database db(Globals::DatabasePath);
        db.execute(QStringLiteral("DROP TRIGGER cut"));
    } else {
        QVERIFY(QDir(blocked).removeRecursively());
    }
    QVERIFY(importImage(imagePath));
    QCOMPARE(content(), m_uninterrupted);
}

void tst_ImportRecovery::killedImportLeavesEveryLogWithItsFile_data()
{
    QTest::addColumn<QByteArray>("call");
    QTest::addColumn<int>("count");
    QTest::newRow("once the first trend file is written") << QByteArray("write") << 1;
    QTest::newRow("once a later kind's trend file is written") << QByteArray("write") << 3;
    QTest::newRow("as the first trend file moves into place") << QByteArray("rename") << 1;
    QTest::newRow("between two moves") << QByteArray("rename") << 2;
    QTest::newRow("at a later kind's move") << QByteArray("rename") << 3;
    QTest::newRow("after the first kind's commit") << QByteArray("unlink") << 1;
    QTest::newRow("after a later kind's commit") << QByteArray("unlink") << 2;
}

void tst_ImportRecovery::killedImportLeavesEveryLogWithItsFile()
{
    QFETCH(QByteArray, call);
    QFETCH(int, count);
    RecordsFixture fixture;
    const QString imagePath = fixture.saveImage(image());
    QVERIFY(importKilledAt(imagePath, {call, count}));
    QCOMPARE(halfLogs(), QStringList());

    {
        dao::Database db(Globals::DatabasePath);
        trendfiles::Tidy(db); // the next start
    }
    QCOMPARE(filesWithoutLog(), QStringList());
    QCOMPARE(halfLogs(), QStringList());
    QVERIFY(importImage(imagePath));
    QCOMPARE(content(), m_uninterrupted);
}

// A kind rolled back keeps the files of its logs stored before, which the import wrote anew under
// their own names: the interval trend is stored, the bar-hole log after it is not, and its store
// rolls the kind back.
void tst_ImportRecovery::rolledBackKindKeepsTheFilesOfStoredLogs()
{
    RecordsFixture fixture;
    const QString imagePath = fixture.saveImage(image());
    QVERIFY(importImage(imagePath));
    {
        dao::Database db(Globals::DatabasePath);
        for (const char *table : {"Interval_Data", "Interval_Event"})
            db.execute(QStringLiteral("DELETE FROM %1 WHERE RelNo IN (SELECT SeqNo FROM Log_Head WHERE Types = 9)")
                           .arg(QLatin1String(table)));
        db.execute(QStringLiteral("DELETE FROM Log_Head WHERE Types = 9"));
        db.execute(QStringLiteral("CREATE TRIGGER cut BEFORE INSERT ON Log_Head WHEN NEW.Types = 9 "
                                  "BEGIN SELECT RAISE(ROLLBACK, 'cut'); END"));
    }
    QVERIFY(QFile::remove(QDir(Globals::DataFolder).filePath(everylogimage::expectedTrendFiles().constLast())));
    QVERIFY(!importImage(imagePath));
    QCOMPARE(halfLogs(), QStringList());
    QCOMPARE(filesWithoutLog(), QStringList());
}

// A stored log whose trend file was lost gets it back from the next import of its image.
void tst_ImportRecovery::lostTrendFileComesBackWithTheNextImport()
{
    RecordsFixture fixture;
    const QString imagePath = fixture.saveImage(image());
    QVERIFY(importImage(imagePath));
    QVERIFY(QFile::remove(QDir(Globals::DataFolder).filePath(everylogimage::expectedTrendFiles().constLast())));
    QVERIFY(importImage(imagePath));
    QCOMPARE(content(), m_uninterrupted);
}

KV_TEST_MAIN(tst_ImportRecovery)
#include "tst_importrecovery.moc"
