/*
 * Drives the log page of the main window against a database each test fills itself, and checks
 * what the tree, the list, the property grid and the browsed log hold afterwards. A test stores
 * its logs first and then opens the page, because the tree shows what was stored at that moment.
 * It then fills the list, either by a direct call or by mouse and key events, and compares texts,
 * item keys and BrowseDatas. Tree nodes are named by captions joined with "|", and the key of such
 * a node is what a listing is asked for. Tests that need real input also show the window, and
 * those that need keys wait until it is active.
 */
#include "LogWindowFixture.h"
#include "platform/WallClock.h"

#include "core/DisplayFont.h"
#include "core/Globals.h"
#include "core/TextIds.h"
#include "pages/BrowsePage.h"
#include "platform/dao.h"
#include "platform/locale.h"
#include "records/LogKinds.h"

#include "support/CutTexts.h"
#include "support/EventLoop.h"
#include "support/TestMain.h"

#include <QHeaderView>
#include <QMenu>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>

namespace {

// Doubles as the first part of the tree paths and as the model name handed to a log listing, so
// the literal "KV-Dorin" in the paths must stay equal to it.
const QString kModel = QStringLiteral("KV-Dorin");

// Dates lie in January 2024, the month of the folder "01/24" that most paths name: at(15, 10, 30)
// is shown as 1/15/2024 10:30:00 AM.
QDateTime at(int day, int hour, int minute = 0)
{
    return wallclock::at(QDate(2024, 1, day), QTime(hour, minute));
}

enum class View { Tree, List };

} // namespace

// Lets a View travel through QTest::addColumn and QFETCH, which keep their values by meta type.
// The macro has to stand at global scope, hence its place after the unnamed namespace is closed.
Q_DECLARE_METATYPE(View)

class tst_LogList : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init and cleanup around each row of a data-driven test as well, so no row sees
    // the window or the logs of the row before.
    void init();
    void cleanup();

    void folderListings_data();
    void folderListings();
    void logListing();
    void imagesAndSampling_data();
    void imagesAndSampling();
    void spans();
    void sorting();
    void emptyFolder();
    void everyRowLeftOut();
    void databaseFailureIsShownOnce();
    void columnsFitTheirTexts_data();
    void columnsFitTheirTexts();
    void columnsFitAtEveryFontSize_data();
    void columnsFitAtEveryFontSize();

    void nodeClickSelectsTheFirstEntry_data();
    void nodeClickSelectsTheFirstEntry();
    void rightClickOnANode();
    void itemClickSelectsTheLog_data();
    void itemClickSelectsTheLog();
    void doubleClicks();
    void rightClickOnAnItem();
    void keysChooseAsClicksDo_data();
    void keysChooseAsClicksDo();
    void keysChooseNothingWhileAnOperationRuns_data();
    void keysChooseNothingWhileAnOperationRuns();

private:
    // Holds an object from init to cleanup and is null outside that span; fixture() dereferences
    // it without a check, so nothing may use it earlier or later.
    std::unique_ptr<LogWindowFixture> m_fixture;
    LogWindowFixture &fixture() { return *m_fixture; }
    // Drops the result of the listing; a test that expects a refusal calls FillLogList itself.
    // Several tests later declare a local named list, which hides this helper, so they must call
    // it before that declaration.
    void list(const QString &path) { fixture().window().logPage().FillLogList(fixture().key(path), kModel); }
    // A press of the left button on the item of the tree or the list, as before a double click.
    void pressLeft(QTreeWidget &view, QTreeWidgetItem *item)
    {
        // The rectangle of an item is relative to the viewport, so the item is scrolled into view
        // before its centre is taken.
        view.scrollToItem(item);
        const QPoint at = view.visualItemRect(item).center();
        LogPageCommands &page = fixture().window().logPage();
        // The handler is called directly, without a Qt mouse event, so the page learns of the
        // press while the view's own handling of a click, such as selecting the item, does not
        // run. The address of the view decides which of the two handlers gets it.
        if (&view == &fixture().tree())
            page.tvwLog_MouseDown(Qt::LeftButton, at);
        else
            page.lvwLog_MouseDown(Qt::LeftButton, at);
    }
    // The window up with the page on view, thirty-odd logs stored, the interval trends of January
    // listed and, for the list, the log A05 clicked: the view the keys are given to; nullptr when the
    // window did not become active, which keys need.
    LogView *showLogsForKeys(View view);
};

void tst_LogList::init()
{
    m_fixture = std::make_unique<LogWindowFixture>();
}

void tst_LogList::cleanup()
{
    // Destroys the old window before the next init builds one; assigning in init alone would
    // construct the new fixture while the old one still lived.
    m_fixture.reset();
}

// The three boxes are passed to group() by position and decide which level comes below the model.
// With none set, a model holds months and a month holds kinds of log.
void tst_LogList::folderListings_data()
{
    QTest::addColumn<QList<bool>>("boxes");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("texts");

    QTest::newRow("serial numbers of a model") << QList<bool>{true, false, false} << "KV-Dorin"
                                               << "Serial No." << QStringList{"SN1", "SN2"};
    QTest::newRow("stations") << QList<bool>{true, true, false} << "KV-Dorin|SN1"
                              << "Station ID" << QStringList{"ST1"};
    QTest::newRow("users") << QList<bool>{false, false, true} << "KV-Dorin"
                           << "User ID" << QStringList{"US1"};
    QTest::newRow("months") << QList<bool>{false, false, false} << "KV-Dorin"
                            << "(MM/YY)" << QStringList{"01/24", "02/24"};
    // The kinds are expected in the tree's own order, which is not alphabetical: Interval Trend
    // stands before Calibration History.
    QTest::newRow("kinds of a month") << QList<bool>{false, false, false} << "KV-Dorin|01/24"
                                      << "Folder" << QStringList{"Interval Trend", "Calibration History"};
}

void tst_LogList::folderListings()
{
    QFETCH(QList<bool>, boxes);
    QFETCH(QString, path);
    QFETCH(QString, caption);
    QFETCH(QStringList, texts);
    // Four logs serve all five rows: this one adds a second serial number and the next a second
    // month, while the stations row still finds just ST1 because its path goes through SN1.
    StoredLog other = StoredLog(3, LogType::CalibrationHistory).withNames("C");
    other.serialNo = QStringLiteral("SN2");
    StoredLog later = StoredLog(4, LogType::IntervalTrend).withNames("D");
    // The month folder follows folderID, so setting this one field is enough to make "02/24"
    // appear.
    later.folderID = QStringLiteral("02/24");
    fixture().store({StoredLog(1, LogType::IntervalTrend).withNames("A"),
                     StoredLog(2, LogType::CalibrationHistory).withNames("B"), other, later});
    fixture().group(boxes[0], boxes[1], boxes[2]);
    fixture().openPage();
    // A browsed log is put in place so that the last two checks prove the folder listing cleared
    // it, rather than finding it empty from the start.
    fixture().window().BrowseDatas.Types = LogType::IntervalTrend;
    fixture().window().BrowseDatas.SeqNo = 1;
    fixture().window().logPage().FillLogList(fixture().key(path), QString());
    QCOMPARE(fixture().listHeader(), (QStringList{caption, "Type", "Date/Time"}));
    QCOMPARE(fixture().listColumn(0), texts);
    // The Type column stays blank for folders: a row with two texts expects two empty strings
    // here.
    QCOMPARE(fixture().listColumn(1), QStringList(texts.size(), QString()));
    QTreeWidgetItem *first = fixture().list().topLevelItem(0);
    // A folder item carries the key of the tree node it stands for, which is how a double click on
    // it can open that node. Its tag is empty, whereas a log item's tag is its model.
    QCOMPARE(loglist::ItemKey(*first), logtree::NodeKey(*fixture().node(path)->child(0)));
    QCOMPARE(loglist::ItemTag(*first), QString());
    QCOMPARE(loglist::ItemImage(*first), QStringLiteral("OpenFolder"));
    QCOMPARE(fixture().list().currentItem(), first);
    QVERIFY(!fixture().list().header()->isSortIndicatorShown());
    QVERIFY(!fixture().window().BrowseDatas.Types);
    QCOMPARE(fixture().window().BrowseDatas.SeqNo, 0);
}

void tst_LogList::logListing()
{
    // Blanks at the ends of a name are dropped and those inside are kept, so "  INT  1 " is listed
    // as "INT  1". The null user ID set below must come out as an empty text.
    StoredLog stored = StoredLog(57, LogType::IntervalTrend).withNames("  INT  1 ").withDates(at(15, 10, 30));
    stored.stationID = QStringLiteral("ST9");
    stored.userID = QVariant();
    // A time of exactly midnight is left out of the date text: the expected value is "1/16/2024"
    // with no 12:00:00 AM.
    StoredLog midnight = StoredLog(58, LogType::IntervalTrend).withNames("INT2").withDates(at(16, 0));
    fixture().store({stored, midnight});
    fixture().openPage();
    list("KV-Dorin|01/24|Interval Trend");
    QCOMPARE(fixture().listHeader(), (QStringList{"Name", "SerialNo", "StationID", "UserID", "Date/Time"}));
    // The key of a log item is its sequence number, a blank and the letter of its kind, here 57
    // and G. Other tests take keys apart at that blank.
    QCOMPARE(fixture().listKeys(), (QStringList{"57 G", "58 G"}));
    QCOMPARE(fixture().listColumn(0), (QStringList{"INT  1", "INT2"}));
    QCOMPARE(fixture().listColumn(1), (QStringList{"SN1", "SN1"}));
    QCOMPARE(fixture().listColumn(2), (QStringList{"ST9", "ST1"}));
    QCOMPARE(fixture().listColumn(3), (QStringList{"", "US1"}));
    QCOMPARE(fixture().listColumn(4), (QStringList{"1/15/2024 10:30:00 AM", "1/16/2024"}));
    QCOMPARE(loglist::ItemTag(*fixture().list().topLevelItem(0)), kModel);
    QCOMPARE(fixture().page().ListedFilter, logtree::NodeFilter(*fixture().node("KV-Dorin|01/24|Interval Trend")));
}

// Sampling decides the image of interval and alarm trends and whether they are listed at all; the
// other kinds keep their image whatever it holds, even 7 or null.
void tst_LogList::imagesAndSampling_data()
{
    QTest::addColumn<LogType>("types");
    QTest::addColumn<QVariant>("sampling");
    QTest::addColumn<bool>("debugMode");
    QTest::addColumn<QString>("image"); // empty: not listed

    QTest::newRow("interval 0") << LogType::IntervalTrend << QVariant(0) << false << "Interval0";
    QTest::newRow("interval 1") << LogType::IntervalTrend << QVariant(1) << false << "Interval1";
    QTest::newRow("interval 2") << LogType::IntervalTrend << QVariant(2) << false << "Interval2";
    // Debug mode is on here to show that it does not bring back an interval trend with an unknown
    // sampling, while it does list an alarm trend sampled at 2.
    QTest::newRow("interval 5 not listed") << LogType::IntervalTrend << QVariant(5) << true << "";
    QTest::newRow("interval without sampling") << LogType::IntervalTrend << QVariant() << false << "";
    QTest::newRow("interval with a text for sampling") << LogType::IntervalTrend << QVariant("x") << false << "";
    QTest::newRow("alarm trend") << LogType::AlarmTrend << QVariant(1) << false << "Alarm0";
    QTest::newRow("alarm trend sampled, outside debug mode") << LogType::AlarmTrend << QVariant(2) << false << "";
    QTest::newRow("alarm trend sampled, debug mode") << LogType::AlarmTrend << QVariant(2) << true << "Interval0";
    QTest::newRow("alarm trend without sampling, debug mode") << LogType::AlarmTrend << QVariant() << true << "Alarm0";
    QTest::newRow("bar-hole") << LogType::BarHole << QVariant(7) << false << "Barhole";
    QTest::newRow("bump test") << LogType::BumpTest << QVariant() << false << "BumpTest";
    QTest::newRow("calibration history") << LogType::CalibrationHistory << QVariant(0) << false << "History";
    QTest::newRow("alarm events") << LogType::AlarmEvents << QVariant(0) << false << "AEvent";
    QTest::newRow("trouble events") << LogType::TroubleEvents << QVariant(0) << false << "TEvent";
    QTest::newRow("sensor change") << LogType::SensorChangeHistory << QVariant(0) << false << "Change";
}

void tst_LogList::imagesAndSampling()
{
    QFETCH(LogType, types);
    QFETCH(QVariant, sampling);
    QFETCH(bool, debugMode);
    QFETCH(QString, image);
    Globals::DebugMode = debugMode;
    // A listed neighbour keeps the folder in the tree whatever the row under test does.
    fixture().store({StoredLog(1, types).withNames("A").withSampling(sampling),
                     StoredLog(2, types).withNames("B").withDates(at(15, 11))});
    fixture().openPage();
    QTreeWidgetItem *month = fixture().node("KV-Dorin|01/24");
    // Both logs are of one kind, so the month has a single child and the row need not name the
    // caption of its folder.
    fixture().window().logPage().FillLogList(logtree::NodeKey(*month->child(0)), kModel);
    // Takes the kind's letter from the last listed key and builds the key of log 1 from it: "2 G"
    // gives "1 G". When log 1 was left out the search yields null, which counts as the empty image
    // the row expects. The neighbour must be listed, since last() needs a non-empty list.
    QTreeWidgetItem *item = loglist::FindItem(fixture().list(), "1 " + modMain::LastWord(fixture().listKeys().last()));
    QCOMPARE(item ? loglist::ItemImage(*item) : QString(), image);
}

// Snap logs of one power-on span are one line; a log after the next power-on starts another; a
// log before any power-on is a line of its own time.
void tst_LogList::spans()
{
    StoredLog power = StoredLog(1, LogType::PowerEvents).withNames("POWER").withDates(at(15, 7));
    // Logs 10, 11 and 12 fall in the span from 8:00 to 12:00 and share the line "10 c", keyed by
    // the first of them. Log 13 at 14:00 belongs to the span from 13:00 to 17:00. Log 14 at 7:30
    // precedes any power-on, and log 15 has another serial number and lies between the spans, so
    // each of these two starts and ends at its own time.
    fixture().store({power, StoredLog(10, LogType::SnapLog).withNames("SNAP A").withDates(at(15, 9)),
                     StoredLog(11, LogType::SnapLog).withNames("SNAP B"),
                     StoredLog(12, LogType::SnapLog).withNames("SNAP C").withDates(at(15, 11)),
                     StoredLog(13, LogType::SnapLog).withNames("SNAP D").withDates(at(15, 14)),
                     StoredLog(14, LogType::SnapLog).withNames("SNAP E").withDates(at(15, 7, 30)),
                     StoredLog(15, LogType::SnapLog).withNames("SNAP F").withDates(at(15, 12, 30)).withSerial("SN2")});
    StoredLogs stored(Globals::DatabasePath);
    // Spelling out std::pair in the first element gives the list its type; the braced elements
    // after it could not be deduced alone. The events are filed under 1, the number of the power
    // log stored above.
    for (const auto &[time, on] :
         {std::pair{at(15, 8), true}, {at(15, 12), false}, {at(15, 13), true}, {at(15, 17), false}})
        stored.addPowerEvent(1, time, on);
    fixture().openPage();
    list("KV-Dorin|01/24|Snap Log");
    QCOMPARE(fixture().listHeader(), (QStringList{"Name", "SerialNo", "Start Date/Time", "End Date/Time"}));
    QCOMPARE(fixture().listKeys(), (QStringList{"10 c", "13 c", "14 c", "15 c"}));
    QCOMPARE(fixture().listColumn(1), (QStringList{"SN1", "SN1", "SN1", "SN2"}));
    QCOMPARE(fixture().listColumn(2), (QStringList{"1/15/2024 8:00:00 AM", "1/15/2024 1:00:00 PM",
                                                   "1/15/2024 7:30:00 AM", "1/15/2024 12:30:00 PM"}));
    QCOMPARE(fixture().listColumn(3), (QStringList{"1/15/2024 12:00:00 PM", "1/15/2024 5:00:00 PM",
                                                   "1/15/2024 7:30:00 AM", "1/15/2024 12:30:00 PM"}));
    QCOMPARE(loglist::ItemImage(*fixture().list().topLevelItem(0)), QStringLiteral("SnapShot"));
}

// Names in the tree's order: ASCII letters without regard to case, then the other characters,
// whatever the locale (this test runs under LANG=C as well).
void tst_LogList::sorting()
{
    const QStringList names{"b", "C", "a", "f", "\u00C9mile", "_x", "10"};
    QList<StoredLog> logs;
    for (qsizetype i = 0; i < names.size(); ++i)
        logs << StoredLog(qint32(i + 1), LogType::IntervalTrend).withNames(names[i]);
    fixture().store(logs);
    fixture().openPage();
    list("KV-Dorin|01/24|Interval Trend");
    const QStringList ascending{"10", "_x", "a", "b", "C", "f", "\u00C9mile"};
    QStringList descending = ascending;
    std::reverse(descending.begin(), descending.end());
    QCOMPARE(fixture().listColumn(0), ascending);
    // The listing selects the first item in sorted order, "10", and not the first log stored, "b".
    QCOMPARE(fixture().list().currentItem()->text(0), QStringLiteral("10"));
    QHeaderView &header = *fixture().list().header();
    // Column 3 is the user ID, which is the same for all seven logs, so the clicks can be seen
    // just in the names: the first click turns them to descending order and the second back to
    // ascending.
    for (const QStringList &order : {descending, ascending}) {
        emit header.sectionClicked(3);
        QCOMPARE(fixture().listColumn(0), order);
    }
    // Sorts the log list once more before a folder is listed and its own heading clicked. The
    // checks below expect the order to be ascending after that, and the next log listing to start
    // ascending too.
    emit header.sectionClicked(0);
    list("KV-Dorin|01/24");
    emit header.sectionClicked(1);
    QCOMPARE(fixture().listColumn(0), QStringList{"Interval Trend"});
    QCOMPARE(header.sortIndicatorOrder(), Qt::AscendingOrder);
    list("KV-Dorin|01/24|Interval Trend");
    QCOMPARE(fixture().listColumn(0), ascending);
}

// A folder whose logs are gone lists nothing, shows the empty-folder grid, disables Detail and
// keeps the browsed log.
void tst_LogList::emptyFolder()
{
    fixture().store({StoredLog(1, LogType::IntervalTrend).withNames("A")});
    fixture().openPage();
    {
        // The rows are deleted after the page was opened, so the tree still has the node and its
        // key can still be listed. The block ends the life of this connection before the page
        // reads the database again.
        dao::Database db(Globals::DatabasePath);
        db.execute(QStringLiteral("DELETE FROM Log_head"));
    }
    // Enabled by hand so that the check further down shows the listing disabled it.
    fixture().page().cmdDetail->setEnabled(true);
    fixture().window().BrowseDatas.Types = LogType::IntervalTrend;
    fixture().window().BrowseDatas.SeqNo = 1;
    list("KV-Dorin|01/24|Interval Trend");
    QCOMPARE(fixture().list().topLevelItemCount(), 0);
    // The five headings of a log listing are set even when no row follows.
    QCOMPARE(fixture().listHeader().size(), 5);
    QCOMPARE(fixture().gridRows(), (QStringList{"Property|Value", "Type|Folder"}));
    QVERIFY(!fixture().page().cmdDetail->isEnabled());
    QCOMPARE(fixture().window().BrowseDatas.Types, std::optional(LogType::IntervalTrend));
    QCOMPARE(fixture().window().BrowseDatas.SeqNo, 1);
}

// The folder has a log, but an alarm trend sampled at 2 is not listed outside debug mode, so this
// needs Globals::DebugMode to be false. List and grid look as they do for an empty folder; the
// difference is that the browsed type is cleared here, while emptyFolder() expects it to stay.
void tst_LogList::everyRowLeftOut()
{
    fixture().store({StoredLog(1, LogType::AlarmTrend).withNames("A").withSampling(2)});
    fixture().openPage();
    fixture().window().BrowseDatas.Types = LogType::AlarmTrend;
    list("KV-Dorin|01/24|Alarm Trend");
    QCOMPARE(fixture().list().topLevelItemCount(), 0);
    QCOMPARE(fixture().gridRows(), (QStringList{"Property|Value", "Type|Folder"}));
    QVERIFY(!fixture().window().BrowseDatas.Types);
}

// A listing the database refuses is shown once, what was not done first; the list stays as it was.
void tst_LogList::databaseFailureIsShownOnce()
{
    fixture().store({StoredLog(1, LogType::IntervalTrend).withNames("A"),
                     StoredLog(2, LogType::IntervalTrend).withNames("B").withDates(at(15, 11))});
    fixture().openPage();
    // Lists the month first, so that there are known items, headings and a listed key to compare
    // with after the failure.
    list("KV-Dorin|01/24");
    const QStringList keys = fixture().listKeys();
    const QStringList header = fixture().listHeader();
    {
        dao::Database db(Globals::DatabasePath);
        // Renaming a column that the log listing reads makes its query fail while the table and
        // its rows remain.
        db.execute(QStringLiteral("ALTER TABLE Log_head RENAME COLUMN Sampling TO Sampled"));
    }
    QVERIFY(!fixture().window().logPage().FillLogList(fixture().key("KV-Dorin|01/24|Interval Trend"), kModel));
    QCOMPARE(fixture().script().messages().size(), 1);
    const QString told = fixture().script().messages().first().text;
    QVERIFY2(told.startsWith(QStringLiteral("The stored logs could not be listed.\n")), qPrintable(told));
    // The database's own text follows the first line of the message, recognised here by the name
    // of the column it misses.
    QVERIFY(told.contains(QStringLiteral("Sampling")));
    QCOMPARE(fixture().listKeys(), keys);
    QCOMPARE(fixture().listHeader(), header);
    QCOMPARE(fixture().page().ListedKey, fixture().key("KV-Dorin|01/24"));
}

// Every column shows its heading and its widest text whole, the list scrolling sideways when its
// columns are wider together than it is; a column is never narrower than its share of the list.
// Long station and user IDs were once cut ("MAINTENANCE TE...") while other columns had room.
void tst_LogList::columnsFitTheirTexts_data()
{
    // The last log of each row gets the long identity and the others short ones. With 2500 logs it
    // lies far below the first screenful, so widths measured from the rows in view alone would cut
    // it.
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<int>("logs");
    QTest::addColumn<bool>("scrolls");

    QTest::newRow("long identities, narrow list") << 1000 << "Interval Trend" << 2 << true;
    QTest::newRow("long identities, wide list") << 1900 << "Interval Trend" << 2 << false;
    // Snap logs have four columns instead of five and put the long text in the serial number.
    QTest::newRow("power-on spans of a long serial number") << 1000 << "Snap Log" << 2 << true;
    QTest::newRow("the longest identity far down a long list") << 1000 << "Interval Trend" << 2500 << true;
}

void tst_LogList::columnsFitTheirTexts()
{
    QFETCH(int, windowWidth);
    QFETCH(QString, folder);
    QFETCH(int, logs);
    QFETCH(bool, scrolls);
    const LogType types = folder == QLatin1String("Snap Log") ? LogType::SnapLog : LogType::IntervalTrend;
    QList<StoredLog> stored;
    for (int i = 1; i <= logs; ++i)
        stored << StoredLog(i, types).withIdentity("SN1", "ST1", "US1");
    stored.last().withIdentity("KVD20240315A0001234W", "BOILER ROOM WEST", "MAINTENANCE TEAM");
    fixture().store(stored);
    frmMain &window = fixture().window();
    window.resize(windowWidth, 700);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window)); // its first activation shows the download page
    fixture().openPage();
    list("KV-Dorin|01/24|" + folder);
    QTreeWidget &list = fixture().list();
    // Brings the row with the long texts into view before the page is searched for cut ones. Its
    // key ends in "c" for snap logs and in "G" for interval trends, for example "2500 G".
    list.scrollToItem(
        loglist::FindItem(list, QString::number(logs) + QLatin1String(types == LogType::SnapLog ? " c" : " G")));
    eventloop::letRun();

    // Findings are kept for the list alone; texts cut elsewhere on the page do not fail this test.
    const QStringList cut = cuttexts::find(fixture().page()).filter(QRegularExpression(QStringLiteral("^lvwLog")));
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    QCOMPARE(list.horizontalScrollBar()->maximum() > 0, scrolls);
    // The least width of each column as a fraction of the viewport, in column order. The product
    // is cut to whole pixels as an int: 0.25 of 901 pixels is 225.25, so 225 is enough.
    const QList<double> shares = folder == QLatin1String("Snap Log") ? QList<double>{0.25, 0.16, 0.30, 0.30}
                                                                     : QList<double>{0.25, 0.16, 0.16, 0.15, 0.27};
    for (int col = 0; col < int(shares.size()); ++col)
        QVERIFY(list.columnWidth(col) >= int(shares[col] * list.viewport()->width()));
}

// The display font changed with a listing shown, as the reset after Power Off changes it: the
// columns fit their texts in the new font, the last one too, and the date column holds any date
// the list can show (a two-digit month, day and hour). At 11 points the last column once kept the
// width the list's width left it, 5 pixels short of its date.
void tst_LogList::columnsFitAtEveryFontSize_data()
{
    QTest::addColumn<double>("points");
    for (const double points : {6.0, 9.0, 11.0, 16.0, 24.0})
        QTest::addRow("%g points", points) << points;
}

void tst_LogList::columnsFitAtEveryFontSize()
{
    QFETCH(double, points);
    // Both dates have a one-digit month, day and hour, such as 1/5/2024 1:11:00 AM, so the listed
    // texts are shorter than the one put in later.
    fixture().store({StoredLog(1, LogType::IntervalTrend).withDates(at(5, 1, 11)),
                     StoredLog(2, LogType::IntervalTrend).withDates(at(6, 9, 5))});
    frmMain &window = fixture().window();
    window.resize(1000, 700);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    fixture().openPage();
    list("KV-Dorin|01/24|Interval Trend");
    // The font is changed after the listing and nothing is listed again, so the widths must follow
    // from ApplyDisplayFont and the events it leaves to run.
    Globals::DisplayFont.setPointSizeF(points);
    modMain::ApplyDisplayFont(window);
    eventloop::letRun();

    QTreeWidget &list = fixture().list();
    QCOMPARE(list.font().pointSizeF(), points);
    // The widest date in place of a listed one.
    const int dates = list.columnCount() - 1;
    // This reads 12/28/2024 10:58:58 PM, two digits in each part. It is set once the columns have
    // their widths, so it fits only if the column already had room for it.
    list.topLevelItem(0)->setText(dates,
                                  userlocale::generalDateText(wallclock::at(QDate(2024, 12, 28), QTime(22, 58, 58))));
    const QStringList cut = cuttexts::find(fixture().page()).filter(QRegularExpression(QStringLiteral("^lvwLog")));
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
}

void tst_LogList::nodeClickSelectsTheFirstEntry_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<std::optional<LogType>>("types");
    QTest::addColumn<int>("seqNo");
    QTest::addColumn<bool>("leakCheck");

    // A typed empty optional, because a test row checks the type of each value against its column
    // and std::nullopt would not match.
    const std::optional<LogType> none;
    QTest::newRow("model root") << "KV-Dorin" << none << 0 << false;
    QTest::newRow("month") << "KV-Dorin|01/24" << none << 0 << false;
    QTest::newRow("calibration history") << "KV-Dorin|01/24|Calibration History"
                                         << std::optional(LogType::CalibrationHistory) << 21 << false;
    // A leak check is the kind for which the click also fills Keys and Sql of the browsed log,
    // hence the separate flag.
    QTest::newRow("leak check") << "KV-Dorin|01/24|Leak Check Snap Log" << std::optional(LogType::LeakCheck) << 31
                                << true;
    QTest::newRow("bump test") << "KV-Dorin|01/24|BumpTest" << std::optional(LogType::BumpTest) << 41 << false;
}

void tst_LogList::nodeClickSelectsTheFirstEntry()
{
    QFETCH(QString, path);
    QFETCH(std::optional<LogType>, types);
    QFETCH(int, seqNo);
    QFETCH(bool, leakCheck);
    fixture().store({StoredLog(21, LogType::CalibrationHistory).withNames("H1"),
                     StoredLog(22, LogType::CalibrationHistory).withNames("H2"),
                     StoredLog(31, LogType::LeakCheck).withNames("L1"),
                     StoredLog(41, LogType::BumpTest).withNames("B1")});
    fixture().openPage();
    BrowseDatasType &browse = fixture().window().BrowseDatas;
    // Values that no row expects, so that a field the click fails to write shows up. For the
    // folder rows they must be cleared to no type and 0.
    browse.Types = LogType::PowerEvents;
    browse.SeqNo = 99;
    QTreeWidgetItem *node = fixture().node(path);
    fixture().tree().scrollToItem(node);
    fixture().window().show();
    QTest::mouseClick(fixture().tree().viewport(), Qt::LeftButton, {}, fixture().tree().visualItemRect(node).center());
    // A left press on a node records its key, which a later double click on empty space of the
    // list acts on.
    QCOMPARE(fixture().window().logPage().mouseDownKey(), logtree::NodeKey(*node));
    QCOMPARE(browse.Types, types);
    QCOMPARE(browse.SeqNo, seqNo);
    QCOMPARE(browse.ModelName(), types ? kModel : QString());
    QCOMPARE(browse.Keys, leakCheck ? QStringLiteral("31 d") : QString());
    QCOMPARE(browse.Sql, leakCheck ? logtree::NodeFilter(*node) : loghead::Filter());
}

// A right press selects and lists the node and offers Delete for it; the browsed log stays.
void tst_LogList::rightClickOnANode()
{
    fixture().store({StoredLog(21, LogType::CalibrationHistory).withNames("H1")});
    fixture().openPage();
    fixture().window().show();
    BrowseDatasType &browse = fixture().window().BrowseDatas;
    browse.Types = LogType::IntervalTrend;
    browse.SeqNo = 7;
    QTreeWidgetItem *node = fixture().node("KV-Dorin|01/24|Calibration History");
    fixture().tree().scrollToItem(node);
    QTest::mouseClick(fixture().tree().viewport(), Qt::RightButton, {}, fixture().tree().visualItemRect(node).center());
    QCOMPARE(fixture().tree().currentItem(), node);
    QCOMPARE(fixture().listKeys(), QStringList{"21 H"});
    // The Delete entry carries in its tag the key of what it would delete: a node's key here, a
    // log's key such as "22 H" when an item of the list is pressed.
    QCOMPARE(pagecontrols::tag(fixture().page().mnuDelete), logtree::NodeKey(*node));
    QVERIFY(fixture().page().mnuDeletes->isVisible());
    // The menu is open on the screen and is closed by hand, or it would still be up while the rest
    // of the test runs.
    fixture().page().mnuDeletes->hide();
    QVERIFY(!browse.Types); // reset by the listing
    // A right press is not recorded as the pressed key; that is left to the left button.
    QVERIFY(fixture().window().logPage().mouseDownKey().isEmpty());
}

void tst_LogList::itemClickSelectsTheLog_data()
{
    QTest::addColumn<LogType>("types");
    QTest::addColumn<QString>("letter");
    // One row for each kind the program knows, named by its letter, so a kind added to the table
    // is tested without a change here.
    for (const logkinds::LogKind &kind : logkinds::All())
        QTest::addRow("%s", qPrintable(QString(kind.itemLetter))) << kind.type << QString(kind.itemLetter);
}

void tst_LogList::itemClickSelectsTheLog()
{
    QFETCH(LogType, types);
    QFETCH(QString, letter);
    Globals::MakerMode = true;
    // Sampling 1 is a value with which both interval and alarm trends are listed outside debug
    // mode, so the same two logs do for the kinds that filter on it.
    fixture().store({StoredLog(5, types).withNames("FIRST").withSampling(1),
                     StoredLog(6, types).withNames("SECOND").withDates(at(15, 11)).withSampling(1)});
    fixture().openPage();
    fixture().window().show();
    QTreeWidgetItem *month = fixture().node("KV-Dorin|01/24");
    fixture().window().logPage().FillLogList(logtree::NodeKey(*month->child(0)), kModel);
    // The last line is used and its number read from its key, rather than taken as 6, because a
    // line may stand for several logs, as spans() shows for snap logs.
    QTreeWidgetItem *second = fixture().list().topLevelItem(fixture().list().topLevelItemCount() - 1);
    // Emptied so that the check of the model name shows the click on the item set it.
    fixture().window().BrowseDatas.setModelName(QString());
    QTest::mouseClick(fixture().list().viewport(), Qt::LeftButton, {},
                      fixture().list().visualItemRect(second).center());
    const BrowseDatasType &browse = fixture().window().BrowseDatas;
    QCOMPARE(browse.Types, std::optional(types));
    QCOMPARE(browse.SeqNo, modMain::NumberBeforeBlank(loglist::ItemKey(*second)));
    QCOMPARE(browse.ModelName(), kModel);
    QCOMPARE(browse.Keys, letter == "d" ? loglist::ItemKey(*second) : QString());
}

void tst_LogList::doubleClicks()
{
    fixture().store({StoredLog(21, LogType::CalibrationHistory).withNames("H1"),
                     StoredLog(22, LogType::CalibrationHistory).withNames("H2")});
    fixture().group(true, false, false);
    fixture().openPage();
    fixture().window().show();
    QTreeWidget &list = fixture().list();
    QTreeWidgetItem *root = fixture().node("KV-Dorin");
    // Collapsed first, so that the root being expanded afterwards can come from the double click
    // alone.
    root->setExpanded(false);

    // A folder item opens the folder: its parent is expanded, the tree's selection stays.
    fixture().window().logPage().FillLogList(fixture().key("KV-Dorin"), QString());
    const QPoint onFirst = list.visualItemRect(list.topLevelItem(0)).center();
    // The click before the double click records the key of the item, the serial number folder SN1;
    // opening it lists its one month, "01/24".
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, onFirst);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, onFirst);
    QCOMPARE(fixture().listColumn(0), QStringList{"01/24"});
    QVERIFY(root->isExpanded());
    QVERIFY(fixture().tree().currentItem() == nullptr);

    // Empty space acts on the key last pressed, here a tree node of a closed folder.
    QTreeWidgetItem *kinds = fixture().node("KV-Dorin|SN1|01/24|Calibration History");
    // Records the node's key without selecting or listing it, so the list still shows the month
    // until the double click below.
    pressLeft(fixture().tree(), kinds);
    kinds->parent()->setExpanded(false);
    // Five pixels from the left and bottom edges of the viewport, below the last row: the list
    // must be short enough to leave that spot empty.
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, QPoint(5, list.viewport()->height() - 5));
    QCOMPARE(fixture().listKeys(), (QStringList{"21 H", "22 H"}));
    QVERIFY(fixture().node("KV-Dorin|SN1|01/24")->isExpanded());

    // A model root has no parent: nothing happens.
    pressLeft(fixture().tree(), root);
    fixture().window().logPage().lvwLog_DblClick();
    QCOMPARE(fixture().listKeys(), (QStringList{"21 H", "22 H"}));
}

void tst_LogList::rightClickOnAnItem()
{
    fixture().store({StoredLog(21, LogType::CalibrationHistory).withNames("H1"),
                     StoredLog(22, LogType::CalibrationHistory).withNames("H2")});
    fixture().openPage();
    fixture().window().show();
    list("KV-Dorin|01/24|Calibration History");
    QTreeWidget &list = fixture().list();
    // Leaves "21 H" as the pressed key, so the last check of the first half can show that the
    // right press on the second item did not replace it.
    pressLeft(list, list.topLevelItem(0));
    QTest::mouseClick(list.viewport(), Qt::RightButton, {}, list.visualItemRect(list.topLevelItem(1)).center());
    QCOMPARE(list.currentItem(), list.topLevelItem(1));
    QCOMPARE(pagecontrols::tag(fixture().page().mnuDelete), QStringLiteral("22 H"));
    QVERIFY(fixture().page().mnuDeletes->isVisible());
    fixture().page().mnuDeletes->hide();
    QCOMPARE(fixture().window().logPage().mouseDownKey(), QStringLiteral("21 H"));

    // Cleared so that the right press on empty space can be seen to leave the tag alone as well as
    // to open no menu.
    pagecontrols::setTag(fixture().page().mnuDelete, QString());
    QTest::mouseClick(list.viewport(), Qt::RightButton, {}, QPoint(5, list.viewport()->height() - 5));
    QVERIFY(!fixture().page().mnuDeletes->isVisible());
    QCOMPARE(pagecontrols::tag(fixture().page().mnuDelete), QString());
}

LogView *tst_LogList::showLogsForKeys(View view)
{
    QList<StoredLog> logs;
    // The number is padded to two digits, so log 5 is "A05" and the names sort as the numbers do;
    // without the padding "A10" would come before "A2".
    for (int i = 1; i <= 30; ++i)
        logs << StoredLog(i, LogType::IntervalTrend).withNames(QStringLiteral("A%1").arg(i, 2, 10, QLatin1Char('0')));
    // B01 gives the letter key a target and C01 is the last January interval trend. H1 adds a
    // second kind below the month and D1 a second month, so keys in the tree have somewhere to go.
    logs << StoredLog(31, LogType::IntervalTrend).withNames("B01")
         << StoredLog(32, LogType::IntervalTrend).withNames("C01")
         << StoredLog(33, LogType::CalibrationHistory).withNames("H1")
         << StoredLog(34, LogType::IntervalTrend).withNames("D1").withMonth("02/24");
    fixture().store(logs);
    frmMain &window = fixture().window();
    window.resize(1000, 700);
    window.show();
    // Returns null instead of using QVERIFY, which expands to a return without a value and so does
    // not compile in a function returning a pointer. Callers verify the result themselves.
    if (!QTest::qWaitForWindowActive(&window))
        return nullptr;
    fixture().openPage();
    LogView &tree = *fixture().page().tvwLog;
    LogView &list = *fixture().page().lvwLog;
    // A click on the item's name: a letter typed then seeks a name, as it seeks in the column clicked.
    const auto click = [](LogView &on, QTreeWidgetItem *item) {
        on.scrollToItem(item);
        // The middle of column 0 across and the middle of the row down, so the click lands on the
        // name however wide the other columns are.
        const QPoint name(on.columnViewportPosition(0) + on.columnWidth(0) / 2, on.visualItemRect(item).center().y());
        QTest::mouseClick(on.viewport(), Qt::LeftButton, {}, name);
    };
    click(tree, fixture().node("KV-Dorin|01/24|Interval Trend"));
    if (view == View::Tree)
        return &tree;
    // Key "5 G" is the log A05, the starting point for the list rows of the key tests.
    click(list, loglist::FindItem(list, QStringLiteral("5 G")));
    return &list;
}

void tst_LogList::keysChooseAsClicksDo_data()
{
    QTest::addColumn<View>("view");
    QTest::addColumn<int>("key");
    // What the key highlights: a name in the list or a path in the tree; empty: an item further down.
    QTest::addColumn<QString>("chosen");
    QTest::newRow("list, Down") << View::List << int(Qt::Key_Down) << "A06";
    QTest::newRow("list, End") << View::List << int(Qt::Key_End) << "C01";
    QTest::newRow("list, Home") << View::List << int(Qt::Key_Home) << "A01";
    // How far a page goes depends on how many rows fit, so no name is given and the test checks
    // just that the highlight moved down.
    QTest::newRow("list, Page Down") << View::List << int(Qt::Key_PageDown) << "";
    QTest::newRow("list, a letter") << View::List << int(Qt::Key_B) << "B01";
    QTest::newRow("tree, Down") << View::Tree << int(Qt::Key_Down) << "KV-Dorin|01/24|Calibration History";
    // End stops at the second month itself and not at a kind below it, because that folder has not
    // been expanded.
    QTest::newRow("tree, End") << View::Tree << int(Qt::Key_End) << "KV-Dorin|02/24";
    QTest::newRow("tree, Home") << View::Tree << int(Qt::Key_Home) << "KV-Dorin";
    QTest::newRow("tree, Page Down") << View::Tree << int(Qt::Key_PageDown) << "";
    QTest::newRow("tree, a letter") << View::Tree << int(Qt::Key_C) << "KV-Dorin|01/24|Calibration History";
}

// A log or folder highlighted from the keyboard is chosen as a click chooses it: the list shows
// the node highlighted in the tree, the detail pane and View Data the item highlighted in the list.
// The program's own selections (a listing's first item, a rebuilt tree's root) choose nothing.
void tst_LogList::keysChooseAsClicksDo()
{
    QFETCH(View, view);
    QFETCH(int, key);
    QFETCH(QString, chosen);
    LogView *shownForKeys = showLogsForKeys(view);
    QVERIFY(shownForKeys);
    LogView &keyed = *shownForKeys;
    frmMain &window = fixture().window();
    LogView &tree = *fixture().page().tvwLog;
    LogView &list = *fixture().page().lvwLog;
    QTreeWidgetItem *start = keyed.currentItem();
    // Created after the set-up, whose clicks would otherwise be counted; one key press must then
    // give exactly one choice.
    QSignalSpy choices(&keyed, &LogView::chosen);

    keyed.setFocus();
    QTest::keyClick(&keyed, Qt::Key(key));
    QTreeWidgetItem *now = keyed.currentItem();
    QVERIFY(now && now->isSelected());
    if (chosen.isEmpty())
        QVERIFY(keyed.visualItemRect(now).top() > keyed.visualItemRect(start).top());
    else if (view == View::List)
        QCOMPARE(now->text(0), chosen);
    else
        QCOMPARE(now, fixture().node(chosen));
    QCOMPARE(choices.count(), 1);

    // The list shows the node highlighted in the tree, its first entry chosen; the detail pane
    // and the browsed log follow the item highlighted in the list.
    if (view == View::Tree)
        QCOMPARE(fixture().page().ListedKey, logtree::NodeKey(*now));
    QTreeWidgetItem *shown = list.currentItem();
    QVERIFY(shown);
    if (view == View::Tree)
        QCOMPARE(shown, list.topLevelItem(0));
    const QString shownKey = loglist::ItemKey(*shown);
    // A log's key ends in its kind's letter, so "6 G" gives "G". G and H are the kinds stored
    // here; any other last word means the first entry is a folder, as after End or Home in the
    // tree.
    const QString letter = modMain::LastWord(shownKey);
    const BrowseDatasType &browse = window.BrowseDatas;
    if (letter == QLatin1String("G") || letter == QLatin1String("H")) {
        QCOMPARE(browse.SeqNo, modMain::NumberBeforeBlank(shownKey));
        // An interval trend's detail shows its name.
        if (letter == QLatin1String("G"))
            QCOMPARE(fixture().page().vfgLog->TextMatrix(1, 1), shown->text(0));
        // Opens the detail through the button to show that it, too, follows the log chosen by the
        // key.
        QTest::mouseClick(fixture().page().cmdDetail, Qt::LeftButton);
        QCOMPARE(window.pages.browse->shownLog.seqNo, modMain::NumberBeforeBlank(shownKey));
    } else {
        QVERIFY(!browse.Types);
        // With a folder highlighted no log is browsed and the grid shows the folder's own two
        // rows.
        QCOMPARE(fixture().gridRows(), (QStringList{"Property|Value", "Type|Folder"}));
    }
    QCOMPARE(fixture().script().messages().size(), 0);

    // A listing selects its first item, a rebuild its root: neither is a choice.
    QSignalSpy treeChoices(&tree, &LogView::chosen);
    QSignalSpy listChoices(&list, &LogView::chosen);
    QVERIFY(window.logPage().FillLogList(fixture().key("KV-Dorin|01/24|Interval Trend"), kModel));
    // Ticking a grouping box rebuilds the tree, which selects its root; the spies must still count
    // nothing.
    fixture().page().chkLog[0]->setChecked(true);
    QCOMPARE(treeChoices.count(), 0);
    QCOMPARE(listChoices.count(), 0);
}

void tst_LogList::keysChooseNothingWhileAnOperationRuns_data()
{
    QTest::addColumn<View>("view");
    QTest::addColumn<int>("key");
    QTest::newRow("tree, Down") << View::Tree << int(Qt::Key_Down);
    QTest::newRow("tree, Home") << View::Tree << int(Qt::Key_Home);
    QTest::newRow("list, Down") << View::List << int(Qt::Key_Down);
    QTest::newRow("list, End") << View::List << int(Qt::Key_End);
}

// While an operation runs (a download, the automatic sequence) a key that moves the highlight
// chooses nothing: the user is told an operation runs, and the highlight goes back to what the page
// shows. Once the operation is over the same key chooses as usual.
void tst_LogList::keysChooseNothingWhileAnOperationRuns()
{
    QFETCH(View, view);
    QFETCH(int, key);
    LogView *shownForKeys = showLogsForKeys(view);
    QVERIFY(shownForKeys);
    LogView &keyed = *shownForKeys;
    QTreeWidgetItem *start = keyed.currentItem();
    QVERIFY(start);
    // Taken after the set-up and before the key, as the state the page must return to. Messages so
    // far are dropped, so the count below covers the key press alone.
    const QStringList screen = fixture().screen();
    fixture().script().clear();

    Globals::OperationState = Operation::Download;
    keyed.setFocus();
    QTest::keyClick(&keyed, Qt::Key(key));
    // The highlight must be back on the starting item as soon as the key has been handled; no
    // events are left to run in between.
    QCOMPARE(keyed.currentItem(), start);
    QVERIFY(start->isSelected());
    QCOMPARE(fixture().screen(), screen);
    const QList<dialogs::Request> told = fixture().script().messages();
    QCOMPARE(told.size(), 1);
    // No progress window with its Cancel is up: the message offers no cancelling.
    QCOMPARE(told.constFirst().text, modMain::LoadText(textid::OperationRunningWait));

    // Ends the operation and repeats the key from the same item, which shows that the refusal came
    // from the operation and that nothing stays blocked after it.
    Globals::OperationState = Operation::None;
    fixture().script().clear();
    QTest::keyClick(&keyed, Qt::Key(key));
    QVERIFY(keyed.currentItem() != start);
    QVERIFY(fixture().screen() != screen);
    QCOMPARE(fixture().script().messages().size(), 0);
}

// Supplies the program's main for this class. The include after it brings in the moc output, which
// a Q_OBJECT class defined in a .cpp file needs in order to link.
KV_TEST_MAIN(tst_LogList)
#include "tst_loglist.moc"
