// Exports the longest interval trend as the data view's Save (into a file) and Copy (as a text).
//
// The log: 54,001 samples 10 s apart, each differing from the one before, and 1,000 events with a
// warning on channel 1 between them, stored as the download stores them and reloaded as the data
// view's opening does (condensed, which keeps every sample since each one changed).
//
// Targets: each mode under 1 s from call to return, the file holding the bytes of the text, and the
// save's memory flat: the heap while the file is written grows by a block of lines, not by the
// export (the Copy's text is the export, held whole). Each mode runs five times; the median and the
// best time are printed. The heap is sampled by a timer, which runs while the walk over the table
// lets the message loop run.

#include "logviews/BrowseFixture.h"
#include "pages/DataExport.h"
#include "support/BenchMeasures.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using namespace benchmeasures;
using namespace browsetest;

constexpr int kEvents = 1000;
constexpr int kRuns = 5;

// The largest heap growth seen while `run` runs.
template <typename Run>
double peakHeapGrowth(Run run)
{
    const double before = heapMegabytes();
    double peak = before;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&peak] { peak = std::max(peak, heapMegabytes()); });
    sampler.start(0);
    run();
    sampler.stop();
    return std::max(peak, heapMegabytes()) - before;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testmain::InstallProgramRules();
    BrowseFixture fixture;
    storeLongestIntervalTrend(1, kEvents); // more than 54,000 items: reloaded condensed
    const clsInterval &record = fixture.loadInterval(1);
    if (!fixture.show(LogType::IntervalTrend))
        return 1;

    const QString path = fixture.path(QStringLiteral("Sample.csv"));
    bool ok = true;
    const auto save = [&] {
        QFile::remove(path);
        ok = dataexport::SaveExport(path, 1, fixture.browse, fixture.page) && ok;
    };
    std::optional<QString> text;
    const auto copy = [&] {
        text = dataexport::ExportText(fixture.browse, fixture.page, dataexport::FileTypeFormat(1));
    };
    const auto timed = [](const auto &run) {
        std::vector<double> seconds;
        for (int k = 0; k < kRuns; ++k) {
            QElapsedTimer timer;
            timer.start();
            run();
            seconds.push_back(elapsedSeconds(timer));
        }
        return seconds;
    };

    const double saveHeap = peakHeapGrowth(save);
    text.reset();
    const double copyHeap = peakHeapGrowth(copy);
    const std::vector<double> saves = timed(save);
    const std::vector<double> copies = timed(copy);
    const QByteArray file = RecordsFixture::readFile(path);
    const bool equal = text && file == text->toUtf8();

    std::printf("samples: %d, events: %d, file: %lld bytes, %lld lines\n", record.DataCount(), record.EventCount(),
                qint64(file.size()), qint64(file.count('\n')));
    std::printf("Save (file mode):    %8.3f s median of %d, best %.3f s (target < 1 s)%s\n", median(saves), kRuns,
                *std::min_element(saves.begin(), saves.end()), ok ? "" : ", FAILED");
    std::printf("Copy (return mode):  %8.3f s median of %d, best %.3f s (target < 1 s)\n", median(copies), kRuns,
                *std::min_element(copies.begin(), copies.end()));
    std::printf("file equals text:    %s\n", equal ? "yes" : "NO");
    std::printf("heap growth while writing: Save %.1f MB, Copy %.1f MB (the text: %.1f MB)\n", saveHeap, copyHeap,
                text ? double(text->size()) * 2 / (1024 * 1024) : 0.0);
    return ok && equal ? 0 : 1;
}
