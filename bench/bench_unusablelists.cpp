// The start's settling of lists of trend files that it cannot use, or that name many files: a list
// of 1,000,000 unusable lines (half leading out of the data folder, half no trend file's path), one
// of 1,000,000 listed files that no stored log names (gone already, as after a deletion whose
// removal was cut short near its end), both in one list, and 64 MiB of two-byte lines (a list
// damaged into tiny lines, all alike). Each is settled as the start settles it (trendfiles::Tidy,
// given a progress: beside the window), and read alone once before (trendfilelist::Read), which the
// settling is to keep pace with.
//
// Printed for each: the time of reading the list alone, the time of its settling, their ratio, the
// longest time the calling thread went without being told the progress (the window's thread lets
// its events through there), and the peak memory of the settling beside the list's size. Targets:
// the settling in about the time of reading (a ratio near 1, whatever the number of lines), the
// calling thread told at least every 200 ms, the settling's memory no more than about three times
// the list's size.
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

enum class Lines { Unusable, Listed, Both, Tiny };

// The size of the list of tiny lines.
constexpr qsizetype kTinyListBytes = qsizetype(64) << 20;

QByteArray listOf(Lines kind, int count)
{
    if (kind == Lines::Tiny) {
        QByteArray list;
        list.reserve(kTinyListBytes);
        while (list.size() < kTinyListBytes)
            list += "a\n";
        return list;
    }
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
    case Lines::Tiny: return "two-byte lines";
    }
    return "";
}

void settle(Lines kind, int count)
{
    const RecordsFixture fixture;
    QDir(Globals::DataFolder).mkpath(QStringLiteral("24/01"));
    const QString listPath = QDir(Globals::DataFolder).filePath(QStringLiteral("Placed trend files.txt"));
    QByteArray list = listOf(kind, count);
    const auto writeList = [&listPath, &list] {
        QFile file(listPath);
        return file.open(QIODevice::WriteOnly) && file.write(list) == list.size();
    };
    if (!writeList()) {
        std::printf("the list could not be written\n");
        return;
    }
    const qsizetype lines = list.count('\n');
    const double listMegabytes = double(list.size()) / (1 << 20);
    list = QByteArray();

    QElapsedTimer clock;
    clock.start();
    const qsizetype read = trendfilelist::Read(listPath, Globals::DataFolder)->files.count();
    const double readSeconds = benchmeasures::elapsedSeconds(clock);

    dao::Database db(Globals::DatabasePath);
    const bool peakMeasured = benchmeasures::resetPeakMemory();
    const double memoryBefore = benchmeasures::peakResidentMegabytes();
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
    const double memoryPeak = benchmeasures::peakResidentMegabytes();

    std::printf("%lld %s (%.0f MiB, %lld files read): read %.2f s, settled %.2f s (%.2f times the read); "
                "longest time untold %.0f ms (target <= 200 ms); told %lld leading out, %lld no trend file; "
                "peak memory %.0f MiB, %s %.0f MiB before (target: the difference <= %.0f MiB, 3 times the "
                "list)\n",
                qlonglong(lines), nameOf(kind), listMegabytes, qlonglong(read), readSeconds, settleSeconds,
                settleSeconds / readSeconds, longestMs, qlonglong(outcome.unusable.leadingOut.count),
                qlonglong(outcome.unusable.noTrendFile.count), memoryPeak,
                peakMeasured ? "of which" : "the process's peak since its start, of which", memoryBefore,
                3 * listMegabytes);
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
    for (const Lines kind : {Lines::Unusable, Lines::Listed, Lines::Both, Lines::Tiny})
        settle(kind, count);
    return 0;
}
