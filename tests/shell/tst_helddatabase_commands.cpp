// Another program holds the database while the window runs. Printing and saving a log, the
// Calibration History page's commands, a choice given again and deleting each end well within a few
// seconds, the window's events handled meanwhile. What the lock allows (reading, under a write lock
// or an open read) goes on as usual; what it stops is told once with what could not be done and
// why, never in the engine's words: a refused store as text 306 (nothing is stored now), a refused
// read as text 5833 (try again later). The window stays where the user can give the same command
// again, as it was before the command, and nothing is printed, saved or deleted in part. Once the
// lock is gone everything works again, the stored rows as they were. Browsing and viewing:
// shell/tst_helddatabase.

#include "HeldDatabaseCase.h"

#include "logviews/TimeTable.h"
#include "pages/HistoryPage.h"
#include "pages/TimePage.h"
#include "platform/Printers.h"
#include "support/TestMain.h"

#include <QContextMenuEvent>
#include <QTemporaryDir>

#include <memory>
#include <optional>

using namespace helddatabase;

namespace {

// Right-clicks the SerialNo cell of the grid's `row`, as the user asks for its pop-up menu.
void rightClick(FlexGrid &grid, int row)
{
    const QPoint point = grid.visualRect(grid.model()->index(row, 1)).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, point, grid.viewport()->mapToGlobal(point));
    QApplication::sendEvent(grid.viewport(), &event);
}

QString fileText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

class tst_HeldDatabaseCommands : public HeldDatabaseCase
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void printAndSave_data();
    void printAndSave();
    void sameChoiceAgain_data();
    void sameChoiceAgain();
    void pageCommands_data();
    void pageCommands();
    void startNoticeWaitsForTheSerialChoice();
    void deletion_data();
    void deletion();

private:
    std::unique_ptr<QTemporaryDir> m_printerFolder;
    std::unique_ptr<printers::StandIns> m_printers;
};

void tst_HeldDatabaseCommands::init()
{
    openWindow();
    m_printerFolder = std::make_unique<QTemporaryDir>();
    m_printers = std::make_unique<printers::StandIns>(
        QList<printers::Printer>{{QStringLiteral("Office"), m_printerFolder->path()}}, QStringLiteral("Office"));
}

void tst_HeldDatabaseCommands::cleanup()
{
    m_printers.reset();
    m_printerFolder.reset();
    closeWindow();
}

enum class Output { Print, Save };
// When the other program takes its lock: before the command is given, or while its printer or file
// is chosen, once the log was found still stored.
enum class Taken { Before, WhileChoosing };

void tst_HeldDatabaseCommands::printAndSave_data()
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
void tst_HeldDatabaseCommands::printAndSave()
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

void tst_HeldDatabaseCommands::sameChoiceAgain_data()
{
    QTest::addColumn<Choice>("choice");
    QTest::newRow("Calibration Date view") << Choice::CalibrationView;
    QTest::newRow("Bump Test Date view") << Choice::BumpTestView;
    QTest::newRow("serial number of the Time page") << Choice::SerialNumber;
}

// A choice refused while another program holds the database leaves the choice and the rows shown
// before; made again once the lock is gone, it shows its list.
void tst_HeldDatabaseCommands::sameChoiceAgain()
{
    QFETCH(Choice, choice);
    DataViewFixture::storeForThePages();
    frmMain &window = fixture().window();
    HistoryPage &history = *window.pages.history;
    TimePage &time = *window.pages.time;
    window.cmdInst_Click(choice == Choice::SerialNumber ? 6 : 3);
    QCOMPARE(fixture().takeMessages(), QStringList());
    const FlexGrid &grid = choice == Choice::CalibrationView ? *history.vfgHistory
                           : choice == Choice::BumpTestView  ? *history.vfgBumpHistory
                                                             : *time.vfgTimeSummary;
    QRadioButton *option = choice == Choice::CalibrationView ? history.optHistory[1] : history.optBumpHistory[1];
    QComboBox &serials = *time.cmbSerial;
    const int otherSerial = serials.findText(QStringLiteral("SN-8"));
    const auto choose = [&] {
        if (choice == Choice::SerialNumber) {
            serials.setCurrentIndex(otherSerial);
            emit serials.activated(otherSerial);
        } else {
            fixture().click(option);
        }
    };
    const QStringList before = fixture().pagesShown();
    {
        const OtherProgram other(Globals::DatabasePath, Hold::Exclusive);
        QVERIFY(timed(choose) >= 0);
        const QString undone = choice == Choice::CalibrationView ? modMain::LoadText(5892)
                               : choice == Choice::BumpTestView  ? modMain::LoadText(5893)
                                                                 : modMain::LoadText(5895, {QStringLiteral("SN-8")});
        QCOMPARE(fixture().takeMessages(), QStringList{modMain::LoadText(5370) + QStringLiteral(": ") + undone
                                                       + QLatin1Char('\n') + heldText(kReadRefused)});
        QCOMPARE(fixture().pagesShown(), before);
    }
    choose();
    QCOMPARE(fixture().takeMessages(), QStringList());
    if (choice == Choice::SerialNumber) {
        QCOMPARE(serials.currentText(), QStringLiteral("SN-8"));
        QCOMPARE(LogWindowFixture::gridRows(grid).value(1).section(QLatin1Char('|'), 2, 2), QStringLiteral("ON"));
    } else {
        QVERIFY(option->isChecked());
        // The Bump Test Date view lists every instrument, the newest first.
        QCOMPARE(grid.Rows(), 3);
        QCOMPARE(grid.TextMatrix(1, 1), QStringLiteral("SN-7"));
    }
}

enum class PageCommand {
    CalibrationView,
    BumpTestView,
    CalibrationDeletion,
    BumpTestDeletion,
    CalibrationPrint,
    BumpTestPrint,
    HistoryPageOpening,
    TimePageOpening,
    SerialChoice,
    TimeSave,
};
// When the other program takes its lock: before the command is given, or while the command's
// question is up.
enum class HeldWhen { Before, WhileAsked };

void tst_HeldDatabaseCommands::pageCommands_data()
{
    QTest::addColumn<PageCommand>("command");
    QTest::addColumn<HeldWhen>("when");
    // What the one message says was not done, over text 5833 (a read) or 306 (a store); 0: the
    // command is done as usual, from the view shown, which was read.
    QTest::addColumn<int>("undone");
    QTest::addColumn<int>("reason");
    const auto row = [](const char *name, PageCommand command, HeldWhen when, int undone, int reason) {
        QTest::newRow(qPrintable(QString::fromLatin1(name)
                                 + (when == HeldWhen::WhileAsked ? QStringLiteral(", held while asked") : QString())))
            << command << when << undone << reason;
    };
    using enum PageCommand;
    row("calibration view", CalibrationView, HeldWhen::Before, 5892, kReadRefused);
    row("bump test view", BumpTestView, HeldWhen::Before, 5893, kReadRefused);
    row("calibration deletion", CalibrationDeletion, HeldWhen::Before, 5831, kStoreRefused);
    row("bump test deletion", BumpTestDeletion, HeldWhen::Before, 5831, kStoreRefused);
    row("calibration deletion", CalibrationDeletion, HeldWhen::WhileAsked, 5831, kStoreRefused);
    row("bump test deletion", BumpTestDeletion, HeldWhen::WhileAsked, 5831, kStoreRefused);
    row("calibration print", CalibrationPrint, HeldWhen::Before, 0, 0);
    row("bump test print", BumpTestPrint, HeldWhen::Before, 0, 0);
    row("Calibration History page", HistoryPageOpening, HeldWhen::Before, 5894, kReadRefused);
    row("Time page", TimePageOpening, HeldWhen::Before, 5896, kReadRefused);
    row("serial number choice", SerialChoice, HeldWhen::Before, 5895, kReadRefused);
    row("Time page export", TimeSave, HeldWhen::Before, 0, 0);
}

// Each command of the Calibration History and Time pages while another program holds the database
// exclusively (a deletion under a write lock or an open read: logviews/tst_latestlists). Refused,
// it tells one message whose first line says what was not done and whose second says why, and the
// page, options, lists, serial choice and table on screen stay as they were, the stored rows too;
// a print or export of a view that was read goes on, and writes that view.
void tst_HeldDatabaseCommands::pageCommands()
{
    QFETCH(PageCommand, command);
    QFETCH(HeldWhen, when);
    QFETCH(int, undone);
    QFETCH(int, reason);
    DataViewFixture::storeForThePages();
    frmMain &window = fixture().window();
    HistoryPage &history = *window.pages.history;
    TimePage &time = *window.pages.time;
    using enum PageCommand;
    const bool onTimePage = command == HistoryPageOpening || command == SerialChoice || command == TimeSave;
    // Both pages read once, the one the command is given from shown last, the lists in their Dates views.
    window.cmdInst_Click(onTimePage ? 3 : 6);
    window.cmdInst_Click(onTimePage ? 6 : 3);
    fixture().click(history.optHistory[1]);
    fixture().click(history.optBumpHistory[1]);
    QCOMPARE(fixture().takeMessages(), QStringList());
    const bool calibrations =
        command == CalibrationView || command == CalibrationDeletion || command == CalibrationPrint;
    FlexGrid &list = calibrations ? *history.vfgHistory : *history.vfgBumpHistory;
    const QTemporaryDir saved;
    const QString savedPath = saved.filePath(QStringLiteral("Time.csv"));
    const QDir printed(m_printerFolder->path());
    const auto run = [&] {
        switch (command) {
        case CalibrationView: fixture().click(history.optHistory[2]); break;
        case BumpTestView: fixture().click(history.optBumpHistory[2]); break;
        case CalibrationDeletion:
        case BumpTestDeletion:
            rightClick(list, 1);
            (calibrations ? history.mnuHistDels : history.mnuBumpHistDels)->hide();
            // Held before, the deletion is refused before the password is asked for.
            if (when == HeldWhen::WhileAsked)
                fixture().answerPassword(QString::fromLatin1(LogWindowFixture::kPassword));
            fixture().script().answer(dialogs::Yes);
            (calibrations ? history.mnuHistDel : history.mnuBumpHistDel)->trigger();
            break;
        case CalibrationPrint:
        case BumpTestPrint:
            fixture().script().answer(0);
            fixture().click(calibrations ? history.cmdLastCal : history.cmdLastBump);
            break;
        case HistoryPageOpening: window.cmdInst[3]->click(); break;
        case TimePageOpening: window.cmdInst[6]->click(); break;
        case SerialChoice: {
            const int other = time.cmbSerial->findText(QStringLiteral("SN-8"));
            time.cmbSerial->setCurrentIndex(other);
            emit time.cmbSerial->activated(other);
            break;
        }
        case TimeSave:
            fixture().script().answer(savedPath);
            fixture().click(time.cmdSave);
            break;
        }
    };
    const QStringList before = fixture().pagesShown();
    const QStringList rows = storedRows();
    {
        std::optional<OtherProgram> other;
        if (when == HeldWhen::Before)
            other.emplace(Globals::DatabasePath, Hold::Exclusive);
        else
            fixture().script().whileAsked([&](const dialogs::Request &) {
                if (!other)
                    other.emplace(Globals::DatabasePath, Hold::Exclusive);
            });
        QVERIFY(timed(run) >= 0);
        fixture().script().whileAsked({});
    }
    QStringList told = fixture().takeMessages();
    // The question of a deletion asked before the refusal.
    if (!told.isEmpty() && told.constFirst().contains(QStringLiteral("SerialNo=")))
        told.removeFirst();
    if (undone == 0) {
        QCOMPARE(told, QStringList());
    } else {
        const QString what =
            command == SerialChoice ? modMain::LoadText(undone, {QStringLiteral("SN-8")}) : modMain::LoadText(undone);
        QCOMPARE(told, QStringList{modMain::LoadText(5370) + QStringLiteral(": ") + what + QLatin1Char('\n')
                                   + heldText(reason)});
    }
    QCOMPARE(fixture().pagesShown(), before);
    QCOMPARE(storedRows(), rows);
    // Nothing written but from a view that was read: the one on screen.
    QCOMPARE(printed.entryList(QDir::Files).size(), command == CalibrationPrint || command == BumpTestPrint ? 1 : 0);
    if (command == TimeSave)
        QCOMPARE(fileText(savedPath), timetable::CsvText(*time.vfgTimeSummary));
    else
        QVERIFY(!QFileInfo::exists(savedPath));
}

// The window's start notice, due at its first activation, is not told inside a command's wait: a
// serial number chosen before that activation was handled, while another program holds the
// database, is refused in its own words alone, as a read; the start's look at the database (a
// store refused) is told once the command has ended.
void tst_HeldDatabaseCommands::startNoticeWaitsForTheSerialChoice()
{
    // A window just up: its first activation is handled at the next turn of the event loop.
    openWindowJustUp();
    DataViewFixture::storeForThePages();
    frmMain &window = fixture().window();
    QVERIFY(window.timePage().FillSerialList());
    QComboBox &serials = *window.pages.time->cmbSerial;
    const int other = serials.findText(QStringLiteral("SN-8"));
    const OtherProgram held(Globals::DatabasePath, Hold::Exclusive);
    serials.setCurrentIndex(other);
    emit serials.activated(other);
    // The notice comes as the command's gate is released, or at a later turn of the event loop.
    QTRY_COMPARE(fixture().script().messages().size(), 2);
    QCOMPARE(
        fixture().takeMessages(),
        (QStringList{modMain::LoadText(5370) + QStringLiteral(": ") + modMain::LoadText(5895, {QStringLiteral("SN-8")})
                         + QLatin1Char('\n') + heldText(kReadRefused),
                     modMain::LoadText(5370) + QStringLiteral(": ") + heldText(kStoreRefused)}));
}

enum class Scope { Log, Folder, Root };

void tst_HeldDatabaseCommands::deletion_data()
{
    QTest::addColumn<Scope>("scope");
    QTest::addColumn<int>("title"); // of the question, and of the message once the question was asked
    QTest::addColumn<Hold>("hold");
    const QList<std::tuple<QString, Scope, int>> scopes{
        {QStringLiteral("one log"), Scope::Log, 5328},
        {QStringLiteral("a kind folder"), Scope::Folder, 5340},
        {QStringLiteral("the model"), Scope::Root, 5318},
    };
    for (const auto &[name, scope, title] : scopes)
        for (const Hold hold : {Hold::Write, Hold::Read, Hold::Exclusive})
            QTest::newRow(qPrintable(name + QStringLiteral(", ") + OtherProgram::name(hold))) << scope << title << hold;
}

// Delete of one log, a folder or a model: never waits long, deletes nothing while another program
// holds the database and says so, what was not done first; the page stays as it was, nothing
// rebuilt or listed again. Once the lock is gone the logs go.
void tst_HeldDatabaseCommands::deletion()
{
    QFETCH(Scope, scope);
    QFETCH(int, title);
    QFETCH(Hold, hold);
    const QString model = StoredLogs::FirstOfKind(Globals::DatabasePath, LogType::IntervalTrend).model;
    fixture().openPage();
    const QString folderKey = fixture().kindFolderKey(LogType::IntervalTrend);
    fixture().tree().setCurrentItem(logtree::FindNode(fixture().tree(), folderKey));
    QVERIFY(fixture().window().logPage().FillLogList(folderKey, model));
    const QString itemKey = fixture().listKeys().value(0);
    QVERIFY(!itemKey.isEmpty());
    const QString key = scope == Scope::Log ? itemKey : scope == Scope::Folder ? folderKey : QStringLiteral("0 #");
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
    const QStringList before = screen();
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
        const QString told = heldMessage(hold == Hold::Exclusive ? 5370 : title, 5831, kStoreRefused);
        QStringList messages = fixture().takeMessages();
        QVERIFY2(!messages.isEmpty(), "nothing was told");
        QCOMPARE(messages.takeLast(), told);
        // Only the question came before it.
        QCOMPARE(messages.size(), hold == Hold::Exclusive ? 0 : 1);
        // Nothing is rebuilt or listed again.
        QCOMPARE(screen(), before);
    }
    QCOMPARE(storedRows(), rows);

    fixture().deleteKey(key);
    QCOMPARE(stored(), 0);
}

KV_TEST_MAIN(tst_HeldDatabaseCommands)
#include "moc_HeldDatabaseCase.cpp"
#include "tst_helddatabase_commands.moc"
