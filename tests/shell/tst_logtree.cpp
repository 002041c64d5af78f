/*
 * Drives the log window against stored logs and checks the tree that groups them, the list behind
 * each node and the messages shown. A test stores logs, ticks the grouping boxes, opens the page,
 * which builds the tree if it is dirty, and compares the tree as indented lines, two spaces a
 * level. Grouping and maker mode must be set before the page opens, or the first build does not
 * see them. Nodes are then named by captions joined with a bar, turned into keys and handed to the
 * list. Rows the normal store calls would not write are made with SQL between storing and opening.
 */
#include "LogWindowFixture.h"
#include "platform/WallClock.h"

#include "platform/dao.h"
#include "records/LogKinds.h"
#include "support/StatementTrace.h"
#include "support/TestMain.h"

#include <QTimer>
#include <QtTest>

namespace {

// Two models; a month of the first model holds only a power-event log.
QList<StoredLog> twoModels()
{
    // Logs 1 and 3 share model, month and station but differ in serial number and user, so they
    // land in one month folder when grouped by station and in two when grouped by serial number.
    // Logs 1 and 2 share serial number and user but not the station, which tests the opposite
    // case.
    return {
        StoredLog(1, LogType::IntervalTrend).withIdentity("SN1", "ST1", "US1").withMonth("01/24"),
        StoredLog(2, LogType::PowerEvents).withIdentity("SN1", "ST2", "US1").withMonth("02/24"),
        StoredLog(3, LogType::CalibrationHistory).withIdentity("SN2", "ST1", "US2").withMonth("01/24"),
        StoredLog(4, LogType::AlarmTrend)
            .withIdentity("SN1", "ST1", "US1")
            .withMonth("12/23")
            .withModel(QStringLiteral("OTHER")),
    };
}

} // namespace

// Qt Test runs the private slots as tests in the order declared here, and a slot ending in _data
// supplies the rows for the slot of the same name. Each test makes its own fixture, so none relies
// on the logs or window of another.
class tst_LogTree : public QObject
{
    Q_OBJECT

private slots:
    void shapes_data();
    void shapes();
    void emptyDatabaseHasTheLinksModel();
    void blankIdentitiesFormOneFolder();
    void pathsThatJoinAlikeHaveTwoKeys();
    void everyNodeIsFoundByItsKey();
    void siblingsInCaptionOrder();
    void treeIsRebuiltOnlyWhenDirty();
    void groupingBoxRebuildsAndListsTheFirstNode();
    void groupingBoxBeforeTheDatabaseChangesNothing();
    void databaseFailureIsShownAndKeepsTheTreeDirty();
    void unreadableLogIsLeftOutAndNamed_data();
    void unreadableLogIsLeftOutAndNamed();
    void unreadableLogIsNamedOnce();
    void buildReadsTheLogsOnce();
    void manyLogsAreReadInSteps();
};

void tst_LogTree::shapes_data()
{
    // The order of the three flags is the order in which the folders nest below the model: serial
    // number, station, user. Month and log type always follow, whichever boxes are ticked.
    QTest::addColumn<QList<bool>>("boxes"); // serial number, station, user
    QTest::addColumn<bool>("makerMode");
    QTest::addColumn<QStringList>("lines");

    // Outside maker mode the power-event folder is left out but its month is not, so 02/24 stands
    // with nothing below it. The type folders do not follow caption order: Interval Trend comes
    // before Calibration History.
    QTest::newRow("no box") << QList<bool>{false, false, false} << false
                            << QStringList{
                                   "KV-Dorin", "  01/24", "    Interval Trend", "    Calibration History", "  02/24",
                                   "OTHER",    "  12/23", "    Alarm Trend"};
    // The same logs and boxes as the row before, so the only difference is the Power Events line
    // under 02/24.
    QTest::newRow("no box, maker mode")
        << QList<bool>{false, false, false} << true
        << QStringList{
               "KV-Dorin", "  01/24", "    Interval Trend", "    Calibration History", "  02/24", "    Power Events",
               "OTHER",    "  12/23", "    Alarm Trend"};
    QTest::newRow("every box") << QList<bool>{true, true, true} << false
                               << QStringList{"KV-Dorin",      "  SN1",
                                              "    ST1",       "      US1",
                                              "        01/24", "          Interval Trend",
                                              "    ST2",       "      US1",
                                              "        02/24", "  SN2",
                                              "    ST1",       "      US2",
                                              "        01/24", "          Calibration History",
                                              "OTHER",         "  SN1",
                                              "    ST1",       "      US1",
                                              "        12/23", "          Alarm Trend"};
    // Serial numbers SN1 and SN2 both have station ST1, so logs 1 and 3 meet in one 01/24 folder
    // here, whereas with every box ticked they lie in separate branches.
    QTest::newRow("station alone") << QList<bool>{false, true, false} << false
                                   << QStringList{"KV-Dorin",
                                                  "  ST1",
                                                  "    01/24",
                                                  "      Interval Trend",
                                                  "      Calibration History",
                                                  "  ST2",
                                                  "    02/24",
                                                  "OTHER",
                                                  "  ST1",
                                                  "    12/23",
                                                  "      Alarm Trend"};
    // With the station left out, logs 1 and 2 share the path SN1, US1 and differ first at the
    // month, so US1 holds both 01/24 and 02/24. A box that is off leaves no level behind: the user
    // folder sits directly under the serial number.
    QTest::newRow("serial number and user")
        << QList<bool>{true, false, true} << false
        << QStringList{"KV-Dorin",    "  SN1", "    US1", "      01/24", "        Interval Trend",
                       "      02/24", "  SN2", "    US2", "      01/24", "        Calibration History",
                       "OTHER",       "  SN1", "    US1", "      12/23", "        Alarm Trend"};
}

void tst_LogTree::shapes()
{
    QFETCH(QList<bool>, boxes);
    QFETCH(bool, makerMode);
    QFETCH(QStringList, lines);
    LogWindowFixture fixture;
    // A global and not a member of the window, so each row sets it, false as well as true, before
    // openPage builds the tree.
    Globals::MakerMode = makerMode;
    fixture.store(twoModels());
    fixture.group(boxes[0], boxes[1], boxes[2]);
    fixture.openPage();
    QCOMPARE(fixture.treeLines(), lines);
    // A successful build clears the dirty flag; a failed one leaves it set, as
    // databaseFailureIsShownAndKeepsTheTreeDirty checks.
    QVERIFY(!fixture.window().logPage().treeDirty());
    QCOMPARE(fixture.window().logPage().storedModels(), (QStringList{"KV-Dorin", "OTHER"}));
    QVERIFY(fixture.tree().rootIsDecorated());
    for (int i = 0; i < fixture.tree().topLevelItemCount(); ++i)
        QVERIFY(fixture.tree().topLevelItem(i)->isExpanded());
    // A model's key is its position among the top-level nodes, counted from 0, then a space and
    // the letter for its level. Keys therefore hold only for the tree they were read from: a model
    // sorted in ahead of the others shifts the numbers.
    QCOMPARE(fixture.key("KV-Dorin"), QStringLiteral("0 #"));
    QCOMPARE(fixture.key("OTHER"), QStringLiteral("1 #"));
    // Opening the page selects no node and asks nothing of the user. Ticking a grouping box
    // differs, since it makes the first node current.
    QVERIFY(fixture.tree().selectedItems().isEmpty());
    QVERIFY(fixture.script().requests().isEmpty());
}

void tst_LogTree::emptyDatabaseHasTheLinksModel()
{
    // With no log stored the tree still gets one model node, KV-Dorin, so there is a top-level
    // node to make current or list. It has no children, hence no expander decoration.
    LogWindowFixture fixture;
    fixture.openPage();
    QCOMPARE(fixture.treeLines(), QStringList{"KV-Dorin"});
    QCOMPARE(fixture.key("KV-Dorin"), QStringLiteral("0 #"));
    QVERIFY(!fixture.tree().rootIsDecorated());
}

// Null, empty, blank and dashed identities are one folder, which lists every one of them.
void tst_LogTree::blankIdentitiesFormOneFolder()
{
    LogWindowFixture fixture;
    // A blank serial number is shown as 20 dashes, a blank station or user as 16. A stored value
    // that already consists of those dashes must fall into the same folder as a blank one, as log
    // 4's serial number and log 3's station and user do.
    const QString dashes20(20, QLatin1Char('-'));
    const QString dashes16(16, QLatin1Char('-'));
    fixture.store({StoredLog(1, LogType::IntervalTrend).withIdentity(QVariant(), QVariant(), "").withMonth(QVariant()),
                   StoredLog(2, LogType::IntervalTrend).withIdentity("", "  ", QVariant()).withMonth(QVariant()),
                   StoredLog(3, LogType::IntervalTrend).withIdentity("   ", dashes16, dashes16).withMonth(QVariant()),
                   StoredLog(4, LogType::IntervalTrend).withIdentity(dashes20, "", "  ").withMonth("  ")});
    fixture.group(true, true, true);
    fixture.openPage();
    // A month that is Null or blank gets the caption *, so the four logs end in one leaf.
    QCOMPARE(fixture.treeLines(), (QStringList{"KV-Dorin", "  " + dashes20, "    " + dashes16, "      " + dashes16,
                                               "        *", "          Interval Trend"}));
    const QString folder = "KV-Dorin|" + dashes20 + "|" + dashes16 + "|" + dashes16 + "|*|Interval Trend";
    // The tree alone would look the same if the folder listed only one spelling of blank. Listing
    // it shows that the lookup by folder also matches Null, empty, spaces and dashes alike.
    fixture.window().logPage().FillLogList(fixture.key(folder), QStringLiteral("KV-Dorin"));
    QCOMPARE(fixture.listKeys(), (QStringList{"1 G", "2 G", "3 G", "4 G"}));
}

// Serial number 12 with station 34 and serial number 123 with station 4 are two station folders.
void tst_LogTree::pathsThatJoinAlikeHaveTwoKeys()
{
    LogWindowFixture fixture;
    // Serial number and station run together give 1234 for both logs, so a key made by joining the
    // captions without a boundary would take one folder for the other.
    fixture.store({StoredLog(1, LogType::IntervalTrend).withIdentity("12", "34", "U").withMonth("01/24"),
                   StoredLog(2, LogType::IntervalTrend).withIdentity("123", "4", "U").withMonth("01/24")});
    fixture.group(true, true, false);
    fixture.openPage();
    QCOMPARE(fixture.treeLines(), (QStringList{"KV-Dorin", "  12", "    34", "      01/24", "        Interval Trend",
                                               "  123", "    4", "      01/24", "        Interval Trend"}));
    const QString first = fixture.key("KV-Dorin|12|34");
    const QString second = fixture.key("KV-Dorin|123|4");
    QVERIFY(first != second);
    // The last two characters of a key are a space and a letter for the kind of node, T for a
    // station. DropLastTwo cuts them off and leaves the path.
    QVERIFY(first.endsWith(QStringLiteral(" T")));
    // A type folder adds no step to the path: its key is the month's path with another letter at
    // the end. Code that compares paths without the letter cannot tell the month from its type
    // folders.
    QCOMPARE(modMain::DropLastTwo(fixture.key("KV-Dorin|12|34|01/24|Interval Trend")),
             modMain::DropLastTwo(fixture.key("KV-Dorin|12|34|01/24")));
    // Each leaf must list its own log alone, which shows that the list uses the whole path behind
    // the key and not just the month and type, which are equal here.
    for (const auto &[path, seqNo] :
         {std::pair{"KV-Dorin|12|34|01/24|Interval Trend", "1 G"}, {"KV-Dorin|123|4|01/24|Interval Trend", "2 G"}}) {
        fixture.window().logPage().FillLogList(fixture.key(QLatin1String(path)), QStringLiteral("KV-Dorin"));
        QCOMPARE(fixture.listKeys(), QStringList{QLatin1String(seqNo)});
    }
}

// Keys are read from the nodes' paths and found again by walking them, whatever the captions hold.
void tst_LogTree::everyNodeIsFoundByItsKey()
{
    LogWindowFixture fixture;
    // The captions hold characters that could pass for separators or escapes: a/b with 1.5 and a
    // with b/1.5 give the same text when joined by a slash, the dot also occurs in keys, and %20
    // looks like an encoded space. Log 4 repeats log 1's whole path under another model, so only
    // the model part of the key separates them.
    fixture.store(
        {StoredLog(1, LogType::IntervalTrend).withIdentity("a/b", "1.5", "%20").withMonth("01/24"),
         StoredLog(2, LogType::AlarmTrend).withIdentity("a", "b/1.5", "x y").withMonth("01/24"),
         StoredLog(3, LogType::CalibrationHistory)
             .withIdentity(QString::fromUtf8("\u00dcn\u00ef"), ".", "..")
             .withMonth(QVariant()),
         StoredLog(4, LogType::IntervalTrend).withIdentity("a/b", "1.5", "%20").withMonth("01/24").withModel("OTHER")});
    fixture.group(true, true, true);
    fixture.openPage();
    QSet<QString> keys;
    for (QTreeWidgetItemIterator it(&fixture.tree()); *it; ++it) {
        const QString key = logtree::NodeKey(**it);
        QVERIFY2(!keys.contains(key), qPrintable(key));
        keys.insert(key);
        // Compares node pointers, so finding another node with the same caption does not pass.
        QCOMPARE(logtree::FindNode(fixture.tree(), key), *it);
    }
    // Two models, plus five nodes for each of the four logs (serial number, station, user, month,
    // type), as no two logs share a folder below the model: 2 + 4 * 5 = 22.
    QCOMPARE(keys.size(), 22);

    const QString station = fixture.key("KV-Dorin|a/b|1.5");
    const QString month = fixture.key("KV-Dorin|a/b|1.5|%20|01/24");
    // Keys that fit no node must give null instead of a near match: empty, no position, position 2
    // when the models are 0 and 1, text where a number belongs, a letter that does not suit the
    // node at that path, and a valid key with a character too many.
    for (const QString &missing :
         {QString(), QStringLiteral("#"), QStringLiteral("2 #"), QStringLiteral("x #"), QStringLiteral("9.a S"),
          modMain::DropLastTwo(station) + QStringLiteral(" M"), modMain::DropLastTwo(station) + QStringLiteral(" G"),
          modMain::DropLastTwo(month) + QStringLiteral(" K"), month + QStringLiteral("x")})
        QVERIFY2(!logtree::FindNode(fixture.tree(), missing), qPrintable(missing));
}

void tst_LogTree::siblingsInCaptionOrder()
{
    LogWindowFixture fixture;
    // Stored out of order, and with spellings that differ only in case: log 4 has model kv-dorin
    // and serial number B, while log 1 has KV-Dorin and b.
    fixture.store(
        {StoredLog(1, LogType::IntervalTrend).withIdentity("b", "S", "U").withMonth("01/24"),
         StoredLog(2, LogType::IntervalTrend).withIdentity("A", "S", "U").withMonth("12/23"),
         StoredLog(3, LogType::IntervalTrend).withIdentity("c", "S", "U").withMonth("02/23"),
         StoredLog(4, LogType::IntervalTrend).withIdentity("B", "S", "U").withMonth("01/24").withModel("kv-dorin"),
         StoredLog(5, LogType::IntervalTrend).withIdentity("a", "S", "U").withMonth("01/24").withModel("Alpha")});
    fixture.group(true, false, false);
    fixture.openPage();
    // Case does not separate folders: log 4 adds no line, as it joins log 1's model, serial number
    // and month, shown in log 1's spelling. That leaves A, b, c under KV-Dorin, and Alpha ahead of
    // it although its log was stored last.
    QCOMPARE(fixture.treeLines(), (QStringList{"Alpha", "  a", "    01/24", "      Interval Trend", "KV-Dorin", "  A",
                                               "    12/23", "      Interval Trend", "  b", "    01/24",
                                               "      Interval Trend", "  c", "    02/23", "      Interval Trend"}));
}

void tst_LogTree::treeIsRebuiltOnlyWhenDirty()
{
    LogWindowFixture fixture;
    fixture.store({StoredLog(1, LogType::IntervalTrend).withIdentity("SN1", "S", "U").withMonth("01/24")});
    fixture.openPage();
    // The current node serves as a marker: a rebuild would replace the items and lose it, even if
    // the new tree had the same lines.
    fixture.tree().setCurrentItem(fixture.node("KV-Dorin|01/24"));
    // Stored without the window's notice: the tree it built stays.
    StoredLogs(Globals::DatabasePath)
        .add(
            {StoredLog(2, LogType::IntervalTrend).withIdentity("SN1", "S", "U").withMonth("02/24").withModel("OTHER")});
    fixture.openPage();
    QCOMPARE(fixture.treeLines(), (QStringList{"KV-Dorin", "  01/24", "    Interval Trend"}));
    QCOMPARE(fixture.tree().currentItem()->text(0), QStringLiteral("01/24"));
    // The list of models is read afresh when the page opens, even though the tree is kept, so it
    // already has OTHER while the tree does not.
    QCOMPARE(fixture.window().logPage().storedModels(), (QStringList{"KV-Dorin", "OTHER"}));
}

void tst_LogTree::groupingBoxRebuildsAndListsTheFirstNode()
{
    LogWindowFixture fixture;
    fixture.store(twoModels());
    fixture.openPage();
    // Puts the window in the state of a listed log type, so that the check below can tell whether
    // listing the model node, which shows stations and not logs, clears the type again.
    fixture.window().BrowseDatas.Types = LogType::CalibrationHistory;
    // Turned off beforehand so that the last check shows whether the rebuild and the listing leave
    // this button off, while the button at index 2 must be on.
    fixture.window().cmdInst[4]->setEnabled(false);
    // The change of the box alone must rebuild the tree and fill the list; the page is not opened
    // again.
    fixture.page().chkLog[1]->setChecked(true);
    QCOMPARE(fixture.treeLines().mid(0, 3), (QStringList{"KV-Dorin", "  ST1", "    01/24"}));
    QCOMPARE(fixture.tree().currentItem(), fixture.tree().topLevelItem(0));
    // With stations grouped, the first node is the model and its children are stations, so the
    // list shows one row per station: ST1 once, though logs 1 and 3 both have it.
    QCOMPARE(fixture.listColumn(0), (QStringList{"ST1", "ST2"}));
    QCOMPARE(fixture.listHeader().first(), QStringLiteral("Station ID"));
    QVERIFY(!fixture.window().BrowseDatas.Types);
    for (QCheckBox *box : fixture.page().chkLog)
        QVERIFY(box->isEnabled());
    QVERIFY(fixture.window().cmdInst[2]->isEnabled());
    QVERIFY(!fixture.window().cmdInst[4]->isEnabled());
}

void tst_LogTree::groupingBoxBeforeTheDatabaseChangesNothing()
{
    LogWindowFixture fixture;
    fixture.store(twoModels());
    fixture.openPage();
    const QStringList before = fixture.treeLines();
    // Without a database path there is nothing to read, so ticking the box must keep the old tree
    // and must not mark it dirty either.
    Globals::DatabasePath.clear();
    fixture.page().chkLog[0]->setChecked(true);
    QCOMPARE(fixture.treeLines(), before);
    QVERIFY(!fixture.window().logPage().treeDirty());
}

void tst_LogTree::databaseFailureIsShownAndKeepsTheTreeDirty()
{
    LogWindowFixture fixture;
    fixture.store(twoModels());
    {
        dao::Database db(Globals::DatabasePath);
        // Renaming the column makes a statement that names FolderID fail in the database itself,
        // and the message must carry that error text on to the user. The inner scope ends this
        // connection before the page opens its own.
        db.execute(QStringLiteral("ALTER TABLE Log_head RENAME COLUMN FolderID TO Folder"));
    }
    fixture.openPage();
    QCOMPARE(fixture.script().messages().size(), 1);
    QCOMPARE(fixture.script().messages().first().title, QStringLiteral("Data"));
    QVERIFY(fixture.script().messages().first().text.contains(QStringLiteral("FolderID")));
    // Left dirty, so the next opening of the page tries the build again instead of keeping a tree
    // that was never finished.
    QVERIFY(fixture.window().logPage().treeDirty());
}

void tst_LogTree::unreadableLogIsLeftOutAndNamed_data()
{
    QTest::addColumn<LogType>("types");     // of the two logs of the folder listed
    QTest::addColumn<QString>("change");    // of log 2, the second of the listed folder's logs
    QTest::addColumn<QStringList>("named"); // by SeqNo, log 3 of the month alone among them
    QTest::addColumn<bool>("listed");       // log 2 stays in the tree and its list

    const QString types = QStringLiteral("UPDATE Log_head SET Types = 'x' WHERE SeqNo = 2");
    // 4294967296 is 2 to the power 32, one more than 32 bits can hold even unsigned. Cut to its
    // low 32 bits it would read as 0, so the range must be checked before narrowing.
    const QString seqNo = QStringLiteral("UPDATE Log_head SET SeqNo = 4294967296 WHERE SeqNo = 2");
    const QString logNo = QStringLiteral("UPDATE Log_head SET LogNo = %1 WHERE SeqNo = 2");
    // Log 3 is spoilt in every row, so this line is in every expected message. Its place follows
    // the numeric SeqNo: after log 2, but before 4294967296.
    const QString month = QStringLiteral("SeqNo 3: Types \"x\"");
    QTest::newRow("Types a text, interval trends")
        << LogType::IntervalTrend << types << QStringList{"SeqNo 2: Types \"x\"", month} << false;
    QTest::newRow("SeqNo past 32 bits, snap logs listed by span")
        << LogType::SnapLog << seqNo << QStringList{month, "SeqNo 4294967296: SeqNo 4294967296"} << false;
    // The LogNo of a trend log names its trend file.
    QTest::newRow("LogNo a text, interval trends")
        << LogType::IntervalTrend << logNo.arg("'x'") << QStringList{"SeqNo 2: LogNo \"x\"", month} << false;
    QTest::newRow("LogNo a fraction, bar-hole logs")
        << LogType::BarHole << logNo.arg("2.5") << QStringList{"SeqNo 2: LogNo 2.5", month} << false;
    // 4294967298 is 2 to the power 32 plus 2, so cutting it to 32 bits would give 2, a number that
    // looks valid, and the log could be tied to the wrong trend file unnoticed.
    QTest::newRow("LogNo past 32 bits, alarm trends")
        << LogType::AlarmTrend << logNo.arg("4294967298") << QStringList{"SeqNo 2: LogNo 4294967298", month} << false;
    QTest::newRow("LogNo Null, alarm trends")
        << LogType::AlarmTrend << logNo.arg("NULL") << QStringList{"SeqNo 2: LogNo Null", month} << false;
    // A log without a trend file is found without its LogNo.
    QTest::newRow("LogNo a text, calibration histories")
        << LogType::CalibrationHistory << logNo.arg("'x'") << QStringList{month} << true;
    QTest::newRow("LogNo Null, snap logs") << LogType::SnapLog << logNo.arg("NULL") << QStringList{month} << true;
}

// A log whose head holds a SeqNo, Types or (where it names the trend file) LogNo the program
// cannot read is left out of the tree and the list (a month folder of it alone goes too) and named
// once, over the window; the other logs show as ever. Such a log once emptied the whole tree, or the
// whole list, with a message that did not say which log it was; a trend log of such a LogNo was
// listed, and opened as a log whose trend data was not found.
void tst_LogTree::unreadableLogIsLeftOutAndNamed()
{
    QFETCH(LogType, types);
    QFETCH(QString, change);
    QFETCH(QStringList, named);
    QFETCH(bool, listed);
    LogWindowFixture fixture;
    fixture.store({StoredLog(1, types).withMonth("01/24"),
                   StoredLog(2, types).withMonth("01/24").withDates(wallclock::at(QDate(2024, 1, 20), QTime(9, 0))),
                   StoredLog(3, LogType::AlarmEvents).withMonth("02/24")});
    {
        dao::Database db(Globals::DatabasePath);
        db.execute(change);
        // Log 3 is the sole log of 02/24, so leaving it out must remove the month folder as well.
        // That differs from a month whose only type is hidden outside maker mode, which stays as
        // an empty folder.
        db.execute(QStringLiteral("UPDATE Log_head SET Types = 'x' WHERE SeqNo = 3"));
    }
    fixture.openPage();
    const logkinds::LogKind &kind = *logkinds::Of(types);
    const QString folder = modMain::LoadText(kind.captionText);
    QCOMPARE(fixture.treeLines(), (QStringList{"KV-Dorin", "  01/24", "    " + folder}));
    QCOMPARE(fixture.script().messages().size(), 1);
    const dialogs::Request told = fixture.script().messages().first();
    QCOMPARE(told.title, QStringLiteral("Data"));
    QCOMPARE(told.icon, dialogs::Icon::Exclamation);
    QCOMPARE(told.parent, &fixture.window());
    // The number in brackets is the count of logs named, so a row with two names expects (2),
    // followed by one line per log in SeqNo order.
    QCOMPARE(told.text,
             QStringLiteral("Stored logs not shown, since they hold a value this program cannot read (%1):\r\n")
                     .arg(named.size())
                 + named.join(QStringLiteral("\r\n")));

    // The list reads the logs on its own, so it must leave out the same ones as the tree. The
    // second count of messages checks that it does so without telling the user again.
    fixture.window().logPage().FillLogList(fixture.key("KV-Dorin|01/24|" + folder), QStringLiteral("KV-Dorin"));
    QStringList keys{QStringLiteral("1 ") + kind.itemLetter};
    if (listed)
        keys << QStringLiteral("2 ") + kind.itemLetter;
    QCOMPARE(fixture.listKeys(), keys);
    QCOMPARE(fixture.script().messages().size(), 1);
}

// A log is named once a session however often the tree is built; one found later is named alone.
// The message names ten logs and counts them all.
void tst_LogTree::unreadableLogIsNamedOnce()
{
    LogWindowFixture fixture;
    QList<StoredLog> logs;
    for (qint32 seqNo = 1; seqNo <= 13; ++seqNo)
        logs << StoredLog(seqNo, LogType::IntervalTrend);
    fixture.store(logs);
    {
        dao::Database db(Globals::DatabasePath);
        // Thirteen logs with log 1 left alone make twelve unreadable ones. The interval trend's
        // value is 1, hence Types 101 in the message.
        db.execute(QStringLiteral("UPDATE Log_head SET Types = Types + 100 WHERE SeqNo > 1"));
    }
    fixture.openPage();
    QCOMPARE(fixture.script().messages().size(), 1);
    QStringList lines = fixture.script().messages().first().text.split(QStringLiteral("\r\n"));
    QCOMPARE(lines.takeFirst(),
             QStringLiteral("Stored logs not shown, since they hold a value this program cannot read (12):"));
    // With the heading taken off, ten names and a closing line of dots remain. The names run from
    // SeqNo 2 at index 0 to SeqNo 11 at index 9, while logs 12 and 13 appear only in the count.
    QCOMPARE(lines.size(), 11);
    QCOMPARE(lines.first(), QStringLiteral("SeqNo 2: Types 101"));
    QCOMPARE(lines.at(9), QStringLiteral("SeqNo 11: Types 101"));
    QCOMPARE(lines.last(), QStringLiteral("..."));

    // Forces a rebuild that meets the same twelve logs again and must stay silent. It also leaves
    // grouping by serial number on, which is why the final tree has an SN1 level.
    fixture.page().chkLog[0]->setChecked(true);
    QCOMPARE(fixture.script().messages().size(), 1);
    // Unlike adding through StoredLogs directly, storing through the fixture leads the next
    // openPage to rebuild. The new message then counts log 14 alone, not the twelve named earlier.
    fixture.store({StoredLog(14, LogType::IntervalTrend)});
    {
        dao::Database db(Globals::DatabasePath);
        db.execute(QStringLiteral("UPDATE Log_head SET Types = NULL WHERE SeqNo = 14"));
    }
    fixture.openPage();
    QCOMPARE(fixture.script().messages().size(), 2);
    QCOMPARE(fixture.script().messages().last().text,
             QStringLiteral("Stored logs not shown, since they hold a value this program cannot read (1):\r\n"
                            "SeqNo 14: Types Null"));
    QCOMPARE(fixture.treeLines(), (QStringList{"KV-Dorin", "  SN1", "    01/24", "      Interval Trend"}));
}

// The tree, and the unreadable logs it leaves out, come from one pass over the stored logs: of the
// statements a build runs, one steps through Log_head's rows (the model list's steps along the
// index). The unreadable logs were once found by a second pass over the whole table on every build.
void tst_LogTree::buildReadsTheLogsOnce()
{
    // Enough logs that a statement that visits each of them runs more steps than the model list's.
    constexpr int kLogs = 300;
    LogWindowFixture fixture;
    QList<StoredLog> logs;
    for (qint32 seqNo = 1; seqNo <= kLogs; ++seqNo)
        logs << StoredLog(seqNo, seqNo % 2 ? LogType::IntervalTrend : LogType::AlarmEvents)
                    .withModel(seqNo % 3 ? QStringLiteral("KV-Dorin") : QStringLiteral("OTHER"));
    fixture.store(logs, 0);
    {
        dao::Database db(Globals::DatabasePath);
        // Gives the build one unreadable log to report, so the single pass measured below has to
        // yield both the tree and the message.
        db.execute(QStringLiteral("UPDATE Log_head SET LogNo = 'x' WHERE SeqNo = 1"));
    }
    // Declared outside the inner scope because the trace callback fills it and the checks read it
    // after the trace has ended.
    QStringList passes; // each run of a statement that took a step per log or more
    {
        const StatementTrace trace({}, [&](quintptr, sqlite3_stmt *statement) {
            // SQLite counts the virtual machine steps of a statement, and visiting a row costs at
            // least one, so a scan of all 300 logs reaches the threshold. The last argument resets
            // the counter, so a prepared statement that runs again is measured per run and not by
            // its running total.
            if (sqlite3_stmt_status(statement, SQLITE_STMTSTATUS_VM_STEP, 1) >= kLogs)
                passes << QString::fromUtf8(sqlite3_sql(statement));
        });
        // Called directly instead of opening the page, so the trace covers the statements of the
        // build alone.
        QVERIFY(fixture.window().logPage().RebuildLogTree());
    }
    QVERIFY2(passes.size() == 1, qPrintable(passes.join(QLatin1Char('\n'))));
    QVERIFY2(passes.first().contains(QStringLiteral(" FROM Log_head ")), qPrintable(passes.first()));
    QCOMPARE(fixture.script().messages().size(), 1);
    QVERIFY(fixture.script().messages().first().text.endsWith(QStringLiteral("(1):\r\nSeqNo 1: LogNo \"x\"")));
    QCOMPARE(fixture.treeLines(), (QStringList{"KV-Dorin", "  01/24", "    Interval Trend", "    Alarm Events", "OTHER",
                                               "  01/24", "    Interval Trend", "    Alarm Events"}));
}

// More logs than a step of the window reads: the page's tree reads them in steps, the window's events
// passing between them, and groups every one of them.
void tst_LogTree::manyLogsAreReadInSteps()
{
    constexpr int kLogs = 2500;
    LogWindowFixture fixture;
    QList<StoredLog> logs;
    // The remainder by 3 sets the serial number and the remainder by 2 the month, so all six
    // combinations occur, each more than 400 times. A folder missing from the tree would thus mean
    // that many logs were lost.
    for (qint32 seqNo = 1; seqNo <= kLogs; ++seqNo)
        logs << StoredLog(seqNo, LogType::AlarmEvents)
                    .withSerial(QStringLiteral("SN%1").arg(seqNo % 3))
                    .withMonth(seqNo % 2 ? QStringLiteral("01/24") : QStringLiteral("02/24"));
    fixture.store(logs, 0);
    fixture.group(true, false, false);
    int passes = 0;
    QTimer everyPass;
    // A timer with interval 0 fires whenever the event loop gets a turn, so its count shows how
    // often the build let events through. A build that held the thread from start to end would
    // leave it at 0.
    everyPass.setInterval(0);
    connect(&everyPass, &QTimer::timeout, this, [&passes] { ++passes; });
    everyPass.start();
    fixture.openPage();
    everyPass.stop();

    QVERIFY2(passes >= 2, qPrintable(QStringLiteral("%1 passes").arg(passes)));
    QStringList lines{"KV-Dorin"};
    for (const char *serial : {"SN0", "SN1", "SN2"})
        lines << QStringLiteral("  ") + QLatin1String(serial) << "    01/24"
              << "      Alarm Events"
              << "    02/24"
              << "      Alarm Events";
    QCOMPARE(fixture.treeLines(), lines);
}

// The test class is declared in this source file and not in a header, so the code moc generates
// for it has to be included here, after the class definition.
KV_TEST_MAIN(tst_LogTree)
#include "tst_logtree.moc"
