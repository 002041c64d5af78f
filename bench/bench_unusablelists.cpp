// The start's settling of lists of trend files that it cannot use, or that name many files: a list
// of 1,000,000 unusable lines (half leading out of the data folder, half no trend file's path), one
// of 1,000,000 listed files that no stored log names (gone already, as after a deletion whose
// removal was cut short near its end), and both in one list. Each is settled as the start settles
// it (trendfiles::Tidy, given a progress: beside the window), and read alone once before
// (trendfilelist::Read), which the settling is to keep pace with.
//
// Printed for each: the time of reading the list alone, the time of its settling, their ratio, and
// the longest time the calling thread went without being told the progress (the window's thread
// lets its events through there). Targets: the settling in about the time of reading (a ratio near
// 1, whatever the number of lines), the calling thread told at least every 200 ms.
//
//     bench_unusablelists [lines]     1,000,000 lines of each kind unless given

#include "records/RecordsFixture.h"

#include "platform/dao.h"
#include "records/TrendFileList.h"
#include "records/TrendFilePlacement.h"
#include "support/BenchMeasures.h"
#include "support/TestMain.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

enum class Lines { Unusable, Listed, Both };

QByteArray listOf(Lines kind, int count)
{
    QByteArray list;
    for (int k = 0; k < count; ++k) {
        const QByteArray number = QByteArray::number(k);
        if (kind != Lines::Listed)
            list += (k % 2 == 0 ? "../Elsewhere/24/01/LOG" + number + "_T1_L1.Dat\n" : "damaged line " + number + "\n");
        if (kind != Lines::Unusable)
            list += "24/01/LOG" + number + "_T1_L1.Dat\n";
    }
    return list;
}

const char *nameOf(Lines kind)
{
    switch (kind) {
    case Lines::Unusable: return "unusable lines";
    case Lines::Listed: return "listed files";
    case Lines::Both: return "unusable lines and listed files";
    }
    return "";
}

void settle(Lines kind, int count)
{
    const RecordsFixture fixture;
    QDir(Globals::DataFolder).mkpath(QStringLiteral("24/01"));
    const QString listPath = QDir(Globals::DataFolder).filePath(QStringLiteral("Placed trend files.txt"));
    const QByteArray list = listOf(kind, count);
    const auto writeList = [&listPath, &list] {
        QFile file(listPath);
        return file.open(QIODevice::WriteOnly) && file.write(list) == list.size();
    };
    if (!writeList()) {
        std::printf("the list could not be written\n");
        return;
    }

    QElapsedTimer clock;
    clock.start();
    const qsizetype read = trendfilelist::Read(listPath, Globals::DataFolder)->files.size();
    const double readSeconds = benchmeasures::elapsedSeconds(clock);

    dao::Database db(Globals::DatabasePath);
    double longestMs = 0;
    QElapsedTimer sinceTold;
    sinceTold.start();
    clock.start();
    const trendfiles::TidyOutcome outcome = trendfiles::Tidy(db, [&](trendfiles::TidyStage, qsizetype, qsizetype) {
        longestMs = std::max(longestMs, double(sinceTold.nsecsElapsed()) / 1e6);
        sinceTold.start();
    });
    const double settleSeconds = benchmeasures::elapsedSeconds(clock);
    longestMs = std::max(longestMs, double(sinceTold.nsecsElapsed()) / 1e6);

    std::printf("%d %s (%.0f MB, %lld files read): read %.2f s, settled %.2f s (%.2f times the read); "
                "longest time untold %.0f ms (target <= 200 ms); told %lld leading out, %lld no trend file\n",
                count, nameOf(kind), double(list.size()) / 1e6, qlonglong(read), readSeconds, settleSeconds,
                settleSeconds / readSeconds, longestMs, qlonglong(outcome.leadingOut.count),
                qlonglong(outcome.noTrendFile.count));
}

} // namespace

int main(int argc, char **argv)
{
    testmain::BenchApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 1000000;
    std::printf("load average (1 min): %.2f\n", [] {
        double load = 0;
        return getloadavg(&load, 1) == 1 ? load : -1.0;
    }());
    for (const Lines kind : {Lines::Unusable, Lines::Listed, Lines::Both})
        settle(kind, count);
    return 0;
}
