// The main window's entries of the data view's export: the text for the clipboard follows the file
// type of the last save, the save keeps the type, the window is idle again after a save, written
// or failed, and a failed copy leaves the clipboard as it was. A failed export says first that
// nothing was exported; one that another program's hold on the database stops says why as a
// refused read, never that nothing is stored.

#include "StartFolderFixture.h"

#include "core/TextResources.h"
#include "logviews/BrowseFixture.h"
#include "pages/BrowseTable.h"
#include "pages/ProgressWindow.h"
#include "platform/dialogs.h"
#include "shell/frmMain.h"
#include "support/OtherProgram.h"
#include "support/ReadOnlyFolder.h"
#include "support/TestMain.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QtTest>

#include <memory>

using namespace browsetest;

namespace {

// The first line of the data table of an export: the line after the first empty one.
QString tableHeading(const QString &text)
{
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    return lines.value(lines.indexOf(QString()) + 1);
}

QString fileText(const QString &path)
{
    return QString::fromUtf8(RecordsFixture::readFile(path));
}

const QString kPlainHeading = QStringLiteral("No,Date/Time,CH4(100%LEL),----(---),----(---),----(---),----(---)");
const QString kUnitsHeading = QStringLiteral("No,Date/Time,CH4(100%LEL),,----(---),,----(---),,----(---),,----(---)");

} // namespace

class tst_ExportCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { modMain::setTextLanguage(modMain::TextLanguage::English); }
    void init();
    void cleanup();

    void copyFollowsTheLastFileType();
    void saveLeavesTheWindowIdle();
    void failedCopyAndSave();
    void exportThatCannotReadItsLog_data();
    void exportThatCannotReadItsLog();

private:
    QString copyText()
    {
        if (!m_window->dataView().CopyExportText())
            return QStringLiteral("<failed>");
        return QGuiApplication::clipboard()->text();
    }

    std::unique_ptr<StartFolderFixture> m_start;
    std::unique_ptr<dialogs::Script> m_script;
    std::unique_ptr<frmMain> m_window;
};

// The window started in a fresh folder, browsing an alarm trend of one sample of CH4.
void tst_ExportCommands::init()
{
    m_start = std::make_unique<StartFolderFixture>();
    m_script = std::make_unique<dialogs::Script>();
    m_window = std::make_unique<frmMain>();
    QVERIFY(m_window->Load());

    QVariantMap head = logHead(1, LogType::AlarmTrend);
    setGas(head, 0, QStringLiteral("CH4"), 100, 0, QStringLiteral("%LEL"));
    insertRow(QStringLiteral("Log_Head"), head);
    writeTrendFile(head, {{at(0), {12, 0, 0, 0, 0}}});
    BrowseDatasType &browse = m_window->BrowseDatas;
    browse.setModelName(kModel);
    browse.Alarm().ClearDatas();
    browse.Alarm().setSeqNo(1);
    browse.Alarm().ReLoad();
    browse.Types = LogType::AlarmTrend;
    browse.SeqNo = 1;
    QVERIFY(ShowBrowseTable(*m_window->pages.browse, browse));
}

void tst_ExportCommands::cleanup()
{
    m_window.reset();
    m_script.reset();
    m_start.reset();
}

void tst_ExportCommands::copyFollowsTheLastFileType()
{
    QCOMPARE(m_window->FilterIndex, 0);
    QCOMPARE(tableHeading(copyText()), QString(kPlainHeading).replace(QLatin1Char(','), QLatin1Char('\t')));

    const QString path = m_start->filePath(QStringLiteral("units.csv"));
    QVERIFY(m_window->dataView().SaveExportFile(path, 4));
    QCOMPARE(m_window->FilterIndex, 4);
    QCOMPARE(tableHeading(fileText(path)), kUnitsHeading);
    QCOMPARE(tableHeading(copyText()), QString(kUnitsHeading).replace(QLatin1Char(','), QLatin1Char('\t')));

    QVERIFY(m_window->dataView().SaveExportFile(path, 2)); // replaces the file of the first save
    QCOMPARE(m_window->FilterIndex, 2);
    QCOMPARE(fileText(path), copyText() + QStringLiteral("\r\n"));
}

void tst_ExportCommands::saveLeavesTheWindowIdle()
{
    QVERIFY(m_window->dataView().SaveExportFile(m_start->filePath(QStringLiteral("alarm 1.txt")), 3));
    QVERIFY(!m_window->Progress->IsLoaded());
    QCOMPARE(Globals::OperationState, Operation::None);
    QVERIFY(m_script->requests().isEmpty());
}

// A failed save shows its message and leaves the window idle; a failed copy leaves the clipboard
// as it was.
void tst_ExportCommands::failedCopyAndSave()
{
    const QString folder = m_start->filePath(QStringLiteral("locked"));
    QVERIFY(QDir().mkpath(folder));
    {
        const ReadOnlyFolder readOnly(folder);
        QVERIFY(!m_window->dataView().SaveExportFile(QDir(folder).filePath(QStringLiteral("second.csv")), 1));
    }
    QVERIFY(!m_window->Progress->IsLoaded());
    QCOMPARE(Globals::OperationState, Operation::None);
    QCOMPARE(m_script->messages().size(), 1);

    m_window->BrowseDatas.Types = LogType::AlarmEvents; // a log that is not stored
    m_window->BrowseDatas.SeqNo = 7;
    QGuiApplication::clipboard()->setText(QStringLiteral("copied before"));
    QVERIFY(!m_window->dataView().CopyExportText());
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("copied before"));
    QCOMPARE(m_script->messages().size(), 2);
    QCOMPARE(m_script->messages().last().text, QStringLiteral("Nothing was exported.\nData not found"));
}

// What keeps the export from reading the log's events.
enum class Unreadable { HeldExclusively, TableMissing };

void tst_ExportCommands::exportThatCannotReadItsLog_data()
{
    QTest::addColumn<bool>("save"); // else the copy
    QTest::addColumn<Unreadable>("cause");
    for (const auto &[name, save] : {std::pair{"copy", false}, std::pair{"save", true}}) {
        QTest::addRow("%s, held exclusively by another program", name) << save << Unreadable::HeldExclusively;
        QTest::addRow("%s, events table missing", name) << save << Unreadable::TableMissing;
    }
}

// An event log, whose export reads its events from the database, exported while the database
// cannot give them: the export says first that nothing was exported, then (for a file) the file,
// then why: another program's hold as a refused read, never that nothing is stored; a table the
// database lacks as the start names it. Nothing is written, and once the cause is gone the same
// export goes through.
void tst_ExportCommands::exportThatCannotReadItsLog()
{
    QFETCH(bool, save);
    QFETCH(Unreadable, cause);
    insertRow(QStringLiteral("Log_Head"), logHead(2, LogType::AlarmEvents));
    m_window->BrowseDatas.Types = LogType::AlarmEvents;
    m_window->BrowseDatas.SeqNo = 2;
    const QString path = m_start->filePath(QStringLiteral("events.csv"));
    QGuiApplication::clipboard()->setText(QStringLiteral("copied before"));
    const auto exported = [&] {
        return save ? m_window->dataView().SaveExportFile(path, 1) : m_window->dataView().CopyExportText();
    };
    const QString database = QDir::toNativeSeparators(Globals::DatabasePath);
    QString why;
    if (cause == Unreadable::HeldExclusively) {
        const OtherProgram other(Globals::DatabasePath, OtherProgram::Hold::Exclusive);
        QVERIFY(!exported());
        why = modMain::LoadText(5833, {database});
    } else {
        dao::Database db(Globals::DatabasePath);
        db.execute(QStringLiteral("ALTER TABLE Alarm_Event RENAME TO Alarm_Event_Kept"));
        QVERIFY(!exported());
        db.execute(QStringLiteral("ALTER TABLE Alarm_Event_Kept RENAME TO Alarm_Event"));
        why = modMain::LoadText(302, {database, modMain::LoadText(5861, {QStringLiteral("Alarm_Event")})});
    }
    QCOMPARE(m_script->messages().size(), 1);
    QStringList lines{modMain::LoadText(5835)};
    if (save)
        lines << path;
    lines << why;
    QCOMPARE(m_script->messages().constFirst().text, lines.join(QLatin1Char('\n')));
    QVERIFY(!QFile::exists(path));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("copied before"));
    QCOMPARE(Globals::OperationState, Operation::None);

    QVERIFY(exported());
    QCOMPARE(m_script->messages().size(), 1);
}

KV_TEST_MAIN(tst_ExportCommands)
#include "tst_exportcommands.moc"
