/*
 * Writes the caption and the single reading of a benzene-select log's detail grid.
 * FillSnapshotTable supplies the head row and the SnapShot row, and the callback walks the gas
 * columns until one has a name. The SnapShot row gives name, range and value; the head row decides
 * the label and whether the value is shown.
 */
#include "logviews/BenzeneDetail.h"

#include "core/DatabaseSchema.h"
#include "core/TextIds.h"
#include "core/TextResources.h"
#include "logviews/DetailCells.h"
#include "logviews/PropertyTable.h"
#include "logviews/SnapshotCells.h"
#include "platform/GridRows.h"
#include "records/LogStore.h"

namespace logdetail {

namespace {

using snapshotcells::kConcentrationMode;
constexpr int kCols = 2;
constexpr float kNoData = -101;

void writeReadings(FlexGrid &grid, const logstore::HeadRow &head, const logstore::HeadRow &snap)
{
    for (int gas = 1; gas <= schema::kGasColumnChannels; ++gas) {
        const GasRange range = NullsAs(ReadRange(snap, gas, false), kNoData);
        const QString caption =
            CaptionCell(snap.text(schema::gasColumn(gas, QStringLiteral("Name")), QString()), range);
        // When every column is without a name, the loop runs out and neither row is written.
        if (caption == NoGasCaption())
            continue;
        // A Null LunchBreak becomes -101, which is not the concentration mode, so the label is
        // STEL.
        const bool concentration = head.int32(QStringLiteral("LunchBreak"), qint32(kNoData)) == kConcentrationMode;
        const bool shown = head.flag(schema::gasColumn(gas, QStringLiteral("Enable")), false);
        const float value = snap.single(schema::gasColumn(gas, QStringLiteral("val")), kNoData);
        SetGridRow(grid, kCaptionRow, 0, false, {modMain::LoadText(textid::GasFullScale), caption});
        SetGridRow(grid, 9, 0, false,
                   {modMain::LoadText(concentration ? textid::ConcentrationMode : textid::StelMode),
                    shown ? ReadingCell(value, range, {}, false, 0) : kNoValue});
        // Leaving here keeps a later named gas from overwriting the same two rows.
        return;
    }
}

} // namespace

void FillBenzeneDetail(DetailFill &fill)
{
    FillSnapshotTable(fill, kCols, QStringLiteral("SnapShot"),
                      [&fill](const logstore::HeadRow &head, const logstore::HeadRow &snap) {
                          writeReadings(fill.grid, head, snap);
                      });
}

} // namespace logdetail
