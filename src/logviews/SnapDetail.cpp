/*
 * Supplies the readings part of a snap log's detail to the shared snapshot frame.
 * FillSnapshotTable finds the rows and calls back only when both a head row and a SnapShot row
 * exist. One pass over the channels then gathers the caption row and the readings row together.
 */
#include "logviews/SnapDetail.h"

#include "core/DatabaseSchema.h"
#include "core/TextIds.h"
#include "core/TextResources.h"
#include "instrument/GasChannels.h"
#include "logviews/DetailCells.h"
#include "logviews/PropertyTable.h"
#include "platform/GridRows.h"
#include "records/LogStore.h"
#include "records/TrendLog.h"

namespace logdetail {

namespace {

constexpr int kCols = 6;
constexpr int kThirdSensor = 3;

void writeReadings(FlexGrid &grid, const logstore::HeadRow &head, const logstore::HeadRow &snap)
{
    QStringList captions;
    QVariantList readings{modMain::LoadText(textid::Concentration)};
    for (int n = 1; n <= instrument::kChannels; ++n) {
        QString name = snap.text(schema::gasColumn(n, QStringLiteral("Name")), QString());
        bool enabled = head.flag(schema::gasColumn(n, QStringLiteral("Enable")), false);
        // The name is cleared before the caption is made and the flag before the reading, so the
        // sensor disappears from both rows.
        if (n == kThirdSensor && trendlog::IsHiddenSensor(name)) {
            enabled = false;
            name.clear();
        }
        // The temperature has no minus-over reference.
        const float reference =
            n <= instrument::kGasChannels ? head.single(schema::gasColumn(n, QStringLiteral("UpperLimit")), -101) : 0;
        const GasRange range = ReadRange(snap, n, false);
        // WriteCaptionRow appends the temperature heading itself, so captions stop at the gases
        // while readings go on: a label and five channels fill the six columns.
        if (n <= instrument::kGasChannels)
            captions << CaptionCell(name, range);
        const std::optional<float> value = SingleOrNull(snap, schema::gasColumn(n, QStringLiteral("val")));
        readings << (enabled ? ReadingCell(value, range, {}, false, reference) : kNoValue);
    }
    WriteCaptionRow(grid, captions);
    SetGridRow(grid, 9, 0, false, readings);
}

} // namespace

void FillSnapDetail(DetailFill &fill)
{
    FillSnapshotTable(fill, kCols, QStringLiteral("SnapShot"),
                      [&fill](const logstore::HeadRow &head, const logstore::HeadRow &snap) {
                          writeReadings(fill.grid, head, snap);
                      });
}

} // namespace logdetail
