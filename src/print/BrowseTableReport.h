#pragma once

#include <QList>
#include <QVariantList>

#include <functional>

class FlexGrid;
class ReportPage;

// How a kind's table of the calling window's grid is printed.
struct TableLayout
{
    QVariantList heading;
    std::function<void(ReportPage &)> dataAlignment;
    // The cells printed of each data row.
    std::function<int()> cells;
    // The columns widened to their widest text when needed (a long row number, date or name), in
    // this order, with the edge the room comes from.
    QList<int> fitted;
    int lastEdge;
    bool alignByColour = false;        // interval trend
    bool ruleUnderAlarmMoment = false; // alarm trend
    // Trend tables: the value columns' texts are held to their columns, and an event that the
    // row shows in several neighbouring channels prints once across them.
    bool spanEvents = false;
};

// The layout of one kind's table; it sets the columns it needs on the page and reads the job's
// record for the gas captions of its heading. Throws Failure Invalid when the job holds no record
// for a heading that needs one.
using TableLayoutOf = TableLayout (*)(ReportPage &page, const FlexGrid &grid);

TableLayout IntervalTrendTable(ReportPage &page, const FlexGrid &grid);
TableLayout AlarmTrendTable(ReportPage &page, const FlexGrid &grid);
TableLayout CalibrationHistoryTable(ReportPage &page, const FlexGrid &grid);
TableLayout BumpTestTable(ReportPage &page, const FlexGrid &grid);
TableLayout SnapLogTable(ReportPage &page, const FlexGrid &grid);
TableLayout BenzeneSelectTable(ReportPage &page, const FlexGrid &grid);
TableLayout LeakCheckTable(ReportPage &page, const FlexGrid &grid);
TableLayout SettingChangesTable(ReportPage &page, const FlexGrid &grid);

// The table of a stored log as the calling window's grid (PrintSource::vfgBrowse) shows it: the
// heading of the layout, a rule, and every data row of the grid in order; the table goes on over
// as many pages as it needs, each headed by the page title and the table's heading. The interval
// trend keeps the grid's colour marks as left-aligned cells; the alarm trend draws a rule under
// the row of the alarm moment.
// Throws Failure Invalid when the job holds no grid, or no record for a heading that needs one.
void PrintBrowseTable(ReportPage &page, TableLayoutOf layout);
