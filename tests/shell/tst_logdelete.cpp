#include "LogWindowFixture.h"

#include "core/DataAccess.h"
#include "platform/dao.h"

#include <QtTest>

namespace {

const QString kModel = QStringLiteral("KV-Dorin");

// Two serial numbers in two months, one of them holding quote marks, and a second model.
QList<StoredLog> storedLogs()
{
    return {
        StoredLog(1, 1).withSerial("SN1"),
        StoredLog(2, 2).withSerial("SN1"),
        StoredLog(3, 3).withSerial("SN1").withMonth("02/24"),
        StoredLog(4, 1).withSerial("'"),
        StoredLog(5, 1).withSerial("x' OR SerialNo<>'"),
        StoredLog(6, 11).withSerial("SN1"),
        StoredLog(7, 1).withSerial("SN1").withModel(QStringLiteral("OTHER")),
    };
}

} // namespace

class tst_LogDelete : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void scopes_data();
    void scopes();
    void onlyModelEmptiesTheDataFolder();
    void singleLogLeavesTheTree();
    void nothingWithoutPasswordOrYes_data();
    void nothingWithoutPasswordOrYes();
    void failureIsShownAndTakesNothing();
    void badDataFolderRefusesTheRoot();
    void dataOpenForLookingIsNotDeleted();

private:
    QStringList trendFiles();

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
    dataaccess::SetWritable();
}

// The names of the files under the data folder.
QStringList tst_LogDelete::trendFiles()
{
    QStringList names;
    for (const QString &path : StoredLogs::DataFolderFiles())
        names << QFileInfo(path).fileName();
    return names;
}

void tst_LogDelete::scopes_data()
{
    QTest::addColumn<QString>("path"); // a tree node, or with "#" a listed item of that node
    QTest::addColumn<QString>("item"); // the item's key, empty for the node itself
    QTest::addColumn<int>("question");
    QTest::addColumn<QList<qint32>>("kept");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("listed"); // the node whose contents the list shows afterwards

    QTest::newRow("model beside another") << "KV-Dorin"
                                          << "" << 5317 << QList<qint32>{7} << QStringList{"LOG7_T1_L7.Dat"} << "OTHER";
    QTest::newRow("serial-number folder")
        << "KV-Dorin|SN1"
        << "" << 5339 << QList<qint32>{4, 5, 7} << QStringList{"LOG4_T1_L4.Dat", "LOG5_T1_L5.Dat", "LOG7_T1_L7.Dat"}
        << "KV-Dorin";
    QTest::newRow("folder of a quote mark")
        << "KV-Dorin|'"
        << "" << 5339 << QList<qint32>{1, 2, 3, 5, 6, 7}
        << QStringList{"LOG1_T1_L1.Dat", "LOG2_T2_L2.Dat", "LOG5_T1_L5.Dat", "LOG7_T1_L7.Dat"} << "KV-Dorin";
    QTest::newRow("folder of condition text")
        << "KV-Dorin|x' OR SerialNo<>'"
        << "" << 5339 << QList<qint32>{1, 2, 3, 4, 6, 7}
        << QStringList{"LOG1_T1_L1.Dat", "LOG2_T2_L2.Dat", "LOG4_T1_L4.Dat", "LOG7_T1_L7.Dat"} << "KV-Dorin";
    QTest::newRow("month folder") << "KV-Dorin|SN1|01/24"
                                  << "" << 5339 << QList<qint32>{3, 4, 5, 7}
                                  << QStringList{"LOG4_T1_L4.Dat", "LOG5_T1_L5.Dat", "LOG7_T1_L7.Dat"}
                                  << "KV-Dorin|SN1";
    QTest::newRow("kind folder") << "KV-Dorin|SN1|01/24|Alarm Trend"
                                 << "" << 5339 << QList<qint32>{1, 3, 4, 5, 6, 7}
                                 << QStringList{"LOG1_T1_L1.Dat", "LOG4_T1_L4.Dat", "LOG5_T1_L5.Dat", "LOG7_T1_L7.Dat"}
                                 << "KV-Dorin|SN1|01/24";
    QTest::newRow("one log") << "KV-Dorin|SN1|01/24|Interval Trend"
                             << "1 G" << 5327 << QList<qint32>{2, 3, 4, 5, 6, 7}
                             << QStringList{"LOG2_T2_L2.Dat", "LOG4_T1_L4.Dat", "LOG5_T1_L5.Dat", "LOG7_T1_L7.Dat"}
                             << "KV-Dorin|SN1|01/24|Interval Trend";
    QTest::newRow("one span") << "KV-Dorin|SN1|01/24|Snap Log"
                              << "6 c" << 5327 << QList<qint32>{1, 2, 3, 4, 5, 7}
                              << QStringList{"LOG1_T1_L1.Dat", "LOG2_T2_L2.Dat", "LOG4_T1_L4.Dat", "LOG5_T1_L5.Dat",
                                             "LOG7_T1_L7.Dat"}
                              << "KV-Dorin|SN1|01/24|Snap Log";
}

void tst_LogDelete::scopes()
{
    QFETCH(QString, path);
    QFETCH(QString, item);
    QFETCH(int, question);
    QFETCH(QList<qint32>, kept);
    QFETCH(QStringList, files);
    QFETCH(QString, listed);
    QString key = fixture().key(path);
    if (!item.isEmpty()) {
        fixture().window().FillLogList(key, kModel);
        key = item;
    }
    fixture().window().BrowseDatas.Types = 5;
    fixture().deleteKey(key);
    QCOMPARE(fixture().script().messages().size(), 1);
    const QString itemText = QStringLiteral("LOG") + modMain::DropLastTwo(item);
    QCOMPARE(fixture().script().messages().first().text, modMain::LoadText(question, {itemText}));
    QCOMPARE(StoredLogs::StoredSeqNos(Globals::DatabasePath), kept);
    QCOMPARE(trendFiles(), files);
    // A folder's deletion lists anew, which resets the browsed log; a listed log's keeps it.
    QCOMPARE(fixture().window().BrowseDatas.Types, item.isEmpty() ? 0 : 5);
    if (item.isEmpty()) {
        QVERIFY(!fixture().window().LogTreeDirty);
        QStringList expected;
        QTreeWidgetItem *node = fixture().node(listed);
        for (int i = 0; i < node->childCount(); ++i)
            expected << logtree::NodeKey(*node->child(i));
        QCOMPARE(fixture().listKeys(), expected);
    } else {
        QVERIFY(!fixture().listKeys().contains(item));
    }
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

// Deleting the last log of a folder leaves the folder in the tree until the next rebuild.
void tst_LogDelete::singleLogLeavesTheTree()
{
    const QStringList before = fixture().treeLines();
    fixture().window().FillLogList(fixture().key("KV-Dorin|SN1|02/24|Calibration History"), kModel);
    fixture().deleteKey(QStringLiteral("3 H"));
    QCOMPARE(fixture().list().topLevelItemCount(), 0);
    QCOMPARE(fixture().treeLines(), before);
    QVERIFY(!fixture().window().LogTreeDirty);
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

void tst_LogDelete::badDataFolderRefusesTheRoot()
{
    const QString dataFolder = Globals::DataFolder;
    Globals::DataFolder = fixture().path(QStringLiteral("Elsewhere"));
    QDir().mkpath(Globals::DataFolder);
    fixture().deleteKey(fixture().key("KV-Dorin"));
    Globals::DataFolder = dataFolder;
    QCOMPARE(StoredLogs::StoredSeqNos(Globals::DatabasePath).size(), storedLogs().size());
    QCOMPARE(fixture().script().messages().size(), 2);
    QVERIFY(fixture().script().messages().last().text.contains(QStringLiteral("Elsewhere")));
}

void tst_LogDelete::dataOpenForLookingIsNotDeleted()
{
    dataaccess::SetLookOnly(QStringLiteral("KVDorin.LCK: Read-only file system"));
    const QStringList files = trendFiles();
    fixture().deleteKey(fixture().key("KV-Dorin|SN1"));
    QCOMPARE(StoredLogs::StoredSeqNos(Globals::DatabasePath).size(), storedLogs().size());
    QCOMPARE(trendFiles(), files);
    // Told why, and no password asked for.
    QCOMPARE(fixture().script().messages().size(), 1);
    QVERIFY(fixture().script().messages().constFirst().text.endsWith(
        QStringLiteral("can only be looked at: KVDorin.LCK: Read-only file system\r\nNothing is stored.")));
}

QTEST_MAIN(tst_LogDelete)
#include "tst_logdelete.moc"
