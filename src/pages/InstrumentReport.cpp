/*
 * Fills the instruments page from the connected instrument, or with default captions and dashes
 * when there is none. Identity labels come first, then three grids of six rows: calibrations, bump
 * tests and alarm points, each with a title row, a heading row and four gas channels. The two
 * history grids share their row writers and differ only in headings and in a function that picks
 * one gas's result. Alignment comes last, because it needs the grids' final sizes.
 */
#include "pages/InstrumentReport.h"

#include "core/TextIds.h"
#include "core/TextResources.h"
#include "core/modGasCommon.h"
#include "instrument/GasChannels.h"
#include "instrument/InstrumentDefaults.h"
#include "instrument/clsInstrument.h"
#include "logviews/DueState.h"
#include "pages/InstrumentsPage.h"
#include "platform/FlexGrid.h"
#include "platform/GridRows.h"
#include "platform/PageControls.h"

#include <QLabel>

#include <functional>

namespace instrumentreport {

namespace {

constexpr int kRows = 6;
constexpr int kFirstGasRow = 2; // rows 2 to 5 hold gas channels 0 to 3
constexpr int kValueColumn = 2; // the first column of values below the headings

QString dashes()
{
    return QStringLiteral("-----");
}

QVariantList texts(std::initializer_list<int> ids)
{
    QVariantList list;
    for (const int id : ids)
        list << modMain::LoadText(id);
    return list;
}

// An empty grid of six rows whose title fills row 0 after its first cell, over the headings.
void prepareGrid(FlexGrid &grid, int columns, int titleId, const QVariantList &headings)
{
    // Clears and resizes before writing, so nothing from an instrument shown earlier remains.
    // `headings` should hold one entry for each of the `columns`.
    grid.ClearAll();
    grid.setCols(columns);
    grid.setRows(kRows);
    grid.setMergeCells(FlexGrid::flexMergeRestrictRows);
    // Row 0 may merge, so the title repeated across its cells shows as a single band.
    grid.setMergeRow(0, true);
    SetGridRow(grid, 0, 0, false, {QString()});
    SetGridRow(grid, 0, 1, true, {modMain::LoadText(titleId)});
    SetGridRow(grid, 1, 0, false, headings);
}

// Without an instrument the gas name, unit, full scale and decimals come from the program's
// defaults, so the rows still have captions.
QString defaultCaption(int channel)
{
    const clsInstrument &defaults = Globals::InstrumentDefaults();
    return modGasCommon::MakeGasCaption(defaults.gasName(channel), defaults.GasUnit(channel),
                                        defaults.GasFullScale(channel), defaults.GasPoint(channel));
}

// The rows of a calibration or bump-test grid without an instrument: the caption, an empty date,
// dashes, and an empty due cell.
void writeEmptyHistoryRows(FlexGrid &grid)
{
    for (int channel = 0; channel < instrument::kGasChannels; ++channel) {
        const int row = kFirstGasRow + channel;
        SetGridRow(grid, row, 0, true, {defaultCaption(channel), QString(), dashes()});
        // The dashes above are repeated to the end of the row, due column included, so the last
        // cell has to be emptied afterwards.
        grid.setTextMatrix(row, grid.Cols() - 1, QString());
    }
}

// The due cell of a dated result: "Now" in red when overdue, the remaining days in orange when
// few are left, else the days alone.
void writeDueCell(FlexGrid &grid, int row, const QDateTime &last, qint16 interval)
{
    // The due date is the last column of either grid: column 5 for calibrations, column 4 for bump
    // tests.
    const int col = grid.Cols() - 1;
    // Used by two of the three states; an overdue result shows no number.
    const qint32 days = duestate::RemainingDays(duestate::DueDate(last, interval), duestate::Today());
    switch (duestate::DueState(last, interval)) {
    case duestate::Overdue:
        grid.setTextMatrix(row, col, modMain::LoadText(textid::Now));
        grid.setCellBackColor(row, col, wincolor::toQColor(duestate::Red));
        break;
    case duestate::DueSoon:
        grid.setTextMatrix(row, col, modMain::LoadText(textid::RemainingDays, {QString::number(days)}));
        grid.setCellBackColor(row, col, wincolor::toQColor(duestate::Orange));
        break;
    // No colour is set in this state, so the cell keeps the grid's normal background.
    case duestate::InOrder: grid.setTextMatrix(row, col, QString::number(days)); break;
    }
}

// One result of a gas: its date, the values shown after it and the days its interval allows.
struct Result
{
    QDateTime date;
    QList<float> values;
    // Passed with the date to the due calculation; it is the same for all gases of an instrument,
    // as both callers take it from one limit.
    qint16 interval = 0;
};
using ResultOf = std::function<Result(const clsInstrument &, int channel)>;

// The rows of a calibration or bump-test grid: a disabled gas shows dashes after its caption.
void writeHistoryRows(FlexGrid &grid, const clsInstrument &instrument, const ResultOf &resultOf)
{
    for (int channel = 0; channel < instrument::kGasChannels; ++channel) {
        const int row = kFirstGasRow + channel;
        const QString caption = modGasCommon::GasCaption(&instrument, qint16(channel));
        // The dashes run through the due column as well, and `resultOf` is not called for a
        // disabled gas.
        if (instrument.GasEnabled(channel) == 0) {
            SetGridRow(grid, row, 0, true, {caption, dashes()});
            continue;
        }
        const Result result = resultOf(instrument, channel);
        const QString date = duestate::DateText(result.date);
        QVariantList cells{caption, date};
        // Each value is shown with the number of decimals of its own channel.
        for (const float value : result.values)
            cells << modGasCommon::StatusText(value, instrument.GasPoint(channel));
        // Reserves the due cell, so that a calibration row has 2 + 3 + 1 = 6 cells and a bump test
        // row 2 + 2 + 1 = 5, as many as the grid has columns.
        cells << QString();
        SetGridRow(grid, row, 0, false, cells);
        // Has to follow SetGridRow, which would otherwise blank the due cell again. A result whose
        // date gives no text keeps the empty cell, as there is nothing to count from.
        if (!date.isEmpty())
            writeDueCell(grid, row, result.date, result.interval);
    }
}

void fillCalibrations(FlexGrid &grid, const clsInstrument *instrument)
{
    prepareGrid(grid, 6, textid::CalibrationHistoryTitle,
                texts({textid::GasRow, textid::CalibrationDateHeading, textid::BeforeHeading, textid::AfterHeading,
                       textid::AutoCalShortHeading, textid::CalibrationDueHeading}));
    if (!instrument) {
        writeEmptyHistoryRows(grid);
        return;
    }
    writeHistoryRows(grid, *instrument, [](const clsInstrument &gas, int n) {
        // The order of the values must follow the headings above: before, after, automatic
        // calibration.
        return Result{gas.CalibDate(n), {gas.CalibBefore(n), gas.CalibAfter(n), gas.AutoCalib(n)}, gas.CalLimit()};
    });
}

void fillBumpTests(FlexGrid &grid, const clsInstrument *instrument)
{
    prepareGrid(grid, 5, textid::LastBumpTestTitle,
                texts({textid::GasRow, textid::BumpTestDateHeading, textid::TestResultHeading,
                       textid::ConcentrationHeading, textid::BumpTestDueHeading}));
    if (!instrument) {
        writeEmptyHistoryRows(grid);
        return;
    }
    writeHistoryRows(grid, *instrument, [](const clsInstrument &gas, int n) {
        // Two values here, the test result and then the concentration, in the order of the
        // headings.
        return Result{gas.BumpDates(n), {gas.BumpResult(n), gas.BumpConcentration(n)}, gas.BumpLimit()};
    });
}

void fillAlarmPoints(FlexGrid &grid, const clsInstrument *instrument)
{
    // False without an instrument, so the pointer is not read in that case and the TWA heading
    // gets an empty mark.
    const bool averagedTwa = instrument && instrument->AM() != 0;
    QVariantList headings = texts(
        {textid::GasColumnHeading, textid::WarningLevel, textid::AlarmLevel, textid::AlarmHigh, textid::StelLevel});
    // Added apart from the others because its text takes an argument, which `texts` cannot pass
    // on.
    headings << modMain::LoadText(textid::TwaLevel, {averagedTwa ? modMain::LoadText(textid::A1hMark) : QString()});
    prepareGrid(grid, 6, textid::WarningAndAlarmPoint, headings);
    for (int channel = 0; channel < instrument::kGasChannels; ++channel) {
        const int row = kFirstGasRow + channel;
        if (!instrument) {
            // The dashes fill all five level columns. This grid has no due column, so none is
            // emptied afterwards.
            SetGridRow(grid, row, 0, true, {defaultCaption(channel), dashes()});
            continue;
        }
        const qint16 decimals = instrument->GasPoint(channel);
        QVariantList cells{modGasCommon::GasCaption(instrument, qint16(channel))};
        // Listed in the order of the headings after the gas column. The levels are written for
        // each channel without asking whether its gas is enabled, unlike the rows of the history
        // grids.
        for (const float level : {instrument->Warning(channel), instrument->Alarm(channel), instrument->AlarmH(channel),
                                  instrument->Stel(channel), instrument->Twa(channel)})
            cells << modGasCommon::StatusText(level, decimals);
        SetGridRow(grid, row, 0, false, cells);
    }
}

void alignHistoryGrid(FlexGrid &grid)
{
    const int lastRow = grid.Rows() - 1;
    const int lastCol = grid.Cols() - 1;
    // Centres the title and heading rows over the full width.
    grid.setCellAlignment(0, 0, 1, lastCol, FlexGrid::flexAlignCenterCenter);
    // Below the headings only the values and the due cell are centred; the caption and date
    // columns keep the alignment they have.
    grid.setCellAlignment(kFirstGasRow, kValueColumn, lastRow, lastCol, FlexGrid::flexAlignCenterCenter);
}

void showIdentity(InstrumentsPage &page, const clsInstrument *instrument)
{
    using Label = InstrumentsPage::Label;
    // These four labels are hidden whether or not an instrument is connected, yet the two boxes
    // among them still get their texts below.
    for (const Label hidden : {Label::RomNumberCaption, Label::RomNumberBox, Label::SumCaption, Label::SumBox})
        page.lblInst[hidden]->setVisible(false);
    page.lblInst[Label::SerialNoBox]->setText(instrument ? instrument->SerialNo() : QString());
    page.lblInst[Label::StationIdBox]->setText(instrument ? instrument->StationID() : QString());
    page.lblInst[Label::UserIdBox]->setText(instrument ? instrument->UserID() : QString());
    // Pads with zeros on the left to five digits, so 123 shows as 00123. A longer number is shown
    // in full.
    page.lblInst[Label::RomNumberBox]->setText(
        instrument ? QString::number(instrument->RomNumber()).rightJustified(5, QLatin1Char('0')) : QString());
    page.lblInst[Label::SumBox]->setText(instrument ? instrument->SUM() : QString());
}

} // namespace

void FillInstrumentsPage(InstrumentsPage &page, const clsInstrument *instrument)
{
    // Holds back repainting while the labels and grids are cleared and refilled, so the page
    // changes in one step. The matching call at the end turns it on again.
    page.setUpdatesEnabled(false);
    pagecontrols::setCaption(
        &page, modMain::LoadText(instrument ? textid::InstrumentConnected : textid::InstrumentNotConnected));
    showIdentity(page, instrument);
    fillCalibrations(*page.vfgInst, instrument);
    fillBumpTests(*page.vfgBump, instrument);
    fillAlarmPoints(*page.vfgInstSensor, instrument);

    // Runs after the filling because the ranges are taken from the row and column counts that
    // prepareGrid sets.
    alignHistoryGrid(*page.vfgInst);
    alignHistoryGrid(*page.vfgBump);
    FlexGrid &points = *page.vfgInstSensor;
    // In row 0 only the first cell of the title is centred here, and the next call starts at row 1
    // with the headings and levels.
    points.setCellAlignment(0, 1, 0, 1, FlexGrid::flexAlignCenterCenter);
    points.setCellAlignment(1, 1, points.Rows() - 1, points.Cols() - 1, FlexGrid::flexAlignCenterCenter);
    // The heading over the gas captions is centred only while an instrument is connected.
    if (instrument)
        points.setCellAlignment(1, 0, 1, 0, FlexGrid::flexAlignCenterCenter);
    page.setUpdatesEnabled(true);
}

} // namespace instrumentreport
