/*
 * Fills a two-column property table for one log from two records: the head row gives the identity,
 * the mode and the enable flags, and the newest SnapShot row gives the gas's name, range and
 * value. The table is started and finished whether or not either record is found, so a log lacking
 * one still ends as a finished table with fewer rows filled.
 */
#include "pages/BenzeneDetail.h"

#include "core/DatabaseSchema.h"
#include "core/TextResources.h"
#include "pages/DetailCells.h"
#include "pages/PropertyTable.h"
#include "platform/GridRows.h"
#include "records/LogStore.h"

namespace logdetail {

namespace {

constexpr int kCols = 2;
constexpr int kRows = 10;
constexpr int kGases = 6;
constexpr int kConcentrationMode = 4;
// Marks an absent number. As the default for LunchBreak it becomes -101, which differs from
// kConcentrationMode, so the 5692 label is then used.
constexpr float kNoData = -101;

} // namespace

void FillBenzeneDetail(DetailFill &fill)
{
    FlexGrid &grid = fill.grid;
    StartPropertyTable(grid, kCols, kRows);
    const dao::Recordset found = logstore::OpenHeadRow(fill.db, fill.seqNo, fill.model);
    if (!found.atEnd()) {
        const logstore::HeadRow head(found);
        WriteSnapshotIdentityRows(grid, head);
        const bool concentration = head.int32(QStringLiteral("LunchBreak"), qint32(kNoData)) == kConcentrationMode;

        const dao::Recordset newest = NewestDetailRows(fill, QStringLiteral("SnapShot"), 1);
        if (!newest.atEnd()) {
            const logstore::HeadRow snap(newest);
            // Just the first gas with a caption is shown: if gas 1 has none and gas 2 has one, gas
            // 2 fills the caption row and row 9, and the loop ends.
            for (int gas = 1; gas <= kGases; ++gas) {
                const GasRange range = NullsAs(ReadRange(snap, gas, false), kNoData);
                const QString caption =
                    CaptionCell(snap.text(schema::gasColumn(gas, QStringLiteral("Name")), QString()), range);
                if (caption == NoGasCaption())
                    continue;
                const float value = snap.single(schema::gasColumn(gas, QStringLiteral("val")), kNoData);
                // The enable flag comes from the head row, not the snapshot; when it is off the
                // reading is dashed but the caption stays.
                const bool shown = head.flag(schema::gasColumn(gas, QStringLiteral("Enable")), false);
                SetGridRow(grid, kCaptionRow, 0, false, {modMain::LoadText(5750), caption});
                SetGridRow(grid, 9, 0, false,
                           {modMain::LoadText(concentration ? 5691 : 5692),
                            shown ? ReadingCell(value, range, {}, false, 0) : kNoValue});
                break;
            }
            MergeIdentityRows(grid);
        }
    }
    FinishPropertyTable(grid);
}

} // namespace logdetail
