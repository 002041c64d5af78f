#include "LogWindowFixture.h"
#include "platform/WallClock.h"

#include "core/DataAccess.h"
#include "pages/BrowsePage.h"
#include "platform/dao.h"
#include "platform/locale.h"
#include "records/TrendFilePlacement.h"
#include "support/FileSizeLimit.h"
#include "support/ReadOnlyFolder.h"
#include "support/TestMain.h"

#include <QPushButton>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <optional>

namespace {

const QString kModel = QStringLiteral("KV-Dorin");

QDateTime at(int hour)
{
    return wallclock::at(QDate(2024, 1, 15), QTime(hour, 0));
}

// Two serial numbers in two months, one of them holding quote marks, and a second model.
QList<StoredLog> storedLogs()
{
    return {
        StoredLog(1, LogType::IntervalTrend).withSerial("SN1"),
        StoredLog(2, LogType::AlarmTrend).withSerial("SN1"),
        StoredLog(3, LogType::CalibrationHistory).withSerial("SN1").withMonth("02/24"),
        StoredLog(4, LogType::IntervalTrend).withSerial("'"),
        StoredLog(5, LogType::IntervalTrend).withSerial("x' OR SerialNo<>'"),
        StoredLog(6, LogType::SnapLog).withSerial("SN1"),
        StoredLog(7, LogType::IntervalTrend).withSerial("SN1").withModel(QStringLiteral("OTHER")),
    };
}

// What stops a deletion.
enum class Fault {
    UnreadableSeqNo,  // a log of the folder holds a SeqNo that is no whole number (a table merged by hand)
    UnreadableLogNo,  // a log of the folder holds a LogNo that is no whole number
    MissingTable,     // the database lacks a detail table: refused before the password is asked for
    NotesOverLimit,   // the list of trend files to remove cannot grow: a full disk there
    JournalOverLimit, // the database's journal cannot be written: files kept small
};

} // namespace

Q_DECLARE_METATYPE(Fault)

class tst_LogDelete : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void scopes_data();
    void scopes();
    void onlyModelEmptiesTheDataFolder();
    void singleLogRefillsTheTree();
    void trendWithDeletedHeader_data();
    void trendWithDeletedHeader();
    void exportAndPrintOfADeletedLog_data();
    void exportAndPrintOfADeletedLog();
    void spanWithoutStoredPowerOff();
    void spanPartedByAnotherInstrument();
    void nothingWithoutPasswordOrYes_data();
    void nothingWithoutPasswordOrYes();
    void failureIsShownAndTakesNothing();
    void filesLeftAfterTheCommitAreToldAsLeft();
    void refusedDeletionChangesNothing_data();
    void refusedDeletionChangesNothing();
    void badDataFolderRefusesTheRoot();
    void dataOpenForLookingIsNotDeleted();
    void readOnlyDatabaseFileIsToldAtStartAndNotDeletedFrom();

private:
    QStringList trendFiles();
    // Shows the log in the detail grid and opens it on the data view, then comes back to the page.
    void view(const QString &key);
    // The detail grid empty, View Data off, nothing browsed and no log on the data view.
    void verifyNothingBrowsed();
    // Lists the snap logs of the month (no grouping), as the tree's click does.
    void listSnapLogs();

    std::unique_ptr<LogWindowFixture> m_fixture;
    LogWindowFixture &fixture() { return *m_fixture; }
};

void tst_LogDelete::init()
{
    m_fixture = std::make_unique<LogWindowFixture>();
    fixture().store(storedLogs());
    fixture().group(true, false, false);
    fixture().openPage();
}

void tst_LogDelete::cleanup()
{
    m_fixture.reset();
}

// The names of the files under the data folder.
QStringList tst_LogDelete::trendFiles()
{
    QStringList names;
    for (const QString &path : StoredLogs::DataFolderFiles())
        names << QFileInfo(path).fileName();
    return names;
}

void tst_LogDelete::view(const QString &key)
{
    fixture().window().logPage().FillLogDetail(key, kModel);
    fixture().window().dataView().cmdDetail_Click();
    const BrowsePage &browse = *fixture().window().pages.browse;
    QCOMPARE(browse.shownLog.seqNo, modMain::NumberBeforeBlank(key));
    QVERIFY(browse.cmdBrowse[0]->isEnabled());
    fixture().openPage();
    fixture().window().logPage().FillLogDetail(key, kModel);
    QVERIFY(fixture().page().cmdDetail->isEnabled());
}

void tst_LogDelete::verifyNothingBrowsed()
{
    QVERIFY(!fixture().window().BrowseDatas.Types);
    QCOMPARE(fixture().window().BrowseDatas.SeqNo, 0);
    QCOMPARE(fixture().gridRows(), (QStringList{"Property|Value", "|"}));
    QVERIFY(!fixture().page().cmdDetail->isEnabled());
    QCOMPARE(fixture().window().pages.browse->shownLog.seqNo, 0);
}

void tst_LogDelete::listSnapLogs()
{
    fixture().group(false, false, false);
    fixture().openPage();
    QTreeWidgetItem *folder = fixture().node("KV-Dorin|01/24|Snap Log");
    fixture().tree().setCurrentItem(folder);
    fixture().window().logPage().tvwLog_NodeClick(folder);
}

void tst_LogDelete::scopes_data()
{
    QTest::addColumn<QString>("path"); // a tree node, or with "#" a listed item of that node
    QTest::addColumn<QString>("item"); // the item's key, empty for the node itself
    QTest::addColumn<int>("question");
    QTest::addColumn<QList<qint32>>("kept");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("listed"); // the node whose contents the list shows afterwards
    QTest::addColumn<QString>("viewed"); // a log the deletion takes, on the data view and in the grid before

    QTest::newRow("model beside another") << "KV-Dorin"
                                          << "" << 5317 << QList<qint32>{7} << QStringList{"LOG7_T1_L7.Dat"} << "OTHER"
                                          << "1 G";
    QTest::newRow("serial-number folder")
        << "KV-Dorin|SN1"
        << "" << 5339 << QList<qint32>{4, 5, 7} << QStringList{"LOG4_T1_L4.Dat", "LOG5_T1_L5.Dat", "LOG7_T1_L7.Dat"}
        << "KV-Dorin"
        << "2 K";
    QTest::newRow("folder of a quote mark")
        << "KV-Dorin|'"
        << "" << 5339 << QList<qint32>{1, 2, 3, 5, 6, 7}
        << QStringList{"LOG1_T1_L1.Dat", "LOG2_T2_L2.Dat", "LOG5_T1_L5.Dat", "LOG7_T1_L7.Dat"} << "KV-Dorin"
        << "4 G";
    QTest::newRow("folder of condition text")
        << "KV-Dorin|x' OR SerialNo<>'"
        << "" << 5339 << QList<qint32>{1, 2, 3, 4, 6, 7}
        << QStringList{"LOG1_T1_L1.Dat", "LOG2_T2_L2.Dat", "LOG4_T1_L4.Dat", "LOG7_T1_L7.Dat"} << "KV-Dorin"
        << "5 G";
    QTest::newRow("month folder") << "KV-Dorin|SN1|01/24"
                                  << "" << 5339 << QList<qint32>{3, 4, 5, 7}
                                  << QStringList{"LOG4_T1_L4.Dat", "LOG5_T1_L5.Dat", "LOG7_T1_L7.Dat"} << "KV-Dorin|SN1"
                                  << "6 c";
    QTest::newRow("kind folder") << "KV-Dorin|SN1|01/24|Alarm Trend"
                                 << "" << 5339 << QList<qint32>{1, 3, 4, 5, 6, 7}
                                 << QStringList{"LOG1_T1_L1.Dat", "LOG4_T1_L4.Dat", "LOG5_T1_L5.Dat", "LOG7_T1_L7.Dat"}
                                 << "KV-Dorin|SN1|01/24"
                                 << "2 K";
    QTest::newRow("one log") << "KV-Dorin|SN1|01/24|Interval Trend"
                             << "1 G" << 5327 << QList<qint32>{2, 3, 4, 5, 6, 7}
                             << QStringList{"LOG2_T2_L2.Dat", "LOG4_T1_L4.Dat", "LOG5_T1_L5.Dat", "LOG7_T1_L7.Dat"}
                             << "KV-Dorin|SN1|01/24"
                             << "1 G";
    QTest::newRow("one span") << "KV-Dorin|SN1|01/24|Snap Log"
                              << "6 c" << 5327 << QList<qint32>{1, 2, 3, 4, 5, 7}
                              << QStringList{"LOG1_T1_L1.Dat", "LOG2_T2_L2.Dat", "LOG4_T1_L4.Dat", "LOG5_T1_L5.Dat",
                                             "LOG7_T1_L7.Dat"}
                              << "KV-Dorin|SN1|01/24"
                              << "6 c";
}

void tst_LogDelete::scopes()
{
    QFETCH(QString, path);
    QFETCH(QString, item);
    QFETCH(int, question);
    QFETCH(QList<qint32>, kept);
    QFETCH(QStringList, files);
    QFETCH(QString, listed);
    QFETCH(QString, viewed);
    QString key = fixture().key(path);
    if (!item.isEmpty()) {
        fixture().window().logPage().FillLogList(key, kModel);
        key = item;
    }
    view(viewed);
    fixture().script().clear();
    fixture().deleteKey(key);
    QCOMPARE(fixture().script().messages().size(), 1);
    const QString itemText = QStringLiteral("LOG") + modMain::DropLastTwo(item);
    QCOMPARE(fixture().script().messages().first().text, modMain::LoadText(question, {itemText}));
    QCOMPARE(StoredLogs::StoredSeqNos(Globals::DatabasePath), kept);
    QCOMPARE(trendFiles(), files);
    // Nothing shows the deleted log any more: the data view that showed it shows nothing.
    verifyNothingBrowsed();
    const BrowsePage &browse = *fixture().window().pages.browse;
    QCOMPARE(browse.title(), QStringLiteral("Data View"));
    for (int k = 0; k < 4; ++k)
        QVERIFY(!browse.cmdBrowse[std::size_t(k)]->isEnabled());
    QVERIFY(browse.vfgBrowse->Rows() <= 1);
    // The tree is rebuilt and the list shows the listed node again, or the one that took the
    // place of its parent when the deletion took it away.
    QVERIFY(!fixture().window().logPage().treeDirty());
    QStringList expected;
    QTreeWidgetItem *node = fixture().node(listed);
    for (int i = 0; i < node->childCount(); ++i)
        expected << logtree::NodeKey(*node->child(i));
    QCOMPARE(fixture().listKeys(), expected);
}

void tst_LogDelete::onlyModelEmptiesTheDataFolder()
{
    fixture().deleteKey(fixture().key("OTHER"));
    QCOMPARE(fixture().treeLines().first(), QStringLiteral("KV-Dorin"));
    fixture().script().clear();
    fixture().deleteKey(fixture().key("KV-Dorin"));
    QCOMPARE(StoredLogs::StoredSeqNos(Globals::DatabasePath), QList<qint32>());
    QVERIFY(QFileInfo(Globals::DataFolder).isDir());
    QCOMPARE(QDir(Globals::DataFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    QCOMPARE(fixture().treeLines(), QStringList{"KV-Dorin"});
    QCOMPARE(fixture().list().topLevelItemCount(), 0);
    QCOMPARE(fixture().script().messages().size(), 1);
}

// Deleting a log rebuilds the tree: a folder left without logs is gone, and the list shows the
// nearest folder above it that is left.
void tst_LogDelete::singleLogRefillsTheTree()
{
    fixture().window().logPage().FillLogList(fixture().key("KV-Dorin|SN1|02/24|Calibration History"), kModel);
    fixture().window().logPage().FillLogDetail(QStringLiteral("3 H"), kModel);
    fixture().deleteKey(QStringLiteral("3 H"));
    QVERIFY(!fixture().treeLines().contains(QStringLiteral("    02/24")));
    QVERIFY(!fixture().window().logPage().treeDirty());
    QCOMPARE(fixture().listColumn(0), QStringList{"01/24"});
    QCOMPARE(fixture().tree().currentItem(), fixture().node("KV-Dorin|SN1"));
    verifyNothingBrowsed();
}

void tst_LogDelete::nothingWithoutPasswordOrYes_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("answerNo");
    QTest::newRow("wrong password") << "Wrong" << false;
    QTest::newRow("no password") << "" << false;
    QTest::newRow("answer No") << QString::fromLatin1(LogWindowFixture::kPassword) << true;
}

void tst_LogDelete::nothingWithoutPasswordOrYes()
{
    QFETCH(QString, typed);
    QFETCH(bool, answerNo);
    const QList<qint32> seqNos = StoredLogs::StoredSeqNos(Globals::DatabasePath);
    const QStringList files = trendFiles();
    const QStringList tree = fixture().treeLines();
    if (answerNo)
        fixture().script().answer(dialogs::No);
    fixture().deleteKey(fixture().key("KV-Dorin"), typed);
    QCOMPARE(StoredLogs::StoredSeqNos(Globals::DatabasePath), seqNos);
    QCOMPARE(trendFiles(), files);
    QCOMPARE(fixture().treeLines(), tree);
    QVERIFY(!Globals::PasswordOk || answerNo);
}

void tst_LogDelete::failureIsShownAndTakesNothing()
{
    {
        dao::Database db(Globals::DatabasePath);
        db.execute(QStringLiteral(
            "CREATE TRIGGER refuse BEFORE DELETE ON Log_head BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END"));
    }
    const QList<qint32> seqNos = StoredLogs::StoredSeqNos(Globals::DatabasePath);
    const QStringList files = trendFiles();
    fixture().deleteKey(fixture().key("KV-Dorin|SN1"));
    QCOMPARE(StoredLogs::StoredSeqNos(Globals::DatabasePath), seqNos);
    QCOMPARE(trendFiles(), files);
    QCOMPARE(fixture().script().messages().size(), 2);
    QVERIFY(fixture().script().messages().last().text.contains(QStringLiteral("disk I/O error")));
    QCOMPARE(fixture().script().messages().last().title, modMain::LoadText(5340));
}

// Once the logs' rows are deleted, trend files that cannot be removed (their folder may not be
// written) are named as left, never told as nothing deleted; the tree no longer shows the logs by
// then, and the files stay noted for the next start, which removes them.
void tst_LogDelete::filesLeftAfterTheCommitAreToldAsLeft()
{
    const QList<StoredLog> logs = storedLogs();
    const QStringList left{StoredLogs::trendFile(logs[0]), StoredLogs::trendFile(logs[1])};
    // What the tree shows while the files are named.
    QStringList treeWhileTold;
    fixture().script().whileAsked([&](const dialogs::Request &request) {
        if (request.buttons == dialogs::Buttons::Ok)
            treeWhileTold = fixture().treeLines();
    });
    {
        ReadOnlyFolder month(QFileInfo(left.constFirst()).path());
        fixture().deleteKey(fixture().key("KV-Dorin|SN1"));
    }
    QCOMPARE(StoredLogs::StoredSeqNos(Globals::DatabasePath), (QList<qint32>{4, 5, 7}));
    const QList<dialogs::Request> messages = fixture().script().messages();
    QCOMPARE(messages.size(), 2);
    QStringList told = messages.last().text.split(QLatin1Char('\n'));
    QCOMPARE(told.takeFirst(), QStringLiteral("These files could not be deleted:"));
    QCOMPARE(told, left);
    QCOMPARE(messages.last().title, modMain::LoadText(5340));
    const QStringList treeAfter{"KV-Dorin",
                                "  '",
                                "    01/24",
                                "      Interval Trend",
                                "  x' OR SerialNo<>'",
                                "    01/24",
                                "      Interval Trend",
                                "OTHER",
                                "  SN1",
                                "    01/24",
                                "      Interval Trend"};
    QCOMPARE(treeWhileTold, treeAfter);
    QCOMPARE(fixture().treeLines(), treeAfter);
    QVERIFY(!fixture().window().logPage().treeDirty());

    dao::Database db(Globals::DatabasePath);
    trendfiles::Tidy(db);
    QVERIFY(!QFileInfo::exists(left[0]));
    QVERIFY(!QFileInfo::exists(left[1]));
    QCOMPARE(trendFiles(), (QStringList{"LOG4_T1_L4.Dat", "LOG5_T1_L5.Dat", "LOG7_T1_L7.Dat"}));
}

void tst_LogDelete::refusedDeletionChangesNothing_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QString>("path"); // the tree node deleted
    // What the message tells after "Nothing was deleted.": the log named, exactly, and the cause.
    QTest::addColumn<QString>("named");
    QTest::addColumn<QString>("cause");
    const QString date = userlocale::generalDateText(wallclock::at(QDate(2024, 1, 15), QTime(10, 0)));
    const QString logTwo =
        QStringLiteral("The log LOG2 (Alarm Trend, serial number SN1, %1) holds a value this program cannot read:")
            .arg(date);
    QTest::newRow("a SeqNo that is no whole number")
        << Fault::UnreadableSeqNo << "KV-Dorin|SN1" << logTwo << "The stored value \"two\" of SeqNo is no whole number";
    QTest::newRow("a LogNo that is no whole number")
        << Fault::UnreadableLogNo << "KV-Dorin|SN1" << logTwo << "The stored value \"abc\" of LogNo is no whole number";
    QTest::newRow("a table the database lacks")
        << Fault::MissingTable << "KV-Dorin|SN1|01/24" << QString() << "it has no table Bump.";
    QTest::newRow("the list of trend files to remove over the file-size limit")
        << Fault::NotesOverLimit << "KV-Dorin|SN1" << QString() << QString::fromLocal8Bit(std::strerror(EFBIG));
    QTest::newRow("the database's journal over the file-size limit")
        << Fault::JournalOverLimit << "KV-Dorin|SN1" << QString() << QString::fromLocal8Bit(std::strerror(EFBIG));
}

// A deletion that fails deletes nothing and leaves the page as it was: one message that says
// nothing was deleted, names the log that stopped it where one did, and why; no tree rebuilt, no
// list refilled, no file removed.
void tst_LogDelete::refusedDeletionChangesNothing()
{
    QFETCH(Fault, fault);
    QFETCH(QString, path);
    QFETCH(QString, named);
    QFETCH(QString, cause);
    const QString key = fixture().key(path);
    fixture().window().logPage().tvwLog_NodeClick(fixture().node(path));
    fixture().window().logPage().FillLogDetail(QStringLiteral("1 G"), kModel);
    StoredLogs stored(Globals::DatabasePath);
    std::optional<FileSizeLimit> limit;
    switch (fault) {
    case Fault::UnreadableSeqNo:
        // A Log_Head copied without its key, as a merge by hand leaves it, takes any SeqNo.
        stored.db().execute(QStringLiteral("CREATE TABLE Merged AS SELECT * FROM Log_Head"));
        stored.db().execute(QStringLiteral("DROP TABLE Log_Head"));
        stored.db().execute(QStringLiteral("ALTER TABLE Merged RENAME TO Log_Head"));
        stored.db().execute(QStringLiteral("UPDATE Log_head SET SeqNo = 'two' WHERE SeqNo = 2"));
        break;
    case Fault::UnreadableLogNo:
        stored.db().execute(QStringLiteral("UPDATE Log_head SET LogNo = 'abc' WHERE SeqNo = 2"));
        break;
    case Fault::MissingTable: stored.db().execute(QStringLiteral("DROP TABLE Bump")); break;
    case Fault::NotesOverLimit: {
        // Notes of earlier deletions fill the list up to the limit.
        QFile notes(QDir(Globals::DataFolder).filePath(QStringLiteral("Placed trend files.txt")));
        QVERIFY(notes.open(QIODevice::WriteOnly));
        const QByteArray line = QFile::encodeName(QDir(Globals::DataFolder).filePath(QStringLiteral("gone.Dat\n")));
        while (notes.size() < 1 << 20)
            notes.write(line);
        notes.close();
        limit.emplace(rlim_t(notes.size()));
        break;
    }
    case Fault::JournalOverLimit: limit.emplace(rlim_t(0)); break;
    }
    // The stored logs, their SeqNo as stored, whatever it holds.
    const auto heads = [] {
        dao::Database db(Globals::DatabasePath);
        QStringList seqNos;
        for (dao::Recordset rows = db.openRecordset(QStringLiteral("SELECT SeqNo FROM Log_head ORDER BY SeqNo"));
             !rows.atEnd(); rows.moveNext())
            seqNos << rows.text(0);
        return seqNos;
    };
    const QStringList seqNos = heads();
    const QStringList files = trendFiles();
    const QStringList screen = fixture().screen();
    fixture().script().clear();
    if (fault == Fault::MissingTable) {
        pagecontrols::setTag(fixture().page().mnuDelete, key);
        fixture().page().mnuDelete->trigger();
    } else {
        fixture().deleteKey(key);
    }
    limit.reset();

    QCOMPARE(heads(), seqNos);
    QCOMPARE(trendFiles(), files);
    QCOMPARE(fixture().screen(), screen);
    QVERIFY(!fixture().window().logPage().treeDirty());
    const QList<dialogs::Request> told = fixture().script().messages();
    QVERIFY(!told.isEmpty());
    // The question, when the deletion got that far, then the one message.
    QCOMPARE(told.size(), fault == Fault::MissingTable ? 1 : 2);
    const QStringList lines = told.constLast().text.split(QLatin1Char('\n'));
    QVERIFY2(lines.size() >= 2, qPrintable(told.constLast().text));
    QCOMPARE(lines.constFirst(), QStringLiteral("Nothing was deleted."));
    if (!named.isEmpty())
        QCOMPARE(lines.at(1), named);
    QVERIFY2(told.constLast().text.contains(cause), qPrintable(told.constLast().text));
}

void tst_LogDelete::badDataFolderRefusesTheRoot()
{
    Globals::DataFolder = fixture().path(QStringLiteral("Elsewhere"));
    QDir().mkpath(Globals::DataFolder);
    fixture().deleteKey(fixture().key("KV-Dorin"));
    QCOMPARE(StoredLogs::StoredSeqNos(Globals::DatabasePath).size(), storedLogs().size());
    QCOMPARE(fixture().script().messages().size(), 2);
    QVERIFY(fixture().script().messages().last().text.contains(QStringLiteral("Elsewhere")));
}

void tst_LogDelete::dataOpenForLookingIsNotDeleted()
{
    dataaccess::SetLookOnly(QStringLiteral("KVDorin.LCK: Read-only file system"));
    const QStringList files = trendFiles();
    // No password window is awaited.
    pagecontrols::setTag(fixture().page().mnuDelete, fixture().key("KV-Dorin|SN1"));
    fixture().page().mnuDelete->trigger();
    QCOMPARE(StoredLogs::StoredSeqNos(Globals::DatabasePath).size(), storedLogs().size());
    QCOMPARE(trendFiles(), files);
    // Told that nothing was deleted and why, and no password asked for.
    QCOMPARE(fixture().script().messages().size(), 1);
    const QString told = fixture().script().messages().constFirst().text;
    QVERIFY2(told.startsWith(QStringLiteral("Nothing was deleted.\n")), qPrintable(told));
    QVERIFY(told.endsWith(
        QStringLiteral("can only be looked at: KVDorin.LCK: Read-only file system\r\nNothing is stored.")));
}

// A database file made read-only while the program was not running, in a folder that may be
// written: the next start says once that the data can only be looked at, naming the file and why,
// and a deletion is refused in the same words before the password is asked for.
void tst_LogDelete::readOnlyDatabaseFileIsToldAtStartAndNotDeletedFrom()
{
    const QString database = Globals::DatabasePath;
    const QStringList files = trendFiles();
    const ReadOnlyFile readOnly(database);
    if (QFile(database).open(QIODevice::ReadWrite))
        QSKIP("This user may write whatever the permissions say.");
    fixture().restart();

    const QString refusal = dataaccess::StoreRefusal();
    QVERIFY2(refusal.contains(QStringLiteral("can only be looked at: %1: %2\r\nNothing is stored.")
                                  .arg(database, QString::fromLocal8Bit(std::strerror(EACCES)))),
             qPrintable(refusal));
    QCOMPARE(fixture().script().messages().size(), 1);
    QCOMPARE(fixture().script().messages().constFirst().text, refusal);

    fixture().group(true, false, false);
    fixture().openPage();
    // No password window is awaited.
    pagecontrols::setTag(fixture().page().mnuDelete, fixture().key("KV-Dorin|SN1"));
    fixture().page().mnuDelete->trigger();
    QCOMPARE(StoredLogs::StoredSeqNos(database).size(), storedLogs().size());
    QCOMPARE(trendFiles(), files);
    QCOMPARE(fixture().script().messages().size(), 2);
    QCOMPARE(fixture().script().messages().constLast().text, QStringLiteral("Nothing was deleted.\n") + refusal);
}

// View Data on a trend whose Log_Head row went behind the page's back: "Data not found", as for an
// event log, and the data view shows nothing of it.
void tst_LogDelete::trendWithDeletedHeader_data()
{
    QTest::addColumn<QString>("key");
    QTest::newRow("interval trend") << "1 G";
    QTest::newRow("alarm trend") << "2 K";
}

void tst_LogDelete::trendWithDeletedHeader()
{
    QFETCH(QString, key);
    fixture().window().logPage().FillLogDetail(key, kModel);
    QVERIFY(fixture().page().cmdDetail->isEnabled());
    StoredLogs(Globals::DatabasePath)
        .db()
        .execute(QStringLiteral("DELETE FROM Log_head WHERE SeqNo = ?"), {modMain::NumberBeforeBlank(key)});
    fixture().script().clear();
    fixture().window().dataView().cmdDetail_Click();
    QCOMPARE(fixture().script().requests().size(), 1);
    QCOMPARE(fixture().script().messages().first().text, modMain::LoadText(5353));
    QCOMPARE(fixture().script().messages().first().title, modMain::LoadText(5370));
    const BrowsePage &browse = *fixture().window().pages.browse;
    QCOMPARE(browse.shownLog.seqNo, 0);
    QCOMPARE(browse.title(), QStringLiteral("Data View"));
    QVERIFY(!browse.cmdBrowse[0]->isEnabled());
    QVERIFY(browse.vfgBrowse->Rows() <= 1);
}

void tst_LogDelete::exportAndPrintOfADeletedLog_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("command"); // 0 print, 2 export
    QTest::newRow("print of an interval trend") << "1 G" << 0;
    QTest::newRow("export of an alarm trend") << "2 K" << 2;
    QTest::newRow("export of a calibration history") << "3 H" << 2;
}

// A log that went after it was opened is neither printed nor exported: no printer or file is asked
// for, "Data not found" is said and the page shows nothing.
void tst_LogDelete::exportAndPrintOfADeletedLog()
{
    QFETCH(QString, key);
    QFETCH(int, command);
    view(key);
    fixture().window().dataView().cmdDetail_Click();
    StoredLogs(Globals::DatabasePath)
        .db()
        .execute(QStringLiteral("DELETE FROM Log_head WHERE SeqNo = ?"), {modMain::NumberBeforeBlank(key)});
    fixture().script().clear();
    fixture().window().dataView().cmdBrowse_Click(command);
    QCOMPARE(fixture().script().requests().size(), 1);
    QCOMPARE(fixture().script().messages().first().text, modMain::LoadText(5353));
    QCOMPARE(fixture().window().pages.browse->shownLog.seqNo, 0);
    QVERIFY(!fixture().window().pages.browse->cmdBrowse[std::size_t(command)]->isEnabled());
}

// An instrument still on at download: a power-on at 13:00 and no power-off. Its snap logs at 14:00,
// 15:00 and 16:00 are one item, which ends at the last, and Delete takes all three.
void tst_LogDelete::spanWithoutStoredPowerOff()
{
    StoredLogs stored(Globals::DatabasePath);
    stored.add({StoredLog(20, LogType::PowerEvents), StoredLog(21, LogType::SnapLog).withDates(at(14)),
                StoredLog(22, LogType::SnapLog).withDates(at(15)), StoredLog(23, LogType::SnapLog).withDates(at(16))});
    stored.addPowerEvent(20, at(13), true);
    listSnapLogs();
    QCOMPARE(fixture().listKeys(), (QStringList{"21 c", "6 c"}));
    QCOMPARE(fixture().list().topLevelItem(0)->text(3), QStringLiteral("1/15/2024 4:00:00 PM"));
    fixture().window().logPage().FillLogDetail(QStringLiteral("21 c"), kModel);
    fixture().deleteKey(QStringLiteral("21 c"));
    QCOMPARE(StoredLogs::StoredSeqNos(Globals::DatabasePath), (QList<qint32>{1, 2, 3, 4, 5, 6, 7, 20}));
    QCOMPARE(stored.db().scalar(QStringLiteral("SELECT COUNT(*) FROM SnapShot")).toInt(), 2);
    QCOMPARE(fixture().listKeys(), QStringList{"6 c"});
    QCOMPARE(trendFiles().size(), 5);
    verifyNothingBrowsed();
}

// A span of SN1 that SN2's log at 9:30 parts in two items: Delete takes the chosen item only.
void tst_LogDelete::spanPartedByAnotherInstrument()
{
    StoredLogs stored(Globals::DatabasePath);
    stored.add({StoredLog(20, LogType::PowerEvents), StoredLog(21, LogType::SnapLog).withDates(at(9)),
                StoredLog(22, LogType::SnapLog).withDates(at(9).addSecs(600)),
                StoredLog(23, LogType::SnapLog).withDates(at(9).addSecs(1800)).withSerial("SN2"),
                StoredLog(24, LogType::SnapLog).withDates(at(11))});
    stored.addPowerEvent(20, at(8), true);
    stored.addPowerEvent(20, at(12), false);
    listSnapLogs();
    // SN1 at 9:00 and 9:10 | SN2 at 9:30 | SN1 at 10:00 (log 6) and 11:00
    QCOMPARE(fixture().listKeys(), (QStringList{"21 c", "23 c", "6 c"}));
    fixture().deleteKey(QStringLiteral("21 c"));
    QCOMPARE(StoredLogs::StoredSeqNos(Globals::DatabasePath), (QList<qint32>{1, 2, 3, 4, 5, 6, 7, 20, 23, 24}));
    QCOMPARE(stored.db().scalar(QStringLiteral("SELECT COUNT(*) FROM SnapShot")).toInt(), 6);
    QCOMPARE(fixture().listKeys(), (QStringList{"23 c", "6 c"}));
    QCOMPARE(trendFiles().size(), 5);
}

KV_TEST_MAIN(tst_LogDelete)
#include "tst_logdelete.moc"
