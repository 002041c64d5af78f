// The commands that wait for the disk to make their writes durable, and the largest lists, as a user
// gives them to the real window: on a busy disk, where each fsync, fdatasync and sync_file_range
// takes 500 ms more (support/SlowSync.h, the stand-in for the C library's calls), and on the plain
// disk. For each, the longest time the window's event loop went without a pass from the command's
// start to its end (a timer of no interval fires at every pass, in the event loop and in every wait
// that lets the events through), the worst of three runs; the whole command's time; and what the
// command left, which is the same on both disks. Target: no pass more than 200 ms apart.
//
//   delete     Delete of a month of 10,000 interval trends (their trend files, two events each) beside
//              a month of 100, from the Log In/Out page's menu: the program password typed, the
//              question answered Yes;
//   download   Complete Download from the instrument emulator, of an image with every log kind;
//   import     the import of the image on disk (the download page's command of debug mode), no
//              instrument plugged in;
//   exit       Exit: the closing question answered Yes, the settings file written;
//   export     a CSV export of an interval trend of 54,001 samples and 1,000 events (the data
//              view's Save into a file);
//   time       the Time page of a serial number of 10,755 logs in a database of 50,000 logs (its
//              button: the serial numbers listed, the first one's events shown);
//   tree       the Log In/Out page's first tree of those 50,000 logs (its button).
//
//     bench_busydisk [DELAY_MS] [COMMAND...]   the busy disk's delay (500 unless given) and the
//                                              commands (all unless given)

#include "MonthOfTrends.h"
#include "SerialOfManyLogs.h"

#include "core/DatabaseUpgrade.h"
#include "core/Globals.h"
#include "logviews/BrowseFixture.h"
#include "logviews/LogTree.h"
#include "pages/DownloadPage.h"
#include "pages/TimePage.h"
#include "records/LogHeadQuery.h"
#include "shell/DownloadFixture.h"
#include "shell/LogWindowFixture.h"
#include "support/BenchMeasures.h"
#include "support/SlowSync.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {

constexpr int kRuns = 3;
constexpr int kManyLogs = 50000;
constexpr int kLogsOfTheSerial = 10755;

// One run of a command: what it needs made before it starts, the command as the user gives it, and
// what it left, as a text that tells two outcomes apart.
class Run
{
public:
    virtual ~Run() = default;
    virtual void command() = 0;
    virtual QString outcome() = 0;
};

using MakeRun = std::function<std::unique_ptr<Run>()>;

QString digest(const QStringList &texts)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(texts.join(QLatin1Char('\n')).toUtf8(), QCryptographicHash::Sha1).toHex().left(12));
}

// The files under the data folder and the logs stored.
QString storedOutcome()
{
    return QStringLiteral("%1 logs, %2 files in the data folder")
        .arg(StoredLogs::StoredSeqNos(Globals::DatabasePath).size())
        .arg(StoredLogs::DataFolderFiles().size());
}

// ---------------------------------------------------------------- delete

class DeleteMonth final : public Run
{
public:
    DeleteMonth()
    {
        m_fixture.store(monthoftrends::Logs());
        m_fixture.group(true, false, false);
        m_fixture.window().show();
        m_fixture.openPage();
        m_key = m_fixture.key(monthoftrends::kMonthPath);
    }
    void command() override { m_fixture.deleteKey(m_key); }
    QString outcome() override { return storedOutcome(); }

private:
    LogWindowFixture m_fixture;
    QString m_key;
};

// ---------------------------------------------------------------- download and import

class CompleteDownload final : public Run
{
public:
    CompleteDownload()
    {
        if (!m_fixture.openConnected())
            qFatal("bench_busydisk: the link did not connect");
    }
    void command() override { m_fixture.command(0)->click(); }
    QString outcome() override { return storedOutcome(); }

private:
    DownloadFixture m_fixture;
};

class ImageImport final : public Run
{
public:
    ImageImport()
    {
        if (!m_fixture.open())
            qFatal("bench_busydisk: the window did not start");
        // No instrument: no adapter is found, and the port stays closed.
        modAddLib::setPortFinder([](const QString &) { return QStringList(); });
        m_fixture.window->uclKV5750->setPortOpen(false);
        if (!everylogimage::build().save(m_fixture.window->downloadPage().dumpPath()))
            qFatal("bench_busydisk: the image was not saved");
    }
    void command() override { m_fixture.window->pages.download->cmdInportDat->click(); }
    QString outcome() override { return storedOutcome(); }

private:
    DownloadFixture m_fixture;
};

// ---------------------------------------------------------------- exit

class Exit final : public Run
{
public:
    Exit()
    {
        m_window = std::make_unique<frmMain>();
        if (!m_window->Load())
            qFatal("bench_busydisk: the window did not start");
        m_window->show();
    }
    void command() override
    {
        m_script.answer(dialogs::Yes);
        m_window->cmdInst[5]->click();
    }
    QString outcome() override
    {
        return QStringLiteral("window %1, settings file of %2 bytes")
            .arg(m_window->isVisible() ? QStringLiteral("open") : QStringLiteral("closed"))
            .arg(QFileInfo(modMain::SettingsFilePath()).size());
    }

private:
    StartFolderFixture m_start;
    dialogs::Script m_script;
    std::unique_ptr<frmMain> m_window;
};

// ---------------------------------------------------------------- export

class CsvExport final : public Run
{
public:
    CsvExport()
    {
        browsetest::storeLongestIntervalTrend(1, 1000);
        m_fixture.loadInterval(1);
        if (!m_fixture.show(LogType::IntervalTrend))
            qFatal("bench_busydisk: the trend was not shown");
        // On the screen, as the data view is when its Save is given.
        m_fixture.page.show();
        m_path = m_fixture.path(QStringLiteral("Sample.csv"));
    }
    void command() override { dataexport::SaveExport(m_path, 1, m_fixture.browse, m_fixture.page); }
    QString outcome() override
    {
        return QStringLiteral("file of %1 bytes, %2").arg(QFileInfo(m_path).size()).arg(digest({fileText()}));
    }

private:
    QString fileText() const { return QString::fromUtf8(RecordsFixture::readFile(m_path)); }

    BrowseFixture m_fixture;
    QString m_path;
};

// ---------------------------------------------------------------- the Time page and the tree

// Fills every column of the Log_Head rows that their writer left Null (but Last, which tells an end)
// with a value such as a download stores, so that the rows are as long as the program's own: a whole
// number in a column of whole numbers (a trend log whose LogNo is none is left out as unreadable),
// a fraction in a column of fractions.
void lengthenHeads(dao::Database &db)
{
    QStringList settings;
    QVariantList values;
    for (dao::Recordset columns =
             db.openRecordset(QStringLiteral("SELECT name, type FROM pragma_table_info('Log_Head')"));
         !columns.atEnd(); columns.moveNext()) {
        const QString name = columns.text(QStringLiteral("name"));
        if (name.compare(QLatin1String("Last"), Qt::CaseInsensitive) == 0)
            continue;
        const QString type = columns.text(QStringLiteral("type")).toUpper();
        settings << QStringLiteral("%1 = COALESCE(%1, ?)").arg(name);
        if (type.contains(QLatin1String("CHAR")) || type.contains(QLatin1String("TEXT")))
            values << QStringLiteral("TEXT%1").arg(name.size() % 10);
        else if (type.contains(QLatin1String("DATE")))
            values << manylogs::dateText(manylogs::kStart);
        else if (type.contains(QLatin1String("INT")))
            values << 2;
        else
            values << 12.5;
    }
    db.execute(QStringLiteral("UPDATE Log_Head SET ") + settings.join(QStringLiteral(", ")), values);
}

// Fails the benchmark unless the program reads every one of the 50,000 logs: the queries of the
// logs' heads find them all, and the log tree's groups leave none out as unreadable.
void checkEveryLogRead(dao::Database &db)
{
    qint64 found = 0;
    for (const QString &model : loghead::StoredModels(db))
        for (dao::Recordset heads =
                 loghead::OpenLogHead(db, model, {}, loghead::Order::None, {QStringLiteral("SeqNo")});
             !heads.atEnd(); heads.moveNext())
            ++found;
    const loghead::StoredGroupsByModel groups(db, logtree::Levels(true, true, true));
    if (found != kManyLogs || !groups.unreadable().isEmpty())
        qFatal("bench_busydisk: the program reads %lld of the %d logs, leaves %lld out as unreadable", found, kManyLogs,
               qint64(groups.unreadable().size()));
}

// A start folder whose database holds 50,000 logs: the serial number of 10,755 logs first, the rest
// spread over 50 other serial numbers, 5 stations, 5 users, 24 months and every kind, of two models.
class ManyLogsFolder
{
public:
    ManyLogsFolder()
    {
        const StartFolderFixture start;
        Globals::StartFolder = start.path();
        {
            // The window makes the database, as at a user's first start.
            frmMain window;
            if (!window.Load())
                qFatal("bench_busydisk: the window did not start");
        }
        dao::Database db(Globals::DatabasePath);
        schema::UpgradeDatabase(db);
        dao::Transaction transaction(db);
        const qint64 written = manylogs::Store(db, kLogsOfTheSerial - manylogs::kLogsBesideTrends);
        QList<StoredLog> logs;
        const auto &kinds = logkinds::All();
        for (qint64 seqNo = written + 1; seqNo <= kManyLogs; ++seqNo) {
            const int k = int(seqNo);
            StoredLog log(k, kinds[std::size_t(k % int(kinds.size()))].type);
            log.model = k % 2 ? QStringLiteral("KV-Dorin") : QStringLiteral("KV-Other");
            log.serialNo = QStringLiteral("SN%1").arg(k % 50, 4, 10, QLatin1Char('0'));
            log.stationID = QStringLiteral("STATION %1").arg(k % 5);
            log.userID = QStringLiteral("USER %1").arg(k / 5 % 5);
            log.folderID = QStringLiteral("%1/%2").arg(k % 12 + 1, 2, 10, QLatin1Char('0')).arg(23 + k / 12 % 2);
            logs << log;
        }
        transaction.commit();
        StoredLogs(Globals::DatabasePath).add(logs, 1);
        lengthenHeads(db);
        checkEveryLogRead(db);
        m_database = m_folder.filePath(QStringLiteral("KVDorin.mdb"));
        if (!QFile::copy(Globals::DatabasePath, m_database))
            qFatal("bench_busydisk: the database was not kept");
    }

    // Its database copied into the start folder `start`.
    void copyInto(const StartFolderFixture &start) const
    {
        if (!QFile::copy(m_database, start.filePath(QStringLiteral("KVDorin.mdb"))))
            qFatal("bench_busydisk: the database was not copied");
    }

private:
    QTemporaryDir m_folder;
    QString m_database;
};

// The window started on the 50,000 logs, its page button `button` the command.
class PageOfManyLogs final : public Run
{
public:
    PageOfManyLogs(const ManyLogsFolder &folder, int button) : m_button(button)
    {
        Globals::StartFolder = m_start.path();
        folder.copyInto(m_start);
        m_window = std::make_unique<frmMain>();
        if (!m_window->Load())
            qFatal("bench_busydisk: the window did not start");
        m_window->show();
        m_logPage = m_window->pages.log;
    }
    ~PageOfManyLogs() override
    {
        m_script.answer(dialogs::Yes);
        m_window->cmdInst[5]->click();
    }
    void command() override { m_window->cmdInst[std::size_t(m_button)]->click(); }
    QString outcome() override
    {
        // A log the program cannot read would have been named in a message.
        if (const QList<dialogs::Request> told = m_script.messages(); !told.isEmpty())
            qFatal("bench_busydisk: the page told: %s", qPrintable(told.constFirst().text));
        QStringList texts;
        if (m_button == kTimeButton) {
            const FlexGrid &grid = *m_window->pages.time->vfgTimeSummary;
            for (int row = 0; row < grid.Rows(); ++row)
                for (int col = 0; col < grid.Cols(); ++col)
                    texts << grid.TextMatrix(row, col) + grid.CellBackColor(row, col).name();
            return QStringLiteral("%1 serial numbers, %2 rows, %3")
                .arg(m_window->pages.time->cmbSerial->count())
                .arg(grid.Rows() - 1)
                .arg(digest(texts));
        }
        for (QTreeWidgetItemIterator it(m_logPage->tvwLog); *it; ++it)
            texts << (*it)->text(0) + QString::number((*it)->childCount());
        return QStringLiteral("%1 nodes, %2").arg(texts.size()).arg(digest(texts));
    }

    static constexpr int kTimeButton = 6;
    static constexpr int kDataButton = 2;

private:
    int m_button;
    StartFolderFixture m_start;
    dialogs::Script m_script;
    std::unique_ptr<frmMain> m_window;
    LogPage *m_logPage = nullptr;
};

// ---------------------------------------------------------------- the figures

struct Figure
{
    double worstGapMs = 0;
    double longestSeconds = 0;
    QStringList outcomes; // of each run
};

Figure measure(const MakeRun &make, int delayMs)
{
    Figure figure;
    for (int k = 0; k < kRuns; ++k) {
        const std::unique_ptr<Run> run = make();
        benchmeasures::LoopGaps gaps;
        slowsync::delayMilliseconds = delayMs;
        QElapsedTimer whole;
        whole.start();
        gaps.start();
        run->command();
        const double gap = gaps.stop();
        const double seconds = benchmeasures::elapsedSeconds(whole);
        slowsync::delayMilliseconds = 0;
        figure.worstGapMs = std::max(figure.worstGapMs, gap);
        figure.longestSeconds = std::max(figure.longestSeconds, seconds);
        figure.outcomes << run->outcome();
    }
    figure.outcomes.removeDuplicates();
    return figure;
}

} // namespace

int main(int argc, char **argv)
{
    testmain::BenchApplication app(argc, argv);
    modMain::setTextLanguage(modMain::TextLanguage::English);
    QStringList arguments = app.arguments().mid(1);
    bool isDelay = false;
    const int delayMs = arguments.value(0).toInt(&isDelay);
    if (isDelay)
        arguments.removeFirst();
    const int busyMs = isDelay ? delayMs : 500;

    std::unique_ptr<ManyLogsFolder> manyLogs;
    const auto onManyLogs = [&manyLogs](int button) -> MakeRun {
        return [&manyLogs, button] {
            if (!manyLogs)
                manyLogs = std::make_unique<ManyLogsFolder>();
            return std::make_unique<PageOfManyLogs>(*manyLogs, button);
        };
    };
    const std::vector<std::pair<QString, MakeRun>> commands{
        {QStringLiteral("delete"), [] { return std::make_unique<DeleteMonth>(); }},
        {QStringLiteral("download"), [] { return std::make_unique<CompleteDownload>(); }},
        {QStringLiteral("import"), [] { return std::make_unique<ImageImport>(); }},
        {QStringLiteral("exit"), [] { return std::make_unique<Exit>(); }},
        {QStringLiteral("export"), [] { return std::make_unique<CsvExport>(); }},
        {QStringLiteral("time"), onManyLogs(PageOfManyLogs::kTimeButton)},
        {QStringLiteral("tree"), onManyLogs(PageOfManyLogs::kDataButton)},
    };

    double load = 0;
    std::printf("load average (1 min): %.2f; each sync %d ms slower on the busy disk; worst of %d runs\n",
                getloadavg(&load, 1) == 1 ? load : -1.0, busyMs, kRuns);
    std::printf("%-9s %-6s %-16s %-10s %s\n", "command", "disk", "longest step ms", "command s", "outcome");
    for (const auto &[name, make] : commands) {
        if (!arguments.isEmpty() && !arguments.contains(name))
            continue;
        for (const int delay : {0, busyMs}) {
            const Figure figure = measure(make, delay);
            std::printf("%-9s %-6s %-16.0f %-10.2f %s\n", qPrintable(name), delay ? "busy" : "plain", figure.worstGapMs,
                        figure.longestSeconds, qPrintable(figure.outcomes.join(QStringLiteral(" | "))));
            std::fflush(stdout);
        }
    }
    std::printf("syncs asked for: %d\n", slowsync::count.load());
    return 0;
}
