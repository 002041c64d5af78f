// The data view's graph of the longest interval trend the instrument holds, and the event search
// among many stored logs.
//
// The trend: 54,001 samples 10 s apart, each differing from the one before, and 2,049 events with
// a warning on channel 1 between them, stored as the download stores them and loaded as the data
// view's opening loads it. The graph is filled for the first time (DrawTrendGraph without kept
// choices) and painted on an offscreen page; the time runs from the call to the end of the paint.
//
// The search: 10,000 stored alarm trends of several instruments, one every 90 s, and the search
// for the alarm trend around an event in the middle of them.
//
// Targets: the graph filled and painted under 100 ms, the search under 10 ms. Each is run several
// times; the median and the best time are printed.

#include "logviews/BrowseFixture.h"
#include "logviews/EventSearch.h"
#include "pages/DataViewGraph.h"
#include "support/BenchMeasures.h"
#include "support/TestMain.h"

#include "graph/TrendGraphFill.h"
#include "graph/uclTzkGraph.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using namespace benchmeasures;
using namespace browsetest;

constexpr int kRuns = 7;
constexpr int kStoredAlarmTrends = 10000;
constexpr int kInstruments = 4;
constexpr qint64 kTrendSpacing = 90; // seconds between two stored alarm trends

double best(const std::vector<double> &values)
{
    return *std::min_element(values.begin(), values.end());
}

QString serialOf(int instrument)
{
    return instrument == 0 ? kSerial : QStringLiteral("B%1").arg(instrument);
}

// Stored alarm trends from SeqNo 1001 on, the instruments taking turns.
void storeAlarmTrends()
{
    dao::Database db(Globals::DatabasePath);
    dao::Transaction transaction(db);
    dao::Statement insert = db.prepare(
        QStringLiteral("INSERT INTO Log_Head (SeqNo, Model, Types, SerialNo, Dates) VALUES (?, ?, ?, ?, ?)"));
    for (int k = 0; k < kStoredAlarmTrends; ++k)
        insert.run(
            {1001 + k, kModel, logtype::Code(LogType::AlarmTrend), serialOf(k % kInstruments), at(kTrendSpacing * k)});
    transaction.commit();
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testmain::InstallProgramRules();
    BrowseFixture fixture;
    storeLongestIntervalTrend(1);
    storeAlarmTrends();

    fixture.browse.Types = LogType::IntervalTrend;
    fixture.browse.SeqNo = 1;
    const clsInterval &record = fixture.loadInterval(1);
    fixture.page.optBrowse[1]->setChecked(true);
    fixture.page.show();
    uclTzkGraph &graph = *fixture.page.tzkGraph;
    graph.show();
    graph.resize(1000, 560);
    QCoreApplication::processEvents();

    qint16 unitIR = trendgraph::kUnitLel;
    std::vector<double> graphs;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        DrawTrendGraph(fixture.page, fixture.browse, unitIR, false);
        graph.repaint();
        graphs.push_back(elapsedSeconds(timer));
        QCoreApplication::processEvents();
    }

    Globals::TrendSearchBefore = -30; // the settings' defaults
    Globals::TrendSearchAfter = 45;
    const QDateTime event = at(kTrendSpacing * (kStoredAlarmTrends / 2) + 20);
    qint32 found = -1;
    std::vector<double> searches;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        found = eventsearch::FindLinkedTrend(1, kSerial, event, kModel);
        searches.push_back(elapsedSeconds(timer));
    }

    std::printf("samples: %d, events: %d, points drawn: %d\n", record.DataCount(), record.EventCount(),
                graph.SampleCount());
    std::printf("graph filled and painted: %8.2f ms median of %d, best %.2f ms (target < 100 ms)\n",
                1000 * median(graphs), kRuns, 1000 * best(graphs));
    std::printf("event search among %d alarm trends: %8.2f ms median of %d, best %.2f ms (target < 10 ms), found %d\n",
                kStoredAlarmTrends, 1000 * median(searches), kRuns, 1000 * best(searches), found);
    return found > 0 ? 0 : 1;
}
