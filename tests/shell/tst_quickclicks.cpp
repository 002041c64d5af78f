// A quick click is a click: its press and release reach the program together (a touchpad's tap, a
// remote desktop, a mouse on a busy machine), through the window system, before the program has
// taken either. On every kind of control it does what a slow click does, whose release comes once
// the program has taken the press and what the press started: a folder of the tree is listed, a log
// of the list shown, a grid's cell chosen, a page shown, a view chosen, a question answered. So does
// a quick double click on the tree, the list and a page button; on a listed log it opens the log in
// the data view.

#include "LogWindowFixture.h"

#include "pages/BrowsePage.h"
#include "pages/HistoryPage.h"
#include "support/TestMain.h"
#include "support/WindowSystemInput.h"

#include <QHeaderView>
#include <QRadioButton>
#include <QStyleHints>
#include <QtTest>

namespace {

enum class Control {
    TreeFolder,     // a folder of the log tree
    ListedLog,      // a log of the list
    TableCell,      // a cell of the data view's table
    PageButton,     // the page button Last Calibration
    OptionButton,   // a view of the latest calibration list
    QuestionButton, // Continue of the password the deletion asks for
};

// How the control is clicked: once or twice, its presses and releases given together (quick) or
// each taken before the next is given (slow).
enum class Speed { Quick, Slow };
enum class Clicks { Once, Twice };

const QString kListed = QStringLiteral("KV-Dorin|01/24|Interval Trend");

} // namespace

class tst_QuickClicks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void aQuickClickDoesWhatASlowOneDoes_data();
    void aQuickClickDoesWhatASlowOneDoes();
    void aQuickDoubleClickDoesWhatASlowOneDoes_data();
    void aQuickDoubleClickDoesWhatASlowOneDoes();
    void aQuickDoubleClickOpensTheListedLog();

private:
    // The window up with logs stored, its page of the control shown and the control ready to be
    // clicked; false when the window did not come up.
    static bool prepare(LogWindowFixture &fixture, Control control);
    // What the window shows of the control's click: the control's own state and the Log In/Out page.
    static QStringList look(LogWindowFixture &fixture, Control control);
    // Clicks the control of the prepared window at the speed given, as the user does.
    static void clickControl(LogWindowFixture &fixture, Control control, Speed speed, Clicks clicks);
    static void click(const QWidget &control, QPoint at, Speed speed, Clicks clicks = Clicks::Once);
    // The slow click's screen differs from the screen untouched, the quick click's is the slow one's.
    static void compareQuickWithSlow(Control control, Clicks clicks);
    // The name of an item of the tree or the list, where the user clicks it, scrolled into view.
    static QPoint nameOf(QTreeWidget &view, QTreeWidgetItem *item);
};

void tst_QuickClicks::initTestCase()
{
    // Each click is one: the clicks of two windows made one after the other are never taken for a
    // double click, those given together are.
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(100);
}

QPoint tst_QuickClicks::nameOf(QTreeWidget &view, QTreeWidgetItem *item)
{
    view.scrollToItem(item);
    return {view.columnViewportPosition(0) + 20, view.visualItemRect(item).center().y()};
}

void tst_QuickClicks::click(const QWidget &control, QPoint at, Speed speed, Clicks clicks)
{
    if (clicks == Clicks::Twice)
        speed == Speed::Quick ? windowsystem::doubleClick(control, at) : windowsystem::slowDoubleClick(control, at);
    else
        speed == Speed::Quick ? windowsystem::click(control, at) : windowsystem::slowClick(control, at);
}

bool tst_QuickClicks::prepare(LogWindowFixture &fixture, Control control)
{
    fixture.store({StoredLog(1, LogType::IntervalTrend).withNames("A01"),
                   StoredLog(2, LogType::IntervalTrend).withNames("A02"),
                   StoredLog(3, LogType::CalibrationHistory).withNames("H01")},
                  20);
    frmMain &window = fixture.window();
    window.resize(1200, 800);
    window.show();
    if (!QTest::qWaitForWindowActive(&window))
        return false;
    fixture.openPage();
    if (control == Control::TreeFolder || control == Control::PageButton)
        return true;
    if (control == Control::OptionButton) {
        QTest::mouseClick(window.cmdInst[3], Qt::LeftButton);
        return window.pages.history->isVisible();
    }
    // The interval trends listed and the second log shown, as the user's clicks leave them.
    QTreeWidget &tree = fixture.tree();
    QTreeWidget &list = fixture.list();
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, nameOf(tree, fixture.node(kListed)));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, nameOf(list, loglist::FindItem(list, "2 G")));
    if (control == Control::TableCell) {
        QTest::mouseClick(fixture.page().cmdDetail, Qt::LeftButton);
        return window.pages.browse->isVisible();
    }
    return true;
}

QStringList tst_QuickClicks::look(LogWindowFixture &fixture, Control control)
{
    const BrowsePage &browse = *fixture.window().pages.browse;
    QStringList shown;
    if (control == Control::TableCell) {
        const FlexGrid &table = *browse.vfgBrowse;
        shown << QStringLiteral("table at %1,%2").arg(table.Row()).arg(table.Col());
        for (const QModelIndex &selected : table.selectionModel()->selectedIndexes())
            shown << QStringLiteral("selected %1,%2").arg(selected.row()).arg(selected.column());
    }
    if (control == Control::OptionButton) {
        const HistoryPage &history = *fixture.window().pages.history;
        for (const QRadioButton *option : history.optHistory)
            shown << option->objectName() + QStringLiteral(" ") + QString::number(option->isChecked());
        shown << QStringLiteral("print %1").arg(history.cmdLastCal->isEnabled());
    }
    return shown + fixture.screen();
}

void tst_QuickClicks::clickControl(LogWindowFixture &fixture, Control control, Speed speed, Clicks clicks)
{
    frmMain &window = fixture.window();
    BrowsePage &browse = *window.pages.browse;
    switch (control) {
    case Control::TreeFolder:
        click(*fixture.tree().viewport(), nameOf(fixture.tree(), fixture.node(kListed)), speed, clicks);
        break;
    case Control::ListedLog:
        click(*fixture.list().viewport(), nameOf(fixture.list(), loglist::FindItem(fixture.list(), "1 G")), speed,
              clicks);
        break;
    case Control::TableCell: {
        const FlexGrid &table = *browse.vfgBrowse;
        click(*table.viewport(), table.visualRect(table.model()->index(table.FixedRows() + 3, 2)).center(), speed);
        break;
    }
    case Control::PageButton: click(*window.cmdInst[3], window.cmdInst[3]->rect().center(), speed, clicks); break;
    case Control::OptionButton: {
        const QRadioButton &fullOption = *window.pages.history->optHistory[2];
        click(fullOption, fullOption.rect().center(), speed);
        break;
    }
    case Control::QuestionButton: {
        pagecontrols::setTag(fixture.page().mnuDelete, fixture.key(kListed));
        fixture.script().answer(dialogs::Yes);
        QTimer::singleShot(0, &window, [speed] {
            auto *password = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            QVERIFY(password);
            password->findChild<QLineEdit *>(QStringLiteral("txtPass"))->setText(LogWindowFixture::kPassword);
            const auto *proceed = password->findChild<QPushButton *>(QStringLiteral("cmdPass_0"));
            click(*proceed, proceed->rect().center(), speed);
            if (!QTest::qWaitFor([password] { return !password->isVisible(); })) {
                password->reject();
                QFAIL("the password window took no click");
            }
        });
        fixture.page().mnuDelete->trigger();
        break;
    }
    }
}

void tst_QuickClicks::aQuickClickDoesWhatASlowOneDoes_data()
{
    QTest::addColumn<Control>("control");
    QTest::newRow("a folder of the tree") << Control::TreeFolder;
    QTest::newRow("a log of the list") << Control::ListedLog;
    QTest::newRow("a cell of the data view's table") << Control::TableCell;
    QTest::newRow("a page button") << Control::PageButton;
    QTest::newRow("an option button") << Control::OptionButton;
    QTest::newRow("a question's button") << Control::QuestionButton;
}

void tst_QuickClicks::compareQuickWithSlow(Control control, Clicks clicks)
{
    QStringList untouched;
    {
        LogWindowFixture fixture;
        QVERIFY(prepare(fixture, control));
        untouched = look(fixture, control);
    }
    QStringList slow;
    {
        LogWindowFixture fixture;
        QVERIFY(prepare(fixture, control));
        clickControl(fixture, control, Speed::Slow, clicks);
        QTRY_VERIFY(windowsystem::inputHandled());
        slow = look(fixture, control);
    }
    QVERIFY2(slow != untouched, "the slow click changed nothing");
    // The quick click's rest is kept for its control while the command its press began runs, and
    // reaches it from the event loop once the command is over.
    LogWindowFixture fixture;
    QVERIFY(prepare(fixture, control));
    clickControl(fixture, control, Speed::Quick, clicks);
    QTRY_VERIFY(windowsystem::inputHandled());
    QCOMPARE(look(fixture, control), slow);
}

void tst_QuickClicks::aQuickClickDoesWhatASlowOneDoes()
{
    QFETCH(Control, control);
    compareQuickWithSlow(control, Clicks::Once);
}

void tst_QuickClicks::aQuickDoubleClickDoesWhatASlowOneDoes_data()
{
    QTest::addColumn<Control>("control");
    QTest::newRow("a folder of the tree") << Control::TreeFolder;
    QTest::newRow("a log of the list") << Control::ListedLog;
    QTest::newRow("a page button") << Control::PageButton;
}

void tst_QuickClicks::aQuickDoubleClickDoesWhatASlowOneDoes()
{
    QFETCH(Control, control);
    compareQuickWithSlow(control, Clicks::Twice);
}

void tst_QuickClicks::aQuickDoubleClickOpensTheListedLog()
{
    LogWindowFixture fixture;
    QVERIFY(prepare(fixture, Control::ListedLog));
    frmMain &window = fixture.window();
    QTreeWidget &list = fixture.list();

    windowsystem::doubleClick(*list.viewport(), nameOf(list, loglist::FindItem(list, "1 G")));
    QTRY_VERIFY(windowsystem::inputHandled());

    QVERIFY(window.pages.browse->isVisible());
    QCOMPARE(window.BrowseDatas.SeqNo, 1);
    QCOMPARE(window.BrowseDatas.Types, LogType::IntervalTrend);
}

KV_TEST_MAIN(tst_QuickClicks)
#include "tst_quickclicks.moc"
