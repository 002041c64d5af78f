// Another program holds the database while the window runs. The tree, a folder's list, a log's
// detail, the data view of every kind, the Calibration History and Time pages, printing, saving and
// deleting each end well within a few seconds, the window's events handled meanwhile. What the lock
// allows (reading, under a write lock or an open read) goes on as usual; what it stops is told once
// as text 306 with what could not be done, never in the engine's words. Once the lock is gone
// everything works again, and the stored rows are as they were.

#include "DataViewFixture.h"

#include "instrument/clsInstrument.h"
#include "pages/HistoryPage.h"
#include "pages/TimePage.h"
#include "platform/Printers.h"
#include "records/LogImport.h"
#include "support/EveryLogImage.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidgetItemIterator>

#include <functional>
#include <optional>

using namespace browsetest;

namespace {

enum class Holder { Writer, Reader, Exclusive };

// The other program, holding the database from its making to its end.
class OtherProgram
{
public:
    explicit OtherProgram(Holder holder) : m_db(Globals::DatabasePath)
    {
        switch (holder) {
        case Holder::Writer: m_db.execute(QStringLiteral("BEGIN IMMEDIATE")); break;
        case Holder::Reader:
            m_db.execute(QStringLiteral("BEGIN"));
            m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM Log_Head"));
            break;
        case Holder::Exclusive: m_db.execute(QStringLiteral("BEGIN EXCLUSIVE")); break;
        }
    }

private:
    dao::Database m_db;
};

// The rows of every table, counted.
QStringList storedRows()
{
    dao::Database db(Globals::DatabasePath);
    QStringList tables;
    for (dao::Recordset rows = db.openRecordset(
             QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
         !rows.atEnd(); rows.moveNext())
        tables << rows.text(QStringLiteral("name"));
    QStringList counted;
    for (const QString &table : std::as_const(tables))
        counted << table + QLatin1Char(' ') + db.scalar(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(table)).toString();
    return counted;
}

QString heldText()
{
    return modMain::LoadText(306, {QDir::toNativeSeparators(Globals::DatabasePath)});
}

// "title: text" of a message that says what could not be done (`undoneText`) and why: text 306.
QString heldMessage(int titleText, int undoneText)
{
    return modMain::LoadText(titleText) + QStringLiteral(": ") + modMain::LoadText(undoneText) + QLatin1Char('\n')
           + heldText();
}

QStringList gridTexts(const FlexGrid &grid)
{
    QStringList rows;
    for (int r = 0; r < grid.Rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid.Cols(); ++c)
            cells << grid.TextMatrix(r, c);
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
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
    void deletion_data();
    void deletion();

private:
    DataViewFixture &fixture() { return *m_fixture; }
    // Runs the command with a timer firing: it ends well within 5 s. How often the timer fired.
    static int timed(const std::function<void()> &command);
    qint32 storedLog(LogType type, QString *model = nullptr);
    // The key of the first folder of the kind in the tree.
    QString kindFolderKey(LogType type);

    std::unique_ptr<DataViewFixture> m_fixture;
    std::unique_ptr<QTemporaryDir> m_printerFolder;
    std::unique_ptr<printers::StandIns> m_printers;
};

// A log of every kind the instrument records, as its download stores it.
void tst_HeldDatabase::init()
{
    m_fixture = std::make_unique<DataViewFixture>();
    const QString image = fixture().path(QStringLiteral("KVDorin.DAT"));
    QVERIFY(everylogimage::build().save(image));
    clsInstrument instrument;
    instrument.setSerialNo(QStringLiteral("SN-9"));
    LogImport import(*fixture().window().uclKV5750, image, instrument, [](const QString &, const QColor &) {});
    QVERIFY(import.ImportAll());
    fixture().window().LogTreeDirty = true;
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
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start(10);
    QElapsedTimer clock;
    clock.start();
    command();
    const qint64 elapsed = clock.elapsed();
    if (elapsed >= 5000)
        qWarning("the command took %lld ms", elapsed);
    return elapsed < 5000 ? ticks : -1;
}

qint32 tst_HeldDatabase::storedLog(LogType type, QString *model)
{
    dao::Database db(Globals::DatabasePath);
    const dao::Recordset head = db.openRecordset(
        QStringLiteral("SELECT SeqNo, Model FROM Log_Head WHERE Types = ? ORDER BY SeqNo"), {logtype::Code(type)});
    if (head.atEnd())
        return 0;
    if (model)
        *model = head.text(QStringLiteral("Model"));
    return qint32(head.integer(QStringLiteral("SeqNo")));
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
    QTest::addColumn<Holder>("holder");
    // Held exclusively: the message's title and what could not be done.
    QTest::addColumn<int>("title");
    QTest::addColumn<int>("undone");
    const QList<std::tuple<QString, Browse, int, int>> commands{
        {QStringLiteral("tree"), Browse::Tree, 5101, 5830},
        // The tree is built again and the node selected listed: told once.
        {QStringLiteral("grouping box"), Browse::Grouping, 5101, 5830},
        {QStringLiteral("folder"), Browse::Folder, 5101, 5830},
        {QStringLiteral("detail"), Browse::Detail, 5370, 5369},
        // The two lists read the same database: told once.
        {QStringLiteral("Calibration History page"), Browse::HistoryPage, 5370, 5369},
        {QStringLiteral("Time page"), Browse::TimePage, 5370, 5369},
    };
    for (const auto &[name, command, title, undone] : commands) {
        QTest::newRow(qPrintable(name + QStringLiteral(", written by another program")))
            << command << Holder::Writer << title << undone;
        QTest::newRow(qPrintable(name + QStringLiteral(", read by another program")))
            << command << Holder::Reader << title << undone;
        QTest::newRow(qPrintable(name + QStringLiteral(", held exclusively")))
            << command << Holder::Exclusive << title << undone;
    }
}

// What a page shows of the stored logs: read as usual under a write lock or an open read; under
// an exclusive lock, one message and nothing else.
void tst_HeldDatabase::browsing()
{
    QFETCH(Browse, command);
    QFETCH(Holder, holder);
    QFETCH(int, title);
    QFETCH(int, undone);
    frmMain &window = fixture().window();
    fixture().openPage();
    QString model;
    const qint32 trend = storedLog(LogType::IntervalTrend, &model);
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
            window.FillLogDetail(QStringLiteral("%1 %2").arg(trend).arg(logkinds::Of(LogType::IntervalTrend)->itemLetter),
                                 model);
            return fixture().gridRows();
        case Browse::HistoryPage:
            window.cmdInst_Click(3);
            return gridTexts(*window.pages.history->vfgHistory) + gridTexts(*window.pages.history->vfgBumpHistory);
        case Browse::TimePage:
            window.cmdInst_Click(6);
            return gridTexts(*window.pages.time->vfgTimeSummary);
        }
        return {};
    };
    const QStringList shown = run();
    const QStringList toldUnheld = fixture().takeMessages();
    const QStringList rows = storedRows();

    QStringList shownHeld;
    {
        const OtherProgram other(holder);
        QVERIFY(timed([&] { shownHeld = run(); }) >= 0);
    }
    if (holder == Holder::Exclusive) {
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
    QTest::addColumn<Holder>("holder");
    for (const logkinds::LogKind &kind : logkinds::All()) {
        if (kind.type == LogType::SensorChangeHistory)
            continue; // only a database of an older program holds one
        const QString name = modMain::LoadText(kind.captionText);
        QTest::newRow(qPrintable(name + QStringLiteral(", written by another program"))) << kind.type << Holder::Writer;
        QTest::newRow(qPrintable(name + QStringLiteral(", held exclusively"))) << kind.type << Holder::Exclusive;
    }
}

// View Data on a selected log of each kind: it opens under a write lock; held exclusively, the
// page is left with nothing selected and the user told why, within a few seconds and with the
// window's events handled meanwhile; once the lock is gone it opens.
void tst_HeldDatabase::viewOfEveryKind()
{
    QFETCH(LogType, type);
    QFETCH(Holder, holder);
    QString model;
    const qint32 seqNo = storedLog(type, &model);
    QVERIFY2(seqNo != 0, "the image stores no log of the kind");
    fixture().select(seqNo, type, model);
    QCOMPARE(fixture().takeMessages(), QStringList());
    const QStringList rows = storedRows();
    {
        const OtherProgram other(holder);
        const int ticks = timed([&] { QTest::mouseClick(fixture().page().cmdDetail, Qt::LeftButton); });
        QVERIFY(ticks >= 0);
        if (holder == Holder::Exclusive) {
            QVERIFY(ticks > 0);
            QCOMPARE(fixture().takeMessages(), QStringList{heldMessage(5370, 5369)});
            QVERIFY(!fixture().browse().shownLog.type);
        } else {
            QCOMPARE(fixture().takeMessages(), QStringList());
            QCOMPARE(fixture().browse().shownLog.seqNo, seqNo);
        }
    }
    fixture().select(seqNo, type, model);
    QTest::mouseClick(fixture().page().cmdDetail, Qt::LeftButton);
    QCOMPARE(fixture().takeMessages(), QStringList());
    QCOMPARE(fixture().browse().shownLog.seqNo, seqNo);
    QCOMPARE(storedRows(), rows);
}

enum class Output { Print, Save };

void tst_HeldDatabase::printAndSave_data()
{
    QTest::addColumn<Output>("output");
    QTest::addColumn<Holder>("holder");
    for (const auto &[name, output] : {std::pair{QStringLiteral("print"), Output::Print},
                                       std::pair{QStringLiteral("save"), Output::Save}}) {
        QTest::newRow(qPrintable(name + QStringLiteral(", written by another program"))) << output << Holder::Writer;
        QTest::newRow(qPrintable(name + QStringLiteral(", read by another program"))) << output << Holder::Reader;
        QTest::newRow(qPrintable(name + QStringLiteral(", held exclusively"))) << output << Holder::Exclusive;
    }
}

// Print and Save of an event log on view, which read its events from the database: done under a
// write lock or an open read; held exclusively, refused with the reason, the log staying on view.
void tst_HeldDatabase::printAndSave()
{
    QFETCH(Output, output);
    QFETCH(Holder, holder);
    QString model;
    const qint32 seqNo = storedLog(LogType::AlarmEvents, &model);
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
        const OtherProgram other(holder);
        QVERIFY(timed(run) >= 0);
        if (holder == Holder::Exclusive) {
            QCOMPARE(fixture().takeMessages(), QStringList{heldMessage(5370, 5369)});
            QCOMPARE(written(), 0);
            QCOMPARE(fixture().browse().shownLog.seqNo, seqNo);
        } else {
            QCOMPARE(fixture().takeMessages(), QStringList());
            QCOMPARE(written(), 1);
        }
    }
    QFile::remove(savedPath);
    for (const QString &file : printed.entryList(QDir::Files))
        QFile::remove(printed.filePath(file));
    run();
    QCOMPARE(fixture().takeMessages(), QStringList());
    QCOMPARE(written(), 1);
}

void tst_HeldDatabase::deletion_data()
{
    QTest::addColumn<Holder>("holder");
    QTest::newRow("written by another program") << Holder::Writer;
    QTest::newRow("read by another program") << Holder::Reader;
    QTest::newRow("held exclusively") << Holder::Exclusive;
}

// Delete of one log: never waits long, deletes nothing while another program holds the database
// and says why; once the lock is gone the log goes.
void tst_HeldDatabase::deletion()
{
    QFETCH(Holder, holder);
    QString model;
    storedLog(LogType::IntervalTrend, &model);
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
        const OtherProgram other(holder);
        QVERIFY(timed([&] {
                    if (holder == Holder::Exclusive) {
                        // The check before every store refuses at once, before the password is asked.
                        pagecontrols::setTag(fixture().page().mnuDelete, key);
                        fixture().page().mnuDelete->trigger();
                    } else {
                        fixture().deleteKey(key);
                    }
                })
                >= 0);
        const QString told = holder == Holder::Exclusive ? modMain::LoadText(5370) + QStringLiteral(": ") + heldText()
                                                         : heldMessage(5328, 5831);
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
