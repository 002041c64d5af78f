/*
 * Prints the calling window's grid as a paged table. PrintBrowseTable sets default column edges
 * and alignment, then calls the given layout function, which may replace the edges and returns the
 * heading, the cell count, the columns to fit and the flags for the row steps. The columns are
 * fitted next, and only then does the table start, with a callback that prints the heading and
 * sets the data alignment. The order matters, as each step builds on what the one before left on
 * the page.
 */
#include "print/BrowseTableReport.h"

#include "core/DatabaseSchema.h"
#include "core/TextIds.h"
#include "core/TextResources.h"
#include "core/modGasCommon.h"
#include "core/modMain.h"
#include "instrument/GasChannels.h"
#include "platform/Failure.h"
#include "platform/FlexGrid.h"
#include "platform/GridRows.h"
#include "platform/TwipsSurface.h"
#include "platform/wincolor.h"
#include "print/PrintJob.h"
#include "print/ReportPage.h"
#include "records/clsAlarm.h"
#include "records/clsInterval.h"
#include "records/clsSnapShot.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kLastColumn = ReportPage::kColumns - 1;
constexpr int kAlarmMomentLine = 360; // data line 360 (from 0) is the row of the alarm moment
// Compared with GasCaption's result in benzeneChannel, so the two must match character for
// character.
const QString kNoCaption = QStringLiteral("----(---)");

QVariantList gasCaptions(const GasChannelRecord &record, QVariantList heading)
{
    for (qint16 channel = 0; channel < instrument::kChannels; ++channel)
        heading << modGasCommon::GasCaption(&record, channel);
    return heading;
}

// A cell the window has coloured: a colour of its own other than 0.
bool isColoured(const FlexGrid &grid, int row, int col)
{
    const QColor colour = grid.CellBackColor(row, col);
    // Black comes out as 0, so a cell painted black counts as not coloured; pure red gives 255 and
    // counts.
    return colour.isValid() && wincolor::fromQColor(colour) != 0;
}

QString text(int id)
{
    return modMain::LoadText(id);
}

auto fixedCells(int count)
{
    return [count] { return count; };
}

// The columns are copied into a vector because an initializer_list's array ends with the calling
// expression, while the lambda lives on in the layout.
auto leftAligned(std::initializer_list<int> columns)
{
    return [list = std::vector<int>(columns)](ReportPage &page) {
        for (const int col : list)
            page.setAlignment(col, col, 0);
    };
}

// The first channel 0 to 5 of a benzene-select log with a caption; 6 when none has one.
qint16 benzeneChannel(const clsSnapShot &record)
{
    qint16 channel = 0;
    while (channel < schema::kGasColumnChannels && modGasCommon::GasCaption(&record, channel) == kNoCaption)
        ++channel;
    return channel;
}

QVariantList numberAndDate()
{
    return {text(textid::NumberHeading), text(textid::DateTimeHeading)};
}

// Calibration history and bump test: `cells` cells of each line.
TableLayout historyTable(ReportPage &page, int cells)
{
    page.setColumnEdges(0, {0.02, 0.05, 0.19, 0.30, 0.45, 0.60, 0.75, 0.90, 0.90, 1.0},
                        std::nearbyint(page.surface().ScaleWidth()));
    const QVariantList heading{text(textid::NumberHeading), text(textid::DateTimeHeading), QString(),
                               QStringLiteral("Ch1"),       QStringLiteral("Ch2"),         QStringLiteral("Ch3"),
                               QStringLiteral("Ch4")};
    // The heading has seven entries, so the eighth cell of a calibration row has no caption above
    // it.
    return {heading, leftAligned({1, 2}), fixedCells(cells), {0, 1}, 9};
}

// Before each line of an interval trend: the cells the window has coloured left-aligned, the
// others centred.
void alignByColour(ReportPage &page, const FlexGrid &grid, int row)
{
    // Goes through the grid's columns, not the printed cells, so a grid wider than the page throws
    // even if the extra columns would not be printed.
    for (int col = 0; col < grid.Cols(); ++col) {
        if (col > kLastColumn)
            throw Failure(Failure::Kind::OutOfRange, QStringLiteral("The table has more columns than a page holds"));
        page.setAlignment(col, col, isColoured(grid, row, col) ? 0 : 1);
    }
}

// How many columns each cell of a trend table's row spans: a run of neighbouring channels showing
// the same event text (a station change, an event of every gas) is one cell; a reading or a mark
// stands in its own column.
QList<int> eventSpans(const QVariantList &row)
{
    constexpr int kFirstValue = 2;
    QStringList cells;
    for (const QVariant &cell : row)
        cells << ReportPage::CellText(cell);
    // A span of 0 marks a cell covered by an earlier one, so the spans add up to the number of
    // cells. For example "12", a date, "Cal", "Cal", "Cal", "5", "-----" gives 1, 1, 3, 0, 0, 1,
    // 1; the first two lie before kFirstValue and keep their 1.
    QList<int> spans(cells.size(), 1);
    const auto isEvent = [](const QString &text) {
        return !text.isEmpty() && !modMain::IsNumberText(text) && text != QStringLiteral("-----")
               && text != QStringLiteral("*****");
    };
    for (qsizetype col = kFirstValue; col < cells.size();) {
        qsizetype end = col + 1;
        if (isEvent(cells.at(col))) {
            while (end < cells.size() && cells.at(end) == cells.at(col))
                spans[end++] = 0;
        }
        spans[col] = int(end - col);
        // Going on after the run keeps the zeros just written from being set again.
        col = end;
    }
    return spans;
}

// The rule under the alarm moment: at the position itself, not 30 twips below.
void alarmMomentRule(TwipsSurface &surface)
{
    surface.setCurrentX(0);
    surface.Line(0, surface.CurrentY(), surface.ScaleWidth(), surface.CurrentY());
    surface.setCurrentX(surface.ScaleWidth());
}

} // namespace

TableLayout IntervalTrendTable(ReportPage &page, const FlexGrid &)
{
    // The alignment 4 set under the heading gives way to alignByColour's 0 or 1 before each row.
    // The column edges stay those of PrintBrowseTable.
    return {gasCaptions(Loaded(page.job().IntervalData, "log"), numberAndDate()),
            [](ReportPage &p) { p.setAlignment(0, kLastColumn, 4); },
            fixedCells(7),
            {0, 1},
            8,
            true,
            false,
            true};
}

TableLayout AlarmTrendTable(ReportPage &page, const FlexGrid &)
{
    return {gasCaptions(Loaded(page.job().AlarmData, "log"), numberAndDate()),
            leftAligned({1}),
            fixedCells(7),
            {0, 1},
            8,
            false,
            true,
            true};
}

TableLayout CalibrationHistoryTable(ReportPage &page, const FlexGrid &)
{
    return historyTable(page, 8);
}

TableLayout BumpTestTable(ReportPage &page, const FlexGrid &)
{
    return historyTable(page, 7);
}

TableLayout SnapLogTable(ReportPage &page, const FlexGrid &)
{
    // Eleven edges, so lastEdge below is 10, the index of the last one; the two must change
    // together.
    page.setColumnEdges(0, {0.02, 0.05, 0.17, 0.29, 0.43, 0.52, 0.61, 0.70, 0.80, 0.90, 1.0});
    return {gasCaptions(Loaded(page.job().SnapData, "log"), {text(textid::NumberHeading), text(textid::UserId),
                                                             text(textid::StationId), text(textid::DateTimeHeading)}),
            leftAligned({3}),
            fixedCells(9),
            {0, 1, 2, 3},
            10};
}

TableLayout BenzeneSelectTable(ReportPage &page, const FlexGrid &)
{
    page.setColumnEdges(0, {0.02, 0.05, 0.20, 0.40, 0.60, 0.70, 0.90, 1.0});
    const clsSnapShot &record = Loaded(page.job().SnapData, "log");
    const QVariantList heading{text(textid::NumberHeading), text(textid::UserId),
                               text(textid::StationId),     text(textid::DateTimeHeading),
                               text(textid::DataHeading),   modGasCommon::GasCaption(&record, benzeneChannel(record))};
    return {heading, leftAligned({3}), fixedCells(6), {0, 1, 2, 3}, 7};
}

TableLayout LeakCheckTable(ReportPage &page, const FlexGrid &grid)
{
    page.setColumnEdges(0, {0.02, 0.05, 0.20, 0.35, 0.45, 0.58, 0.71, 0.84, 1.0});
    // Only 7 or 8 columns are taken as they are: a grid of 9 prints 6 cells. The lambda holds the
    // grid by reference, so the grid must outlive the layout.
    const auto width = [&grid] { return grid.Cols() == 8 || grid.Cols() == 7 ? grid.Cols() : 6; };
    return {GridRowTexts(grid, 0, width()), leftAligned({1, 2, 4}), width, {0, 1, 2, 4}, 8};
}

TableLayout SettingChangesTable(ReportPage &page, const FlexGrid &grid)
{
    page.setColumnEdges(0, {0.02, 0.05, 0.20, 0.42});
    return {GridRowTexts(grid, 0, 4), leftAligned({1, 2, 3}), fixedCells(4), {0, 1, 2}, 8};
}

void PrintBrowseTable(ReportPage &page, TableLayoutOf layoutOf)
{
    const PrintJob &job = page.job();
    // Fetched first, so that a job without a grid throws before the page is changed.
    const FlexGrid &grid = Loaded(job.frmObj.vfgBrowse, "table");

    page.setColumnEdges(0, {0.02, 0.05, 0.25, 0.37, 0.52, 0.67, 0.82, 0.97, 1.0});
    page.setAlignment(0, kLastColumn, 1);
    page.surface().setForeColor(0);
    page.BlankRow();
    page.BlankRow();

    const TableLayout layout = layoutOf(page, grid);
    // Needs the layout's own edges, and must come before the heading is printed, or heading and
    // rows would stand on different edges.
    page.fitColumns(page.widestTexts(grid, layout.fitted), layout.lastEdge);
    page.StartTable([&page, &layout](bool) {
        page.PrintCentredRow(layout.heading);
        page.ThinRule();
        layout.dataAlignment(page);
    });
    // Row 0 is the grid's own heading, so a grid with that row alone prints no data rows.
    for (int row = 1; row < grid.Rows(); ++row) {
        page.BeforeDataRow();
        // Must follow BeforeDataRow: when a new page starts there, the heading callback runs
        // dataAlignment again, which would undo the alignment chosen for this row.
        if (layout.alignByColour)
            alignByColour(page, grid, row);
        const QVariantList cells = GridRowTexts(grid, row, layout.cells());
        if (layout.spanEvents)
            page.PrintRow(cells, eventSpans(cells));
        else
            page.PrintRow(cells);
        if (layout.ruleUnderAlarmMoment && row - 1 == kAlarmMomentLine)
            alarmMomentRule(page.surface());
    }
}
