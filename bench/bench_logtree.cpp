// The Log In/Out page's work on large databases, each built in code:
//   tree       10,000, 20,000 and 40,000 logs of 2 models, 50 serial numbers, 5 stations, 5 users,
//              24 months and every kind, every grouping box ticked, maker mode: the tree built as the
//              window builds it (the model list's query, then logtree::Build: the one pass over the
//              logs for the groups of all models and the unreadable logs, and the tree of folders),
//              with the time per log of each size (equal times per log: a cost that grows linearly),
//              beside the time of the tree's own SQL (target: the tree within 1.5 x its SQL) and the
//              time of the previous round's tree, which checked each row in its query and read the
//              table a second time for the unreadable logs (PreviousRoundLogTree.h; target: no
//              slower);
//   list       a folder of 10,000 interval trends;
//   span list  10,000 snap logs in 1,000 power-on spans of one instrument;
//   delete     a model root of 5,000 logs with 20 detail rows each and their trend files, beside
//              another model.
// Each figure is the best of three runs, the tree's of five.
//
// The tree's SQL: every statement the engine begins while the tree is built once (a trace on every
// connection opened meanwhile, the values filled in) is given to the sqlite3 shell on the same
// database, with ".timer on" and its output to /dev/null; the "real" times its timer prints for
// the statements are added up. The runs of the tree, the shell and the previous round's tree
// alternate. Beside the wall clock, the processor time of each is printed (the tree's thread, the
// shell's "user" and "sys"), which the load of other processes on the machine sways less.
//
//     bench_logtree                 the figures
//     bench_logtree tree [N]        a database of N logs (40,000 unless given) as the tree's figures
//                                   have them, and the tree built three times (for a profiler:
//                                   valgrind --tool=callgrind --toggle-collect='*buildTree*')
//     bench_logtree previous [N]    the same with the previous round's tree
//                                   (--toggle-collect='*buildPreviousRoundTree*')

#include "PreviousRoundLogTree.h"
#include "platform/WallClock.h"

#include "core/DatabaseUpgrade.h"
#include "core/Globals.h"
#include "logviews/LogList.h"
#include "logviews/LogTree.h"
#include "pages/LogPage.h"
#include "platform/dao.h"
#include "records/LogDeletion.h"
#include "records/LogKinds.h"
#include "records/RecordsFixture.h"
#include "support/BenchMeasures.h"
#include "support/StatementTrace.h"
#include "support/StoredLogs.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>

namespace {

constexpr int kRuns = 3;
constexpr int kTreeRuns = 5;
const QString kModel = QStringLiteral("KV-Dorin");
const QDateTime kStart = wallclock::at(QDate(2024, 1, 1), QTime(8, 0));

// A repeatable spread of values.
class Spread
{
public:
    int next(int range)
    {
        m_state = m_state * 1103515245u + 12345u;
        return int((m_state >> 8) % unsigned(range));
    }

private:
    unsigned m_state = 1;
};

QString month(int k)
{
    return QStringLiteral("%1/%2").arg(k % 12 + 1, 2, 10, QLatin1Char('0')).arg(23 + k / 12);
}

// A fresh data folder whose database has the indexes of the start-up upgrade.
std::unique_ptr<RecordsFixture> freshDatabase()
{
    auto fixture = std::make_unique<RecordsFixture>();
    {
        dao::Database db(Globals::DatabasePath);
        schema::UpgradeDatabase(db);
    }
    return fixture;
}

double bestOf(const std::function<void()> &prepare, const std::function<void()> &work)
{
    qint64 best = std::numeric_limits<qint64>::max();
    for (int run = 0; run < kRuns; ++run) {
        prepare();
        QElapsedTimer clock;
        clock.start();
        work();
        best = std::min(best, clock.elapsed());
    }
    return double(best);
}

void print(const char *name, double ms)
{
    std::printf("%s: %.0f ms\n", name, ms);
    std::fflush(stdout);
}

// `count` logs of two models spread over the identities, months and kinds, in a fresh database.
std::unique_ptr<RecordsFixture> treeDatabase(int count)
{
    auto fixture = freshDatabase();
    Spread spread;
    QList<StoredLog> logs;
    const auto &kinds = logkinds::All();
    for (int i = 1; i <= count; ++i) {
        StoredLog stored;
        stored.seqNo = i;
        stored.model = i % 2 ? kModel : QStringLiteral("KV-Other");
        stored.types = kinds[std::size_t(i % int(kinds.size()))].type;
        stored.serialNo = QStringLiteral("SN%1").arg(spread.next(50), 4, 10, QLatin1Char('0'));
        stored.stationID = QStringLiteral("STATION %1").arg(spread.next(5));
        stored.userID = QStringLiteral("USER %1").arg(spread.next(5));
        stored.folderID = month(spread.next(24));
        logs << stored;
    }
    StoredLogs(Globals::DatabasePath).add(logs, 0);
    return fixture;
}

// What the window does to build the tree with every grouping box ticked, in maker mode: the query
// of its model list (LogPageCommands::LoadModelList), then the build (LogPageCommands::buildLogTree).
void buildTree(QTreeWidget &tree)
{
    QStringList models;
    {
        dao::Database db(Globals::DatabasePath);
        models = loghead::StoredModels(db);
    }
    logtree::Build(tree, models, logtree::Levels(true, true, true), true, Globals::DatabasePath);
}

void buildPreviousRoundTree(QTreeWidget &tree)
{
    previousround::BuildLogTree(tree);
}

// The statements the tree runs, with their values filled in.
QStringList treeStatements(QTreeWidget &tree)
{
    QStringList statements;
    tree.clear();
    const StatementTrace trace([&](quintptr, sqlite3_stmt *statement, const char *) {
        char *expanded = sqlite3_expanded_sql(statement);
        statements << QString::fromUtf8(expanded);
        sqlite3_free(expanded);
    });
    buildTree(tree);
    return statements;
}

// A time on the wall clock and as processor time.
struct Times
{
    double wall = std::numeric_limits<double>::max(); // ms
    double cpu = std::numeric_limits<double>::max();  // ms

    void keepBest(const Times &run)
    {
        wall = std::min(wall, run.wall);
        cpu = std::min(cpu, run.cpu);
    }
};

// The time of one build from an empty tree.
Times timeTree(QTreeWidget &tree, void (*build)(QTreeWidget &))
{
    tree.clear();
    QElapsedTimer clock;
    clock.start();
    const double cpuStart = benchmeasures::threadCpuMilliseconds();
    build(tree);
    return {double(clock.nsecsElapsed()) / 1e6, benchmeasures::threadCpuMilliseconds() - cpuStart};
}

// The statements' time in the sqlite3 shell on the current database: what its timer prints for
// each ("real", and "user" and "sys" for the processor time), added up; NaN when the shell cannot
// be run.
Times timeShell(const QStringList &statements)
{
    constexpr double kNotRun = std::numeric_limits<double>::quiet_NaN();
    QByteArray script(".timer on\n.output /dev/null\n");
    for (const QString &statement : statements)
        script += statement.toUtf8() + ";\n";
    QProcess shell;
    shell.start(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), Globals::DatabasePath});
    shell.write(script);
    shell.closeWriteChannel();
    if (!shell.waitForFinished(-1) || shell.exitStatus() != QProcess::NormalExit || shell.exitCode() != 0)
        return {kNotRun, kNotRun};
    Times times{0, 0};
    int timed = 0;
    const QRegularExpression runTime(QStringLiteral("^Run Time: real ([0-9.]+) user ([0-9.]+) sys ([0-9.]+)"));
    for (const QByteArray &line : shell.readAllStandardOutput().split('\n')) {
        if (const QRegularExpressionMatch match = runTime.match(QString::fromUtf8(line)); match.hasMatch()) {
            times.wall += 1000 * match.captured(1).toDouble();
            times.cpu += 1000 * (match.captured(2).toDouble() + match.captured(3).toDouble());
            ++timed;
        }
    }
    return timed == statements.size() ? times : Times{kNotRun, kNotRun};
}

struct TreeFigure
{
    Times tree;
    Times sql;      // by the sqlite3 shell
    Times previous; // the previous round's tree
};

TreeFigure treeFigure(QTreeWidget &tree, int count)
{
    const auto fixture = treeDatabase(count);
    const QStringList statements = treeStatements(tree);
    TreeFigure best;
    for (int run = 0; run < kTreeRuns; ++run) {
        best.tree.keepBest(timeTree(tree, buildTree));
        best.sql.keepBest(timeShell(statements));
        best.previous.keepBest(timeTree(tree, buildPreviousRoundTree));
    }
    return best;
}

void printTreeFigures(QTreeWidget &tree)
{
    constexpr int kTreeSizes[] = {10000, 20000, 40000};
    double firstPerLog = 0;
    for (const int count : kTreeSizes) {
        const TreeFigure figure = treeFigure(tree, count);
        const double perLog = 1000.0 * figure.tree.wall / count;
        if (count == kTreeSizes[0])
            firstPerLog = perLog;
        std::printf("tree of %d logs: %.1f ms, %.2f us per log (%.2f x the time per log of %d logs; flat: 1)\n"
                    "    its SQL in the sqlite3 shell: %.1f ms; the tree %.2f x its SQL (target <= 1.5)\n"
                    "    the previous round's tree: %.1f ms; the tree %.2f x its time (target <= 1)\n"
                    "    processor time: the tree %.1f ms, its SQL %.1f ms (%.2f x), the previous round's tree "
                    "%.1f ms (%.2f x)\n",
                    count, figure.tree.wall, perLog, perLog / firstPerLog, kTreeSizes[0], figure.sql.wall,
                    figure.tree.wall / figure.sql.wall, figure.previous.wall, figure.tree.wall / figure.previous.wall,
                    figure.tree.cpu, figure.sql.cpu, figure.tree.cpu / figure.sql.cpu, figure.previous.cpu,
                    figure.tree.cpu / figure.previous.cpu);
        std::fflush(stdout);
    }
}

double listFigure(LogPage &page, const QList<StoredLog> &logs, const QList<std::pair<QDateTime, bool>> &powerEvents,
                  QChar folderLetter)
{
    auto fixture = freshDatabase();
    StoredLogs stored(Globals::DatabasePath);
    stored.add(logs, 0);
    for (const auto &[time, on] : powerEvents)
        stored.addPowerEvent(0, time, on);
    loghead::Filter folder;
    folder.month = QStringLiteral("01/24");
    folder.serialNo = QStringLiteral("SN1");
    folder.types = {logkinds::ByFolderLetter(folderLetter)->type};
    const QString databasePath = Globals::DatabasePath;
    return bestOf([] {},
                  [&] {
                      loglist::Show(*page.lvwLog, loglist::ReadLogs(*logkinds::ByFolderLetter(folderLetter), kModel,
                                                                    folder, databasePath));
                  });
}

QList<StoredLog> sameFolder(int count, LogType types, int secondsApart)
{
    QList<StoredLog> logs;
    for (int i = 1; i <= count; ++i) {
        StoredLog stored;
        stored.seqNo = i;
        stored.types = types;
        stored.names = QStringLiteral("LOG%1").arg(i, 5, 10, QLatin1Char('0'));
        stored.dates = kStart.addSecs(qint64(i) * secondsApart);
        logs << stored;
    }
    return logs;
}

double spanListFigure(LogPage &page)
{
    // Ten snap logs a minute apart in each hour; the instrument is on for the first half of each hour.
    QList<StoredLog> logs = sameFolder(10000, LogType::SnapLog, 0);
    for (int i = 0; i < logs.size(); ++i)
        logs[i].dates = kStart.addSecs(qint64(i / 10) * 3600 + 60 + (i % 10) * 60);
    StoredLog power;
    power.types = LogType::PowerEvents;
    logs << power;
    QList<std::pair<QDateTime, bool>> events;
    for (int span = 0; span < 1000; ++span) {
        events.append({kStart.addSecs(qint64(span) * 3600), true});
        events.append({kStart.addSecs(qint64(span) * 3600 + 1800), false});
    }
    return listFigure(page, logs, events, QLatin1Char('O'));
}

double deleteFigure()
{
    std::unique_ptr<RecordsFixture> fixture;
    const auto &kinds = logkinds::All();
    return bestOf(
        [&] {
            fixture.reset();
            fixture = freshDatabase();
            QList<StoredLog> logs;
            for (int i = 1; i <= 10000; ++i) {
                StoredLog stored;
                stored.seqNo = i;
                stored.model = i % 2 ? kModel : QStringLiteral("KV-Other");
                stored.types = kinds[std::size_t(i % int(kinds.size()))].type;
                stored.folderID = month(i % 24);
                logs << stored;
            }
            StoredLogs(Globals::DatabasePath).add(logs, 20);
        },
        [&] {
            dao::Database db(Globals::DatabasePath);
            logdeletion::DeleteModel(db, kModel);
        });
}

} // namespace

int main(int argc, char **argv)
{
    testmain::BenchApplication application(argc, argv);
    LogPage page;
    page.resize(1200, 800);
    const QStringList arguments = application.arguments();
    const QString mode = arguments.value(1);
    if (mode == QStringLiteral("tree") || mode == QStringLiteral("previous")) {
        const int count = arguments.size() > 2 ? std::max(1, arguments.at(2).toInt()) : 40000;
        const auto fixture = treeDatabase(count);
        for (int run = 0; run < kRuns; ++run)
            timeTree(*page.tvwLog, mode == QStringLiteral("tree") ? buildTree : buildPreviousRoundTree);
        return 0;
    }
    printTreeFigures(*page.tvwLog);
    print("list", listFigure(page, sameFolder(10000, LogType::IntervalTrend, 60), {}, QLatin1Char('I')));
    print("span list", spanListFigure(page));
    print("delete", deleteFigure());
    return 0;
}
