// Imports a full dump image into a new database and reloads its largest interval trend.
//
// The image: the interval-trend ring full (a log of 54,001 samples, then shorter logs up to the
// ring's last block) and all ten alarm trends. The download's own imports parse both trend
// regions, write their trend files and store every log; the reload loads the long log back. The
// parse alone is timed once more afterwards.

#include "core/CommLogFile.h"
#include "core/Globals.h"
#include "instrument/clsInstrument.h"
#include "platform/ShortSteps.h"
#include "records/LogImport.h"
#include "records/RecordsFixture.h"
#include "records/clsIntervals.h"
#include "support/BenchMeasures.h"
#include "support/FullTrendImage.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>

using fulltrendimage::kLongLogSamples;

using benchmeasures::elapsedSeconds;

int main(int argc, char *argv[])
{
    testmain::BenchApplication app(argc, argv);
    RecordsFixture fixture;
    const DumpImageBuilder builder = fulltrendimage::build();
    if (!builder.save(fixture.imagePath())) {
        std::fprintf(stderr, "cannot write the image\n");
        return 1;
    }

    clsInstrument instrument;
    LogImport import(fixture.imagePath(), QStringLiteral("KV-Dorin"), instrument, {}, commlog::WriteSerialLog);
    QElapsedTimer timer;
    timer.start();
    import.ImportIntervalTrends();
    const qint32 intervalLogs = import.LastOutcome().records;
    const double intervalTotal = elapsedSeconds(timer);
    import.ImportAlarmTrends();
    const qint32 alarmLogs = import.LastOutcome().records;
    const double total = elapsedSeconds(timer);

    timer.restart();
    clsInterval longest;
    longest.ClearDatas();
    longest.setSeqNo(1);
    longest.ReLoad();
    const double reload = elapsedSeconds(timer);

    timer.restart();
    clsIntervals intervals;
    // The window's events go through as in the import.
    intervals.setBetweenPieces(shortsteps::Stepper(shortsteps::kFrames));
    intervals.ReadBinaryLog(fixture.imagePath());
    const double intervalParse = elapsedSeconds(timer);

    std::printf("interval logs: %d, alarm trends: %d, stored logs: %lld%s\n", intervalLogs, alarmLogs,
                RecordsFixture::count(QStringLiteral("SELECT COUNT(*) FROM Log_Head")),
                import.EveryRecordStored() ? "" : " (NOT EVERY LOG STORED)");
    std::printf("parse interval ring alone:   %8.3f s\n", intervalParse);
    std::printf("import interval trends:      %8.3f s\n", intervalTotal);
    std::printf("import both trend kinds:     %8.3f s (target < 0.5 s)\n", total);
    std::printf("reload longest log (%d of %d samples kept, condensed %s): %8.3f s (target < 0.2 s)\n",
                longest.DataCount(), longest.GasBaseInfo(LogBaseInfo::Dcount).toInt(),
                Globals::CondensedView ? "on" : "off", reload);

    return import.EveryRecordStored() ? 0 : 1;
}
