// The start of the program after a Delete of a month of 10,000 interval trends was cut short as it
// began to remove their trend files (the deletion committed, every file still there and noted in the
// list), beside a month of 100 logs that stays: the splash window's hand-over to the main window, as
// the program runs it, in which the start puts the files in order. Run on the plain disk with the
// files just stored, and once they are written back (as they are when the start comes a while after
// the deletion), and on a slow disk, where each removal of a file takes 1 ms more, as on a network
// share or a busy disk (support/SlowFileRemoval.h, the stand-in for the C library's unlink): the
// same disks as bench_deletion's, whose removal of its own files the start's is to keep pace with.
//
// Printed for each: the hand-over's time, from its beginning to the main window up; the removal of
// the trend files, from the first to the last; the longest time the window's event loop went without
// a pass during it, and the longest of those gaps in which files were removed, measured by a timer
// of no interval, which fires at every pass; whether the splash window said what the start does,
// how long after the hand-over began, and the last text it showed; the logs and files left.
// Targets: no pass more than 200 ms apart, the splash's line shown on the slow disk, the month's
// files and the list gone.
//
//     bench_startafterdeletion         each disk
//     bench_startafterdeletion slow    the slow disk only
//     bench_startafterdeletion large   each disk, beside a year of 40,000 interval trends that stays
//                                      too: the rows the start reads to know which files stay

#include "MonthOfTrends.h"
#include "TrendFileRemovals.h"

#include "core/TextResources.h"
#include "platform/WallClock.h"
#include "platform/dialogs.h"
#include "shell/CutDeletionData.h"
#include "shell/StartFolderFixture.h"
#include "shell/frmMain.h"
#include "shell/frmOpen.h"
#include "support/BenchMeasures.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kMoreKeptLogs = 40000;

// What the splash window showed of the start while it ran, seen from its event loop.
struct StepSeen
{
    double shownMs = -1; // after the hand-over began
    QString lastText;

    void look(const frmOpen &splash, double sinceHandOverMs)
    {
        const auto *line = splash.findChild<QLabel *>(QStringLiteral("lblStartStep"));
        if (!line || !line->isVisible())
            return;
        if (shownMs < 0)
            shownMs = sinceHandOverMs;
        lastText = line->text();
    }
};

// The logs stored: the two months, and with `moreKept` a year of 40,000 interval trends that stays
// too, as the largest data the program meets.
QList<StoredLog> storedLogs(bool moreKept)
{
    QList<StoredLog> logs = monthoftrends::Logs();
    if (moreKept) {
        const QDateTime start = wallclock::at(QDate(2023, 1, 1));
        for (int k = 1; k <= kMoreKeptLogs; ++k) {
            const QDateTime date = start.addSecs(qint64(k) * 780);
            logs << StoredLog(2 * monthoftrends::kMonthTrends + k, LogType::IntervalTrend)
                        .withMonth(date.toString(QStringLiteral("MM/yy")))
                        .withDates(date);
        }
    }
    return logs;
}

void startAfterCutDeletion(trendfileremovals::Disk disk, bool moreKept)
{
    const StartFolderFixture start;
    const CutDeletionData cut(start.path(), storedLogs(moreKept), QStringLiteral("01/24"));
    if (!cut.cut) {
        std::printf("the deletion could not be cut short\n");
        return;
    }
    StartFolderFixture::resetProgramSettings();
    const QTemporaryDir runtime;
    dialogs::Script script;

    frmOpen::RunningCopyLocks locks;
    frmOpen::Options options;
    options.prepareUserFolder = [folder = runtime.path()] { return userfolder::Folder{folder, {}}; };
    // A running copy of this run alone, whatever else the user runs.
    options.userCopyName = UserRunningCopy::nameForRun(QStringLiteral("bench_startafterdeletion"));
    options.handOverTicks = 0;
    frmOpen splash(locks, options);
    if (!splash.Load()) {
        std::printf("the splash window refused the start\n");
        return;
    }

    benchmeasures::LoopGaps gaps;
    StepSeen step;
    trendfileremovals::Pace removals;
    // The gaps between two passes in which files were removed count apart.
    int removalsAtLastPass = 0;
    double lastPassMs = 0;
    double longestWhileRemoving = 0;
    gaps.onPass = [&](double ms) {
        step.look(splash, ms);
        const int removed = removals.count();
        if (removed != removalsAtLastPass)
            longestWhileRemoving = std::max(longestWhileRemoving, ms - lastPassMs);
        removalsAtLastPass = removed;
        lastPassMs = ms;
    };
    trendfileremovals::Ready(disk);
    QElapsedTimer whole;
    gaps.start();
    whole.start();
    const std::unique_ptr<frmMain> window = splash.Activate();
    const double seconds = benchmeasures::elapsedSeconds(whole);
    const double longest = gaps.stop();
    slowremoval::delayMicroseconds = 0;

    const QStringList left = StoredLogs::DataFolderFiles();
    std::printf("%s%s: the hand-over %.2f s, the main window %s (%lld logs and %lld files left, the list %s)\n",
                trendfileremovals::Name(disk), moreKept ? ", 40,000 logs more kept" : "", seconds,
                window ? "up" : "not up", qlonglong(StoredLogs::StoredSeqNos(Globals::DatabasePath).size()),
                qlonglong(left.size()), QFileInfo::exists(cut.list) ? "kept" : "gone");
    std::printf("  trend files removed: %d in %.2f s\n", removals.count(), removals.seconds());
    std::printf("  longest time without an event-loop pass: %.0f ms, %.0f ms of it while files were removed"
                " (target <= 200 ms)\n",
                longest, longestWhileRemoving);
    if (step.shownMs < 0)
        std::printf("  splash's line: not shown\n");
    else
        std::printf("  splash's line: shown %.2f s after the hand-over began, last showing \"%s\"\n",
                    step.shownMs / 1000, qPrintable(step.lastText.simplified()));
    if (window) {
        script.answer(dialogs::Yes);
        window->cmdInst[5]->click();
    }
}

} // namespace

int main(int argc, char **argv)
{
    testmain::BenchApplication app(argc, argv);
    modMain::setTextLanguage(modMain::TextLanguage::English);
    const bool slowOnly = argc > 1 && qstrcmp(argv[1], "slow") == 0;
    const bool moreKept = argc > 1 && qstrcmp(argv[1], "large") == 0;
    std::printf("load average (1 min): %.2f\n", [] {
        double load = 0;
        return getloadavg(&load, 1) == 1 ? load : -1.0;
    }());
    using trendfileremovals::Disk;
    if (!slowOnly) {
        startAfterCutDeletion(Disk::Plain, moreKept);
        startAfterCutDeletion(Disk::WrittenBack, moreKept);
    }
    startAfterCutDeletion(Disk::Slow, moreKept);
    return 0;
}
