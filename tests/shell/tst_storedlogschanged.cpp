// Each command that stores or deletes logs sends the window's notice that the stored logs changed,
// and leaves every page that shows stored logs up to date: the Log In/Out page's tree and list and
// the log selected there, the data view, the Calibration History lists and the Time page. The real
// window runs against the emulated instrument, with logs of another instrument stored before and
// each page shown once before the command, so that a page that missed the change still shows what
// it showed then.

#include "DownloadFixture.h"
#include "LogWindowFixture.h"
#include "platform/WallClock.h"

#include "logviews/LatestList.h"
#include "logviews/LogTree.h"
#include "logviews/TimeTable.h"
#include "pages/BrowsePage.h"
#include "pages/HistoryPage.h"
#include "pages/LogPage.h"
#include "pages/TimePage.h"
#include "records/LogHeadQuery.h"
#include "records/LogKinds.h"
#include "support/StoredLogs.h"
#include "support/TestMain.h"

#include <QComboBox>
#include <QRadioButton>

namespace {

enum class Command {
    CompleteDownload,
    DownloadLoggerData,
    AutomaticDownload,
    ImageImport,
    DeleteLog,
    DeleteFolder,
    DeleteMonth,
};

// The instrument whose logs are stored before the command; the emulator plays another one.
const QString kStoredSerialNo = QStringLiteral("SN-9");

// The tree of the stored logs grouped by serial number, as the database holds them now.
QStringList storedTree(const QString &linkModel)
{
    QStringList models;
    {
        dao::Database db(Globals::DatabasePath);
        models = loghead::StoredModels(db);
    }
    QTreeWidget tree;
    logtree::Build(tree, models.isEmpty() ? QStringList{linkModel} : models, logtree::Levels(true, false, false),
                   Globals::MakerMode, Globals::DatabasePath);
    return LogWindowFixture::treeLines(tree);
}

bool isStored(qint32 seqNo)
{
    dao::Database db(Globals::DatabasePath);
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM Log_Head WHERE SeqNo = ?"), {seqNo}).toInt() > 0;
}

// The view a list's option buttons stand on.
latestlist::View shownView(const std::array<QRadioButton *, 3> &options)
{
    for (std::size_t k = 0; k < options.size(); ++k)
        if (options[k]->isChecked())
            return latestlist::View(k);
    return {};
}

QStringList storedLatestList(const latestlist::ListKind &kind, latestlist::View view)
{
    FlexGrid grid;
    latestlist::ShowList(grid, kind, view, latestlist::ReadList(kind));
    return LogWindowFixture::gridRows(grid);
}

// The Time page's table of the first of the serial numbers, as stored.
QStringList storedTimeTable(const QStringList &serialNumbers)
{
    FlexGrid grid;
    timetable::ShowEvents(grid, serialNumbers.isEmpty() ? std::vector<timetable::EventRow>()
                                                        : timetable::ReadEvents(serialNumbers.constFirst()));
    return LogWindowFixture::gridRows(grid);
}

} // namespace

class tst_StoredLogsChanged : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { m_fixture.reset(); }
    void pagesAfterTheCommand_data();
    void pagesAfterTheCommand();

private:
    frmMain &window() { return *m_fixture->window; }
    LogPage &logPage() { return *window().pages.log; }
    // Two interval trends of another instrument stored, in two months.
    void storeOtherInstrument();
    // The tree node of the stored instrument's folder of `type`, in the month of the log `seqNo`.
    QTreeWidgetItem *kindFolder(LogType type, qint32 seqNo);
    // Each page shown once: the tree, the folder of `trend` listed and `trend` opened on the data
    // view, the Calibration History and Time pages.
    void showEveryPage(QTreeWidgetItem *folder, qint32 trend);
    // Runs the Delete menu of the Log In/Out page for the key, the password given and the question
    // answered Yes.
    void deleteKey(const QString &key);
    void run(Command command, QTreeWidgetItem *folder, qint32 trend);

    std::unique_ptr<DownloadFixture> m_fixture;
};

void tst_StoredLogsChanged::storeOtherInstrument()
{
    StoredLogs(Globals::DatabasePath)
        .add({StoredLog(1, LogType::IntervalTrend).withSerial(kStoredSerialNo),
              StoredLog(2, LogType::IntervalTrend)
                  .withSerial(kStoredSerialNo)
                  .withMonth(QStringLiteral("02/24"))
                  .withDates(wallclock::at(QDate(2024, 2, 15), QTime(10, 0)))});
    window().storedLogs().send(StoredLogsNotice::Change::Stored);
}

QTreeWidgetItem *tst_StoredLogsChanged::kindFolder(LogType type, qint32 seqNo)
{
    dao::Database db(Globals::DatabasePath);
    const QString month =
        db.scalar(QStringLiteral("SELECT FolderID FROM Log_Head WHERE SeqNo = ?"), {seqNo}).toString();
    const QString letter(logkinds::Of(type)->folderLetter);
    for (QTreeWidgetItemIterator it(logPage().tvwLog); *it; ++it) {
        QTreeWidgetItem *node = *it;
        const QTreeWidgetItem *monthNode = node->parent();
        if (modMain::LastWord(logtree::NodeKey(*node)) == letter && monthNode && monthNode->text(0) == month
            && monthNode->parent() && monthNode->parent()->text(0) == kStoredSerialNo)
            return node;
    }
    return nullptr;
}

void tst_StoredLogsChanged::showEveryPage(QTreeWidgetItem *folder, qint32 trend)
{
    window().logPage().tvwLog_NodeClick(folder);
    window().logPage().FillLogDetail(
        QStringLiteral("%1 %2").arg(trend).arg(logkinds::Of(LogType::IntervalTrend)->itemLetter),
        logtree::NodeRootName(*folder));
    window().dataView().cmdDetail_Click();
    QCOMPARE(window().pages.browse->shownLog.seqNo, trend);
    window().cmdInst_Click(3);
    window().cmdInst_Click(6);
}

void tst_StoredLogsChanged::deleteKey(const QString &key)
{
    window().cmdInst_Click(2);
    m_fixture->script.clear();
    m_fixture->script.answer(dialogs::Yes);
    pagecontrols::setTag(logPage().mnuDelete, key);
    LogWindowFixture::answerPassword(window(), QString::fromLatin1(LogWindowFixture::kPassword));
    logPage().mnuDelete->trigger();
}

void tst_StoredLogsChanged::run(Command command, QTreeWidgetItem *folder, qint32 trend)
{
    switch (command) {
    case Command::CompleteDownload: m_fixture->command(0)->click(); break;
    case Command::DownloadLoggerData: m_fixture->command(2)->click(); break;
    case Command::AutomaticDownload:
        // The sequence that waited for the operation to end starts now.
        Globals::OperationState = Operation::None;
        QVERIFY(QTest::qWaitFor([this] { return m_fixture->logCount(5510) == 1 && !window().Gate.held(); }, 25000));
        break;
    case Command::ImageImport:
        QVERIFY(everylogimage::build().save(window().downloadPage().dumpPath()));
        window().downloadPage().cmdInportDat_Click();
        break;
    case Command::DeleteLog:
        deleteKey(QStringLiteral("%1 %2").arg(trend).arg(logkinds::Of(LogType::IntervalTrend)->itemLetter));
        break;
    case Command::DeleteFolder: deleteKey(logtree::NodeKey(*folder)); break;
    case Command::DeleteMonth: deleteKey(logtree::NodeKey(*folder->parent())); break;
    }
}

void tst_StoredLogsChanged::pagesAfterTheCommand_data()
{
    QTest::addColumn<Command>("command");
    QTest::addColumn<StoredLogsNotice::Change>("change");
    using Change = StoredLogsNotice::Change;
    QTest::newRow("Complete Download") << Command::CompleteDownload << Change::Stored;
    QTest::newRow("Download Logger Data") << Command::DownloadLoggerData << Change::Stored;
    QTest::newRow("automatic download") << Command::AutomaticDownload << Change::Stored;
    QTest::newRow("image import") << Command::ImageImport << Change::Stored;
    QTest::newRow("deletion of a log") << Command::DeleteLog << Change::Deleted;
    QTest::newRow("deletion of a folder") << Command::DeleteFolder << Change::Deleted;
    QTest::newRow("deletion of a month") << Command::DeleteMonth << Change::Deleted;
}

void tst_StoredLogsChanged::pagesAfterTheCommand()
{
    QFETCH(Command, command);
    QFETCH(StoredLogsNotice::Change, change);
    const bool automatic = command == Command::AutomaticDownload;
    m_fixture = std::make_unique<DownloadFixture>(
        automatic ? QStringList{QStringLiteral("Auto Load Mode\tTRUE\tFALSE\tFALSE")} : QStringList());
    QVERIFY(m_fixture->open());
    // The automatic sequence waits for an operation, until the command: the pages are shown first.
    if (automatic)
        Globals::OperationState = Operation::Saving;
    modMain::SetProgramPassword(QString::fromLatin1(LogWindowFixture::kPassword));
    storeOtherInstrument();
    window().logPage().setGrouping({true, false, false});
    window().showShownChoices();
    if (command == Command::DownloadLoggerData || command == Command::ImageImport) {
        // The instrument read, whose identity the logs are stored under.
        QVERIFY(m_fixture->connected());
        m_fixture->command(1)->click();
    } else if (!automatic) {
        QVERIFY(m_fixture->connected());
    }

    window().cmdInst_Click(2);
    const qint32 trend = StoredLogs::FirstOfKind(Globals::DatabasePath, LogType::IntervalTrend).seqNo;
    QTreeWidgetItem *folder = kindFolder(LogType::IntervalTrend, trend);
    QVERIFY(folder);
    showEveryPage(folder, trend);
    window().cmdInst_Click(0);
    const QStringList treeBefore = storedTree(window().uclKV5750->ModelName());
    QSignalSpy changed(&window().storedLogs(), &StoredLogsNotice::changed);

    run(command, folder, trend);

    QCOMPARE(changed.size(), 1); // once, whatever the command runs within it
    for (const QList<QVariant> &notice : std::as_const(changed))
        QCOMPARE(notice.constFirst().value<StoredLogsNotice::Change>(), change);
    const QStringList tree = storedTree(window().uclKV5750->ModelName());
    QVERIFY2(tree != treeBefore, "the command changed no stored log");
    const bool trendStored = isStored(trend);
    QCOMPARE(trendStored, change == StoredLogsNotice::Change::Stored);

    // The Log In/Out page: the tree as stored, no log listed or selected that went.
    window().cmdInst_Click(2);
    QCOMPARE(LogWindowFixture::treeLines(*logPage().tvwLog), tree);
    for (int i = 0; i < logPage().lvwLog->topLevelItemCount(); ++i) {
        const QString key = loglist::ItemKey(*logPage().lvwLog->topLevelItem(i));
        if (logkinds::ByItemLetter(modMain::LastWord(key).at(0)))
            QVERIFY2(isStored(qint32(modMain::NumberBeforeBlank(key))), qPrintable(key));
    }
    QCOMPARE(window().BrowseDatas.SeqNo, trendStored ? trend : 0);
    QCOMPARE(logPage().cmdDetail->isEnabled(), trendStored);

    // The data view: the log it showed while it is stored, else nothing.
    QCOMPARE(window().pages.browse->shownLog.seqNo, trendStored ? trend : 0);

    // The Calibration History lists as stored.
    window().cmdInst_Click(3);
    const HistoryPage &history = *window().pages.history;
    QCOMPARE(LogWindowFixture::gridRows(*history.vfgHistory),
             storedLatestList(latestlist::Calibrations(), shownView(history.optHistory)));
    QCOMPARE(LogWindowFixture::gridRows(*history.vfgBumpHistory),
             storedLatestList(latestlist::BumpTests(), shownView(history.optBumpHistory)));

    // The Time page: the serial numbers stored, and the first one's events.
    window().cmdInst_Click(6);
    const TimePage &time = *window().pages.time;
    const QStringList serials = timetable::SerialNumbers();
    QStringList listed;
    for (int i = 0; i < time.cmbSerial->count(); ++i)
        listed << time.cmbSerial->itemText(i);
    QCOMPARE(listed, serials);
    QCOMPARE(LogWindowFixture::gridRows(*time.vfgTimeSummary), storedTimeTable(serials));
}

KV_TEST_MAIN(tst_StoredLogsChanged)
#include "tst_storedlogschanged.moc"
