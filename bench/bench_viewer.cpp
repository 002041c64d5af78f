// Opens the linked-trend viewer on the alarm trends of a full dump image and on an alarm-trend
// row whose trend file holds 54,001 records, in the table and in the graph view, and builds the
// export text of each.
//
// The image is the trend import benchmark's: both trend regions full. Each opening is timed from
// the hand-over until the window is shown (load, table, summary and graph fills), then its first
// paint; the export text is built from the loaded trend.

#include "trendsearch/ViewerFixture.h"

#include "core/CommLogFile.h"
#include "core/ExportLines.h"
#include "instrument/clsInstrument.h"
#include "records/LogImport.h"
#include "support/BenchMeasures.h"
#include "support/FullTrendImage.h"
#include "support/TestMain.h"
#include "trendsearch/TrendExport.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>

using benchmeasures::elapsedSeconds;
using namespace viewertest;

namespace {

struct Opening
{
    double open = 0;
    double paint = 0;
    double exportText = 0;
    qint16 samples = 0;
};

Opening timeOpening(ViewerFixture &fixture, qint32 seqNo, const LinkedTrendPageState &page)
{
    Opening measured;
    QElapsedTimer timer;
    timer.start();
    fixture.open(seqNo, page, [&](frmIntermittence &viewer) {
        measured.open = elapsedSeconds(timer);
        timer.restart();
        viewer.grab();
        measured.paint = elapsedSeconds(timer);
        timer.restart();
        dataexport::TextSink text;
        dataexport::ExportLines lines(text, QStringLiteral(","));
        dataexport::WriteAlarmExport(lines, viewer.BrowseDatas().Alarm(), false);
        measured.exportText = elapsedSeconds(timer);
        measured.samples = viewer.BrowseDatas().Alarm().DataCount();
    });
    return measured;
}

} // namespace

int main(int argc, char *argv[])
{
    testmain::BenchApplication app(argc, argv);
    ViewerFixture fixture;
    if (!fulltrendimage::build().save(fixture.imagePath())) {
        std::fprintf(stderr, "cannot write the image\n");
        return 1;
    }
    clsInstrument instrument;
    LogImport import(fixture.imagePath(), QStringLiteral("KV-Dorin"), instrument, {}, commlog::WriteSerialLog);
    import.ImportIntervalTrends();
    import.ImportAlarmTrends();
    const qint32 imported = qint32(RecordsFixture::count(
        QStringLiteral("SELECT MAX(SeqNo) FROM Log_Head WHERE Types = ?"), {logtype::Code(LogType::AlarmTrend)}));

    AlarmTrend longFile;
    longFile.samples = QList<QList<float>>(fulltrendimage::kLongLogSamples, QList<float>(5, 3.0f));
    const qint32 stored = storeAlarmTrend(longFile);

    const struct
    {
        const char *name;
        qint32 seqNo;
    } trends[] = {{"imported alarm trend", imported}, {"trend file of 54,001 records", stored}};
    const struct
    {
        const char *name;
        LinkedTrendPageState page;
    } views[] = {{"table", tablePage()}, {"graph", graphPage()}};
    for (const auto &trend : trends)
        for (const auto &view : views) {
            const Opening measured = timeOpening(fixture, trend.seqNo, view.page);
            std::printf("%-30s %-5s (%3d samples): open %6.3f s, first paint %6.3f s (target < 0.3 s together), "
                        "export text %6.3f s\n",
                        trend.name, view.name, measured.samples, measured.open, measured.paint, measured.exportText);
        }
    return 0;
}
