// The check before every store: a sound database lets it go on, a damaged one and one that another
// program holds are refused with their own message, and the check never waits for a lock. A failed
// read or store is told in the program's words, by what it could not do: another program's hold
// says that nothing is stored now only where a store was refused, a table the database lacks is
// named as the start names it. A database file that cannot be written is found as the engine finds
// it when it writes, in the system's words; a write the system refuses (a full disk, a file-size
// limit, an I/O error) is told with the database file and the system's reason.

#include "core/DataAccess.h"
#include "core/DatabaseSchema.h"
#include "core/Globals.h"
#include "core/TextResources.h"
#include "platform/Failure.h"
#include "platform/dao.h"
#include "support/FileSizeLimit.h"
#include "support/ReadOnlyFolder.h"
#include "support/SavedProgramState.h"
#include "support/SlowSync.h"
#include "support/SmallDisk.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <optional>

class TestDataAccess : public QObject
{
    Q_OBJECT

private slots:
    void storeRefusal_data();
    void storeRefusal();
    void failureTold_data();
    void failureTold();
    void missingTableInTheProgramsWords_data();
    void missingTableInTheProgramsWords();
    void unwritableDatabaseFile_data();
    void unwritableDatabaseFile();
    void storeOnAFileMadeUnwritableIsToldInTheProgramsWords();
    void refusedWriteIsToldInTheProgramsWords_data();
    void refusedWriteIsToldInTheProgramsWords();
};

void TestDataAccess::storeRefusal_data()
{
    QTest::addColumn<QString>("other"); // what another program runs on the database and keeps open
    QTest::addColumn<bool>("damaged");  // the file is no database
    QTest::addColumn<int>("refusalId"); // the message of the refusal; 0: none
    QTest::newRow("sound") << "" << false << 0;
    QTest::newRow("read by another program") << "BEGIN; SELECT COUNT(*) FROM Log_Head" << false << 0;
    QTest::newRow("written by another program") << "BEGIN EXCLUSIVE" << false << 306;
    QTest::newRow("damaged") << "" << true << 302;
}

void TestDataAccess::storeRefusal()
{
    QFETCH(QString, other);
    QFETCH(bool, damaged);
    QFETCH(int, refusalId);
    const SavedProgramState saved;
    QTemporaryDir dir;
    Globals::DatabasePath = dir.filePath(QStringLiteral("KVDorin.mdb"));
    if (damaged) {
        QFile file(Globals::DatabasePath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
    } else {
        QVERIFY(!modMain::CreateEmptyDatabase(Globals::DatabasePath));
    }
    std::optional<dao::Database> holder;
    if (!other.isEmpty()) {
        holder.emplace(Globals::DatabasePath);
        for (const QString &statement : other.split(QStringLiteral("; ")))
            holder->execute(statement);
    }

    QElapsedTimer clock;
    clock.start();
    const QString refusal = dataaccess::StoreRefusal();
    QVERIFY2(clock.elapsed() < dao::kBusyTimeoutMs, qPrintable(QString::number(clock.elapsed())));
    const QString file = QDir::toNativeSeparators(Globals::DatabasePath);
    switch (refusalId) {
    case 0: QVERIFY2(refusal.isEmpty(), qPrintable(refusal)); break;
    case 306: QCOMPARE(refusal, modMain::LoadText(306, {file})); break;
    default:
        QVERIFY2(refusal.startsWith(modMain::LoadText(refusalId, {file, QString()}).section(QLatin1Char(':'), 0, 0)),
                 qPrintable(refusal));
        break;
    }
}

Q_DECLARE_METATYPE(dataaccess::Access)

void TestDataAccess::failureTold_data()
{
    QTest::addColumn<bool>("held");                 // else the statement names a column its table lacks
    QTest::addColumn<dataaccess::Access>("access"); // what the failed statement was for
    QTest::addColumn<int>("reasonId");              // the reason told under what could not be done; 0: the engine's
    QTest::newRow("read, held") << true << dataaccess::Access::Read << 5833;
    QTest::newRow("store, held") << true << dataaccess::Access::Store << 306;
    QTest::newRow("read, no such column") << false << dataaccess::Access::Read << 0;
    QTest::newRow("store, no such column") << false << dataaccess::Access::Store << 0;
}

// The message of a statement that failed, as the commands tell it under what they could not do.
void TestDataAccess::failureTold()
{
    QFETCH(bool, held);
    QFETCH(dataaccess::Access, access);
    QFETCH(int, reasonId);
    const SavedProgramState saved;
    QTemporaryDir dir;
    Globals::DatabasePath = dir.filePath(QStringLiteral("KVDorin.mdb"));
    QVERIFY(!modMain::CreateEmptyDatabase(Globals::DatabasePath));
    std::optional<dao::Database> other;
    if (held) {
        other.emplace(Globals::DatabasePath);
        other->execute(QStringLiteral("BEGIN EXCLUSIVE"));
    }
    std::optional<Failure> failure;
    try {
        dao::Database db(Globals::DatabasePath);
        db.stopWaitingWhen([] { return true; });
        db.scalar(held ? QStringLiteral("SELECT COUNT(*) FROM Log_Head")
                       : QStringLiteral("SELECT NoSuchColumn FROM Log_Head"));
    } catch (const Failure &caught) {
        failure = caught;
    }
    QVERIFY(failure);
    QCOMPARE(dataaccess::IsHeld(*failure), held);

    const QString undone = QStringLiteral("Nothing was done.");
    const QString message = dataaccess::FailureMessage(*failure, undone, access);
    const QString reason = dataaccess::FailureReason(*failure, access);
    // What could not be done comes first, whatever the cause.
    if (reasonId == 0) {
        QCOMPARE(reason, failure->message());
        QCOMPARE(message, undone + QLatin1Char('\n') + failure->message());
        return;
    }
    const QString heldText = modMain::LoadText(reasonId, {QDir::toNativeSeparators(Globals::DatabasePath)});
    QCOMPARE(reason, heldText);
    QCOMPARE(message, undone + QLatin1Char('\n') + heldText);
    QCOMPARE(dataaccess::HeldMessage(undone, access), message);
    // A refused read is to be tried again later; only a refused store says that nothing is stored.
    QCOMPARE(message.contains(QStringLiteral("Nothing is stored")), access == dataaccess::Access::Store);
}

void TestDataAccess::missingTableInTheProgramsWords_data()
{
    QTest::addColumn<QString>("statement"); // run on a database without the table Alarm_Event
    QTest::addColumn<QString>("table");     // the table told; empty: the failure is told in its own words
    QTest::newRow("a read of the table") << "SELECT * FROM Alarm_Event WHERE RelNo = 1"
                                         << "Alarm_Event";
    QTest::newRow("the table named with its database") << "SELECT COUNT(*) FROM main.Alarm_Event"
                                                       << "Alarm_Event";
    QTest::newRow("a deletion from it") << "DELETE FROM Alarm_Event"
                                        << "Alarm_Event";
    QTest::newRow("a column the table lacks") << "SELECT NoSuchColumn FROM Log_Head"
                                              << "";
    QTest::newRow("a statement the engine cannot read") << "SELEC * FROM Log_Head"
                                                        << "";
}

void TestDataAccess::missingTableInTheProgramsWords()
{
    QFETCH(QString, statement);
    QFETCH(QString, table);
    const SavedProgramState saved;
    QTemporaryDir dir;
    Globals::DatabasePath = dir.filePath(QStringLiteral("KVDorin.mdb"));
    QVERIFY(!modMain::CreateEmptyDatabase(Globals::DatabasePath));
    dataaccess::SetWritable();
    dao::Database db(Globals::DatabasePath);
    db.execute(QStringLiteral("DROP TABLE Alarm_Event"));
    // What a command that failed tells.
    const auto reasonOfFailure = [&] {
        try {
            db.execute(statement);
        } catch (const Failure &failure) {
            if (dataaccess::MissingTable(failure).value_or(QString()) != table)
                return QStringLiteral("another table");
            return dataaccess::FailureMessage(failure, QStringLiteral("Nothing was done."), dataaccess::Access::Read);
        }
        return QStringLiteral("no failure");
    };
    const QString first = reasonOfFailure();
    QVERIFY(first != QStringLiteral("another table") && first != QStringLiteral("no failure"));
    if (table.isEmpty()) {
        // The engine's words, each time.
        QVERIFY(!first.isEmpty());
        QCOMPARE(reasonOfFailure(), first);
        return;
    }
    const QString told =
        QStringLiteral("Nothing was done.\n")
        + modMain::LoadText(302, {QDir::toNativeSeparators(Globals::DatabasePath), modMain::LoadText(5861, {table})});
    QCOMPARE(first, told);
    // Each time it is met, a new run of the data or not.
    QCOMPARE(reasonOfFailure(), told);
    dataaccess::SetWritable();
    QCOMPARE(reasonOfFailure(), told);
}

enum class DatabaseFile { Writable, ReadOnly, Missing, Folder };

void TestDataAccess::unwritableDatabaseFile_data()
{
    QTest::addColumn<DatabaseFile>("file");
    QTest::addColumn<int>("error"); // 0: it may be written
    QTest::newRow("writable") << DatabaseFile::Writable << 0;
    QTest::newRow("read-only") << DatabaseFile::ReadOnly << EACCES;
    QTest::newRow("missing, to be made") << DatabaseFile::Missing << 0;
    QTest::newRow("a folder of its name") << DatabaseFile::Folder << EISDIR;
}

// Whether the database file may be written is found as the engine finds it when it writes, and
// told in the system's words; nothing of the file changes.
void TestDataAccess::unwritableDatabaseFile()
{
    QFETCH(DatabaseFile, file);
    QFETCH(int, error);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("KVDorin.mdb"));
    if (file == DatabaseFile::Folder)
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("KVDorin.mdb")));
    else if (file != DatabaseFile::Missing)
        QVERIFY(!modMain::CreateEmptyDatabase(path));
    const QByteArray before = [&path] {
        QFile content(path);
        return content.open(QIODevice::ReadOnly) ? content.readAll() : QByteArray();
    }();
    std::optional<ReadOnlyFile> readOnly;
    if (file == DatabaseFile::ReadOnly) {
        readOnly.emplace(path);
        if (QFile(path).open(QIODevice::ReadWrite))
            QSKIP("This user may write whatever the permissions say.");
    }

    const std::optional<QString> reason = dataaccess::UnwritableReason(path);
    QCOMPARE(reason.value_or(QString()), error == 0 ? QString() : QString::fromLocal8Bit(std::strerror(error)));
    QFile content(path);
    QCOMPARE(content.open(QIODevice::ReadOnly) ? content.readAll() : QByteArray(), before);
    QCOMPARE(QFileInfo::exists(path), file != DatabaseFile::Missing);
}

// A store that fails because the database file was made read-only after the check before it is
// told as the refusal tells it: the file and the system's reason, not the engine's words.
void TestDataAccess::storeOnAFileMadeUnwritableIsToldInTheProgramsWords()
{
    const SavedProgramState saved;
    QTemporaryDir dir;
    Globals::DatabasePath = dir.filePath(QStringLiteral("KVDorin.mdb"));
    QVERIFY(!modMain::CreateEmptyDatabase(Globals::DatabasePath));
    const ReadOnlyFile readOnly(Globals::DatabasePath);
    if (QFile(Globals::DatabasePath).open(QIODevice::ReadWrite))
        QSKIP("This user may write whatever the permissions say.");
    std::optional<Failure> failure;
    try {
        dao::Database db(Globals::DatabasePath);
        db.execute(QStringLiteral("INSERT INTO Log_Head (SeqNo) VALUES (1)"));
    } catch (const Failure &caught) {
        failure = caught;
    }
    QVERIFY(failure);

    const QString reason = dataaccess::FailureReason(*failure, dataaccess::Access::Store);
    QCOMPARE(reason, dataaccess::StoreRefusal());
    QVERIFY2(reason.contains(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(Globals::DatabasePath),
                                                          QString::fromLocal8Bit(std::strerror(EACCES)))),
             qPrintable(reason));
    QVERIFY2(!reason.contains(failure->message()), qPrintable(reason));
}

enum class Refusal { FullDisk, FileSizeLimit, FailingDrive };

void TestDataAccess::refusedWriteIsToldInTheProgramsWords_data()
{
    QTest::addColumn<Refusal>("fault");
    QTest::addColumn<int>("error"); // the system's reason told
    QTest::newRow("full file system") << Refusal::FullDisk << ENOSPC;
    QTest::newRow("file-size limit") << Refusal::FileSizeLimit << EFBIG;
    QTest::newRow("failing drive") << Refusal::FailingDrive << EIO;
}

// A store whose writes the system refuses, on a full file system, past the file-size limit or on a
// drive whose syncs fail with an I/O error, is told as the program tells a refused store: the
// database file and the system's reason, never the engine's words. Nothing of it is stored, nothing
// is left behind, and the database is whole and takes the next write.
void TestDataAccess::refusedWriteIsToldInTheProgramsWords()
{
    QFETCH(Refusal, fault);
    QFETCH(int, error);
    const SavedProgramState saved;
    QTemporaryDir dir;
    std::optional<SmallDisk> disk;
    QString folder = dir.path();
    if (fault == Refusal::FullDisk) {
        disk.emplace();
        if (!disk->mounted())
            QSKIP("No file system can be mounted here");
        folder = disk->dir().path();
    }
    Globals::DatabasePath = QDir(folder).filePath(QStringLiteral("KVDorin.mdb"));
    QVERIFY(!modMain::CreateEmptyDatabase(Globals::DatabasePath));
    dao::Database(Globals::DatabasePath).execute(QStringLiteral("CREATE TABLE Filler (Bytes BLOB)"));
    const auto content = [] {
        QFile file(Globals::DatabasePath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray before = content();
    if (disk)
        disk->leaveFree(16 * 1024);
    std::optional<FileSizeLimit> limit;
    if (fault == Refusal::FileSizeLimit)
        limit.emplace(rlim_t(before.size() + 16 * 1024));
    if (fault == Refusal::FailingDrive)
        slowsync::failure = [](const std::string &) { return EIO; };

    std::optional<Failure> failure;
    try {
        dao::Database db(Globals::DatabasePath);
        dao::Transaction transaction(db);
        for (int row = 0; row < 64; ++row)
            db.execute(QStringLiteral("INSERT INTO Filler (Bytes) VALUES (?)"), {QByteArray(8 * 1024, 'x')});
        transaction.commit();
    } catch (const Failure &caught) {
        failure = caught;
    }
    limit.reset();
    slowsync::failure = nullptr;
    if (disk)
        disk->makeRoom();
    QVERIFY(failure);

    const QString told =
        dataaccess::FailureMessage(*failure, QStringLiteral("Nothing was stored."), dataaccess::Access::Store);
    QCOMPARE(told, QStringLiteral("Nothing was stored.\n")
                       + modMain::LoadText(311, {QDir::toNativeSeparators(Globals::DatabasePath),
                                                 QString::fromLocal8Bit(std::strerror(error))}));
    QVERIFY(content() == before);
    QVERIFY(!QFileInfo::exists(Globals::DatabasePath + QStringLiteral("-journal")));
    dao::Database db(Globals::DatabasePath);
    QCOMPARE(db.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    db.execute(QStringLiteral("INSERT INTO Filler (Bytes) VALUES (?)"), {QByteArray(8 * 1024, 'x')});
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Filler")).toInt(), 1);
}

// The toolkit's SQL module works only in an application, which newer releases hold it to.
QTEST_GUILESS_MAIN(TestDataAccess)
#include "tst_dataaccess.moc"
