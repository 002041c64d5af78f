// Another program holds the database while the window runs. The tree, a folder's list, a log's
// detail, the data view of every kind and the Calibration History and Time pages each end well
// within a few seconds, the window's events handled meanwhile. What the lock allows (reading, under
// a write lock or an open read) goes on as usual; what it stops is told once with what could not be
// done and why, never in the engine's words (text 5833: try again later). The window stays where the
// user can give the same command again, as it was before the command: the tree, the list, their
// highlights, the detail grid, the page on view and the grouping boxes. Once the lock is gone
// everything works again, the stored rows as they were. Printing, saving, the pages' commands and
// deleting: shell/tst_helddatabase_commands.

#include "HeldDatabaseCase.h"

#include "pages/HistoryPage.h"
#include "pages/TimePage.h"
#include "support/EventLoop.h"
#include "support/TestMain.h"

#include <optional>

using namespace helddatabase;

class tst_HeldDatabase : public HeldDatabaseCase
{
    Q_OBJECT

private slots:
    void init() { openWindow(); }
    void cleanup() { closeWindow(); }
    void browsing_data();
    void browsing();
    void startNoticeWaitsForViewData();
    void viewOfEveryKind_data();
    void viewOfEveryKind();
};

enum class Browse {
    Tree,            // the Data page button, from another page
    Grouping,        // a grouping box ticked
    Folder,          // a kind folder clicked in the tree
    FolderKey,       // the highlight moved onto a kind folder from the keyboard
    FolderRight,     // a kind folder pressed with the right button
    Detail,          // a log's detail shown
    Item,            // a log clicked in the list
    ItemKey,         // the highlight moved onto a log from the keyboard
    ItemRight,       // a log pressed with the right button
    FolderItemTwice, // a kind folder's item of the list double-clicked
    HistoryPage,
    TimePage
};

void tst_HeldDatabase::browsing_data()
{
    QTest::addColumn<Browse>("command");
    QTest::addColumn<Hold>("hold");
    // Held exclusively: the message's title and what could not be done.
    QTest::addColumn<int>("title");
    QTest::addColumn<int>("undone");
    // Every hold for the reads of each kind; the other ways to give the same read, held exclusively.
    const QList<Hold> everyHold{Hold::Write, Hold::Read, Hold::Exclusive};
    const QList<Hold> exclusive{Hold::Exclusive};
    const QList<std::tuple<QString, Browse, int, int, QList<Hold>>> commands{
        {QStringLiteral("tree"), Browse::Tree, 5101, 5830, everyHold},
        // The tree is built again and the node selected listed: told once.
        {QStringLiteral("grouping box"), Browse::Grouping, 5101, 5830, everyHold},
        {QStringLiteral("folder"), Browse::Folder, 5101, 5830, everyHold},
        {QStringLiteral("folder from the keyboard"), Browse::FolderKey, 5101, 5830, exclusive},
        {QStringLiteral("folder with the right button"), Browse::FolderRight, 5101, 5830, exclusive},
        {QStringLiteral("detail"), Browse::Detail, 5370, 5891, everyHold},
        {QStringLiteral("log of the list"), Browse::Item, 5370, 5891, exclusive},
        {QStringLiteral("log of the list from the keyboard"), Browse::ItemKey, 5370, 5891, exclusive},
        {QStringLiteral("log of the list with the right button"), Browse::ItemRight, 5370, 5891, exclusive},
        {QStringLiteral("folder of the list double-clicked"), Browse::FolderItemTwice, 5101, 5830, exclusive},
        // The two lists read the same database: told once.
        {QStringLiteral("Calibration History page"), Browse::HistoryPage, 5370, 5894, everyHold},
        {QStringLiteral("Time page"), Browse::TimePage, 5370, 5896, everyHold},
    };
    for (const auto &[name, command, title, undone, holds] : commands)
        for (const Hold hold : holds)
            QTest::newRow(qPrintable(name + QStringLiteral(", ") + OtherProgram::name(hold)))
                << command << hold << title << undone;
}

// What a page shows of the stored logs: read as usual under a write lock or an open read; under
// an exclusive lock, one message, what was not done first, and the window as it was.
void tst_HeldDatabase::browsing()
{
    QFETCH(Browse, command);
    QFETCH(Hold, hold);
    QFETCH(int, title);
    QFETCH(int, undone);
    frmMain &window = fixture().window();
    LogPage &page = fixture().page();
    const StoredLogs::Head trend = StoredLogs::FirstOfKind(Globals::DatabasePath, LogType::IntervalTrend);
    fixture().storeSecondIntervalTrend();
    fixture().openPage();
    const QString folderKey = fixture().kindFolderKey(LogType::IntervalTrend);
    QVERIFY(!folderKey.isEmpty());
    const auto folder = [&] { return logtree::FindNode(fixture().tree(), folderKey); };
    const auto click = [](LogView &view, QTreeWidgetItem *item, Qt::MouseButton button) {
        view.scrollToItem(item);
        QTest::mouseClick(view.viewport(), button, {}, view.visualItemRect(item).center());
    };
    // The page as the command finds it, read before the other program comes.
    const auto prepare = [&] {
        page.mnuDeletes->hide();
        if (QTreeWidgetItem *node = folder())
            node->parent()->setExpanded(true);
        switch (command) {
        case Browse::Tree:
            window.logPage().markTreeDirty();
            window.cmdInst_Click(0);
            break;
        case Browse::Grouping:
            fixture().tree().setCurrentItem(folder());
            page.chkLog[0]->setChecked(false);
            break;
        case Browse::Folder:
        case Browse::FolderKey:
        case Browse::FolderRight: click(*page.tvwLog, page.tvwLog->itemAbove(folder()), Qt::LeftButton); break;
        case Browse::Item:
        case Browse::ItemKey:
        case Browse::ItemRight:
            click(*page.tvwLog, folder(), Qt::LeftButton);
            QVERIFY(page.lvwLog->topLevelItemCount() > 1);
            break;
        case Browse::FolderItemTwice: click(*page.tvwLog, folder()->parent(), Qt::LeftButton); break;
        case Browse::Detail:
        case Browse::HistoryPage:
        case Browse::TimePage: break;
        }
    };
    const auto run = [&] {
        switch (command) {
        case Browse::Tree: QTest::mouseClick(window.cmdInst[2], Qt::LeftButton); break;
        case Browse::Grouping: page.chkLog[0]->setChecked(true); break;
        case Browse::Folder: click(*page.tvwLog, folder(), Qt::LeftButton); break;
        case Browse::FolderKey: QTest::keyClick(page.tvwLog, Qt::Key_Down); break;
        case Browse::FolderRight: click(*page.tvwLog, folder(), Qt::RightButton); break;
        case Browse::Detail:
            window.logPage().FillLogDetail(
                QStringLiteral("%1 %2").arg(trend.seqNo).arg(logkinds::Of(LogType::IntervalTrend)->itemLetter),
                trend.model);
            break;
        case Browse::Item: click(*page.lvwLog, page.lvwLog->topLevelItem(1), Qt::LeftButton); break;
        case Browse::ItemKey: QTest::keyClick(page.lvwLog, Qt::Key_Down); break;
        case Browse::ItemRight: click(*page.lvwLog, page.lvwLog->topLevelItem(1), Qt::RightButton); break;
        case Browse::FolderItemTwice: {
            QTreeWidgetItem *item = loglist::FindItem(*page.lvwLog, folderKey);
            QVERIFY(item);
            click(*page.lvwLog, item, Qt::LeftButton);
            QTest::mouseDClick(page.lvwLog->viewport(), Qt::LeftButton, {}, page.lvwLog->visualItemRect(item).center());
            break;
        }
        case Browse::HistoryPage: window.cmdInst_Click(3); break;
        case Browse::TimePage: window.cmdInst_Click(6); break;
        }
    };
    // What the command shows: the Log In/Out page, or the grids of the page it fills.
    const auto shownAfter = [&] {
        switch (command) {
        case Browse::HistoryPage:
            return LogWindowFixture::gridRows(*window.pages.history->vfgHistory)
                   + LogWindowFixture::gridRows(*window.pages.history->vfgBumpHistory);
        case Browse::TimePage: return LogWindowFixture::gridRows(*window.pages.time->vfgTimeSummary);
        default: return screen();
        }
    };
    prepare();
    run();
    const QStringList shown = shownAfter();
    const QStringList toldUnheld = fixture().takeMessages();
    const QStringList rows = storedRows();

    prepare();
    const QStringList before = shownAfter();
    fixture().takeMessages();
    QStringList shownHeld;
    {
        const OtherProgram other(Globals::DatabasePath, hold);
        QVERIFY(timed([&] {
                    run();
                    shownHeld = shownAfter();
                })
                >= 0);
    }
    if (hold == Hold::Exclusive) {
        QCOMPARE(fixture().takeMessages(), QStringList{heldMessage(title, undone)});
        if (command != Browse::HistoryPage && command != Browse::TimePage)
            QCOMPARE(shownHeld, before);
    } else {
        QCOMPARE(fixture().takeMessages(), toldUnheld);
        QCOMPARE(shownHeld, shown);
    }

    prepare();
    run();
    QCOMPARE(shownAfter(), shown);
    QCOMPARE(fixture().takeMessages(), toldUnheld);
    QCOMPARE(storedRows(), rows);
}

// The notice the window tells once it is first up looks at the database: it never runs inside a
// command's wait, where another program's hold would have it speak of a store for a command that
// only reads. View Data refused is told once, as a refused read, and the notice waits for its end.
void tst_HeldDatabase::startNoticeWaitsForViewData()
{
    const auto [seqNo, model] = StoredLogs::FirstOfKind(Globals::DatabasePath, LogType::AlarmEvents);
    fixture().select(seqNo, LogType::AlarmEvents, model);
    fixture().takeMessages();
    // The window's first activation, its notice due once the events are handled.
    fixture().window().FirstActivation = true;
    fixture().window().Form_Activate();
    {
        const OtherProgram other(Globals::DatabasePath, Hold::Exclusive);
        QTest::mouseClick(fixture().page().cmdDetail, Qt::LeftButton);
        QCOMPARE(fixture().takeMessages(), QStringList{heldMessage(5370, 5890)});
    }
    eventloop::letRun();
    QCOMPARE(fixture().takeMessages(), QStringList());
    QTest::mouseClick(fixture().page().cmdDetail, Qt::LeftButton);
    QCOMPARE(fixture().takeMessages(), QStringList());
    QCOMPARE(fixture().browse().shownLog.seqNo, seqNo);
}

void tst_HeldDatabase::viewOfEveryKind_data()
{
    QTest::addColumn<LogType>("type");
    QTest::addColumn<Hold>("hold");
    for (const logkinds::LogKind &kind : logkinds::All()) {
        if (kind.type == LogType::SensorChangeHistory)
            continue; // only a database of an older program holds one
        for (const Hold hold : {Hold::Write, Hold::Exclusive})
            QTest::newRow(
                qPrintable(modMain::LoadText(kind.captionText) + QStringLiteral(", ") + OtherProgram::name(hold)))
                << kind.type << hold;
    }
}

// View Data on a selected log of each kind: it opens under a write lock; held exclusively, the user
// is told why within a few seconds, the window's events handled meanwhile, and the window stays on
// the Log In/Out page with the log still chosen; once the lock is gone View Data opens it.
void tst_HeldDatabase::viewOfEveryKind()
{
    QFETCH(LogType, type);
    QFETCH(Hold, hold);
    const auto [seqNo, model] = StoredLogs::FirstOfKind(Globals::DatabasePath, type);
    QVERIFY2(seqNo != 0, "the image stores no log of the kind");
    fixture().select(seqNo, type, model);
    QCOMPARE(fixture().takeMessages(), QStringList());
    const QStringList rows = storedRows();
    const QStringList before = screen();
    {
        const OtherProgram other(Globals::DatabasePath, hold);
        const int ticks = timed([&] { QTest::mouseClick(fixture().page().cmdDetail, Qt::LeftButton); });
        QVERIFY(ticks >= 0);
        if (hold == Hold::Exclusive) {
            QVERIFY(ticks > 0);
            QCOMPARE(fixture().takeMessages(), QStringList{heldMessage(5370, 5890)});
            QVERIFY(!fixture().browse().shownLog.type);
            QCOMPARE(screen(), before);
        } else {
            QCOMPARE(fixture().takeMessages(), QStringList());
            QCOMPARE(fixture().browse().shownLog.seqNo, seqNo);
        }
        // Refused, the window is still on the page View Data was given from.
        QCOMPARE(fixture().page().isVisible(), hold == Hold::Exclusive);
        QCOMPARE(fixture().browse().isVisible(), hold != Hold::Exclusive);
    }
    if (hold != Hold::Exclusive)
        fixture().select(seqNo, type, model);
    QTest::mouseClick(fixture().page().cmdDetail, Qt::LeftButton);
    QCOMPARE(fixture().takeMessages(), QStringList());
    QCOMPARE(fixture().browse().shownLog.seqNo, seqNo);
    QVERIFY(fixture().browse().isVisible());
    QVERIFY(!fixture().page().isVisible());
    QCOMPARE(storedRows(), rows);
}

KV_TEST_MAIN(tst_HeldDatabase)
#include "moc_HeldDatabaseCase.cpp"
#include "tst_helddatabase.moc"
