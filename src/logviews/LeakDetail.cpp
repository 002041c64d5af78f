/*
 * Fills the gas part of a leak check's detail table. FillSnapshotTable calls back with the head
 * row and the leak row, and writeReadings writes captions and readings from them. The leak row
 * decides which optional gases get a column, while the head row decides whether a reading is shown
 * in it.
 */
#include "logviews/LeakDetail.h"

#include "core/DatabaseSchema.h"
#include "core/TextIds.h"
#include "core/TextResources.h"
#include "logviews/DetailCells.h"
#include "logviews/PropertyTable.h"
#include "platform/FlexGrid.h"
#include "platform/GridRows.h"
#include "records/LogStore.h"

namespace logdetail {

namespace {

constexpr int kReadingRow = 9;
// The gases a leak check shows: gas 1 always, gases 2 and 4 when the leak row enables them.
constexpr int kFirstGas = 1;
constexpr int kOptionalGases[] = {2, 4};

// A flag without a stored value counts as off.
bool enabled(const logstore::HeadRow &row, int gas)
{
    return row.flag(schema::gasColumn(gas, QStringLiteral("Enable")), false);
}

// The caption and reading of a gas in column `col`; the reading only when `shown`.
void writeGas(FlexGrid &grid, int col, const logstore::HeadRow &leak, int gas, bool shown)
{
    const GasRange range = ReadRange(leak, gas, false);
    const QString name = leak.text(schema::gasColumn(gas, QStringLiteral("Name")), QString());
    grid.setTextMatrix(kCaptionRow, col, CaptionCell(name, range));
    const std::optional<float> value = SingleOrNull(leak, schema::gasColumn(gas, QStringLiteral("val")));
    grid.setTextMatrix(kReadingRow, col, shown ? ReadingCell(value, range, {}, false, 0) : kNoValue);
}

void writeReadings(FlexGrid &grid, const logstore::HeadRow &head, const logstore::HeadRow &leak)
{
    SetGridRow(grid, kCaptionRow, 0, false, {modMain::LoadText(textid::GasFullScale)});
    SetGridRow(grid, kReadingRow, 0, false, {leak.text(QStringLiteral("Mode"), QString())});
    // Gas 1 has its column whatever the flags say; when the head row does not enable it, the
    // caption stays and the reading becomes kNoValue.
    writeGas(grid, 1, leak, kFirstGas, enabled(head, kFirstGas));
    for (const int gas : kOptionalGases) {
        if (!enabled(leak, gas))
            continue;
        // Columns are added as needed, so gas 4 moves up into the place of gas 2 when only gas 4
        // is enabled.
        grid.setCols(grid.Cols() + 1);
        writeGas(grid, grid.Cols() - 1, leak, gas, enabled(head, gas));
    }
}

} // namespace

// The callback holds fill by reference, so it must not be kept beyond this call.
void FillLeakDetail(DetailFill &fill)
{
    FillSnapshotTable(fill, 2, QStringLiteral("Leak"),
                      [&fill](const logstore::HeadRow &head, const logstore::HeadRow &leak) {
                          writeReadings(fill.grid, head, leak);
                      });
}

} // namespace logdetail
