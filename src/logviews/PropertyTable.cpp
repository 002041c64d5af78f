#include "logviews/PropertyTable.h"

#include "core/TextIds.h"
#include "core/TextResources.h"
#include "core/modMain.h"
#include "logviews/DetailCells.h"
#include "platform/FlexGrid.h"
#include "platform/GridRows.h"
#include "records/LogStore.h"

#include <QColor>

namespace logdetail {

namespace {

constexpr int kLastIdentityRow = 7;
const QColor kCaptionBack(224, 224, 224);

QString identityText(const logstore::HeadRow &head, const QString &column, qint16 kind)
{
    return modMain::EmptyFieldText(head.text(column, QString()), kind);
}

} // namespace

void StartPropertyTable(FlexGrid &grid, int cols, int rows)
{
    grid.setCols(cols);
    grid.setRows(rows);
    grid.setMergeCells(FlexGrid::flexMergeRestrictRows);
    const QString value = modMain::LoadText(textid::ValueHeading);
    SetGridRow(grid, 0, 0, false, {modMain::LoadText(textid::PropertyHeading), value, value, value, value});
    grid.setMergeRow(0, true);
}

void WritePropertyRow(FlexGrid &grid, int row, const QString &label, const QString &value)
{
    SetGridRow(grid, row, 0, true, {label, value});
}

void WriteIdentityRows(FlexGrid &grid, const logstore::HeadRow &head, int dateLabelId, const QString &dateText)
{
    WritePropertyRow(grid, 1, modMain::LoadText(textid::NameLabel), head.text(QStringLiteral("Names"), QString()));
    WritePropertyRow(grid, 2, modMain::LoadText(dateLabelId), dateText);
    WritePropertyRow(grid, 3, modMain::LoadText(textid::SerialNo), identityText(head, QStringLiteral("SerialNo"), 2));
    WritePropertyRow(grid, 4, modMain::LoadText(textid::StationId), identityText(head, QStringLiteral("StationID"), 1));
    WritePropertyRow(grid, 5, modMain::LoadText(textid::UserId), identityText(head, QStringLiteral("UserID"), 0));
}

void WriteSnapshotIdentityRows(FlexGrid &grid, const logstore::HeadRow &head)
{
    WriteIdentityRows(grid, head, textid::SamplingDateTime, DateCell(DateOrNull(head, QStringLiteral("Dates"))));
    for (const int row : {6, 7})
        WritePropertyRow(grid, row, kNoValue, kNoValue);
}

void WriteCaptionRow(FlexGrid &grid, const QStringList &gasCaptions)
{
    QVariantList cells{modMain::LoadText(textid::GasFullScale)};
    for (const QString &caption : gasCaptions)
        cells << caption;
    SetGridRow(grid, kCaptionRow, 0, false, cells << QStringLiteral("Temperature"));
}

void FillSnapshotTable(DetailFill &fill, int cols, const QString &readingsTable, const ReadingsWriter &writeReadings)
{
    constexpr int kSnapshotRows = 10;
    StartPropertyTable(fill.grid, cols, kSnapshotRows);
    const dao::Recordset found = OpenLogHeadRow(fill);
    if (!found.atEnd()) {
        const logstore::HeadRow head(found);
        WriteSnapshotIdentityRows(fill.grid, head);
        const dao::Recordset newest = NewestDetailRows(fill, readingsTable, 1);
        if (!newest.atEnd()) {
            writeReadings(head, logstore::HeadRow(newest));
            MergeIdentityRows(fill.grid);
        }
    }
    FinishPropertyTable(fill.grid);
}

bool FillTrendTable(DetailFill &fill, const TrendTable &table, const ChannelRowsWriter &writeChannelRows)
{
    constexpr int kTrendColumns = 6;
    constexpr int kGases = 4;
    FlexGrid &grid = fill.grid;
    StartPropertyTable(grid, kTrendColumns, table.rows);
    const dao::Recordset found = OpenLogHeadRow(fill);
    if (found.atEnd())
        return false;
    const logstore::HeadRow head(found);
    WriteIdentityRows(grid, head, table.dateLabelId, table.dateText(head));
    WritePropertyRow(grid, 6, modMain::LoadText(textid::DataCount), WholeCell(head, QStringLiteral("Dcount")));
    WritePropertyRow(grid, 7, modMain::LoadText(textid::IntervalTime), WholeCell(head, QStringLiteral("Interval")));
    const std::vector<LogChannel> channels = ReadLogChannels(head, table.channelCount);
    QStringList captions;
    for (int n = 0; n < kGases; ++n)
        captions << channels[std::size_t(n)].Caption();
    WriteCaptionRow(grid, captions);
    writeChannelRows(head, channels);
    FinishPropertyTable(grid);
    MergeIdentityRows(grid);
    return true;
}

void MergeIdentityRows(FlexGrid &grid)
{
    for (int row = 1; row < grid.Rows(); ++row)
        grid.setMergeRow(row, row <= kLastIdentityRow);
}

void FinishPropertyTable(FlexGrid &grid)
{
    const int lastRow = grid.Rows() - 1;
    const int lastCol = grid.Cols() - 1;
    for (int col = 1; col <= lastCol; ++col)
        grid.setCellBackColor(kCaptionRow, col, kCaptionBack);
    grid.setColAlignment(-1, FlexGrid::flexAlignLeftCenter);
    grid.setCellAlignment(0, 0, 0, lastCol, FlexGrid::flexAlignCenterCenter);
    grid.setCellAlignment(kCaptionRow, 1, lastRow, lastCol, FlexGrid::flexAlignCenterCenter);
}

} // namespace logdetail
