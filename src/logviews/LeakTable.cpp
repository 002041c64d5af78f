/*
 * Rebuilds a grid from a leak record, one row per reading under a heading row. LeakColumns
 * supplies both the gas captions and the gas cells, so the caption count fixes the grid's width
 * before any row is written.
 */
#include "logviews/LeakTable.h"

#include "core/TextIds.h"
#include "core/TextResources.h"
#include "logviews/LeakCells.h"
#include "platform/FlexGrid.h"
#include "platform/GridRows.h"
#include "platform/locale.h"
#include "platform/wincolor.h"
#include "records/clsLeak.h"

void FillLeakTable(FlexGrid &grid, const clsLeak &record)
{
    const LeakColumns columns(record);
    const QStringList captions = columns.captions();

    grid.ClearAll();
    // Five fixed columns come before the gases: with channels 0, 1 and 3 shown, the grid has
    // eight.
    grid.setCols(5 + int(captions.size()));
    grid.setRows(record.LeakCount() + 1);
    // The empty fourth heading stands over the mode column.
    QVariantList header{modMain::LoadText(textid::NumberHeading), modMain::LoadText(textid::UserId),
                        modMain::LoadText(textid::StationId), QString(), modMain::LoadText(textid::DateTimeHeading)};
    for (const QString &caption : captions)
        header << caption;
    SetGridRow(grid, 0, 0, false, header);

    const userlocale::GeneralDateFormat dates;
    const QColor baseYellow = wincolor::toQColor(wincolor::rgb(255, 255, 0));
    for (qint32 reading = 0; reading < record.LeakCount(); ++reading) {
        const int row = reading + 1;
        const QDateTime date = record.GasDate(reading);
        QVariantList cells{row, record.UserID(reading), record.StationID(reading), record.GasMode(reading),
                           dates.text(date)};
        for (const QString &cell : columns.cells(reading))
            cells << cell;
        SetGridRow(grid, row, 0, false, cells);
        // Keeps the date itself, since the cell holds only its formatted text.
        grid.setRowData(row, date);
        if (record.GasMode(reading) == QStringLiteral("BASE")) {
            for (int col = 0; col < grid.Cols(); ++col)
                grid.setCellBackColor(row, col, baseYellow);
        }
    }

    // The order matters: centring all columns comes first, then column 1 is set to the left, and
    // last the heading row is centred again, including its cell in column 1.
    grid.setColAlignment(-1, FlexGrid::flexAlignCenterCenter);
    grid.setColAlignment(1, FlexGrid::flexAlignLeftCenter);
    grid.setCellAlignment(0, 0, 0, grid.Cols() - 1, FlexGrid::flexAlignCenterCenter);
}
