// The Log In/Out page's Delete of a month folder of 10,000 interval trends, each with its trend file
// and two interval events, beside a month of 100 logs that stays, as a user gives it: the menu's
// command through the window's gate, the program password typed into its window, the question
// answered Yes. Run on the plain disk with the files just stored, and once they are written back (as
// they are when they have lain on the disk a while), and on a slow disk, where each removal of a
// file takes 1 ms more, as on a network share or a busy disk (support/SlowFileRemoval.h, the
// stand-in for the C library's unlink).
//
// Printed for each: the whole command's time, from the menu's click to its end (the password's
// check included); the removal of the trend files, from the first to the last; the longest time the
// window's event loop went without a pass, during the password's check and during the deletion (from
// the question's answer on), measured by a timer of no interval, which fires at every pass; whether
// the progress window showed, how long after the answer, and the last count it showed. Targets: no
// pass more than 200 ms apart, the progress window shown with its count on the slow disk.
//
// Then the same on the model's root, the only model: every log goes and the data folder is emptied.
//
//     bench_deletion              the figures: the month on each disk, the root on the plain one
//     bench_deletion slow         the month on the slow disk only
//     bench_deletion data FOLDER  the logs of both months stored into the start folder FOLDER, where the
//                                 program has made its database (started there once), to try the
//                                 Delete by hand

#include "MonthOfTrends.h"
#include "TrendFileRemovals.h"

#include "shell/LogWindowFixture.h"
#include "support/BenchMeasures.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// What the window showed of the progress while the deletion ran, seen from its event loop.
struct ProgressSeen
{
    double shownMs = -1; // after the answer
    QString lastCount;

    void look(double sinceAnswerMs)
    {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->objectName() != QLatin1String("frmUpload") || !window->isVisible())
                continue;
            if (shownMs < 0)
                shownMs = sinceAnswerMs;
            if (const auto *label = window->findChild<QLabel *>(QStringLiteral("lblUpload")))
                lastCount = label->text();
        }
    }
};

// Deletes the node at `path` of the tree grouped by serial number: the month, or the model's root,
// which with one model stored takes every log and empties the data folder.
void deleteNode(const QString &path, trendfileremovals::Disk disk)
{
    LogWindowFixture fixture;
    fixture.store(monthoftrends::Logs());
    fixture.group(true, false, false);
    fixture.openPage();
    const QString key = fixture.key(path);

    // The question is answered from there on: what follows is the deletion.
    benchmeasures::LoopGaps gaps;
    double answeredMs = -1;
    double longestBeforeAnswer = 0;
    ProgressSeen progress;
    fixture.script().whileAsked([&](const dialogs::Request &) {
        longestBeforeAnswer = gaps.takeLongest();
        answeredMs = gaps.elapsedMs();
        gaps.onPass = [&](double ms) { progress.look(ms - answeredMs); };
    });
    double seconds = 0;
    double longestAfterAnswer = 0;
    trendfileremovals::Pace removals;
    {
        trendfileremovals::Ready(disk);
        QElapsedTimer whole;
        gaps.start();
        whole.start();
        fixture.deleteKey(key);
        seconds = benchmeasures::elapsedSeconds(whole);
        longestAfterAnswer = gaps.stop();
    }

    const QStringList left = StoredLogs::DataFolderFiles();
    std::printf("%s, %s: the command %.2f s, of it the deletion from the answer %.2f s"
                " (%lld logs and %lld files left)\n",
                trendfileremovals::Name(disk), qPrintable(path), seconds, seconds - answeredMs / 1000,
                qlonglong(StoredLogs::StoredSeqNos(Globals::DatabasePath).size()), qlonglong(left.size()));
    std::printf("  trend files removed: %d in %.2f s\n", removals.count(), removals.seconds());
    std::printf("  longest time without an event-loop pass: %.0f ms in the password's check, %.0f ms in the"
                " deletion (target <= 200 ms)\n",
                longestBeforeAnswer, longestAfterAnswer);
    if (progress.shownMs < 0)
        std::printf("  progress window: not shown\n");
    else
        std::printf("  progress window: shown %.2f s after the answer, last showing \"%s\"\n", progress.shownMs / 1000,
                    qPrintable(progress.lastCount.simplified()));
}

} // namespace

int main(int argc, char **argv)
{
    testmain::BenchApplication app(argc, argv);
    if (argc > 2 && qstrcmp(argv[1], "data") == 0) {
        const QDir start(QString::fromLocal8Bit(argv[2]));
        Globals::DataFolder = start.filePath(QStringLiteral("Data"));
        Globals::DatabasePath = start.filePath(QStringLiteral("KVDorin.mdb"));
        StoredLogs(Globals::DatabasePath).add(monthoftrends::Logs());
        return 0;
    }
    const bool slowOnly = argc > 1 && qstrcmp(argv[1], "slow") == 0;
    std::printf("load average (1 min): %.2f\n", [] {
        double load = 0;
        return getloadavg(&load, 1) == 1 ? load : -1.0;
    }());
    using trendfileremovals::Disk;
    const QString month = monthoftrends::kMonthPath;
    if (!slowOnly) {
        deleteNode(month, Disk::Plain);
        deleteNode(month, Disk::WrittenBack);
    }
    deleteNode(month, Disk::Slow);
    if (!slowOnly)
        deleteNode(QStringLiteral("KV-Dorin"), Disk::Plain);
    return 0;
}
