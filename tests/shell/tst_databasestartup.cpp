#include "CutDeletionData.h"
#include "CutStoreData.h"
#include "OlderDatabase.h"
#include "records/ParagraphSeparators.h"

#include "core/DataAccess.h"
#include "core/DatabaseSchema.h"
#include "core/DatabaseUpgrade.h"
#include "core/Globals.h"
#include "core/TextResources.h"
#include "instrument/clsInstrument.h"
#include "platform/dao.h"
#include "platform/dialogs.h"
#include "records/LogImport.h"
#include "shell/DatabaseStartup.h"
#include "shell/LockHolder.h"
#include "shell/LockedFile.h"
#include "support/EveryLogImage.h"
#include "support/FailureOf.h"
#include "support/FileSizeLimit.h"
#include "support/OtherProgram.h"
#include "support/ReadOnlyFolder.h"
#include "support/SavedProgramState.h"
#include "support/SmallDisk.h"
#include "support/StatementTrace.h"
#include "support/StoredLogs.h"

#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <optional>
#include <tuple>

using namespace databasestartup;

class TestDatabaseStartup : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void lockedFile();
    void lockOutcomes_data();
    void lockOutcomes();
    void checkForWriter_data();
    void checkForWriter();
    void unwritableLockFileIsCheckedForAWriter();
    void newDatabaseGetsIdentityAndUpperLimits();
    void secondStartKeepsTheIdentity();
    void missingCertificateTablesAreCreated();
    void addedColumnsAloneAreFilled_data();
    void addedColumnsAloneAreFilled();
    void columnsComeWithTheirFillOrNotAtAll();
    void storedLogQueriesGetTheirIndexes_data();
    void storedLogQueriesGetTheirIndexes();
    void unreadableDatabaseHasNoIdentity();
    void dataFolderChoice_data();
    void dataFolderChoice();
    void folderThatCannotBeMadeEndsTheProgram();
    void lockHeldByAnotherCopyEndsTheProgram();
    void lockLeftBehindIsTakenOver();
    void lockFileThatCannotBeWrittenLeavesTheDataToLookAt_data();
    void lockFileThatCannotBeWrittenLeavesTheDataToLookAt();
    void databaseFileThatCannotBeWrittenLeavesTheDataToLookAt_data();
    void databaseFileThatCannotBeWrittenLeavesTheDataToLookAt();
    void databaseFileMadeUnwritableLaterRefusesStores();
    void damagedDatabaseIsToldAndLeftAlone_data();
    void damagedDatabaseIsToldAndLeftAlone();
    void fullDataFolderLeavesTheDataToLookAt_data();
    void fullDataFolderLeavesTheDataToLookAt();
    void startThatCannotWriteItsWorkLeavesTheDataToLookAt_data();
    void startThatCannotWriteItsWorkLeavesTheDataToLookAt();
    void trendFilesItCouldNotSettleAreTheStartsNotice();
    void dataFolderMovedAfterACutDeletionIsSettled_data();
    void dataFolderMovedAfterACutDeletionIsSettled();
    void olderListOfAMovedDataFolderIsToldAndKept();
    void listTheStartCannotUseIsToldInAFewWords_data();
    void listTheStartCannotUseIsToldInAFewWords();
    void listsSetAsideAreToldByTheirNamesNow_data();
    void listsSetAsideAreToldByTheirNamesNow();
    void startOnASoundDatabaseWritesNothing();
    void startWhileAnotherProgramHoldsTheDatabase_data();
    void startWhileAnotherProgramHoldsTheDatabase();

private:
    QString newDatabase() const;
    static QStringList columns(const QString &path, const QString &table);
    static QStringList channelNames(const QList<int> &channels, const QString &suffix);
    // The upgrade and the identity on a connection of their own.
    static void upgrade(const QString &path);
    static QString identityOf(const QString &path);

    std::optional<SavedProgramState> m_saved;
    std::unique_ptr<QTemporaryDir> m_folder;
    QString m_notice; // the start's notice of the last PrepareDatabase
};

void TestDatabaseStartup::init()
{
    m_saved.emplace();
    m_folder = std::make_unique<QTemporaryDir>();
    Globals::CommandLineFolder.clear();
    Globals::DataLocation = m_folder->path();
    Globals::DatabaseId.clear();
    dataaccess::SetWritable();
}

void TestDatabaseStartup::cleanup()
{
    if (m_folder)
        QFile::setPermissions(m_folder->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_saved.reset();
}

QString TestDatabaseStartup::newDatabase() const
{
    const QString path = QDir(m_folder->path()).filePath(QStringLiteral("KVDorin.mdb"));
    modMain::CreateEmptyDatabase(path);
    return path;
}

QStringList TestDatabaseStartup::columns(const QString &path, const QString &table)
{
    dao::Database db(path);
    return db.columnNames(table);
}

void TestDatabaseStartup::upgrade(const QString &path)
{
    dao::Database db(path);
    QVERIFY(!schema::UpgradeDatabase(db).held);
}

QString TestDatabaseStartup::identityOf(const QString &path)
{
    dao::Database db(path);
    return DatabaseIdentity(db);
}

QStringList TestDatabaseStartup::channelNames(const QList<int> &channels, const QString &suffix)
{
    QStringList names;
    for (const int channel : channels)
        names << QStringLiteral("Gas%1%2").arg(channel).arg(suffix);
    return names;
}

void TestDatabaseStartup::lockedFile()
{
    const QString path = QDir(m_folder->path()).filePath(QStringLiteral("a.lock"));
    LockedFile first;
    QCOMPARE(first.lock(path), LockedFile::Outcome::Locked);
    LockedFile second;
    QCOMPARE(second.lock(path), LockedFile::Outcome::HeldElsewhere);
    QVERIFY(first.replaceContent("one\r\n"));
    QVERIFY(first.replaceContent("x"));
    QFile read(path);
    QVERIFY(read.open(QIODevice::ReadOnly));
    QCOMPARE(read.readAll(), QByteArray("x"));
    first.removeAndUnlock();
    QVERIFY(!QFile::exists(path));
    QCOMPARE(second.lock(path), LockedFile::Outcome::Locked);
    second.unlock();
    QVERIFY(QFile::exists(path));
}

enum class LockPlace { FreeFile, HeldFile, Folder, MissingFolder, DanglingLink, LinkToFile };

// The file that a lock file placed as a link to a file leads to, outside the folder of the lock.
static QString linkedFile(const QDir &folder)
{
    return folder.filePath(QStringLiteral("elsewhere/names.txt"));
}

// Makes what the lock path names; the holder, when there is one, is kept in `holder`.
static QString placeLock(const QDir &folder, LockPlace place, LockedFile &holder)
{
    const QString path = folder.filePath(QStringLiteral("KVDorin.LCK"));
    switch (place) {
    case LockPlace::FreeFile: break;
    case LockPlace::HeldFile: holder.lock(path); break;
    case LockPlace::Folder: folder.mkdir(QStringLiteral("KVDorin.LCK")); break;
    case LockPlace::MissingFolder: return folder.filePath(QStringLiteral("missing/KVDorin.LCK"));
    case LockPlace::DanglingLink: QFile::link(folder.filePath(QStringLiteral("missing/KVDorin.LCK")), path); break;
    case LockPlace::LinkToFile: {
        folder.mkdir(QStringLiteral("elsewhere"));
        QFile linked(linkedFile(folder));
        if (linked.open(QIODevice::WriteOnly))
            linked.write("the user's\n");
        QFile::link(linked.fileName(), path);
        break;
    }
    }
    return path;
}

static QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

void TestDatabaseStartup::lockOutcomes_data()
{
    QTest::addColumn<int>("place");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("reason");
    const QString isALink = QStringLiteral("Is a symbolic link");
    QTest::newRow("free") << int(LockPlace::FreeFile) << int(LockedFile::Outcome::Locked) << QString();
    QTest::newRow("held") << int(LockPlace::HeldFile) << int(LockedFile::Outcome::HeldElsewhere)
                          << systemReason(EAGAIN);
    QTest::newRow("a folder") << int(LockPlace::Folder) << int(LockedFile::Outcome::Unavailable)
                              << systemReason(EISDIR);
    QTest::newRow("in a missing folder") << int(LockPlace::MissingFolder) << int(LockedFile::Outcome::Unavailable)
                                         << systemReason(ENOENT);
    QTest::newRow("a link to nothing") << int(LockPlace::DanglingLink) << int(LockedFile::Outcome::Unavailable)
                                       << isALink;
    QTest::newRow("a link to a file") << int(LockPlace::LinkToFile) << int(LockedFile::Outcome::Unavailable) << isALink;
}

// A lock file is a file of its own: a link in its place is neither followed nor taken, whatever it
// leads to, and the file it leads to stays as it was.
void TestDatabaseStartup::lockOutcomes()
{
    QFETCH(int, place);
    QFETCH(int, outcome);
    QFETCH(QString, reason);
    LockedFile holder;
    const QDir folder(m_folder->path());
    const QString path = placeLock(folder, LockPlace(place), holder);
    LockedFile lock;
    QCOMPARE(int(lock.lock(path)), outcome);
    QCOMPARE(lock.isLocked(), outcome == int(LockedFile::Outcome::Locked));
    QCOMPARE(lock.errorString(), reason);
    if (LockPlace(place) == LockPlace::LinkToFile) {
        QFile linked(linkedFile(folder));
        QVERIFY(linked.open(QIODevice::ReadOnly));
        QCOMPARE(linked.readAll(), QByteArray("the user's\n"));
        QVERIFY(!LockHolder::Read(path));
    }
}

void TestDatabaseStartup::checkForWriter_data()
{
    QTest::addColumn<int>("place");
    QTest::addColumn<int>("outcome");
    QTest::newRow("nobody holds it") << int(LockPlace::FreeFile) << int(LockedFile::Outcome::ReadOnly);
    QTest::newRow("a holder writes it") << int(LockPlace::HeldFile) << int(LockedFile::Outcome::HeldElsewhere);
    QTest::newRow("a folder") << int(LockPlace::Folder) << int(LockedFile::Outcome::Unavailable);
}

void TestDatabaseStartup::checkForWriter()
{
    QFETCH(int, place);
    QFETCH(int, outcome);
    LockedFile holder;
    const QString path = placeLock(QDir(m_folder->path()), LockPlace(place), holder);
    if (!QFile::exists(path)) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    LockedFile lock;
    QCOMPARE(int(lock.CheckForWriter(path)), outcome);
    QVERIFY(!lock.isLocked());
    // The check keeps no lock of its own.
    if (outcome == int(LockedFile::Outcome::ReadOnly))
        QCOMPARE(LockedFile().lock(path), LockedFile::Outcome::Locked);
}

void TestDatabaseStartup::unwritableLockFileIsCheckedForAWriter()
{
    const QString path = QDir(m_folder->path()).filePath(QStringLiteral("KVDorin.LCK"));
    LockedFile writer;
    QCOMPARE(writer.lock(path), LockedFile::Outcome::Locked);
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    if (QFile(path).open(QIODevice::ReadWrite))
        QSKIP("This user may write any file.");
    LockedFile lock;
    QCOMPARE(lock.lock(path), LockedFile::Outcome::HeldElsewhere);
    writer.unlock();
    QCOMPARE(lock.lock(path), LockedFile::Outcome::ReadOnly);
    QCOMPARE(lock.errorString(), QString::fromLocal8Bit(std::strerror(EACCES)));
}

void TestDatabaseStartup::newDatabaseGetsIdentityAndUpperLimits()
{
    dialogs::Script script;
    LockedFile lock;
    QVERIFY(PrepareDatabase(lock, m_notice));
    QVERIFY(script.requests().isEmpty());
    const QDir folder(m_folder->path());
    QCOMPARE(Globals::DatabasePath, folder.filePath(QStringLiteral("KVDorin.mdb")));
    QCOMPARE(Globals::DataFolder, folder.filePath(QStringLiteral("Data")));
    QVERIFY(QFileInfo(Globals::DataFolder).isDir());
    QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{8}(-[0-9a-f]{4}){3}-[0-9a-f]{12}$"))
                .match(Globals::DatabaseId)
                .hasMatch());

    dao::Database db(Globals::DatabasePath);
    dao::Recordset rows =
        db.openRecordset(QStringLiteral("SELECT [OBJECT], ADMIN FROM M_RIGHTUSE ORDER BY ADMIN DESC"));
    QCOMPARE(rows.recordCount(), 2);
    rows.moveFirst();
    QCOMPARE(rows.text(QStringLiteral("OBJECT")), Globals::DatabaseId);
    QCOMPARE(rows.text(QStringLiteral("ADMIN")), QStringLiteral("CERTIFICATE"));
    rows.moveNext();
    QCOMPARE(rows.text(QStringLiteral("OBJECT")), QStringLiteral("CERTIFICATE_COUNT"));
    QCOMPARE(rows.text(QStringLiteral("ADMIN")), QStringLiteral("0"));
    const QStringList head = db.columnNames(QStringLiteral("Log_head"));
    for (const QString &name : channelNames({1, 2, 3, 4, 5, 6}, QStringLiteral("UpperLimit")))
        QVERIFY2(head.contains(name), qPrintable(name));

    // The lock file holds this copy's names.
    const std::optional<LockHolder> holder = LockHolder::Read(folder.filePath(QStringLiteral("KVDorin.LCK")));
    QVERIFY(holder);
    QCOMPARE(holder->computer, LockHolder::ThisCopy().computer);
    QCOMPARE(holder->user, LockHolder::ThisCopy().user);
    QVERIFY(!holder->user.isEmpty());
}

void TestDatabaseStartup::secondStartKeepsTheIdentity()
{
    const QString path = newDatabase();
    upgrade(path);
    const QString identity = identityOf(path);
    const QStringList before = columns(path, QStringLiteral("Log_head"));
    upgrade(path);
    QCOMPARE(identityOf(path), identity);
    QCOMPARE(columns(path, QStringLiteral("Log_head")), before);
    dao::Database db(path);
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM M_RIGHTUSE")).toInt(), 2);
}

void TestDatabaseStartup::missingCertificateTablesAreCreated()
{
    const QString path = newDatabase();
    {
        dao::Database db(path);
        db.execute(QStringLiteral("DROP TABLE T_CERTIFICATE"));
        db.execute(QStringLiteral("DROP TABLE M_RIGHTUSE"));
    }
    upgrade(path);
    const QString identity = identityOf(path);
    QCOMPARE(identity.size(), 36);
    dao::Database db(path);
    QVERIFY(db.tableExists(QStringLiteral("T_CERTIFICATE")));
    QCOMPARE(db.scalar(QStringLiteral("SELECT ADMIN FROM M_RIGHTUSE WHERE [OBJECT] = ?"), {identity}).toString(),
             QStringLiteral("CERTIFICATE"));
    QCOMPARE(db.scalar(QStringLiteral("SELECT ADMIN FROM M_RIGHTUSE WHERE [OBJECT] = 'CERTIFICATE_COUNT'")).toString(),
             QStringLiteral("0"));
}

void TestDatabaseStartup::addedColumnsAloneAreFilled_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("added"); // the columns an older file lacks
    QTest::addColumn<bool>("older");
    QTest::addColumn<bool>("filled"); // an added column gets its empty value in every row
    const QList<int> lowRange{5, 6};
    const QList<std::tuple<QString, QString, QStringList, bool>> columnSets{
        {QStringLiteral("low-range flags"), QStringLiteral("Log_head"), olderdatabase::LowRangeFlags(), true},
        {QStringLiteral("channel 5 and 6 low range"), QStringLiteral("cLatestHist"),
         channelNames(lowRange, QStringLiteral("AutoCalisLo")) + channelNames(lowRange, QStringLiteral("BeforeLoFlag"))
             + channelNames(lowRange, QStringLiteral("AfterLoFlag")) + channelNames(lowRange, QStringLiteral("Point_l"))
             + channelNames(lowRange, QStringLiteral("Unit_l")),
         true},
        {QStringLiteral("channel 5 and 6 low range"), QStringLiteral("cLatestBumpHist"),
         channelNames(lowRange, QStringLiteral("ConcentrationLoFlag"))
             + channelNames(lowRange, QStringLiteral("ResultLoFlag"))
             + channelNames(lowRange, QStringLiteral("Point_l")) + channelNames(lowRange, QStringLiteral("Unit_l")),
         true},
        {QStringLiteral("upper limits"), QStringLiteral("Log_head"),
         channelNames({1, 2, 3, 4, 5, 6}, QStringLiteral("UpperLimit")), false},
    };
    for (const auto &[what, table, added, filled] : columnSets) {
        for (const bool older : {true, false}) {
            const QString name =
                QStringLiteral("%1 of %2, %3")
                    .arg(what, table, older ? QLatin1String("older file") : QLatin1String("up to date"));
            QTest::newRow(qPrintable(name)) << table << added << older << filled;
        }
    }
}

// The type of one of the columns the schema or the upgrade gives `table`.
static schema::ColumnType columnType(const QString &table, const QString &column)
{
    const QList<schema::ColumnDefinition> definitions =
        schema::table(table).columns + schema::logHeadUpperLimitColumns();
    for (const schema::ColumnDefinition &definition : definitions)
        if (definition.name.compare(column, Qt::CaseInsensitive) == 0)
            return definition.type;
    qFatal("no column %s in %s", qPrintable(column), qPrintable(table));
}

// The columns the upgrade adds to an older file are filled in every row it holds, with 0, or ""
// for a unit (the upper limits stay Null); a file that has them keeps what its rows hold, a Null
// as much as a value, however many starts pass.
void TestDatabaseStartup::addedColumnsAloneAreFilled()
{
    QFETCH(QString, table);
    QFETCH(QStringList, added);
    QFETCH(bool, older);
    QFETCH(bool, filled);
    const QString path = newDatabase();
    if (older)
        olderdatabase::RecreateWithout(path, table, added);
    else
        upgrade(path); // as the start that made the file left it
    const auto storedValue = [&table](const QString &column) -> QVariant {
        switch (columnType(table, column)) {
        case schema::ColumnType::Varchar: return QStringLiteral("ppm");
        case schema::ColumnType::Float: return 2.5;
        default: return 1;
        }
    };
    const auto emptyValue = [&table](const QString &column) -> QVariant {
        return columnType(table, column) == schema::ColumnType::Varchar ? QVariant(QStringLiteral("")) : QVariant(0);
    };
    // What a row written without the column holds: No for a yes/no column, else Null.
    const auto leftOutValue = [&table](const QString &column) -> QVariant {
        return columnType(table, column) == schema::ColumnType::YesNo ? QVariant(0) : QVariant();
    };
    // Row 1 leaves the columns out; row 2 holds a value in each, where the file has them.
    {
        dao::Database db(path);
        db.execute(QStringLiteral("INSERT INTO [%1] (SeqNo) VALUES (1)").arg(table));
        if (older) {
            db.execute(QStringLiteral("INSERT INTO [%1] (SeqNo) VALUES (2)").arg(table));
        } else {
            QVariantList values{2};
            for (const QString &column : added)
                values << storedValue(column);
            db.execute(
                QStringLiteral("INSERT INTO [%1] (SeqNo, [%2]) VALUES (?%3)")
                    .arg(table, added.join(QStringLiteral("], [")), QStringLiteral(", ?").repeated(added.size())),
                values);
        }
    }
    upgrade(path);
    upgrade(path);

    const QStringList present = columns(path, table);
    dao::Database db(path);
    dao::Recordset rows = db.openRecordset(QStringLiteral("SELECT * FROM [%1] ORDER BY SeqNo").arg(table));
    for (int seqNo = 1; seqNo <= 2; ++seqNo, rows.moveNext()) {
        QVERIFY(!rows.atEnd());
        for (const QString &column : added) {
            const QString where = QStringLiteral("%1.%2 of row %3").arg(table, column).arg(seqNo);
            QVERIFY2(present.count(column) == 1, qPrintable(where));
            QVariant expected = leftOutValue(column);
            if (!older && seqNo == 2)
                expected = storedValue(column);
            else if (older && filled)
                expected = emptyValue(column);
            const QVariant stored = rows.field(column);
            QVERIFY2(stored.isNull() == expected.isNull(), qPrintable(where));
            QVERIFY2(stored.toString() == expected.toString(),
                     qPrintable(where + QStringLiteral(": ") + stored.toString()));
        }
    }
}

// A fill that fails takes the columns it fills with it: the file stays as it was, and the next
// start adds and fills them.
void TestDatabaseStartup::columnsComeWithTheirFillOrNotAtAll()
{
    const QString path = newDatabase();
    const QStringList flags = olderdatabase::LowRangeFlags();
    olderdatabase::RecreateWithout(path, QStringLiteral("Log_head"), flags);
    {
        dao::Database db(path);
        db.execute(QStringLiteral("INSERT INTO Log_head (SeqNo) VALUES (1), (2)"));
        db.execute(QStringLiteral("CREATE TRIGGER NoUpdate BEFORE UPDATE ON Log_head BEGIN "
                                  "SELECT RAISE(ABORT, 'no update'); END"));
    }
    {
        dao::Database db(path);
        const schema::UpgradeOutcome outcome = schema::UpgradeDatabase(db);
        QVERIFY(!outcome.held);
        QVERIFY2(outcome.failure.startsWith(QStringLiteral("no update")), qPrintable(outcome.failure));
    }
    for (const QString &flag : flags)
        QVERIFY2(!columns(path, QStringLiteral("Log_head")).contains(flag, Qt::CaseInsensitive), qPrintable(flag));
    {
        dao::Database db(path);
        db.execute(QStringLiteral("DROP TRIGGER NoUpdate"));
    }
    upgrade(path);
    dao::Database db(path);
    for (const QString &flag : flags)
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM Log_head WHERE [%1] = 0").arg(flag)).toInt(), 2);
}

void TestDatabaseStartup::storedLogQueriesGetTheirIndexes_data()
{
    QTest::addColumn<bool>("withSensorHistory");
    QTest::newRow("new file") << false;
    QTest::newRow("older file with the sensor history") << true;
}

// The upgrade makes the indexes the stored-log queries use, on the tables the file has, and a second
// upgrade keeps them.
void TestDatabaseStartup::storedLogQueriesGetTheirIndexes()
{
    QFETCH(bool, withSensorHistory);
    const QString path = newDatabase();
    if (withSensorHistory) {
        dao::Database db(path);
        db.execute(QStringLiteral("CREATE TABLE SensorHistory (SeqNo INTEGER PRIMARY KEY, RelNo INTEGER)"));
    }
    upgrade(path);
    upgrade(path);
    dao::Database db(path);
    QStringList made;
    for (dao::Recordset rows = db.openRecordset(
             QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND name LIKE 'IX!_%' ESCAPE '!'"));
         !rows.atEnd(); rows.moveNext())
        made << rows.text(QStringLiteral("name"));
    QStringList expected;
    for (const schema::IndexDefinition &index : schema::indexes())
        if (withSensorHistory || index.table != QLatin1String("SensorHistory"))
            expected << index.name;
    made.sort();
    expected.sort();
    QCOMPARE(made, expected);
    // The detail rows of a log are found through the index, not by reading the whole table.
    dao::Recordset plan =
        db.openRecordset(QStringLiteral("EXPLAIN QUERY PLAN DELETE FROM Alarm_Data WHERE RelNo = ?"), {1});
    QVERIFY(plan.text(QStringLiteral("detail")).contains(QStringLiteral("IX_Alarm_Data_RelNo")));
}

void TestDatabaseStartup::unreadableDatabaseHasNoIdentity()
{
    const QString path = QDir(m_folder->path()).filePath(QStringLiteral("KVDorin.mdb"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
    file.close();
    dao::Database db(path);
    // Its first step fails and ends the upgrade, but nobody holds it: nothing is left for another
    // start.
    const schema::UpgradeOutcome outcome = schema::UpgradeDatabase(db);
    QVERIFY(!outcome.held);
    QVERIFY2(outcome.failure.startsWith(QStringLiteral("file is not a database")), qPrintable(outcome.failure));
    QCOMPARE(failureOf([&db] { DatabaseIdentity(db); }), Failure::Kind::Database);
}

void TestDatabaseStartup::dataFolderChoice_data()
{
    QTest::addColumn<QString>("commandLineFolder");
    QTest::addColumn<QString>("dataLocation");
    QTest::addColumn<QString>("expected");
    QTest::newRow("-D: folder made, DataLocation not consulted")
        << QStringLiteral("fromSwitch") << QStringLiteral("fromSetting") << QStringLiteral("fromSwitch");
    QTest::newRow("DataLocation without -D:")
        << QString() << QStringLiteral("fromSetting") << QStringLiteral("fromSetting");
}

void TestDatabaseStartup::dataFolderChoice()
{
    QFETCH(QString, commandLineFolder);
    QFETCH(QString, dataLocation);
    QFETCH(QString, expected);
    const QDir root(m_folder->path());
    const auto inRoot = [&root](const QString &name) { return name.isEmpty() ? name : root.filePath(name); };
    Globals::CommandLineFolder = inRoot(commandLineFolder);
    Globals::DataLocation = inRoot(dataLocation);
    dialogs::Script script;
    LockedFile lock;
    QVERIFY(PrepareDatabase(lock, m_notice));
    const QDir folder(root.filePath(expected));
    QVERIFY(QFileInfo(folder.filePath(QStringLiteral("Data"))).isDir());
    QVERIFY(QFileInfo(folder.filePath(QStringLiteral("KVDorin.mdb"))).isFile());
    QVERIFY(QFileInfo(folder.filePath(QStringLiteral("KVDorin.LCK"))).isFile());
    QCOMPARE(Globals::DatabasePath, folder.filePath(QStringLiteral("KVDorin.mdb")));
    QCOMPARE(root.entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{expected});
}

void TestDatabaseStartup::folderThatCannotBeMadeEndsTheProgram()
{
    const QString folder = QDir(m_folder->path()).filePath(QStringLiteral("missing/deeper"));
    Globals::CommandLineFolder = folder;
    dialogs::Script script;
    LockedFile lock;
    QVERIFY(!PrepareDatabase(lock, m_notice));
    QVERIFY(!lock.isLocked());
    QCOMPARE(script.messages().size(), 1);
    QCOMPARE(script.messages().first().text, QStringLiteral("%1 is to confirm that you can access it.").arg(folder));
    QVERIFY(!QFileInfo::exists(folder));
}

void TestDatabaseStartup::lockHeldByAnotherCopyEndsTheProgram()
{
    const QString lockPath = QDir(m_folder->path()).filePath(QStringLiteral("KVDorin.LCK"));
    LockedFile other;
    QCOMPARE(other.lock(lockPath), LockedFile::Outcome::Locked);
    QVERIFY(other.replaceContent(LockHolder{QStringLiteral("PC01"), QStringLiteral("OPERATOR")}.content()));

    dialogs::Script script;
    LockedFile lock;
    QVERIFY(!PrepareDatabase(lock, m_notice));
    QCOMPARE(script.messages().size(), 1);
    const dialogs::Request message = script.messages().first();
    QCOMPARE(message.text, QStringLiteral("A data base is being used for OPERATOR on PC01."));
    QCOMPARE(message.icon, dialogs::Icon::None);
    QCOMPARE(message.buttons, dialogs::Buttons::Ok);
    // The database is neither created nor touched, and the holder's file stays as it was.
    QVERIFY(!QFile::exists(QDir(m_folder->path()).filePath(QStringLiteral("KVDorin.mdb"))));
    QCOMPARE(LockHolder::Read(lockPath)->user, QStringLiteral("OPERATOR"));
}

void TestDatabaseStartup::lockLeftBehindIsTakenOver()
{
    const QString lockPath = QDir(m_folder->path()).filePath(QStringLiteral("KVDorin.LCK"));
    QFile left(lockPath);
    QVERIFY(left.open(QIODevice::WriteOnly));
    left.write("PC01\r\nOPERATOR\r\nsomething longer than the new content\r\n");
    left.close();
    dialogs::Script script;
    LockedFile lock;
    QVERIFY(PrepareDatabase(lock, m_notice));
    QVERIFY(script.requests().isEmpty());
    QFile taken(lockPath);
    QVERIFY(taken.open(QIODevice::ReadOnly));
    QCOMPARE(taken.readAll(), LockHolder::ThisCopy().content());
}

void TestDatabaseStartup::lockFileThatCannotBeWrittenLeavesTheDataToLookAt_data()
{
    QTest::addColumn<int>("place");
    QTest::addColumn<QString>("reason");
    QTest::newRow("read-only folder without a lock file") << -1 << systemReason(EACCES);
    QTest::newRow("a folder of the lock file's name") << int(LockPlace::Folder) << systemReason(EISDIR);
    QTest::newRow("a link to nothing") << int(LockPlace::DanglingLink) << QStringLiteral("Is a symbolic link");
    QTest::newRow("a link to a file elsewhere") << int(LockPlace::LinkToFile) << QStringLiteral("Is a symbolic link");
}

void TestDatabaseStartup::lockFileThatCannotBeWrittenLeavesTheDataToLookAt()
{
    QFETCH(int, place);
    QFETCH(QString, reason);
    const QDir folder(m_folder->path());
    const QString path = newDatabase();
    upgrade(path);
    const QString identity = identityOf(path);
    const QString lockPath = folder.filePath(QStringLiteral("KVDorin.LCK"));
    LockedFile holder;
    if (place >= 0) {
        placeLock(folder, LockPlace(place), holder);
    } else {
        QVERIFY(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner));
        if (QFile(lockPath).open(QIODevice::WriteOnly))
            QSKIP("This user may write in any folder.");
    }

    dialogs::Script script;
    LockedFile lock;
    QVERIFY(PrepareDatabase(lock, m_notice));
    QVERIFY(!lock.isLocked());
    QVERIFY(dataaccess::LookOnly());
    QCOMPARE(Globals::DatabaseId, identity);
    QVERIFY(!QFileInfo::exists(Globals::DataFolder));

    // Nothing is told here (the window tells it once it is up); whatever would store is refused,
    // naming the folder and why.
    QVERIFY(script.messages().isEmpty());
    const QString refusal = QStringLiteral("The data in %1 can only be looked at: %2: %3\r\nNothing is stored.")
                                .arg(folder.path(), lockPath, reason);
    QCOMPARE(dataaccess::StoreRefusal(), refusal);
    QVERIFY(dataaccess::RefuseStore());
    QCOMPARE(script.messages().size(), 1);
    QCOMPARE(script.messages().constLast().text, refusal);
    QCOMPARE(script.messages().constLast().title, QStringLiteral("Data Base Error"));
    // Nothing gets past the engine either, nor through a link in the lock file's place.
    dao::Database db(path);
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM Log_Head")).toInt(), 0);
    QVERIFY_THROWS_EXCEPTION(Failure, db.execute(QStringLiteral("INSERT INTO Log_Head (SeqNo) VALUES (1)")));
    if (LockPlace(place) == LockPlace::LinkToFile) {
        QFile linked(linkedFile(folder));
        QVERIFY(linked.open(QIODevice::ReadOnly));
        QCOMPARE(linked.readAll(), QByteArray("the user's\n"));
    }
}

void TestDatabaseStartup::databaseFileThatCannotBeWrittenLeavesTheDataToLookAt_data()
{
    QTest::addColumn<bool>("older"); // a file of an older version, which the upgrade would change
    QTest::newRow("current database") << false;
    QTest::newRow("older database") << true;
}

// A database file that cannot be written, in a folder that can: the data opens for looking only,
// told once the window is up with the file and the system's reason, never the engine's words; the
// file is left as it was, its identity still read, and the lock file goes.
void TestDatabaseStartup::databaseFileThatCannotBeWrittenLeavesTheDataToLookAt()
{
    QFETCH(bool, older);
    const QDir folder(m_folder->path());
    const QString path = folder.filePath(QStringLiteral("KVDorin.mdb"));
    if (older) {
        olderdatabase::Make(path, 3);
    } else {
        newDatabase();
        upgrade(path);
    }
    const QString identity = identityOf(path);
    const auto content = [&path] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray before = content();
    const ReadOnlyFile readOnly(path);
    if (QFile(path).open(QIODevice::ReadWrite))
        QSKIP("This user may write whatever the permissions say.");

    dialogs::Script script;
    LockedFile lock;
    QVERIFY(PrepareDatabase(lock, m_notice));
    QVERIFY(script.messages().isEmpty());
    QVERIFY(m_notice.isEmpty());
    QVERIFY(dataaccess::LookOnly());
    QVERIFY(!lock.isLocked());
    QVERIFY(!QFileInfo::exists(folder.filePath(QStringLiteral("KVDorin.LCK"))));
    QCOMPARE(Globals::DatabaseId, identity);
    QCOMPARE(content(), before);

    const QString refusal = QStringLiteral("The data in %1 can only be looked at: %2: %3\r\nNothing is stored.")
                                .arg(folder.path(), path, QString::fromLocal8Bit(std::strerror(EACCES)));
    TellStartNotice(m_notice, nullptr);
    QCOMPARE(script.messages().size(), 1);
    QCOMPARE(script.messages().constFirst().text, refusal);
    QVERIFY(dataaccess::RefuseStore());
    QCOMPARE(script.messages().constLast().text, refusal);
}

// A database file that becomes unwritable while the program runs: every store is refused before
// anything is asked, naming the file and why; once it may be written again, stores go on.
void TestDatabaseStartup::databaseFileMadeUnwritableLaterRefusesStores()
{
    LockedFile lock;
    QVERIFY(PrepareDatabase(lock, m_notice));
    QVERIFY(dataaccess::StoreRefusal().isEmpty());
    {
        const ReadOnlyFile readOnly(Globals::DatabasePath);
        if (QFile(Globals::DatabasePath).open(QIODevice::ReadWrite))
            QSKIP("This user may write whatever the permissions say.");
        QCOMPARE(dataaccess::StoreRefusal(),
                 QStringLiteral("The data in %1 can only be looked at: %2: %3\r\nNothing is stored.")
                     .arg(m_folder->path(), Globals::DatabasePath, QString::fromLocal8Bit(std::strerror(EACCES))));
        dialogs::Script script;
        QVERIFY(dataaccess::RefuseStore(nullptr, QStringLiteral("Nothing was deleted.")));
        QVERIFY(script.messages().constFirst().text.startsWith(QStringLiteral("Nothing was deleted.\nThe data in ")));
    }
    QVERIFY(dataaccess::StoreRefusal().isEmpty());
    QVERIFY(!dataaccess::LookOnly());
}

void TestDatabaseStartup::damagedDatabaseIsToldAndLeftAlone_data()
{
    QTest::addColumn<bool>("sqlite");
    QTest::addColumn<QString>("reason");
    QTest::newRow("not a database") << false << QStringLiteral("file is not a database");
    QTest::newRow("a database of something else") << true << QStringLiteral("it has no table Log_head.");
}

void TestDatabaseStartup::damagedDatabaseIsToldAndLeftAlone()
{
    QFETCH(bool, sqlite);
    QFETCH(QString, reason);
    const QString path = QDir(m_folder->path()).filePath(QStringLiteral("KVDorin.mdb"));
    if (sqlite) {
        dao::Database other(path, dao::Database::Open::CreateIfMissing);
        other.execute(QStringLiteral("CREATE TABLE Notes (Line TEXT)"));
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
    }
    const QByteArray before = [&path] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();

    dialogs::Script script;
    LockedFile lock;
    QVERIFY(PrepareDatabase(lock, m_notice));
    // Told by the window once it is up, as every store is refused.
    QVERIFY(script.messages().isEmpty());
    QVERIFY(dataaccess::RefuseStore());
    QCOMPARE(script.messages().size(), 1);
    const dialogs::Request told = script.messages().constFirst();
    QVERIFY2(told.text.startsWith(QStringLiteral("The database %1 cannot be used: ").arg(path)), qPrintable(told.text));
    QVERIFY2(told.text.contains(reason), qPrintable(told.text));
    QCOMPARE(told.icon, dialogs::Icon::Critical);
    QVERIFY(Globals::DatabaseId.isEmpty());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    file.close();
    QCOMPARE(dataaccess::StoreRefusal(), told.text);

    // A good database put in its place is taken at once.
    QVERIFY(QFile::remove(path));
    modMain::CreateEmptyDatabase(path);
    QVERIFY(dataaccess::StoreRefusal().isEmpty());
    QVERIFY(!dataaccess::RefuseStore());
}

enum class FullDisk { NothingFree, RoomForTheLockFile, WritesCutAtOnce, WritesCutAfterTheLockFile };

void TestDatabaseStartup::fullDataFolderLeavesTheDataToLookAt_data()
{
    QTest::addColumn<FullDisk>("disk");
    QTest::addColumn<bool>("leftBehind"); // a lock file of a copy that ended is there
    QTest::addColumn<QString>("told");    // the file that could not be written
    QTest::addColumn<QString>("reason");

    const QString lock = QStringLiteral("KVDorin.LCK");
    const QString database = QStringLiteral("KVDorin.mdb");
    const QString noSpace = QString::fromLocal8Bit(std::strerror(ENOSPC));
    QTest::newRow("small disk, nothing free") << FullDisk::NothingFree << false << lock << noSpace;
    // Emptied, the old lock file gives back the room its new names take.
    QTest::newRow("small disk, nothing free, a lock file left behind")
        << FullDisk::NothingFree << true << database << noSpace;
    QTest::newRow("small disk, room for the lock file only")
        << FullDisk::RoomForTheLockFile << false << database << noSpace;
    QTest::newRow("writes cut at once") << FullDisk::WritesCutAtOnce << false << lock
                                        << QString::fromLocal8Bit(std::strerror(EFBIG));
    QTest::newRow("writes cut at once, a lock file left behind")
        << FullDisk::WritesCutAtOnce << true << lock << QString::fromLocal8Bit(std::strerror(EFBIG));
    // The new database cannot be written either.
    QTest::newRow("writes cut after the lock file")
        << FullDisk::WritesCutAfterTheLockFile << false << database << QString::fromLocal8Bit(std::strerror(EFBIG));
}

// A data folder that takes nothing more: the data opens for looking only, told once with the file
// and the reason, and neither an empty lock file nor a database is left behind; with room again,
// the next start takes the folder as usual.
void TestDatabaseStartup::fullDataFolderLeavesTheDataToLookAt()
{
    QFETCH(FullDisk, disk);
    QFETCH(bool, leftBehind);
    QFETCH(QString, told);
    QFETCH(QString, reason);
    std::optional<SmallDisk> smallDisk;
    QString folder = m_folder->path();
    if (disk == FullDisk::NothingFree || disk == FullDisk::RoomForTheLockFile) {
        smallDisk.emplace();
        if (!smallDisk->mounted())
            QSKIP("No file system can be mounted here");
        folder = smallDisk->dir().path();
        Globals::DataLocation = folder;
    }
    const QDir dataDir(folder);
    if (leftBehind) {
        QFile left(dataDir.filePath(QStringLiteral("KVDorin.LCK")));
        QVERIFY(left.open(QIODevice::WriteOnly));
        QVERIFY(left.write("PC01\r\nOPERATOR\r\n") > 0);
    }
    if (smallDisk)
        smallDisk->leaveFree(disk == FullDisk::RoomForTheLockFile ? 8 * 1024 : 0);
    std::optional<FileSizeLimit> cut;
    if (disk == FullDisk::WritesCutAtOnce)
        cut.emplace(0);
    else if (disk == FullDisk::WritesCutAfterTheLockFile)
        cut.emplace(1024);

    dialogs::Script script;
    LockedFile lock;
    QVERIFY(PrepareDatabase(lock, m_notice));
    cut.reset();
    QVERIFY(script.messages().isEmpty());
    QVERIFY(!lock.isLocked());
    QVERIFY(dataaccess::LookOnly());
    QVERIFY(!QFileInfo::exists(dataDir.filePath(QStringLiteral("KVDorin.LCK"))));
    QVERIFY(!QFileInfo::exists(dataDir.filePath(QStringLiteral("KVDorin.mdb"))));

    // Told once the window is up, as every store is refused: the folder, the file and the reason.
    QVERIFY(dataaccess::RefuseStore());
    QCOMPARE(script.messages().size(), 1);
    const QString text = script.messages().constFirst().text;
    const QString start =
        QStringLiteral("The data in %1 can only be looked at: %2: ").arg(folder, dataDir.filePath(told));
    QVERIFY2(text.startsWith(start), qPrintable(text));
    QVERIFY2(text.contains(reason), qPrintable(text));
    QVERIFY2(text.endsWith(QStringLiteral("\r\nNothing is stored.")), qPrintable(text));

    // With room again, the next start writes.
    if (smallDisk)
        QVERIFY(QFile::remove(dataDir.filePath(QStringLiteral(".filler"))));
    dataaccess::SetWritable();
    LockedFile next;
    QVERIFY(PrepareDatabase(next, m_notice));
    QVERIFY(next.isLocked());
    QVERIFY(!dataaccess::LookOnly());
    QVERIFY(dataaccess::StoreRefusal().isEmpty());
    QCOMPARE(LockHolder::Read(dataDir.filePath(QStringLiteral("KVDorin.LCK")))->content(),
             LockHolder::ThisCopy().content());
}

enum class WriteFault { FileSizeLimitAtItsSize, FileSizeLimitBelowItsSize, FullDisk, EngineRefusal, UnreadableList };

void TestDatabaseStartup::startThatCannotWriteItsWorkLeavesTheDataToLookAt_data()
{
    QTest::addColumn<WriteFault>("fault");
    QTest::addColumn<QString>("unwritten"); // the file or folder told, in the data folder
    QTest::addColumn<QString>("cause");     // how the reason told begins
    const QString database = QStringLiteral("KVDorin.mdb");
    QTest::newRow("upgrade past a file-size limit")
        << WriteFault::FileSizeLimitAtItsSize << database << QString::fromLocal8Bit(std::strerror(EFBIG));
    // The engine could not roll back a write past the limit: nothing is tried.
    QTest::newRow("database larger than the file-size limit")
        << WriteFault::FileSizeLimitBelowItsSize << database << QString::fromLocal8Bit(std::strerror(EFBIG));
    QTest::newRow("upgrade on a full disk")
        << WriteFault::FullDisk << database << QString::fromLocal8Bit(std::strerror(ENOSPC));
    QTest::newRow("upgrade refused by the engine") << WriteFault::EngineRefusal << database << "no update";
    QTest::newRow("recovery whose list cannot be read")
        << WriteFault::UnreadableList << QStringLiteral("Data") << "Cannot read ";
}

// The upgrade of an older database or the recovery of the trend files fails for another cause than
// a hold: the data opens for looking only, told once the window is up as a folder that cannot be
// written is, with the cause; the database stays as it was (the engine rolls the step back and
// nothing after it writes, not even the identity), no journal stays, and the lock file goes. Once
// the cause is gone, the next start writes: it upgrades, stores the identity and settles the files.
void TestDatabaseStartup::startThatCannotWriteItsWorkLeavesTheDataToLookAt()
{
    QFETCH(WriteFault, fault);
    QFETCH(QString, unwritten);
    QFETCH(QString, cause);
    constexpr int rows = 100;
    std::optional<SmallDisk> smallDisk;
    QString folder = m_folder->path();
    if (fault == WriteFault::FullDisk) {
        smallDisk.emplace();
        if (!smallDisk->mounted())
            QSKIP("No file system can be mounted here");
        folder = smallDisk->dir().path();
        Globals::DataLocation = folder;
    }
    const QDir dataDir(folder);
    const QString path = dataDir.filePath(QStringLiteral("KVDorin.mdb"));
    const QString list = dataDir.filePath(QStringLiteral("Data/Placed trend files.txt"));
    olderdatabase::Make(path, rows);
    if (fault == WriteFault::EngineRefusal) {
        dao::Database db(path);
        db.execute(QStringLiteral("CREATE TRIGGER NoUpdate BEFORE UPDATE ON Log_head BEGIN "
                                  "SELECT RAISE(ABORT, 'no update'); END"));
    } else if (fault == WriteFault::UnreadableList) {
        upgrade(path);
        QVERIFY(QDir().mkpath(list)); // a folder in the list's place
    }
    const auto fileBytes = [&path] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray before = fileBytes();
    if (smallDisk)
        smallDisk->leaveFree(8 * 1024);
    std::optional<FileSizeLimit> limit;
    if (fault == WriteFault::FileSizeLimitAtItsSize)
        limit.emplace(rlim_t(before.size()));
    else if (fault == WriteFault::FileSizeLimitBelowItsSize)
        limit.emplace(rlim_t(before.size() / 2));

    dialogs::Script script;
    LockedFile lock;
    QVERIFY(PrepareDatabase(lock, m_notice));
    limit.reset();
    QVERIFY(script.messages().isEmpty());
    QCOMPARE(m_notice, QString());
    QVERIFY(dataaccess::LookOnly());
    QVERIFY(!lock.isLocked());
    QVERIFY(!QFileInfo::exists(dataDir.filePath(QStringLiteral("KVDorin.LCK"))));
    QVERIFY(fileBytes() == before);
    QVERIFY(!QFileInfo::exists(path + QStringLiteral("-journal")));
    QVERIFY(Globals::DatabaseId.isEmpty());

    // Whatever would store is refused, naming the folder, what could not be written and why.
    const QString refusal = dataaccess::StoreRefusal();
    const QString head =
        QStringLiteral("The data in %1 can only be looked at: %2: %3").arg(folder, dataDir.filePath(unwritten), cause);
    QVERIFY2(refusal.startsWith(head), qPrintable(refusal));
    QVERIFY2(refusal.endsWith(QStringLiteral("\r\nNothing is stored.")), qPrintable(refusal));
    QVERIFY_THROWS_EXCEPTION(Failure, dao::Database(path).execute(QStringLiteral("DELETE FROM Log_head")));

    dataaccess::SetWritable();
    if (smallDisk)
        QVERIFY(QFile::remove(dataDir.filePath(QStringLiteral(".filler"))));
    if (fault == WriteFault::EngineRefusal)
        dao::Database(path).execute(QStringLiteral("DROP TRIGGER NoUpdate"));
    if (fault == WriteFault::UnreadableList)
        QVERIFY(QDir(list).removeRecursively());
    LockedFile next;
    QVERIFY(PrepareDatabase(next, m_notice));
    QCOMPARE(m_notice, QString());
    QVERIFY(next.isLocked());
    QVERIFY(!dataaccess::LookOnly());
    QCOMPARE(Globals::DatabaseId.size(), 36);
    dao::Database db(path);
    for (const QString &flag : olderdatabase::LowRangeFlags())
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM Log_head WHERE [%1] = 0").arg(flag)).toInt(), rows);
}

// The trend files of an import cut short, with a stored trend log whose LogNo the start cannot
// read: the rest is settled and what could not be read is the start's notice.
void TestDatabaseStartup::trendFilesItCouldNotSettleAreTheStartsNotice()
{
    const CutStoreData cut(m_folder->path());
    dialogs::Script script;
    LockedFile lock;
    QVERIFY(PrepareDatabase(lock, m_notice));
    QVERIFY(script.messages().isEmpty());
    QCOMPARE(m_notice, cut.notice());
    QVERIFY(QFileInfo::exists(cut.kept));
    QVERIFY(!QFileInfo::exists(cut.stray));
    QVERIFY(!QFileInfo::exists(cut.list));
    QFile unsettled(cut.unsettled);
    QVERIFY(unsettled.open(QIODevice::ReadOnly));
    QCOMPARE(unsettled.readAll(), QFile::encodeName(QDir(cut.data).relativeFilePath(cut.kept)) + '\n');
    unsettled.close();
    lock.removeAndUnlock();

    // A start with nothing left to settle has nothing to tell.
    QVERIFY(unsettled.remove());
    LockedFile next;
    QVERIFY(PrepareDatabase(next, m_notice));
    QCOMPARE(m_notice, QString());
}

enum class FolderMove { Moved, MovedReachedByLink, Copied, ReachedByLink };

namespace {

// The logs a deletion of January cut short leaves: January's trend logs, whose files it noted, and
// February's, which stay.
QList<StoredLog> januaryAndFebruary()
{
    QList<StoredLog> logs;
    for (int k = 1; k <= 40; ++k)
        logs << StoredLog(k, LogType::IntervalTrend);
    for (int k = 41; k <= 43; ++k)
        logs << StoredLog(k, LogType::AlarmTrend).withMonth(QStringLiteral("02/24"));
    return logs;
}

bool copyFolder(const QString &from, const QString &to)
{
    if (!QDir().mkpath(to))
        return false;
    for (const QFileInfo &entry : QDir(from).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QString target = QDir(to).filePath(entry.fileName());
        if (entry.isDir() ? !copyFolder(entry.filePath(), target) : !QFile::copy(entry.filePath(), target))
            return false;
    }
    return true;
}

} // namespace

void TestDatabaseStartup::dataFolderMovedAfterACutDeletionIsSettled_data()
{
    QTest::addColumn<FolderMove>("move");
    QTest::newRow("moved") << FolderMove::Moved;
    QTest::newRow("moved, then reached by a link") << FolderMove::MovedReachedByLink;
    QTest::newRow("copied, the copy started") << FolderMove::Copied;
    QTest::newRow("reached by a link where it lies") << FolderMove::ReachedByLink;
}

// A Delete of a month of trend logs cut short as it began to remove their files, then the data
// folder moved, copied or reached by a link before the next start: that start removes the month's
// files and the list wherever the folder now lies, and has nothing to tell; the logs still stored
// keep their files. The folder a copy was made of stays as the deletion left it.
void TestDatabaseStartup::dataFolderMovedAfterACutDeletionIsSettled()
{
    QFETCH(FolderMove, move);
    QDir root(m_folder->path());
    const QString before = root.filePath(QStringLiteral("Before"));
    const QString after = root.filePath(QStringLiteral("After"));
    const QString link = root.filePath(QStringLiteral("Link"));
    QVERIFY(root.mkpath(before));
    const CutDeletionData cut(before, januaryAndFebruary(), QStringLiteral("01/24"));
    QVERIFY(cut.cut);
    QVERIFY(QFileInfo::exists(cut.list));
    const QStringList leftByTheDeletion = StoredLogs::DataFolderFiles();

    switch (move) {
    case FolderMove::Moved: QVERIFY(root.rename(before, after)); break;
    case FolderMove::MovedReachedByLink:
        QVERIFY(root.rename(before, after));
        QVERIFY(QFile::link(after, link));
        break;
    case FolderMove::Copied: QVERIFY(copyFolder(before, after)); break;
    case FolderMove::ReachedByLink: QVERIFY(QFile::link(before, link)); break;
    }
    const bool throughLink = move == FolderMove::MovedReachedByLink || move == FolderMove::ReachedByLink;
    Globals::DataLocation = throughLink ? link : after;

    dialogs::Script script;
    LockedFile lock;
    QVERIFY(PrepareDatabase(lock, m_notice));
    QCOMPARE(m_notice, QString());
    QVERIFY(script.messages().isEmpty());
    QCOMPARE(StoredLogs::StoredSeqNos(Globals::DatabasePath), cut.kept);
    QCOMPARE(StoredLogs::DataFolderFiles(), cut.keptFiles);
    lock.removeAndUnlock();
    if (move == FolderMove::Copied) {
        Globals::DataFolder = QDir(before).filePath(QStringLiteral("Data"));
        QCOMPARE(StoredLogs::DataFolderFiles(), leftByTheDeletion);
    }
}

// The list of a version that named the files by their absolute paths, in a data folder moved since:
// its lines lie in no folder the start may touch. The start removes nothing, keeps the lines in its
// own list for the starts after it and tells so in its notice, naming the list, the folder, how many
// lines and the first; so does the next start. Once the folder is back where the list was written,
// the start settles the files as they are listed.
void TestDatabaseStartup::olderListOfAMovedDataFolderIsToldAndKept()
{
    QDir root(m_folder->path());
    const QString before = root.filePath(QStringLiteral("Before"));
    const QString after = root.filePath(QStringLiteral("After"));
    QVERIFY(root.mkpath(before));
    const CutDeletionData cut(before, januaryAndFebruary(), QStringLiteral("01/24"));
    QVERIFY(cut.cut);
    QByteArray older;
    for (const QString &file : cut.listed)
        older += QFile::encodeName(file) + '\n';
    {
        QFile list(cut.list);
        QVERIFY(list.open(QIODevice::WriteOnly) && list.write(older) == older.size());
    }
    const QStringList leftByTheDeletion = StoredLogs::DataFolderFiles();
    QVERIFY(root.rename(before, after));
    Globals::DataLocation = after;

    const QString unsettled = QDir(after).filePath(QStringLiteral("Data/Unsettled trend files.txt"));
    const QString told = QStringLiteral("%1 names %2 trend files of an interrupted import or deletion outside the "
                                        "data folder %3, which may have moved. The first:\r\n%4\r\nNothing "
                                        "outside it is removed; the list stays for the next start.")
                             .arg(unsettled)
                             .arg(cut.listed.size())
                             .arg(QDir(after).filePath(QStringLiteral("Data")), cut.listed.constFirst());
    QStringList keptForLater = leftByTheDeletion;
    keptForLater.removeOne(QStringLiteral("Placed trend files.txt"));
    keptForLater << QStringLiteral("Unsettled trend files.txt");
    keptForLater.sort();
    for (int start = 1; start <= 2; ++start) {
        LockedFile lock;
        QVERIFY(PrepareDatabase(lock, m_notice));
        QCOMPARE(m_notice, told);
        QCOMPARE(StoredLogs::DataFolderFiles(), keptForLater);
        QFile list(unsettled);
        QVERIFY(list.open(QIODevice::ReadOnly));
        QCOMPARE(list.readAll(), older);
    }

    QVERIFY(root.rename(after, before));
    Globals::DataLocation = before;
    LockedFile lock;
    QVERIFY(PrepareDatabase(lock, m_notice));
    QCOMPARE(m_notice, QString());
    QCOMPARE(StoredLogs::DataFolderFiles(), cut.keptFiles);
    QCOMPARE(StoredLogs::StoredSeqNos(Globals::DatabasePath), cut.kept);
}

void TestDatabaseStartup::listTheStartCannotUseIsToldInAFewWords_data()
{
    // The list of placed trend files ("OUTSIDE" standing for a folder beside the data folder), and
    // the notice, "LIST" standing for the start's own list, "DATA" for the data folder.
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QString>("notice");

    const QString oneOut = QStringLiteral("LIST names 1 trend file of an interrupted import or deletion outside the "
                                          "data folder DATA, which may have moved:\r\n%1\r\nNothing outside it "
                                          "is removed; the list stays for the next start.");
    QTest::newRow("one line leading out")
        << QByteArray("OUTSIDE/24/01/LOG1_T1_L1.Dat\n") << oneOut.arg(QStringLiteral("OUTSIDE/24/01/LOG1_T1_L1.Dat"));
    QByteArray manyOut;
    for (int k = 1; k <= 2000; ++k)
        manyOut += "OUTSIDE/24/01/LOG" + QByteArray::number(k) + "_T1_L1.Dat\n";
    QTest::newRow("2,000 lines leading out")
        << manyOut
        << QStringLiteral("LIST names 2000 trend files of an interrupted import or deletion outside the data "
                          "folder DATA, which may have moved. The first:\r\nOUTSIDE/24/01/LOG1_T1_L1.Dat\r\n"
                          "Nothing outside it is removed; the list stays for the next start.");
    QTest::newRow("a line of zeros")
        << QByteArray(5, '\0')
        << QStringLiteral("LIST holds 1 line that is no path of a trend file: the list was damaged or edited:\r\n"
                          "%1\r\nNothing is removed for it; it stays in the list for the next start.")
               .arg(QString(5, QChar(0x2400)));
    QTest::newRow("lines of both kinds")
        << QByteArray("garbage\nOUTSIDE/24/01/LOG1_T1_L1.Dat\nmore garbage\r\n")
        << oneOut.arg(QStringLiteral("OUTSIDE/24/01/LOG1_T1_L1.Dat")) + QStringLiteral("\n\n")
               + QStringLiteral("LIST holds 2 lines that are no path of a trend file: the list was damaged or "
                                "edited. The first:\r\ngarbage\r\nNothing is removed for them; they stay in the "
                                "list for the next start.");
    QTest::newRow("one line of 20 MB")
        << QByteArray(20 << 20, 'A')
        << QStringLiteral("DATA/Placed trend files (set aside).txt is a list of trend files larger than any this "
                          "program writes: it was set aside unread under this name, and nothing it names was "
                          "removed.");
    QTest::newRow("a line of 150 paragraph separators")
        << paragraphseparators::line() + '\n'
        << QStringLiteral("LIST holds 1 line that is no path of a trend file: the list was damaged or edited:\r\n"
                          "%1\r\nNothing is removed for it; it stays in the list for the next start.")
               .arg(paragraphseparators::shown());
}

// A list of placed trend files that the start cannot use, whatever it holds (a line that leads out
// of the data folder, zeros a disk kept after a power cut, a line longer than any path): the start
// tells what it found in a few words, one line of the list at most and that one cut short, one file
// and one line told in the singular, and removes nothing.
void TestDatabaseStartup::listTheStartCannotUseIsToldInAFewWords()
{
    QFETCH(QByteArray, list);
    QFETCH(QString, notice);
    const QDir root(m_folder->path());
    const QString outside = root.filePath(QStringLiteral("Outside"));
    const QString data = root.filePath(QStringLiteral("Data"));
    QVERIFY(QDir().mkpath(outside + QStringLiteral("/24/01")));
    QVERIFY(QDir().mkpath(data));
    const QString outsideFile = outside + QStringLiteral("/24/01/LOG1_T1_L1.Dat");
    {
        QFile file(outsideFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        list.replace("OUTSIDE", QFile::encodeName(outside));
        QFile placed(QDir(data).filePath(QStringLiteral("Placed trend files.txt")));
        QVERIFY(placed.open(QIODevice::WriteOnly) && placed.write(list) == list.size());
    }
    notice.replace(QStringLiteral("LIST"), QDir(data).filePath(QStringLiteral("Unsettled trend files.txt")))
        .replace(QStringLiteral("OUTSIDE"), outside)
        .replace(QStringLiteral("DATA"), data);

    dialogs::Script script;
    LockedFile lock;
    QVERIFY(PrepareDatabase(lock, m_notice));
    QVERIFY(script.messages().isEmpty());
    QVERIFY2(m_notice.size() < 2000, qPrintable(QString::number(m_notice.size())));
    QCOMPARE(m_notice, notice);
    QVERIFY(QFileInfo::exists(outsideFile));
}

void TestDatabaseStartup::listsSetAsideAreToldByTheirNamesNow_data()
{
    // What stands in place of each list ("FOLDER" for a folder, "OUTSIDE" standing for a folder
    // beside the data folder), the notice ("DATA" for the data folder) and the reason the data is
    // only looked at, if it is.
    QTest::addColumn<QByteArray>("placed");
    QTest::addColumn<QByteArray>("unsettled");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<QString>("lookOnly");
    const QByteArray tooLong = QByteArray(4096, 'A') + '\n';
    const QString setAside = QStringLiteral("DATA/%1 (set aside).txt is a list of trend files larger than any this "
                                            "program writes: it was set aside unread under this name, and nothing it "
                                            "names was removed.");
    QTest::newRow("the start's own list set aside, a line of the store's kept in a new one")
        << QByteArray("OUTSIDE/24/01/LOG1_T1_L1.Dat\n") << tooLong
        << setAside.arg(QStringLiteral("Unsettled trend files")) + QStringLiteral("\n\n")
               + QStringLiteral("DATA/Unsettled trend files.txt names 1 trend file of an interrupted import or "
                                "deletion outside the data folder DATA, which may have moved:\r\n"
                                "OUTSIDE/24/01/LOG1_T1_L1.Dat\r\nNothing outside it is removed; the list stays for "
                                "the next start.")
        << QString();
    QTest::newRow("the store's list set aside, the start's own list a folder")
        << tooLong << QByteArray("FOLDER") << setAside.arg(QStringLiteral("Placed trend files"))
        << QStringLiteral("DATA: Cannot read DATA/Unsettled trend files.txt: %1").arg(systemReason(EISDIR));
}

// A list set aside is told by the name it has now, whatever the start does after: where the start
// keeps the lines of the other list in a new list of the old one's name, and where the other list
// cannot be read, which leaves the data to look at.
void TestDatabaseStartup::listsSetAsideAreToldByTheirNamesNow()
{
    QFETCH(QByteArray, placed);
    QFETCH(QByteArray, unsettled);
    QFETCH(QString, notice);
    QFETCH(QString, lookOnly);
    const QDir root(m_folder->path());
    const QString outside = root.filePath(QStringLiteral("Outside"));
    const QDir data(root.filePath(QStringLiteral("Data")));
    QVERIFY(QDir().mkpath(data.path()));
    const auto place = [&](const QString &name, QByteArray content) {
        const QString path = data.filePath(name);
        if (content == "FOLDER")
            return QDir().mkpath(path);
        content.replace("OUTSIDE", QFile::encodeName(outside));
        QFile list(path);
        return list.open(QIODevice::WriteOnly) && list.write(content) == content.size();
    };
    QVERIFY(place(QStringLiteral("Placed trend files.txt"), placed));
    QVERIFY(place(QStringLiteral("Unsettled trend files.txt"), unsettled));

    dialogs::Script script;
    LockedFile lock;
    QVERIFY(PrepareDatabase(lock, m_notice));
    QCOMPARE(m_notice,
             QString(notice).replace(QStringLiteral("OUTSIDE"), outside).replace(QStringLiteral("DATA"), data.path()));
    QCOMPARE(dataaccess::LookOnly(), !lookOnly.isEmpty());
    if (!lookOnly.isEmpty())
        QCOMPARE(dataaccess::StoreRefusal(),
                 QStringLiteral("The data in %1 can only be looked at: %2\r\nNothing is stored.")
                     .arg(root.path(), QString(lookOnly).replace(QStringLiteral("DATA"), data.path())));
}

// A start on a sound database that holds logs only reads it: no statement of the upgrade, the
// recovery or the identity writes, so that none waits for another program's write lock.
void TestDatabaseStartup::startOnASoundDatabaseWritesNothing()
{
    {
        LockedFile first;
        QVERIFY(PrepareDatabase(first, m_notice));
        // A download: the logs of every kind, and the instrument's latest results. They leave Null
        // in columns the upgrade adds to an older file, which an up-to-date file keeps.
        const QString image = QDir(m_folder->path()).filePath(QStringLiteral("KVDorin.DAT"));
        QVERIFY(everylogimage::build().save(image));
        clsInstrument instrument;
        instrument.setSerialNo(QStringLiteral("A1234"));
        LogImport import(image, QStringLiteral("KV-Dorin"), instrument, {}, {});
        QVERIFY(import.ImportAll());
        instrument.HistoryUpdate();
        dao::Database db(Globals::DatabasePath);
        const QList<std::pair<QString, QString>> leftNull{
            {QStringLiteral("Log_Head"), QStringLiteral("Gas6LoFlag")},
            {QStringLiteral("cLatestHist"), QStringLiteral("Gas5Unit_l")},
            {QStringLiteral("cLatestBumpHist"), QStringLiteral("Gas6Point_l")},
        };
        for (const auto &[table, column] : leftNull) {
            const QString sql = QStringLiteral("SELECT count(*) FROM [%1] WHERE [%2] IS NULL").arg(table, column);
            QVERIFY2(db.scalar(sql).toInt() > 0, qPrintable(column));
        }
        first.removeAndUnlock();
    }
    const QString identity = Globals::DatabaseId;
    QStringList statements;
    QStringList writes;
    {
        const StatementTrace trace([&](quintptr, sqlite3_stmt *statement, const char *sql) {
            statements << QString::fromUtf8(sql);
            if (!sqlite3_stmt_readonly(statement))
                writes << QString::fromUtf8(sql);
        });
        LockedFile next;
        QVERIFY(PrepareDatabase(next, m_notice));
    }
    QVERIFY2(!statements.isEmpty(), "the start's statements were not traced");
    QVERIFY2(writes.isEmpty(), qPrintable(writes.join(QLatin1Char('\n'))));
    QCOMPARE(Globals::DatabaseId, identity);
    QCOMPARE(m_notice, QString());
}

enum class StoredState { Sound, Older, WithoutIdentity, CutStore };

void TestDatabaseStartup::startWhileAnotherProgramHoldsTheDatabase_data()
{
    using Hold = OtherProgram::Hold;
    QTest::addColumn<Hold>("hold");
    QTest::addColumn<StoredState>("state");
    QTest::addColumn<QList<int>>("left"); // the steps left for the next start, by their texts
    QTest::addColumn<bool>("waits");      // a step meets the lock and waits for it
    const int upgrade = 308;
    const int recovery = 309;
    const int identity = 310;
    const QList<std::tuple<QString, Hold, StoredState, QList<int>, bool>> rows{
        {QStringLiteral("sound"), Hold::Write, StoredState::Sound, {}, false},
        {QStringLiteral("sound"), Hold::Read, StoredState::Sound, {}, false},
        {QStringLiteral("sound"), Hold::Exclusive, StoredState::Sound, {upgrade, identity}, false},
        {QStringLiteral("older"), Hold::Write, StoredState::Older, {upgrade}, true},
        {QStringLiteral("older"), Hold::Read, StoredState::Older, {upgrade}, true},
        {QStringLiteral("without identity"), Hold::Write, StoredState::WithoutIdentity, {identity}, true},
        {QStringLiteral("a store cut short"),
         Hold::Exclusive,
         StoredState::CutStore,
         {upgrade, recovery, identity},
         false},
    };
    for (const auto &[what, hold, state, left, waits] : rows)
        QTest::newRow(qPrintable(what + QStringLiteral(", ") + OtherProgram::name(hold)))
            << hold << state << left << waits;
}

// Another program holds the database as the program starts: the start ends well within a few
// seconds, with the window's events handled while it waits, and tells once what it left for the
// next start and why; the stored logs stay as they were. Once the lock is gone, the next start does
// what was left.
void TestDatabaseStartup::startWhileAnotherProgramHoldsTheDatabase()
{
    QFETCH(OtherProgram::Hold, hold);
    QFETCH(StoredState, state);
    QFETCH(QList<int>, left);
    QFETCH(bool, waits);
    std::optional<CutStoreData> cutStore;
    QString identity;
    if (state == StoredState::CutStore) {
        cutStore.emplace(m_folder->path());
    } else {
        const QString path = newDatabase();
        if (state == StoredState::Older)
            olderdatabase::RecreateWithout(path, QStringLiteral("Log_head"), olderdatabase::LowRangeFlags());
        StoredLogs(path).add({StoredLog(1, LogType::IntervalTrend), StoredLog(2, LogType::AlarmEvents)});
        // An earlier start upgraded a database of this program, and gave it its identity.
        if (state != StoredState::Older)
            upgrade(path);
        if (state != StoredState::WithoutIdentity)
            identity = identityOf(path);
    }
    const QString path = QDir(m_folder->path()).filePath(QStringLiteral("KVDorin.mdb"));
    const auto storedRows = [&path] {
        dao::Database db(path);
        QStringList rows;
        for (dao::Recordset row = db.openRecordset(QStringLiteral("SELECT SeqNo, Types, LogNo, Names FROM Log_Head "
                                                                  "ORDER BY SeqNo"));
             !row.atEnd(); row.moveNext())
            rows << QStringList{row.text(QStringLiteral("SeqNo")), row.text(QStringLiteral("Types")),
                                row.text(QStringLiteral("LogNo")), row.text(QStringLiteral("Names"))}
                        .join(QLatin1Char('|'));
        return rows;
    };
    const QStringList rowsBefore = storedRows();

    std::optional<OtherProgram> other(std::in_place, path, hold);
    const TimerTicks ticks;
    dialogs::Script script;
    QElapsedTimer clock;
    clock.start();
    {
        LockedFile lock;
        QVERIFY(PrepareDatabase(lock, m_notice));
        lock.removeAndUnlock();
    }
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(script.messages().isEmpty());
    if (waits)
        QVERIFY(ticks.count() > 0);

    QString expected;
    if (!left.isEmpty()) {
        QStringList steps;
        for (const int step : std::as_const(left))
            steps << modMain::LoadText(step);
        expected = modMain::LoadText(307, {steps.join(QLatin1Char('\n'))}) + QLatin1Char('\n')
                   + modMain::LoadText(306, {QDir::toNativeSeparators(path)});
    }
    QCOMPARE(m_notice, expected);
    QCOMPARE(Globals::DatabaseId, left.contains(310) ? QString() : identity);
    if (cutStore)
        QVERIFY(QFileInfo::exists(cutStore->stray));
    other.reset();
    QCOMPARE(storedRows(), rowsBefore);

    LockedFile next;
    QVERIFY(PrepareDatabase(next, m_notice));
    QCOMPARE(m_notice, cutStore ? cutStore->notice() : QString());
    QCOMPARE(Globals::DatabaseId.size(), 36);
    if (!identity.isEmpty() && state != StoredState::WithoutIdentity)
        QCOMPARE(Globals::DatabaseId, identity);
    for (const QString &flag : olderdatabase::LowRangeFlags())
        QVERIFY2(columns(path, QStringLiteral("Log_head")).contains(flag), qPrintable(flag));
    if (cutStore)
        QVERIFY(!QFileInfo::exists(cutStore->stray));
    QCOMPARE(storedRows(), rowsBefore);
}

QTEST_GUILESS_MAIN(TestDatabaseStartup)
#include "tst_databasestartup.moc"
