/*
 * Fills the property table of one leak check, with the identity rows first and then a caption and
 * a single reading per gas. Two database rows work together: the log's head row gives the
 * identity, and the first detail row gives names, ranges and values. The detail row's enable flags
 * decide which optional gases get a column, while the head row's flags decide whether a column
 * shows its reading.
 */
#include "pages/LeakDetail.h"

#include "core/DatabaseSchema.h"
#include "core/TextResources.h"
#include "pages/DetailCells.h"
#include "pages/PropertyTable.h"
#include "platform/FlexGrid.h"
#include "platform/GridRows.h"
#include "records/LogStore.h"

namespace logdetail {

namespace {

constexpr int kRows = 10;
constexpr int kReadingRow = 9;
// The gases a leak check shows: gas 1 always, gases 2 and 4 when the leak row enables them.
constexpr int kFirstGas = 1;
constexpr int kOptionalGases[] = {2, 4};

bool enabled(const logstore::HeadRow &row, int gas)
{
    return row.flag(schema::gasColumn(gas, QStringLiteral("Enable")), false);
}

void writeGas(FlexGrid &grid, int col, const logstore::HeadRow &leak, int gas, bool shown)
{
    // The caption is written even for a gas that is not shown; only its reading is replaced by
    // kNoValue.
    const GasRange range = ReadRange(leak, gas, false);
    grid.setTextMatrix(kCaptionRow, col, CaptionCell(leak.text(schema::gasColumn(gas, QStringLiteral("Name")), QString()), range));
    const std::optional<float> value = SingleOrNull(leak, schema::gasColumn(gas, QStringLiteral("val")));
    grid.setTextMatrix(kReadingRow, col, shown ? ReadingCell(value, range, {}, false, 0) : kNoValue);
}

} // namespace

void FillLeakDetail(DetailFill &fill)
{
    FlexGrid &grid = fill.grid;
    StartPropertyTable(grid, 2, kRows);
    const dao::Recordset found = logstore::OpenHeadRow(fill.db, fill.seqNo, fill.model);
    if (!found.atEnd()) {
        const logstore::HeadRow head(found);
        WriteSnapshotIdentityRows(grid, head);

        const dao::Recordset newest = NewestDetailRows(fill, QStringLiteral("Leak"), 1);
        if (!newest.atEnd()) {
            const logstore::HeadRow leak(newest);
            SetGridRow(grid, kCaptionRow, 0, false, {modMain::LoadText(5750)});
            SetGridRow(grid, kReadingRow, 0, false, {leak.text(QStringLiteral("Mode"), QString())});
            writeGas(grid, 1, leak, kFirstGas, enabled(head, kFirstGas));
            MergeIdentityRows(grid);
            for (const int gas : kOptionalGases) {
                if (!enabled(leak, gas))
                    continue;
                // Columns are added on demand, so they leave no gap: with gas 2 off and gas 4 on,
                // gas 4 takes the column right after gas 1.
                grid.setCols(grid.Cols() + 1);
                writeGas(grid, grid.Cols() - 1, leak, gas, enabled(head, gas));
            }
        }
    }
    // Reached on every path, also when the head row or the leak row was not found.
    FinishPropertyTable(grid);
}

} // namespace logdetail
