/*
 * Fills the property table of one snapshot log from two sources. The Log_Head row gives the
 * identity rows and, for the channels, the enabled flags and the gases' UpperLimit; the newest
 * SnapShot row gives the names, ranges and readings. The two are joined by channel number. Without
 * a Log_Head row the table is only started and finished.
 */
#include "pages/SnapDetail.h"

#include "core/DatabaseSchema.h"
#include "core/TextResources.h"
#include "pages/DetailCells.h"
#include "pages/PropertyTable.h"
#include "platform/GridRows.h"
#include "records/LogStore.h"
#include "records/TrendLog.h"

#include <array>

namespace logdetail {

namespace {

constexpr int kCols = 6;
constexpr int kRows = 10;
constexpr int kChannels = 5; // four gases and the temperature
constexpr int kGases = 4;
constexpr int kThirdSensor = 3;

// What the Log_Head row says of a channel of the snapshot.
struct HeadChannel
{
    bool enabled = false;
    float minusOverReference = 0; // none for the temperature, or without a Log_Head row
};

std::array<HeadChannel, kChannels> headChannels(const logstore::HeadRow &head)
{
    std::array<HeadChannel, kChannels> channels;
    for (int n = 1; n <= kChannels; ++n) {
        HeadChannel &channel = channels[std::size_t(n - 1)];
        channel.enabled = head.flag(schema::gasColumn(n, QStringLiteral("Enable")), false);
        // Channel 5, the temperature, is skipped and keeps the 0 of the field's initializer.
        if (n <= kGases)
            channel.minusOverReference = head.single(schema::gasColumn(n, QStringLiteral("UpperLimit")), -101);
    }
    return channels;
}

} // namespace

void FillSnapDetail(DetailFill &fill)
{
    FlexGrid &grid = fill.grid;
    StartPropertyTable(grid, kCols, kRows);
    const dao::Recordset found = logstore::OpenHeadRow(fill.db, fill.seqNo, fill.model);
    if (!found.atEnd()) {
        const logstore::HeadRow head(found);
        WriteSnapshotIdentityRows(grid, head);
        std::array<HeadChannel, kChannels> channels = headChannels(head);

        const dao::Recordset newest = NewestDetailRows(fill, QStringLiteral("SnapShot"), 1);
        // A log without a snapshot row keeps its identity rows but gets no captions or readings.
        if (!newest.atEnd()) {
            const logstore::HeadRow snap(newest);
            QStringList captions;
            QVariantList readings{modMain::LoadText(5680)};
            for (int n = 1; n <= kChannels; ++n) {
                HeadChannel &channel = channels[std::size_t(n - 1)];
                QString name = snap.text(schema::gasColumn(n, QStringLiteral("Name")), QString());
                // A hidden third sensor loses its name and its enabled flag here, before the
                // caption and the reading are built from them: the caption is made from an empty
                // name and the reading becomes kNoValue.
                if (n == kThirdSensor && trendlog::IsHiddenSensor(name)) {
                    channel.enabled = false;
                    name.clear();
                }
                const GasRange range = ReadRange(snap, n, false);
                if (n <= kGases)
                    captions << CaptionCell(name, range);
                const std::optional<float> value = SingleOrNull(snap, schema::gasColumn(n, QStringLiteral("val")));
                readings << (channel.enabled ? ReadingCell(value, range, {}, false, channel.minusOverReference)
                                             : kNoValue);
            }
            WriteCaptionRow(grid, captions);
            // The label and five channels make six cells, one for each of the kCols columns.
            SetGridRow(grid, 9, 0, false, readings);
            MergeIdentityRows(grid);
        }
    }
    FinishPropertyTable(grid);
}

} // namespace logdetail
