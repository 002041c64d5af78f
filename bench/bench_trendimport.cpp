// Imports a full dump image into a new database and reloads its largest interval trend.
//
// The image: the interval-trend ring full (a log of 54,001 samples, then shorter logs up to the
// ring's last block) and all ten alarm trends. The download's own imports parse both trend
// regions, write their trend files and store every log; the reload loads the long log back. The
// parse alone is timed once more afterwards.

#include "core/Globals.h"
#include "instrument/clsInstrument.h"
#include "link/uclKvif.h"
#include "pages/LogImport.h"
#include "records/RecordsFixture.h"
#include "records/clsIntervals.h"
#include "support/BenchMeasures.h"
#include "support/DumpImageBuilder.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace {

constexpr int kLongLogSamples = 54001;
constexpr int kRun = 16;

const QDateTime kStart(QDate(2024, 3, 14), QTime(9, 0, 0), Qt::UTC);

TrendLogHeader header(const QDateTime &dates, quint16 logNo)
{
    TrendLogHeader h;
    h.logNo = logNo;
    h.dates = dates;
    h.channels.clear();
    const char *names[] = {"CH4", "O2", "CO", "H2S"};
    for (quint8 c = 0; c < 4; ++c)
        h.channels.append(gasChannel(quint8(0x02 + c), names[c], 1000, 1, c == 0 ? 1 : 2));
    return h;
}

// Lays `samples` samples of the four gases in runs of kRun with changing values, the temperature in
// runs of 255, and returns false when the ring's last block was reached first.
bool laySamples(DumpImageBuilder::IntervalRingWriter &ring, int samples, qint32 limit)
{
    ring.segment();
    for (int done = 0; done < samples; done += kRun) {
        const int run = qMin(kRun, samples - done);
        for (quint8 c = 0; c < 4; ++c)
            ring.samples(c, quint16(100 + (done / kRun + c) % 200), run);
        if (done % 255 < kRun)
            ring.samples(4, 250, qMin(255, samples - done));
        if (ring.address() >= limit)
            return false;
    }
    return true;
}

DumpImageBuilder fullImage()
{
    DumpImageBuilder builder;
    const qint32 limit = DumpImageBuilder::intervalBlock(287) + 128;
    DumpImageBuilder::IntervalRingWriter ring = builder.intervalRing(DumpImageBuilder::intervalBlock(0));
    ring.header(header(kStart, 1));
    laySamples(ring, kLongLogSamples, limit);
    ring.event(0, 3, 2).trailer({TrendStatistics()}, kStart.addSecs(10 * kLongLogSamples));
    for (quint16 logNo = 2; ring.address() < limit; ++logNo) {
        const QDateTime dates = kStart.addDays(logNo);
        ring.header(header(dates, logNo));
        if (laySamples(ring, 2000, limit))
            ring.trailer({TrendStatistics()}, dates.addSecs(20000));
    }
    for (int k = 0; k < 10; ++k) {
        builder.alarmTrend(DumpImageBuilder::alarmSegment(k), header(kStart.addSecs(600 * k), quint16(k)), [k](int i) {
            AlarmTrendSample sample;
            sample.presence = 0x0F;
            sample.values = {quint16(i % 90 + k), quint16(i % 30), 200, 5, 250};
            return sample;
        });
    }
    return builder;
}

} // namespace

using benchmeasures::elapsedSeconds;

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RecordsFixture fixture;
    const DumpImageBuilder builder = fullImage();
    if (!builder.save(fixture.imagePath())) {
        std::fprintf(stderr, "cannot write the image\n");
        return 1;
    }

    uclKvif link;
    clsInstrument instrument;
    LogImport import(link, fixture.imagePath(), instrument, {});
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
