// A stored value the program cannot take (a log number beyond 32 bits, a text where a number
// belongs, as an edited or merged database may hold) is shown as the database errors are, through
// the window's own clicks and its Delete, and never ends the program.

#include "LogWindowFixture.h"

#include "platform/dao.h"

#include <QtTest>

namespace {

const QString kFolder = QStringLiteral("KV-Dorin|01/24|Calibration History");

void addStoredNumbers()
{
    QTest::addColumn<QVariant>("seqNo"); // stored in place of the second log's
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("deletable"); // by its folder's Delete; else the deletion is refused whole
    QTest::newRow("one above the 32-bit range") << QVariant(qint64(1) << 31) << QStringLiteral("2147483648") << true;
    QTest::newRow("2^32 + 2, which a cast takes for 2")
        << QVariant((qint64(1) << 32) + 2) << QStringLiteral("4294967298") << true;
    QTest::newRow("a text") << QVariant(QStringLiteral("two")) << QStringLiteral("\"two\"") << false;
    QTest::newRow("a fraction") << QVariant(2.5) << QStringLiteral("\"2.5\"") << false;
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
    void clickOnTheFolderShowsTheValue_data() { addStoredNumbers(); }
    void clickOnTheFolderShowsTheValue();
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

void tst_StoredValues::clickOnTheFolderShowsTheValue()
{
    QFETCH(QVariant, seqNo);
    QFETCH(QString, shown);
    storeSecondLogAs(seqNo);
    fixture().openPage();
    fixture().window().show();
    BrowseDatasType &browse = fixture().window().BrowseDatas;
    browse.Types = LogType::PowerEvents;
    browse.SeqNo = 7;
    QTreeWidget &tree = fixture().tree();
    QTreeWidgetItem *node = fixture().node(kFolder);
    tree.scrollToItem(node);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(node).center());

    QCOMPARE(fixture().script().messages().size(), 1);
    const dialogs::Request message = fixture().script().messages().first();
    QCOMPARE(message.title, QStringLiteral("Data"));
    QVERIFY2(message.text.contains(shown) && message.text.contains(QStringLiteral("SeqNo")), qPrintable(message.text));
    QCOMPARE(fixture().list().topLevelItemCount(), 0);
    QVERIFY(!browse.Types);
    QCOMPARE(browse.SeqNo, 0);
    QVERIFY(!fixture().page().cmdDetail->isEnabled());

    // The page goes on: the folder above lists its kinds.
    fixture().script().clear();
    QTreeWidgetItem *month = fixture().node(QStringLiteral("KV-Dorin|01/24"));
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(month).center());
    QCOMPARE(fixture().script().messages().size(), 0);
    QVERIFY(fixture().list().topLevelItemCount() > 0);
}

void tst_StoredValues::deleteTakesTheFolder()
{
    QFETCH(QVariant, seqNo);
    storeSecondLogAs(seqNo);
    fixture().openPage();
    fixture().deleteKey(fixture().key(kFolder));
    QFETCH(bool, deletable);
    dao::Database db(Globals::DatabasePath);
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Log_Head")).toInt(), deletable ? 0 : 2);
    // The question, and for a value the deletion cannot take, its reason.
    const QList<dialogs::Request> messages = fixture().script().messages();
    QCOMPARE(messages.size(), deletable ? 1 : 2);
    QCOMPARE(messages.last().title, QStringLiteral("Delete Data in Folder"));
}

QTEST_MAIN(tst_StoredValues)
#include "tst_storedvalues.moc"
