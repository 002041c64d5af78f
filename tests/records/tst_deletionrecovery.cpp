// A deletion killed anywhere between noting its trend files and removing the last of them leaves,
// after the next start, no trend file that no stored log names, and every stored log with its
// file: killed before its commit, every log stays with its file; after it, the deleted logs' files
// go. A deletion that runs to its end takes back its own notes of the list and no other.

#include "KillTrial.h"
#include "RecordsFixture.h"

#include "records/LogDeletion.h"
#include "records/TrendFilePlacement.h"
#include "support/StoredLogs.h"

#include <QTest>

#include <functional>
#include <tuple>

#include <dlfcn.h>

using killtrial::KillPoint;

namespace {

const QByteArray kListName = "Placed trend files.txt";

} // namespace

// The calls a killed deletion stops at, passed on to the C library's own: as the list of its trend
// files is made durable ("note", before its commit), as the n-th trend file is removed ("file",
// after it), or as the list is removed ("list", once every file went).
extern "C" int fdatasync(int fd)
{
    killtrial::reached("note", killtrial::pathOfDescriptor(fd).endsWith(kListName));
    static const auto real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fdatasync"));
    return real(fd);
}

extern "C" int unlink(const char *path)
{
    const QByteArray name(path);
    const bool list = name.endsWith(kListName);
    killtrial::reached(list ? "list" : "file", list || name.endsWith(".Dat"));
    static const auto real = reinterpret_cast<int (*)(const char *)>(dlsym(RTLD_NEXT, "unlink"));
    return real(path);
}

namespace {

using Deletion = std::function<void(dao::Database &)>;

const QString kModel = QStringLiteral("KV-Dorin");
const QString kOther = QStringLiteral("OTHER");

// Trend logs of two instruments and two models, and a log without a trend file. The other model's
// log shares the name of one of KV-Dorin's.
QList<StoredLog> logs()
{
    return {
        StoredLog(1, LogType::IntervalTrend).withSerial(QStringLiteral("SN1")).withNames(QStringLiteral("INT1")),
        StoredLog(2, LogType::AlarmTrend).withSerial(QStringLiteral("SN1")).withNames(QStringLiteral("AL1")),
        StoredLog(3, LogType::BarHole).withSerial(QStringLiteral("SN1")).withNames(QStringLiteral("BH1")),
        StoredLog(4, LogType::CalibrationHistory).withSerial(QStringLiteral("SN1")),
        StoredLog(5, LogType::IntervalTrend).withSerial(QStringLiteral("SN2")).withNames(QStringLiteral("INT2")),
        StoredLog(6, LogType::IntervalTrend)
            .withSerial(QStringLiteral("SN1"))
            .withNames(QStringLiteral("INT1"))
            .withModel(kOther),
    };
}

// The trend files, relative to the data folder and sorted, of the stored logs among `logs`.
QStringList filesOfStoredLogs(const QList<StoredLog> &logs)
{
    const QList<qint32> stored = StoredLogs::StoredSeqNos(Globals::DatabasePath);
    QStringList files;
    for (const StoredLog &log : logs)
        if (stored.contains(log.seqNo) && StoredLogs::isTrend(log.types))
            files << QDir(Globals::DataFolder).relativeFilePath(StoredLogs::trendFile(log));
    files.sort();
    return files;
}

// Runs the deletion in a child process that is killed at the point; whether it was.
bool deletionKilledAt(const Deletion &deletion, const KillPoint &point)
{
    return killtrial::killedAt(
        [&deletion] {
            dao::Database db(Globals::DatabasePath);
            deletion(db);
        },
        point);
}

void startAgain()
{
    dao::Database db(Globals::DatabasePath);
    const trendfiles::TidyOutcome settled = trendfiles::Tidy(db);
    QCOMPARE(settled.unreadRow, QString());
    QCOMPARE(settled.unusable.leadingOut.count + settled.unusable.noTrendFile.count, 0);
    QVERIFY(settled.setAside.isEmpty());
}

} // namespace

Q_DECLARE_METATYPE(Deletion)
Q_DECLARE_METATYPE(killtrial::KillPoint)

class tst_DeletionRecovery : public QObject
{
    Q_OBJECT

private slots:
    void killedDeletionLeavesNoFileWithoutItsLog_data();
    void killedDeletionLeavesNoFileWithoutItsLog();
    void notesOfOthersStay_data();
    void notesOfOthersStay();
};

namespace {

struct Scope
{
    const char *name;
    Deletion deletion;
    QList<qint32> kept; // the logs stored once the deletion has committed
    bool otherModel;    // whether the other model's log is stored
};

QList<Scope> scopes()
{
    const Deletion folder = [](dao::Database &db) {
        loghead::Filter filter;
        filter.serialNo = QStringLiteral("SN1");
        logdeletion::DeleteLogs(db, kModel, filter);
    };
    const Deletion model = [](dao::Database &db) { logdeletion::DeleteModel(db, kModel); };
    return {
        {"a serial-number folder", folder, {5, 6}, true},
        {"a model beside another", model, {6}, true},
        {"the only model: everything", model, {}, false},
    };
}

void addScopeColumns()
{
    QTest::addColumn<Deletion>("deletion");
    QTest::addColumn<QList<qint32>>("kept");
    QTest::addColumn<bool>("otherModel");
}

// The logs the case stores.
QList<StoredLog> storedLogs(bool otherModel)
{
    QList<StoredLog> stored = logs();
    if (!otherModel)
        stored.removeIf([](const StoredLog &log) { return log.model == kOther; });
    return stored;
}

} // namespace

void tst_DeletionRecovery::killedDeletionLeavesNoFileWithoutItsLog_data()
{
    addScopeColumns();
    QTest::addColumn<KillPoint>("point");
    QTest::addColumn<bool>("committed");

    const QList<std::tuple<const char *, KillPoint, bool>> points{
        {"killed as its notes reach the disk, before the commit", {"note", 1}, false},
        {"killed after the commit, before the first file goes", {"file", 1}, true},
        {"killed between two files", {"file", 2}, true},
        {"killed before the last file", {"file", 3}, true},
        {"killed as the notes go, after the files", {"list", 1}, true},
    };
    for (const Scope &scope : scopes())
        for (const auto &[when, point, committed] : points)
            QTest::addRow("%s, %s", scope.name, when)
                << scope.deletion << scope.kept << scope.otherModel << point << committed;
}

void tst_DeletionRecovery::killedDeletionLeavesNoFileWithoutItsLog()
{
    QFETCH(Deletion, deletion);
    QFETCH(QList<qint32>, kept);
    QFETCH(bool, otherModel);
    QFETCH(KillPoint, point);
    QFETCH(bool, committed);
    RecordsFixture fixture;
    const QList<StoredLog> stored = storedLogs(otherModel);
    StoredLogs(Globals::DatabasePath).add(stored);
    QList<qint32> all;
    for (const StoredLog &log : stored)
        all << log.seqNo;

    QVERIFY(deletionKilledAt(deletion, point));
    QCOMPARE(StoredLogs::StoredSeqNos(Globals::DatabasePath), committed ? kept : all);
    startAgain();
    QCOMPARE(StoredLogs::DataFolderFiles(), filesOfStoredLogs(stored));
}

// A note the list held before the deletion (of a store cut short, here of a stored log's file) is
// not the deletion's to take back: the next start settles it.
void tst_DeletionRecovery::notesOfOthersStay_data()
{
    addScopeColumns();
    for (const Scope &scope : scopes())
        if (scope.otherModel)
            QTest::newRow(scope.name) << scope.deletion << scope.kept << scope.otherModel;
}

void tst_DeletionRecovery::notesOfOthersStay()
{
    QFETCH(Deletion, deletion);
    QFETCH(QList<qint32>, kept);
    QFETCH(bool, otherModel);
    RecordsFixture fixture;
    const QList<StoredLog> stored = storedLogs(otherModel);
    StoredLogs(Globals::DatabasePath).add(stored);
    const QString othersNote = StoredLogs::trendFile(stored.last());
    trendfiles::Note(othersNote);

    {
        dao::Database db(Globals::DatabasePath);
        deletion(db);
    }
    QCOMPARE(StoredLogs::StoredSeqNos(Globals::DatabasePath), kept);
    QCOMPARE(RecordsFixture::readFile(QDir(Globals::DataFolder).filePath(QString::fromLatin1(kListName))),
             QFile::encodeName(QDir(Globals::DataFolder).relativeFilePath(othersNote)) + '\n');
    startAgain();
    QCOMPARE(StoredLogs::DataFolderFiles(), filesOfStoredLogs(stored));
}

QTEST_GUILESS_MAIN(tst_DeletionRecovery)
#include "tst_deletionrecovery.moc"
