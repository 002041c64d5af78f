// The Log In/Out page's work on large databases, each built in code:
//   tree       10,000, 20,000 and 40,000 logs of 2 models, 50 serial numbers, 5 stations, 5 users,
//              24 months and every kind, every grouping box ticked, maker mode: the model list, the
//              one query for the groups of all models and the tree of folders, with the time per log
//              of each size (equal times per log: a cost that grows linearly);
//   list       a folder of 10,000 interval trends;
//   span list  10,000 snap logs in 1,000 power-on spans of one instrument;
//   delete     a model root of 5,000 logs with 20 detail rows each and their trend files, beside
//              another model.
// Each figure is the best of three runs.

#include "core/Globals.h"
#include "pages/LogList.h"
#include "pages/LogPage.h"
#include "pages/LogTree.h"
#include "records/LogDeletion.h"
#include "records/LogKinds.h"
#include "records/RecordsFixture.h"
#include "shell/DatabaseStartup.h"
#include "support/StoredLogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int kRuns = 3;
const QString kModel = QStringLiteral("KV-Dorin");
const QDateTime kStart(QDate(2024, 1, 1), QTime(8, 0), Qt::UTC);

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
    databasestartup::UpgradeDatabase(Globals::DatabasePath);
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

double treeFigure(LogPage &page, int count)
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
    Globals::MakerMode = true;
    const QList<loghead::Identity> levels = logtree::Levels(true, true, true);
    return bestOf([&] { page.tvwLog->clear(); },
                  [&] {
                      dao::Database db(Globals::DatabasePath);
                      const QStringList models = loghead::StoredModels(db);
                      const loghead::StoredGroupsByModel groups(db, levels);
                      for (int n = 1; n <= models.size(); ++n)
                          logtree::AddModel(*page.tvwLog, n, models[n - 1], levels, groups.of(models[n - 1]), true)
                              ->setExpanded(true);
                  });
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
                  [&] { loglist::ListLogs(page, *logkinds::ByFolderLetter(folderLetter), kModel, folder, databasePath); });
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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    LogPage page;
    page.resize(1200, 800);
    for (const int count : {10000, 20000, 40000}) {
        const double ms = treeFigure(page, count);
        std::printf("tree of %d logs: %.0f ms, %.2f us per log\n", count, ms, 1000.0 * ms / count);
        std::fflush(stdout);
    }
    Globals::MakerMode = false;
    print("list", listFigure(page, sameFolder(10000, LogType::IntervalTrend, 60), {}, QLatin1Char('I')));
    print("span list", spanListFigure(page));
    print("delete", deleteFigure());
    return 0;
}
