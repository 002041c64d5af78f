// The trend graph on a 1,600 x 800-pixel picture: full repaints of four series of 16,361 points
// with 20 and with 2,048 event marks each, the filling of a 54,001-sample interval trend whose
// samples all differ (thinned to the graph's points without losing its peaks) and its repaint, a
// cursor key and the event search of a mouse move. Medians of repeated runs, but the long trend's
// fill, which is the best of three.
//
// The long trend is measured twice: readings that vary as gases do (slow swings with a small
// ripple, the temperature changing at every sample), and noise over the whole scale at every
// sample, the worst case for the thinning and for the lines.
//
//     bench_graph                    the figures
//     bench_graph noise [N]          N fills (3 unless given) of the noisy long trend and nothing else
//                                    (for a profiler)
//     bench_graph pictures FOLDER    every graph the bench draws, as its picture (<name>.png) and
//                                    printed on a page at a printer's and at a screen's resolution
//                                    (<name>-1200dpi.pdf, <name>-96dpi.pdf), to compare the drawing
//                                    of two builds

#include "core/Globals.h"
#include "graph/TrendGraphFill.h"
#include "graph/TrendRecords.h"
#include "graph/uclTzkGraph.h"
#include "platform/TwipsSurface.h"
#include "support/BenchMeasures.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

namespace {

constexpr int kPoints = 16361;
constexpr int kSeries = 4;

void prepareGraph(uclTzkGraph &graph)
{
    graph.setBorderStyle(0);
    graph.resize(1600, 800);
}

double medianMilliseconds(int runs, const std::function<void()> &work)
{
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Four series of 16,361 points a minute apart and `events` flagged events per series.
void fillGraph(uclTzkGraph &graph, int events)
{
    graph.Clear();
    const quint32 colors[] = {0x0000FF, 0x008000, 0xFF0000, 0x800080};
    for (int s = 0; s < kSeries; ++s)
        graph.AddSample(QStringLiteral("G%1").arg(s), colors[s], QStringLiteral("ppm"), QStringLiteral("#0.0"), 100);
    for (int t = 0; t < kPoints; ++t) {
        graph.setvalueX(t, trendrecords::kStart.addSecs(60 * qint64(t)));
        for (int s = 0; s < kSeries; ++s)
            graph.setvalueY(s, t, float(50 + 40 * std::sin(t * 0.01 * (s + 1)) + (t * 7 + s) % 5));
    }
    for (int s = 0; s < kSeries; ++s) {
        for (int e = 0; e < events; ++e) {
            graph.setEventX(s, e, trendrecords::kStart.addSecs(60 * qint64(e) * (kPoints / events)));
            graph.setEventFlag(s, e, QStringLiteral("ALARM"));
        }
        graph.setEventCount(s, events);
        graph.setEventVisible(s, true);
    }
    graph.setSampleCount(kPoints);
    graph.setTitleTop(QStringLiteral("Data Browse (bench) - Interval Trend"));
    graph.setTitleBottom(QStringLiteral("Sampling Date/Time"));
}

// 54,001 samples, each differing from the one before in at least one channel (the last).
clsInterval longTrend(bool noise)
{
    constexpr int kSamples = 54001;
    QList<QList<float>> samples;
    samples.reserve(kSamples);
    for (int i = 0; i < kSamples; ++i) {
        QList<float> values;
        for (int c = 0; c < 4; ++c) {
            const double swing = 250 + 200 * std::sin(i * 6.2832 / 9000 + c) + 3 * std::sin(i * 0.37 * (c + 1));
            values << float(noise ? (i * (37 + 11 * c) + 13 * c) % 401 : std::round(swing * 10) / 10);
        }
        values << float(20 + (i % 100) * 0.1);
        samples << values;
    }
    QList<trendrecords::Channel> channels = trendrecords::plainChannels();
    for (trendrecords::Channel &channel : channels)
        channel.point = 1;
    clsInterval trend;
    trendrecords::setChannels(trend, channels);
    trendrecords::setIntervalSamples(trend, samples);
    return trend;
}

struct LongTrendFigures
{
    qint32 points;
    double fill;
    double fillCpu;
    double repaint;
    double fillGoal;
    double repaintGoal;
};

// The best of `runs` runs, on the wall clock and in processor time (ms).
std::pair<double, double> bestMilliseconds(int runs, const std::function<void()> &work)
{
    std::pair best{std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        const double cpuStart = benchmeasures::threadCpuMilliseconds();
        work();
        best.first = std::min(best.first, double(timer.nsecsElapsed()) / 1e6);
        best.second = std::min(best.second, benchmeasures::threadCpuMilliseconds() - cpuStart);
    }
    return best;
}

void fillLongTrend(uclTzkGraph &graph, const clsInterval &trend)
{
    trendgraph::FillOptions options;
    options.lowRangeDecimals = true;
    options.compareSpareValue = true;
    trendgraph::FillIntervalTrend(graph, trend, options);
}

// The noisy trend's repaint must leave most of a 60 Hz frame to the rest of the program.
LongTrendFigures measureLongTrend(bool noise)
{
    const clsInterval trend = longTrend(noise);
    uclTzkGraph graph;
    prepareGraph(graph);
    const auto [fill, fillCpu] = bestMilliseconds(3, [&] { fillLongTrend(graph, trend); });
    const double repaint = medianMilliseconds(21, [&] { graph.Refresh(); });
    return {graph.SampleCount(), fill, fillCpu, repaint, noise ? 30.0 : 50.0, noise ? 8.0 : 16.0};
}

// The graph printed on one page at `dpi`, in the band of the page a printed report gives it.
void printGraph(uclTzkGraph &graph, const QString &path, int dpi)
{
    QPdfWriter writer(path);
    writer.setResolution(dpi);
    TwipsSurface page(writer, TwipsSurface::Kind::Printer);
    graph.setSetDrawLeft(0.02 * page.ScaleWidth());
    graph.setSetDrawTop(0.4 * page.ScaleHeight());
    graph.setSetDrawWidth(0.95 * page.ScaleWidth());
    graph.setSetDrawHeight(0.45 * page.ScaleHeight());
    graph.setDrawObj(&page);
    graph.Refresh();
    graph.setDrawObj(nullptr);
    page.EndDoc();
}

// Every graph the bench draws, filled afresh, as its picture and printed.
void writePictures(const QDir &folder)
{
    const clsInterval varying = longTrend(false);
    const clsInterval noise = longTrend(true);
    const std::pair<const char *, std::function<void(uclTzkGraph &)>> graphs[] = {
        {"events-20", [](uclTzkGraph &graph) { fillGraph(graph, 20); }},
        {"events-2048", [](uclTzkGraph &graph) { fillGraph(graph, 2048); }},
        {"trend-varying", [&](uclTzkGraph &graph) { fillLongTrend(graph, varying); }},
        {"trend-noise", [&](uclTzkGraph &graph) { fillLongTrend(graph, noise); }},
    };
    for (const auto &[name, fill] : graphs) {
        uclTzkGraph graph;
        prepareGraph(graph);
        fill(graph);
        graph.Refresh();
        graph.Picture().save(folder.filePath(QStringLiteral("%1.png").arg(name)));
        for (const int dpi : {1200, 96})
            printGraph(graph, folder.filePath(QStringLiteral("%1-%2dpi.pdf").arg(name).arg(dpi)), dpi);
    }
}

void pressKey(QWidget *picture, Qt::Key key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(picture, &press);
}

} // namespace

int main(int argc, char *argv[])
{
    testmain::BenchApplication app(argc, argv);
    Globals::GraphColor = {0x0000FF, 0x008000, 0xFF0000, 0x800080, 0x808000}; // the long trends' channels
    const QStringList arguments = app.arguments();
    if (arguments.size() > 1 && arguments.at(1) == QStringLiteral("noise")) {
        const int fills = arguments.size() > 2 ? std::max(1, arguments.at(2).toInt()) : 3;
        const clsInterval trend = longTrend(true);
        uclTzkGraph graph;
        prepareGraph(graph);
        for (int n = 0; n < fills; ++n)
            fillLongTrend(graph, trend);
        return 0;
    }
    if (arguments.size() > 2 && arguments.at(1) == QStringLiteral("pictures")) {
        writePictures(QDir(arguments.at(2)));
        return 0;
    }
    uclTzkGraph graph;
    prepareGraph(graph);

    fillGraph(graph, 20);
    const double repaint20 = medianMilliseconds(21, [&] { graph.Refresh(); });
    fillGraph(graph, 2048);
    const double repaint2048 = medianMilliseconds(21, [&] { graph.Refresh(); });

    QWidget *picture = graph.findChild<QWidget *>(QStringLiteral("picGraph"));
    int step = 0;
    const double cursorKey =
        medianMilliseconds(201, [&] { pressKey(picture, ++step % 2 ? Qt::Key_Right : Qt::Key_Left); });
    QDateTime date;
    QString name;
    double seconds = 0;
    const double search = medianMilliseconds(201, [&] {
        seconds += 4567;
        graph.SearchEvent(std::fmod(seconds, graph.MaxX()), qint32(graph.yPos(graph.MaxY()) + 300), date, name);
    });

    const LongTrendFigures varying = measureLongTrend(false);
    const LongTrendFigures noise = measureLongTrend(true);

    std::printf("picture 1600 x 800 pixels, medians\n");
    std::printf("repaint, 4 x 16,361 points, 20 events each:    %7.2f ms (target 16)\n", repaint20);
    std::printf("repaint, 4 x 16,361 points, 2,048 events each: %7.2f ms (target 50)\n", repaint2048);
    for (const auto &[name, figures] : {std::pair{"varying", varying}, std::pair{"noise", noise}}) {
        std::printf("54,001-sample trend, %-7s (%5d points), fill: %7.2f ms best of 3 (goal <= %.0f), processor "
                    "time %.2f ms\n",
                    name, figures.points, figures.fill, figures.fillGoal, figures.fillCpu);
        std::printf("54,001-sample trend, %-7s, repaint:              %7.2f ms (goal <= %.0f)\n", name, figures.repaint,
                    figures.repaintGoal);
    }
    std::printf("cursor key:                                    %7.3f ms (target 1)\n", cursorKey);
    std::printf("event search of a mouse move:                  %7.3f ms (target 1)\n", search);
    return 0;
}
