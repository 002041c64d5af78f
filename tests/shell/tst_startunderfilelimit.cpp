// The program's real start as a user's shell starts it under a file-size limit (ulimit -f): the
// kvdorin program in a child process (StartedProgram.h), with SIGXFSZ at its default disposition
// whatever this process does with it, and the limit set in the child alone.

#include "OlderDatabase.h"
#include "StartedProgramFolders.h"

#include "core/DataAccess.h"
#include "core/DatabaseSchema.h"
#include "core/DatabaseUpgrade.h"
#include "core/Globals.h"
#include "core/TextIds.h"
#include "core/TextResources.h"
#include "platform/dao.h"
#include "shell/DatabaseStartup.h"
#include "shell/LockHolder.h"
#include "support/SavedProgramState.h"
#include "support/StoredLogs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>

#include <sys/resource.h>

namespace {

// Rows of the older database: enough that the upgrade's fill must grow the file.
constexpr int kOlderRows = 2000;

// What the program's child runs before the program starts (StartedProgram): no file it writes can
// grow past `limit` bytes.
std::function<void()> fileSizeLimit(qint64 limit)
{
    return [limit] {
        rlimit fileSize{};
        ::getrlimit(RLIMIT_FSIZE, &fileSize);
        fileSize.rlim_cur = rlim_t(limit);
        ::setrlimit(RLIMIT_FSIZE, &fileSize);
    };
}

} // namespace

enum class StoredData {
    None,       // no database yet: the start makes one
    Older,      // a database of an older version: the start upgrades it
    OlderLarge, // the same, larger than the limit
    Sound,      // a database this version made and gave its identity
};

class TestStartUnderFileSizeLimit : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void startIsToldAndLeavesNothingHalfWritten_data();
    void startIsToldAndLeavesNothingHalfWritten();

private:
    QString startPath(const QString &name) const { return m_folders->startPath(name); }
    QString dataPath(const QString &name) const { return m_folders->dataPath(name); }
    // Lays out the stored data; the limit under which the start cannot write it, in bytes.
    qint64 layOut(StoredData stored);
    // What the data folder holds but for the "Data" folder, which holds nothing.
    QStringList dataFiles() const;
    // The start without a limit: its window comes up with the data taken to write, the database
    // made or upgraded, with its identity.
    void startsNormally();
    // A log stored into the data the program left goes through.
    void storesALog();

    std::optional<SavedProgramState> m_saved;
    std::optional<StartedProgramFolders> m_folders;
};

void TestStartUnderFileSizeLimit::init()
{
    m_saved.emplace();
    m_folders.emplace();
    modMain::setTextLanguage(modMain::TextLanguage::English);
}

void TestStartUnderFileSizeLimit::cleanup()
{
    m_folders.reset();
    m_saved.reset();
}

qint64 TestStartUnderFileSizeLimit::layOut(StoredData stored)
{
    const QString database = dataPath(QStringLiteral("KVDorin.mdb"));
    switch (stored) {
    case StoredData::None: {
        const QTemporaryDir scratch;
        const QString made = QDir(scratch.path()).filePath(QStringLiteral("KVDorin.mdb"));
        modMain::CreateEmptyDatabase(made);
        return QFileInfo(made).size() / 2;
    }
    case StoredData::Older:
    case StoredData::OlderLarge: {
        olderdatabase::Make(database, kOlderRows);
        const qint64 size = QFileInfo(database).size();
        return stored == StoredData::Older ? size : size / 2;
    }
    case StoredData::Sound: {
        modMain::CreateEmptyDatabase(database);
        dao::Database db(database);
        schema::UpgradeDatabase(db);
        databasestartup::DatabaseIdentity(db);
        return 0;
    }
    }
    return -1;
}

QStringList TestStartUnderFileSizeLimit::dataFiles() const
{
    const QDir folder(m_folders->data());
    QStringList files = folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    if (files.removeAll(QStringLiteral("Data")) > 0)
        files += QDir(folder.filePath(QStringLiteral("Data")))
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    return files;
}

void TestStartUnderFileSizeLimit::startsNormally()
{
    // The start folder's communication log begins anew at each start; its first line tells that
    // the window is up.
    QFile::remove(startPath(QStringLiteral("SerialLog.log")));
    const std::unique_ptr<StartedProgram> program = m_folders->startProgram();
    QVERIFY2(program->windowUp(), qPrintable(program->ending()));
    const std::optional<LockHolder> holder = LockHolder::Read(dataPath(QStringLiteral("KVDorin.LCK")));
    QVERIFY(holder);
    QCOMPARE(holder->content(), LockHolder::ThisCopy().content());
    dao::Database db(dataPath(QStringLiteral("KVDorin.mdb")));
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM M_RIGHTUSE WHERE ADMIN = 'CERTIFICATE'")).toInt(), 1);
    const QStringList columns = db.columnNames(QStringLiteral("Log_head"));
    for (const QString &flag : olderdatabase::LowRangeFlags())
        QVERIFY2(columns.contains(flag, Qt::CaseInsensitive), qPrintable(flag));
    QVERIFY(!QFileInfo::exists(dataPath(QStringLiteral("KVDorin.mdb-journal"))));
}

void TestStartUnderFileSizeLimit::storesALog()
{
    Globals::DatabasePath = dataPath(QStringLiteral("KVDorin.mdb"));
    Globals::DataFolder = dataPath(QStringLiteral("Data"));
    dataaccess::SetWritable();
    QCOMPARE(dataaccess::StoreRefusal(), QString());
    const qint32 seqNo = kOlderRows + 1;
    StoredLogs(Globals::DatabasePath).add({StoredLog(seqNo, LogType::AlarmEvents)});
    dao::Database db(Globals::DatabasePath);
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM Log_Head WHERE SeqNo = ?"), {seqNo}).toInt(), 1);
}

void TestStartUnderFileSizeLimit::startIsToldAndLeavesNothingHalfWritten_data()
{
    QTest::addColumn<StoredData>("stored");
    QTest::addColumn<QString>("unwritten"); // the file told, in the data folder
    QTest::addColumn<QString>("cause");     // how the reason told begins
    const QString database = QStringLiteral("KVDorin.mdb");
    const QString tooLarge = QString::fromLocal8Bit(std::strerror(EFBIG));
    QTest::newRow("a new database, at half its size") << StoredData::None << database << tooLarge;
    QTest::newRow("an older database, at its size") << StoredData::Older << database << tooLarge;
    QTest::newRow("an older database, at half its size") << StoredData::OlderLarge << database << tooLarge;
    QTest::newRow("a database this version made, at nothing")
        << StoredData::Sound << QStringLiteral("KVDorin.LCK") << tooLarge;
}

// Under the limit the program is not ended: once its window is up it tells that the data can only
// be looked at, naming the file and the cause (on standard error too, as its other start-up
// failures), and leaves no lock file of the data, no journal, no part of a database, and the
// database as it was. The next start without the limit is a normal one and a store goes through.
void TestStartUnderFileSizeLimit::startIsToldAndLeavesNothingHalfWritten()
{
    QFETCH(StoredData, stored);
    QFETCH(QString, unwritten);
    QFETCH(QString, cause);
    const qint64 limit = layOut(stored);
    const QString database = dataPath(QStringLiteral("KVDorin.mdb"));
    const QByteArray before = StartedProgram::fileBytes(database);
    const QStringList filesBefore = dataFiles();
    {
        const std::unique_ptr<StartedProgram> program = m_folders->startProgram({}, fileSizeLimit(limit));
        const QString told =
            modMain::LoadText(textid::LookOnlyData, {QDir::toNativeSeparators(m_folders->data()),
                                                     QStringLiteral("%1: %2\x01").arg(dataPath(unwritten), cause)});
        const QString head = told.section(QLatin1Char('\x01'), 0, 0);
        const QString output = program->errorOutputOnce(head);
        QVERIFY2(program->running(), qPrintable(program->ending() + QStringLiteral("\n") + output));
        QVERIFY2(output.indexOf(told.section(QLatin1Char('\x01'), 1), output.indexOf(head)) > 0, qPrintable(output));
        QVERIFY(!QFileInfo::exists(dataPath(QStringLiteral("KVDorin.LCK"))));
        QCOMPARE(dataFiles(), filesBefore);
        QVERIFY(StartedProgram::fileBytes(database) == before);
    }
    startsNormally();
    storesALog();
}

QTEST_GUILESS_MAIN(TestStartUnderFileSizeLimit)
#include "tst_startunderfilelimit.moc"
