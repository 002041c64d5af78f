// Fills a grid as the data view fills a long log's table: 56,000 rows of 7 texts written with
// drawing off, a few thousand event cells coloured and set in bold by their address, then the grid
// shown. Prints the time of each step and how much the heap grew; then the time of hiding every
// row but the events and of showing them all again, as the Event Only choice does.
//
// Run it on the offscreen platform: QT_QPA_PLATFORM=offscreen build/bench/bench_flexgrid

#include "platform/FlexGrid.h"
#include "platform/WallClock.h"
#include "support/BenchMeasures.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>

#include <cstdio>

namespace {

using namespace benchmeasures;

constexpr int kRows = 56000;
constexpr int kCols = 7;
constexpr int kEventEvery = 20; // one row in 20 is an event with coloured, bold cells

// The text of a data cell: a sample's time in column 0, a reading elsewhere.
QString cellText(int row, int col)
{
    static const QDateTime start = wallclock::at(QDate(2024, 3, 14), QTime(9, 0, 0));
    if (col == 0)
        return start.addSecs(10 * row).toString(QStringLiteral("M/d/yyyy h:mm:ss AP"));
    return QString::number((row * 7 + col * 13) % 1000 / 10.0, 'f', 1);
}

// Makes every text without a grid: the part of the fill's time that is not the grid's.
qsizetype makeTextsOnly()
{
    qsizetype characters = 0;
    for (int row = 1; row <= kRows; ++row)
        for (int col = 0; col < kCols; ++col)
            characters += cellText(row, col).size();
    return characters;
}

void fill(FlexGrid &grid)
{
    grid.setRows(kRows + 1);
    grid.setTextMatrix(0, 0, QStringLiteral("Date/Time"));
    for (int col = 1; col < kCols; ++col)
        grid.setTextMatrix(0, col, QStringLiteral("Gas %1 (ppm)").arg(col));
    for (int row = 1; row <= kRows; ++row)
        for (int col = 0; col < kCols; ++col)
            grid.setTextMatrix(row, col, cellText(row, col));
}

int colourEvents(FlexGrid &grid)
{
    int cells = 0;
    for (int row = kEventEvery; row <= kRows; row += kEventEvery) {
        for (int col = 1; col < 4; ++col) {
            grid.setTextMatrix(row, col, QStringLiteral("WARNING"));
            grid.setCellBackColor(row, col, QColor(255, 128, 0));
            grid.setCellFontBold(row, col, true);
            ++cells;
        }
    }
    return cells;
}

// Hides the rows that are no events (show false) or shows every row, with drawing off.
void filterEvents(FlexGrid &grid, bool eventsOnly)
{
    grid.setRedraw(false);
    for (int row = 1; row <= kRows; ++row)
        grid.setRowHidden(row, eventsOnly && row % kEventEvery != 0);
    grid.setRedraw(true);
    QCoreApplication::processEvents();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    testmain::InstallProgramRules();
    FlexGrid grid;
    grid.resize(900, 600);
    grid.setCols(kCols);
    QCoreApplication::processEvents();

    QElapsedTimer step;
    step.start();
    makeTextsOnly();
    const double textsOnly = elapsedSeconds(step);

    const double heapBefore = heapMegabytes();
    const double residentBefore = residentMegabytes();
    QElapsedTimer total;
    total.start();
    step.restart();
    grid.setRedraw(false);
    fill(grid);
    const double filled = elapsedSeconds(step);
    step.restart();
    const int coloured = colourEvents(grid);
    const double colouredTime = elapsedSeconds(step);
    step.restart();
    grid.setRedraw(true);
    grid.show();
    grid.setTopRow(kRows / 2);
    QCoreApplication::processEvents();
    const double shown = elapsedSeconds(step);
    const double all = elapsedSeconds(total);
    const double heapGrowth = heapMegabytes() - heapBefore;
    const double residentGrowth = residentMegabytes() - residentBefore;

    step.restart();
    filterEvents(grid, true);
    const double eventsOnly = elapsedSeconds(step);
    step.restart();
    filterEvents(grid, false);
    const double allRows = elapsedSeconds(step);

    std::printf("rows: %d, columns: %d, coloured bold cells: %d\n", kRows, kCols, coloured);
    std::printf("making the texts alone:      %8.3f s\n", textsOnly);
    std::printf("fill texts, drawing off:     %8.3f s (target well under 0.2 s)\n", filled);
    std::printf("colour and bold event cells: %8.3f s\n", colouredTime);
    std::printf("drawing on, show, scroll:    %8.3f s\n", shown);
    std::printf("total:                       %8.3f s\n", all);
    std::printf("heap growth:                 %8.1f MB (target well under 50 MB)\n", heapGrowth);
    std::printf("resident growth:             %8.1f MB\n", residentGrowth);
    std::printf("hide all but events:         %8.3f s\n", eventsOnly);
    std::printf("show every row again:        %8.3f s\n", allRows);
    return grid.TextMatrix(kRows, 0).isEmpty() ? 1 : 0;
}
