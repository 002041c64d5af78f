#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <limits>
#include <vector>

class FlexGrid;

// The table of the Time page: every stored event of one serial number (power, setting change,
// trouble, interval trend, alarm event, alarm trend, calibration, bump test, snapshot), one row
// per event in time order, each row filling its date and one event column.
namespace timetable {

enum Column {
    NoColumn = 0,
    DateTimeColumn,
    PowerColumn,
    TroubleColumn,
    IntervalColumn,
    AlarmEventColumn,
    AlarmTrendColumn,
    CalibrationColumn,
    BumpTestColumn,
    SettingColumn,
    SnapColumn,
    ColumnCount
};

// The column headings of row 0.
const QStringList &Headings();

// Events of the whole instrument rather than of one gas: calibration, clear, air, N2 adjustment
// and station mode events, instrument failures and states, DOWN and PANIC.
bool IsInstrumentEventCode(qint32 code);

// The serial numbers of the stored logs, sorted, each once. Throws the Failure of the database.
QStringList SerialNumbers();

// One event of the table: its date, and the text (with the cell's colour) of its one event column.
struct EventRow
{
    QDateTime date; // invalid: no readable date
    qint64 time = std::numeric_limits<qint64>::min();
    Column column = NoColumn;
    QString text;
    quint32 colour = 0;
    bool powerOn = false; // the row is green from Date Time to Snap
};

// The events of `serialNo` stored at DatabasePath, ordered by their time (events without a
// readable date first), events of one time by their Interval Trend text, greatest first, then by
// their Power Event text, then in the order the sources were read. `between` is called after each
// row read (shortsteps::Stepper, for a read on the window's thread). Throws the Failure of
// the database.
std::vector<EventRow> ReadEvents(const QString &serialNo, const std::function<void()> &between = nullptr);

// Refills the grid with the heading row and the events read, in their order, calling `between`
// after each row written. Every column is shown afterwards: hide columns after the fill.
void ShowEvents(FlexGrid &grid, const std::vector<EventRow> &events, const std::function<void()> &between = nullptr);

// The column of check box `item` of the page (0 Setting, 1 Power Event, 2 Trouble Event, 3 Interval
// Trend, 4 Alarm Event, 5 Alarm Trend, 6 Calibration, 7 Bump Test, 8 Snap) shown or hidden; a grid
// without that heading is left as it is.
void ShowItemColumn(FlexGrid &grid, int item, bool shown);

// The grid as comma-separated lines, the heading row first, hidden columns included, each line
// ended by CR LF; a field that holds a comma, a quote or a line break is quoted.
QString CsvText(const FlexGrid &grid);

} // namespace timetable
