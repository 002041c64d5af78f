// Another program holds the database while the window runs. The tree, a folder's list, a log's
// detail, the data view of every kind, the Calibration History and Time pages, printing, saving and
// deleting each end well within a few seconds, the window's events handled meanwhile. What the lock
// allows (reading, under a write lock or an open read) goes on as usual; what it stops is told once
// with what could not be done and why, never in the engine's words: a refused store as text 306
// (nothing is stored now), a refused read as text 5833 (try again later). The window stays where
// the user can give the same command again, and once the lock is gone everything works again, the
// stored rows as they were.

#include "DataViewFixture.h"

#include "pages/HistoryPage.h"
#include "pages/TimePage.h"
#include "platform/Printers.h"
#include "support/OtherProgram.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTreeWidgetItemIterator>

#include <functional>
#include <optional>

namespace {

using Hold = OtherProgram::Hold;

// The rows of every table, counted.
QStringList storedRows()
{
    dao::Database db(Globals::DatabasePath);
    QStringList tables;
    for (dao::Recordset rows =
             db.openRecordset(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
         !rows.atEnd(); rows.moveNext())
        tables << rows.text(QStringLiteral("name"));
    QStringList counted;
    for (const QString &table : std::as_const(tables))
        counted << table + QLatin1Char(' ')
                       + db.scalar(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(table)).toString();
    return counted;
}

// Why the database could not be used: text 306 for a refused store, 5833 for a refused read.
QString heldText(int reasonText)
{
    return modMain::LoadText(reasonText, {QDir::toNativeSeparators(Globals::DatabasePath)});
}

constexpr int kReadRefused = 5833;
constexpr int kStoreRefused = 306;

// "title: text" of a message that says what could not be done (`undoneText`) and why.
QString heldMessage(int titleText, int undoneText, int reasonText = kReadRefused)
{
    return modMain::LoadText(titleText) + QStringLiteral(": ") + modMain::LoadText(undoneText) + QLatin1Char('\n')
           + heldText(reasonText);
}

} // namespace

class tst_HeldDatabase : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void browsing_data();
    void browsing();
    void viewOfEveryKind_data();
    void viewOfEveryKind();
    void printAndSave_data();
    void printAndSave();
    void sameChoiceAgain_data();
    void sameChoiceAgain();
    void deletion_data();
    void deletion();

private:
    DataViewFixture &fixture() { return *m_fixture; }
    // Runs the command with a timer firing: it ends well within 5 s. How often the timer fired.
    static int timed(const std::function<void()> &command);
    // The key of the first folder of the kind in the tree.
    QString kindFolderKey(LogType type);

    std::unique_ptr<DataViewFixture> m_fixture;
    std::unique_ptr<QTemporaryDir> m_printerFolder;
    std::unique_ptr<printers::StandIns> m_printers;
};

void tst_HeldDatabase::init()
{
    m_fixture = std::make_unique<DataViewFixture>();
    QVERIFY(fixture().storeEveryLog());
    // The notice the window tells once it is up is over before the other program comes.
    QCoreApplication::processEvents();
    fixture().takeMessages();
    m_printerFolder = std::make_unique<QTemporaryDir>();
    m_printers = std::make_unique<printers::StandIns>(
        QList<printers::Printer>{{QStringLiteral("Office"), m_printerFolder->path()}}, QStringLiteral("Office"));
}

void tst_HeldDatabase::cleanup()
{
    m_printers.reset();
    m_printerFolder.reset();
    m_fixture.reset();
}

int tst_HeldDatabase::timed(const std::function<void()> &command)
{
    const TimerTicks ticks;
    QElapsedTimer clock;
    clock.start();
    command();
    const qint64 elapsed = clock.elapsed();
    if (elapsed >= 5000)
        qWarning("the command took %lld ms", elapsed);
    return elapsed < 5000 ? ticks.count() : -1;
}

QString tst_HeldDatabase::kindFolderKey(LogType type)
{
    const QString letter(logkinds::Of(type)->folderLetter);
    for (QTreeWidgetItemIterator it(&fixture().tree()); *it; ++it)
        if (modMain::LastWord(logtree::NodeKey(**it)) == letter)
            return logtree::NodeKey(**it);
    return QString();
}

enum class Browse { Tree, Grouping, Folder, Detail, HistoryPage, TimePage };

void tst_HeldDatabase::browsing_data()
{
    QTest::addColumn<Browse>("command");
    QTest::addColumn<Hold>("hold");
    // Held exclusively: the message's title and what could not be done.
    QTest::addColumn<int>("title");
    QTest::addColumn<int>("undone");
    const QList<std::tuple<QString, Browse, int, int>> commands{
        {QStringLiteral("tree"), Browse::Tree, 5101, 5830},
        // The tree is built again and the node selected listed: told once.
        {QStringLiteral("grouping box"), Browse::Grouping, 5101, 5830},
        {QStringLiteral("folder"), Browse::Folder, 5101, 5830},
        {QStringLiteral("detail"), Browse::Detail, 5370, 5891},
        // The two lists read the same database: told once.
        {QStringLiteral("Calibration History page"), Browse::HistoryPage, 5370, 5894},
        {QStringLiteral("Time page"), Browse::TimePage, 5370, 5896},
    };
    for (const auto &[name, command, title, undone] : commands)
        for (const Hold hold : {Hold::Write, Hold::Read, Hold::Exclusive})
            QTest::newRow(qPrintable(name + QStringLiteral(", ") + OtherProgram::name(hold)))
                << command << hold << title << undone;
}

// What a page shows of the stored logs: read as usual under a write lock or an open read; under
// an exclusive lock, one message and nothing else.
void tst_HeldDatabase::browsing()
{
    QFETCH(Browse, command);
    QFETCH(Hold, hold);
    QFETCH(int, title);
    QFETCH(int, undone);
    frmMain &window = fixture().window();
    fixture().openPage();
    const StoredLogs::Head trend = StoredLogs::FirstOfKind(Globals::DatabasePath, LogType::IntervalTrend);
    const QString folderKey = kindFolderKey(LogType::IntervalTrend);
    QVERIFY(!folderKey.isEmpty());
    const auto run = [&]() -> QStringList {
        switch (command) {
        case Browse::Tree:
            window.LogTreeDirty = true;
            fixture().openPage();
            return fixture().treeLines();
        case Browse::Grouping:
            fixture().tree().setCurrentItem(logtree::FindNode(fixture().tree(), folderKey));
            window.chkLog_Click(0);
            return fixture().treeLines() + fixture().listKeys();
        case Browse::Folder:
            window.tvwLog_NodeClick(logtree::FindNode(fixture().tree(), folderKey));
            return fixture().listKeys();
        case Browse::Detail:
            window.FillLogDetail(
                QStringLiteral("%1 %2").arg(trend.seqNo).arg(logkinds::Of(LogType::IntervalTrend)->itemLetter),
                trend.model);
            return fixture().gridRows();
        case Browse::HistoryPage:
            window.cmdInst_Click(3);
            return LogWindowFixture::gridRows(*window.pages.history->vfgHistory)
                   + LogWindowFixture::gridRows(*window.pages.history->vfgBumpHistory);
        case Browse::TimePage:
            window.cmdInst_Click(6);
            return LogWindowFixture::gridRows(*window.pages.time->vfgTimeSummary);
        }
        return {};
    };
    const QStringList shown = run();
    const QStringList toldUnheld = fixture().takeMessages();
    const QStringList rows = storedRows();

    QStringList shownHeld;
    {
        const OtherProgram other(Globals::DatabasePath, hold);
        QVERIFY(timed([&] { shownHeld = run(); }) >= 0);
    }
    if (hold == Hold::Exclusive) {
        QCOMPARE(fixture().takeMessages(), QStringList{heldMessage(title, undone)});
    } else {
        QCOMPARE(fixture().takeMessages(), toldUnheld);
        QCOMPARE(shownHeld, shown);
    }

    QCOMPARE(run(), shown);
    QCOMPARE(fixture().takeMessages(), toldUnheld);
    QCOMPARE(storedRows(), rows);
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
    {
        const OtherProgram other(Globals::DatabasePath, hold);
        const int ticks = timed([&] { QTest::mouseClick(fixture().page().cmdDetail, Qt::LeftButton); });
        QVERIFY(ticks >= 0);
        if (hold == Hold::Exclusive) {
            QVERIFY(ticks > 0);
            QCOMPARE(fixture().takeMessages(), QStringList{heldMessage(5370, 5890)});
            QVERIFY(!fixture().browse().shownLog.type);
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

enum class Output { Print, Save };
// When the other program takes its lock: before the command is given, or while its printer or file
// is chosen, once the log was found still stored.
enum class Taken { Before, WhileChoosing };

void tst_HeldDatabase::printAndSave_data()
{
    QTest::addColumn<Output>("output");
    QTest::addColumn<Hold>("hold");
    QTest::addColumn<Taken>("taken");
    for (const auto &[name, output] :
         {std::pair{QStringLiteral("print"), Output::Print}, std::pair{QStringLiteral("save"), Output::Save}}) {
        for (const Hold hold : {Hold::Write, Hold::Read, Hold::Exclusive})
            QTest::newRow(qPrintable(name + QStringLiteral(", ") + OtherProgram::name(hold)))
                << output << hold << Taken::Before;
        QTest::newRow(qPrintable(name + QStringLiteral(", held exclusively while choosing")))
            << output << Hold::Exclusive << Taken::WhileChoosing;
    }
}

// Print and Save of an event log on view, which read its events from the database: done under a
// write lock or an open read; held exclusively, refused with what was not done (nothing printed,
// nothing exported) and the reason of a refused read, the log staying on view.
void tst_HeldDatabase::printAndSave()
{
    QFETCH(Output, output);
    QFETCH(Hold, hold);
    QFETCH(Taken, taken);
    const auto [seqNo, model] = StoredLogs::FirstOfKind(Globals::DatabasePath, LogType::AlarmEvents);
    fixture().select(seqNo, LogType::AlarmEvents, model);
    QTest::mouseClick(fixture().page().cmdDetail, Qt::LeftButton);
    QCOMPARE(fixture().takeMessages(), QStringList());
    const QTemporaryDir saved;
    const QString savedPath = saved.filePath(QStringLiteral("events.csv"));
    const QDir printed(m_printerFolder->path());
    const auto written = [&] {
        return output == Output::Print ? printed.entryList(QDir::Files).size() : (QFileInfo::exists(savedPath) ? 1 : 0);
    };
    const auto run = [&] {
        fixture().script().answer(output == Output::Print ? QVariant(0) : QVariant(savedPath));
        fixture().click(fixture().browse().cmdBrowse[output == Output::Print ? 0 : 2]);
    };
    {
        std::optional<OtherProgram> other;
        if (taken == Taken::Before)
            other.emplace(Globals::DatabasePath, hold);
        else
            fixture().script().whileAsked([&](const dialogs::Request &) {
                if (!other)
                    other.emplace(Globals::DatabasePath, hold);
            });
        QVERIFY(timed(run) >= 0);
        fixture().script().whileAsked({});
        const QStringList told = fixture().takeMessages();
        if (hold != Hold::Exclusive) {
            QCOMPARE(told, QStringList());
            QCOMPARE(written(), 1);
        } else if (taken == Taken::Before) {
            QCOMPARE(told, QStringList{heldMessage(5370, output == Output::Print ? 5834 : 5835)});
            QCOMPARE(written(), 0);
        } else {
            // The command's own failure, with the reason of a refused read.
            QCOMPARE(told.size(), 1);
            const QString title = modMain::LoadText(5001) + QStringLiteral(": ");
            const QString failed = output == Output::Print
                                       ? QStringLiteral("\" could not be printed.\r\n")
                                       : modMain::LoadText(5835) + QLatin1Char('\n') + savedPath + QLatin1Char('\n');
            QVERIFY2(told.constFirst().startsWith(title) && told.constFirst().endsWith(failed + heldText(kReadRefused)),
                     qPrintable(told.constFirst()));
            QCOMPARE(written(), 0);
        }
        QCOMPARE(fixture().browse().shownLog.seqNo, seqNo);
    }
    QFile::remove(savedPath);
    for (const QString &file : printed.entryList(QDir::Files))
        QFile::remove(printed.filePath(file));
    run();
    QCOMPARE(fixture().takeMessages(), QStringList());
    QCOMPARE(written(), 1);
}

enum class Choice { CalibrationView, BumpTestView, SerialNumber };

void tst_HeldDatabase::sameChoiceAgain_data()
{
    QTest::addColumn<Choice>("choice");
    QTest::newRow("Calibration Date view") << Choice::CalibrationView;
    QTest::newRow("Bump Test Date view") << Choice::BumpTestView;
    QTest::newRow("serial number of the Time page") << Choice::SerialNumber;
}

// A list refused while another program held the database is shown when the user makes the same
// choice again once the lock is gone, without choosing anything else first.
void tst_HeldDatabase::sameChoiceAgain()
{
    QFETCH(Choice, choice);
    {
        // One instrument in each latest list, so that the page shows both.
        dao::Database db(Globals::DatabasePath);
        for (const QString &table : {QStringLiteral("cLatestHist"), QStringLiteral("cLatestBumpHist")})
            db.execute(QStringLiteral("INSERT INTO %1 (SeqNo, SerialNo, UserID, StationID, WriteDates) "
                                      "VALUES (1, 'SN-9', 'OP1', 'ST1', '2024-03-20 09:00:00')")
                           .arg(table));
    }
    frmMain &window = fixture().window();
    HistoryPage &history = *window.pages.history;
    TimePage &time = *window.pages.time;
    window.cmdInst_Click(choice == Choice::SerialNumber ? 6 : 3);
    QCOMPARE(fixture().takeMessages(), QStringList());
    FlexGrid &grid = choice == Choice::CalibrationView ? *history.vfgHistory
                     : choice == Choice::BumpTestView  ? *history.vfgBumpHistory
                                                       : *time.vfgTimeSummary;
    QRadioButton *option = choice == Choice::CalibrationView ? history.optHistory[1] : history.optBumpHistory[1];
    const auto choose = [&] {
        if (choice == Choice::SerialNumber) {
            // The serial number shown, chosen again from the list.
            QComboBox &serials = *time.cmbSerial;
            emit serials.activated(serials.currentIndex());
        } else {
            fixture().click(option);
        }
    };
    choose();
    QCOMPARE(fixture().takeMessages(), QStringList());
    const QStringList shown = LogWindowFixture::gridRows(grid);
    QVERIFY(grid.Rows() > 1);
    {
        const OtherProgram other(Globals::DatabasePath, Hold::Exclusive);
        QVERIFY(timed(choose) >= 0);
        const QString undone = choice == Choice::CalibrationView ? modMain::LoadText(5892)
                               : choice == Choice::BumpTestView
                                   ? modMain::LoadText(5893)
                                   : modMain::LoadText(5895, {time.cmbSerial->currentText()});
        QCOMPARE(fixture().takeMessages(), QStringList{modMain::LoadText(5370) + QStringLiteral(": ") + undone
                                                       + QLatin1Char('\n') + heldText(kReadRefused)});
    }
    if (choice != Choice::SerialNumber)
        QVERIFY(option->isChecked());
    choose();
    QCOMPARE(fixture().takeMessages(), QStringList());
    QCOMPARE(LogWindowFixture::gridRows(grid), shown);
}

void tst_HeldDatabase::deletion_data()
{
    QTest::addColumn<Hold>("hold");
    OtherProgram::addRows();
}

// Delete of one log: never waits long, deletes nothing while another program holds the database
// and says why; once the lock is gone the log goes.
void tst_HeldDatabase::deletion()
{
    QFETCH(Hold, hold);
    const QString model = StoredLogs::FirstOfKind(Globals::DatabasePath, LogType::IntervalTrend).model;
    fixture().openPage();
    const QString folderKey = kindFolderKey(LogType::IntervalTrend);
    const auto listFolder = [&] {
        fixture().window().FillLogList(folderKey, model);
        return fixture().listKeys().value(0);
    };
    const QString key = listFolder();
    QVERIFY(!key.isEmpty());
    const QList<qint32> logs = loglist::ItemLogs(*fixture().list().topLevelItem(0));
    const auto stored = [&logs] {
        dao::Database db(Globals::DatabasePath);
        int count = 0;
        for (const qint32 seqNo : logs)
            count += db.scalar(QStringLiteral("SELECT COUNT(*) FROM Log_Head WHERE SeqNo = ?"), {seqNo}).toInt();
        return count;
    };
    QCOMPARE(stored(), logs.size());
    const QStringList rows = storedRows();
    fixture().takeMessages();
    {
        const OtherProgram other(Globals::DatabasePath, hold);
        QVERIFY(timed([&] {
                    if (hold == Hold::Exclusive) {
                        // The check before every store refuses at once, before the password is asked.
                        pagecontrols::setTag(fixture().page().mnuDelete, key);
                        fixture().page().mnuDelete->trigger();
                    } else {
                        fixture().deleteKey(key);
                    }
                })
                >= 0);
        // Refused before the password or carried out and undone, the deletion says nothing was deleted.
        const QString told = heldMessage(hold == Hold::Exclusive ? 5370 : 5328, 5831, kStoreRefused);
        const QStringList messages = fixture().takeMessages();
        QVERIFY2(!messages.isEmpty(), "nothing was told");
        QCOMPARE(messages.constLast(), told);
    }
    QCOMPARE(storedRows(), rows);

    QCOMPARE(listFolder(), key);
    fixture().deleteKey(key);
    QCOMPARE(stored(), 0);
}

QTEST_MAIN(tst_HeldDatabase)
#include "tst_helddatabase.moc"
