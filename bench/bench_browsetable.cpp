// Fills the data view's table with the longest interval trend the instrument holds.
//
// The log: 54,001 samples 10 s apart, each differing from the one before, and 2,049 events with a
// warning on channel 1 between them, stored as the download stores them (Log_Head row, trend file,
// Interval_Event rows). It is reloaded as the data view's opening does (condensed, which keeps
// every sample since each one changed), then the page's table view is filled on an offscreen page,
// which runs the bold pass of the condensed view; then the Event Only view is filled.
//
// Targets: the table view under 0.5 s from call to return, the Event Only refill under 0.1 s, and
// the grid's memory growth under 50 MB. Each view is filled five times; the median and the best
// time are printed, and the memory growth of the first fill.

#include "logviews/BrowseFixture.h"
#include "support/BenchMeasures.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using namespace benchmeasures;
using namespace browsetest;

constexpr int kRuns = 5; // fills timed of each view; the machine may be busy with other work

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testmain::InstallProgramRules();
    BrowseFixture fixture;
    storeLongestIntervalTrend(1);

    Globals::CompletelyView = false;
    Globals::CondensedView = true;
    QElapsedTimer timer;
    timer.start();
    const clsInterval &record = fixture.loadInterval(1);
    const double reload = elapsedSeconds(timer);

    fixture.page.show();
    QCoreApplication::processEvents();
    const double before = residentMegabytes();
    bool shown = true;
    const auto timedFill = [&](bool eventOnly) {
        fixture.page.chkEvent->setChecked(eventOnly);
        QElapsedTimer fill;
        fill.start();
        shown = fixture.show(LogType::IntervalTrend) && shown;
        const double seconds = elapsedSeconds(fill);
        QCoreApplication::processEvents();
        return seconds;
    };
    std::vector<double> tables{timedFill(false)};
    const int tableRows = fixture.table().Rows();
    const double after = residentMegabytes();
    std::vector<double> eventOnlys;
    for (int run = 1; run < kRuns; ++run)
        tables.push_back(timedFill(false));
    for (int run = 0; run < kRuns; ++run) {
        timedFill(false); // the box is ticked on the full table
        eventOnlys.push_back(timedFill(true));
    }
    const double table = median(tables);
    const double eventOnly = median(eventOnlys);

    std::printf("samples kept: %d of %d, events: %d, condensed view %s\n", record.DataCount(), kLongestTrendSamples,
                record.EventCount(), Globals::CondensedView ? "on" : "off");
    std::printf("reload:                  %8.3f s\n", reload);
    std::printf("table view:              %8.3f s median of %d, best %.3f s (target < 0.5 s), %d rows%s\n", table,
                kRuns, *std::min_element(tables.begin(), tables.end()), tableRows, shown ? "" : ", FAILED");
    std::printf("Event Only refill:       %8.3f s median of %d, best %.3f s (target < 0.1 s), %d rows\n", eventOnly,
                kRuns, *std::min_element(eventOnlys.begin(), eventOnlys.end()), fixture.table().Rows());
    std::printf("memory growth of the table view: %6.1f MB (target < 50 MB)\n", after - before);
    return shown ? 0 : 1;
}
