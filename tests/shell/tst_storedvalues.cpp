// A stored value the program cannot take (a log number beyond 32 bits, a text where a number
// belongs, as an edited or merged database may hold) leaves its log out of the tree and the list,
// named once when the tree is built, through the window's own clicks and its Delete, and never ends
// the program.

#include "LogWindowFixture.h"

#include "platform/dao.h"
#include "support/TestMain.h"

#include <QtTest>

namespace {

const QString kFolder = QStringLiteral("KV-Dorin|01/24|Calibration History");

void addStoredNumbers()
{
    QTest::addColumn<QVariant>("seqNo"); // stored in place of the second log's
    QTest::addColumn<QString>("shown");  // the log as the tree's notice names it
    QTest::addColumn<bool>("deletable"); // by its folder's Delete; else the deletion is refused whole
    QTest::newRow("one above the 32-bit range")
        << QVariant(qint64(1) << 31) << QStringLiteral("SeqNo 2147483648: SeqNo 2147483648") << true;
    QTest::newRow("2^32 + 2, which a cast takes for 2")
        << QVariant((qint64(1) << 32) + 2) << QStringLiteral("SeqNo 4294967298: SeqNo 4294967298") << true;
    QTest::newRow("a text") << QVariant(QStringLiteral("two")) << QStringLiteral("SeqNo two: SeqNo \"two\"") << false;
    QTest::newRow("a fraction") << QVariant(2.5) << QStringLiteral("SeqNo 2.5: SeqNo 2.5") << false;
}

// Gives the second log another SeqNo, in a Log_Head copied without its key (as a merge by hand
// leaves it), so that the column takes any value.
void storeSecondLogAs(const QVariant &seqNo)
{
    dao::Database db(Globals::DatabasePath);
    db.execute(QStringLiteral("CREATE TABLE Merged AS SELECT * FROM Log_Head"));
    db.execute(QStringLiteral("DROP TABLE Log_Head"));
    db.execute(QStringLiteral("ALTER TABLE Merged RENAME TO Log_Head"));
    db.execute(QStringLiteral("UPDATE Log_Head SET SeqNo = ? WHERE SeqNo = 2"), {seqNo});
}

} // namespace

class tst_StoredValues : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void clickOnTheFolderListsTheOtherLog_data() { addStoredNumbers(); }
    void clickOnTheFolderListsTheOtherLog();
    void deleteTakesTheFolder_data() { addStoredNumbers(); }
    void deleteTakesTheFolder();

private:
    std::unique_ptr<LogWindowFixture> m_fixture;
    LogWindowFixture &fixture() { return *m_fixture; }
};

void tst_StoredValues::init()
{
    m_fixture = std::make_unique<LogWindowFixture>();
    fixture().store({StoredLog(1, LogType::CalibrationHistory).withNames("H1"),
                     StoredLog(2, LogType::CalibrationHistory).withNames("H2")});
}

void tst_StoredValues::cleanup()
{
    m_fixture.reset();
}

void tst_StoredValues::clickOnTheFolderListsTheOtherLog()
{
    QFETCH(QVariant, seqNo);
    QFETCH(QString, shown);
    storeSecondLogAs(seqNo);
    fixture().openPage();
    fixture().window().show();
    QCOMPARE(fixture().script().messages().size(), 1);
    const dialogs::Request message = fixture().script().messages().first();
    QCOMPARE(message.title, QStringLiteral("Data"));
    QVERIFY2(message.text.endsWith(QStringLiteral("\r\n") + shown), qPrintable(message.text));

    fixture().script().clear();
    BrowseDatasType &browse = fixture().window().BrowseDatas;
    browse.Types = LogType::PowerEvents;
    browse.SeqNo = 7;
    QTreeWidget &tree = fixture().tree();
    QTreeWidgetItem *node = fixture().node(kFolder);
    tree.scrollToItem(node);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(node).center());
    QCOMPARE(fixture().script().messages().size(), 0);
    QCOMPARE(fixture().listKeys(), QStringList{QStringLiteral("1 H")});
    QCOMPARE(browse.Types, std::optional(LogType::CalibrationHistory));
    QCOMPARE(browse.SeqNo, 1);
    QVERIFY(fixture().page().cmdDetail->isEnabled());
}

void tst_StoredValues::deleteTakesTheFolder()
{
    QFETCH(QVariant, seqNo);
    storeSecondLogAs(seqNo);
    fixture().openPage();
    fixture().script().clear();
    fixture().deleteKey(fixture().key(kFolder));
    QFETCH(bool, deletable);
    dao::Database db(Globals::DatabasePath);
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Log_Head")).toInt(), deletable ? 0 : 2);
    // The question, and for a value the deletion cannot take, its reason.
    const QList<dialogs::Request> messages = fixture().script().messages();
    QCOMPARE(messages.size(), deletable ? 1 : 2);
    QCOMPARE(messages.last().title, QStringLiteral("Delete Data in Folder"));
}

KV_TEST_MAIN(tst_StoredValues)
#include "tst_storedvalues.moc"
