// A choice refused shows nothing new: each choice control of the window (the grouping boxes, the log
// tree and list, the history lists' view options, the Time page's serial number box, the Automatic
// Mode boxes) chosen while an operation runs, or while another program holds the database, shows
// again what its page shows, and the page shows what it showed before.

#include "DataViewFixture.h"

#include "core/Globals.h"
#include "pages/DownloadPage.h"
#include "support/EventLoop.h"
#include "support/OtherProgram.h"
#include "support/TestMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QtTest>

#include <memory>
#include <optional>

namespace {

// What refuses the choice's command.
enum class Refusal {
    OperationRuns, // the command gate: a download runs
    DatabaseHeld,  // the command's read: another program holds the database
};

} // namespace

Q_DECLARE_METATYPE(Refusal)

class tst_ShownChoices : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void refusedChoiceIsPutBack_data();
    void refusedChoiceIsPutBack();

private:
    DataViewFixture &fixture() { return *m_fixture; }
    // Makes the choice the user makes on the control named `control`: another box state, node,
    // item, view or serial number than its page shows.
    void choose(const QString &control);
    // What the window shows: the Log In/Out page, the Calibration History and Time pages, the
    // Automatic Mode boxes and the mode in force.
    QStringList shown();

    std::unique_ptr<DataViewFixture> m_fixture;
};

void tst_ShownChoices::init()
{
    // A failed init is followed by no cleanup: the window it left goes before the next.
    m_fixture.reset();
    m_fixture = std::make_unique<DataViewFixture>();
    QVERIFY(fixture().storeEveryLog());
    DataViewFixture::storeForThePages();
    frmMain &window = fixture().window();
    // Both lists and the serial numbers read, then the tree with a folder of two interval trends
    // listed, the first shown.
    window.cmdInst_Click(3);
    window.cmdInst_Click(6);
    fixture().storeSecondIntervalTrend();
    fixture().openPage();
    QTreeWidgetItem *folder = logtree::FindNode(fixture().tree(), fixture().kindFolderKey(LogType::IntervalTrend));
    QVERIFY(folder);
    fixture().tree().scrollToItem(folder);
    QTest::mouseClick(fixture().tree().viewport(), Qt::LeftButton, {},
                      fixture().tree().visualItemRect(folder).center());
    QVERIFY(fixture().list().topLevelItemCount() > 1);
    // Automatic Download on, so that its two other boxes take a click.
    fixture().script().answer(dialogs::Yes);
    window.pages.download->chkAutoLoad[0]->click();
    QVERIFY(Globals::AutoLoad);
    eventloop::letRun();
    fixture().takeMessages();
}

void tst_ShownChoices::cleanup()
{
    Globals::OperationState = Operation::None;
    m_fixture.reset();
}

void tst_ShownChoices::choose(const QString &control)
{
    QWidget *chosen = fixture().window().findChild<QWidget *>(control);
    QVERIFY2(chosen, qPrintable(control));
    if (auto *button = qobject_cast<QAbstractButton *>(chosen)) {
        button->click();
        return;
    }
    // The next serial number, node or item, from the keyboard.
    chosen->setFocus();
    QTest::keyClick(chosen, Qt::Key_Down);
}

QStringList tst_ShownChoices::shown()
{
    QStringList lines = fixture().screen() + fixture().pagesShown();
    for (const QCheckBox *box : fixture().window().pages.download->chkAutoLoad)
        lines << box->objectName() + QStringLiteral(" %1").arg(box->isChecked());
    lines
        << QStringLiteral("mode %1 %2 %3").arg(Globals::AutoLoad).arg(Globals::AutoRemove).arg(Globals::AutoTerminate);
    return lines;
}

void tst_ShownChoices::refusedChoiceIsPutBack_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<Refusal>("refusal");
    QTest::addColumn<int>("told"); // messages: a click of an Automatic Mode box refused is told none
    // The controls whose command reads the database, and the Automatic Mode boxes, which read none.
    const QStringList reading{"chkLog_0",     "chkLog_1",     "chkLog_2",         "tvwLog",           "lvwLog",
                              "optHistory_1", "optHistory_2", "optBumpHistory_1", "optBumpHistory_2", "cmbSerial"};
    for (const QString &control : reading) {
        QTest::addRow("%s, an operation running", qPrintable(control)) << control << Refusal::OperationRuns << 1;
        QTest::addRow("%s, the database held", qPrintable(control)) << control << Refusal::DatabaseHeld << 1;
    }
    for (const char *control : {"chkAutoLoad_0", "chkAutoLoad_1", "chkAutoLoad_2"})
        QTest::addRow("%s, an operation running", control)
            << QString::fromLatin1(control) << Refusal::OperationRuns << 0;
}

void tst_ShownChoices::refusedChoiceIsPutBack()
{
    QFETCH(QString, control);
    QFETCH(Refusal, refusal);
    QFETCH(int, told);
    const QStringList before = shown();
    {
        std::optional<OtherProgram> other;
        if (refusal == Refusal::DatabaseHeld)
            other.emplace(Globals::DatabasePath, OtherProgram::Hold::Exclusive);
        else
            Globals::OperationState = Operation::Download;
        choose(control);
        QCOMPARE(fixture().takeMessages().size(), told);
        QCOMPARE(shown(), before);
    }
    Globals::OperationState = Operation::None;
    QCOMPARE(shown(), before);
}

KV_TEST_MAIN(tst_ShownChoices)
#include "tst_shownchoices.moc"
