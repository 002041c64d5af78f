#include "logviews/PropertyTable.h"

#include "core/TextIds.h"
#include "core/TextResources.h"
#include "core/modMain.h"
#include "instrument/GasChannels.h"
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

// Sizes the table, lets equal cells merge only in flagged rows, and writes row 0: "Property" and
// "Value" four times (as many as there are columns), merged.
void startPropertyTable(FlexGrid &grid, int cols, int rows)
{
    grid.setCols(cols);
    grid.setRows(rows);
    grid.setMergeCells(FlexGrid::flexMergeRestrictRows);
    const QString value = modMain::LoadText(textid::ValueHeading);
    SetGridRow(grid, 0, 0, false, {modMain::LoadText(textid::PropertyHeading), value, value, value, value});
    grid.setMergeRow(0, true);
}

// A label and its value repeated into every column to the right.
void writePropertyRow(FlexGrid &grid, int row, const QString &label, const QString &value)
{
    SetGridRow(grid, row, 0, true, {label, value});
}

// Rows 1 to 5 from a Log_Head row: the name, the date row (label text `dateLabelId`, `dateText`),
// the serial number, station and user, dashed when empty.
void writeIdentityRows(FlexGrid &grid, const logstore::HeadRow &head, int dateLabelId, const QString &dateText)
{
    writePropertyRow(grid, 1, modMain::LoadText(textid::NameLabel), head.text(QStringLiteral("Names"), QString()));
    writePropertyRow(grid, 2, modMain::LoadText(dateLabelId), dateText);
    writePropertyRow(grid, 3, modMain::LoadText(textid::SerialNo), identityText(head, QStringLiteral("SerialNo"), 2));
    writePropertyRow(grid, 4, modMain::LoadText(textid::StationId), identityText(head, QStringLiteral("StationID"), 1));
    writePropertyRow(grid, 5, modMain::LoadText(textid::UserId), identityText(head, QStringLiteral("UserID"), 0));
}

// Rows 1 to 7 of a snapshot log (snap, leak-check and benzene select): the identity with the date
// of the log (`Dates`), then rows 6 and 7 as "-----" across the row, label included, for the data
// count and interval that a snapshot does not have.
void writeSnapshotIdentityRows(FlexGrid &grid, const logstore::HeadRow &head)
{
    writeIdentityRows(grid, head, textid::SamplingDateTime, DateCell(DateOrNull(head, QStringLiteral("Dates"))));
    for (const int row : {6, 7})
        writePropertyRow(grid, row, kNoValue, kNoValue);
}

// Merge flags on for rows 1 to 7, off from row 8 to the last.
void mergeIdentityRows(FlexGrid &grid)
{
    for (int row = 1; row < grid.Rows(); ++row)
        grid.setMergeRow(row, row <= kLastIdentityRow);
}

// The closing format: row 8 light grey from column 1, every column left-aligned, row 0 and the
// block from (8, 1) to the last cell centred.
void finishPropertyTable(FlexGrid &grid)
{
    const int lastRow = grid.Rows() - 1;
    const int lastCol = grid.Cols() - 1;
    for (int col = 1; col <= lastCol; ++col)
        grid.setCellBackColor(kCaptionRow, col, kCaptionBack);
    grid.setColAlignment(-1, FlexGrid::flexAlignLeftCenter);
    grid.setCellAlignment(0, 0, 0, lastCol, FlexGrid::flexAlignCenterCenter);
    grid.setCellAlignment(kCaptionRow, 1, lastRow, lastCol, FlexGrid::flexAlignCenterCenter);
}

} // namespace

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
    startPropertyTable(fill.grid, cols, kSnapshotRows);
    const dao::Recordset found = OpenLogHeadRow(fill);
    if (!found.atEnd()) {
        const logstore::HeadRow head(found);
        writeSnapshotIdentityRows(fill.grid, head);
        const dao::Recordset newest = NewestDetailRows(fill, readingsTable, 1);
        if (!newest.atEnd()) {
            writeReadings(head, logstore::HeadRow(newest));
            mergeIdentityRows(fill.grid);
        }
    }
    finishPropertyTable(fill.grid);
}

bool FillTrendTable(DetailFill &fill, const TrendTable &table, const ChannelRowsWriter &writeChannelRows)
{
    constexpr int kTrendColumns = 6;
    FlexGrid &grid = fill.grid;
    startPropertyTable(grid, kTrendColumns, table.rows);
    const dao::Recordset found = OpenLogHeadRow(fill);
    if (found.atEnd())
        return false;
    const logstore::HeadRow head(found);
    writeIdentityRows(grid, head, table.dateLabelId, table.dateText(head));
    writePropertyRow(grid, 6, modMain::LoadText(textid::DataCount), WholeCell(head, QStringLiteral("Dcount")));
    writePropertyRow(grid, 7, modMain::LoadText(textid::IntervalTime), WholeCell(head, QStringLiteral("Interval")));
    const std::vector<LogChannel> channels = ReadLogChannels(head, table.channelCount);
    QStringList captions;
    for (int n = 0; n < instrument::kGasChannels; ++n)
        captions << channels[std::size_t(n)].Caption();
    WriteCaptionRow(grid, captions);
    writeChannelRows(head, channels);
    finishPropertyTable(grid);
    mergeIdentityRows(grid);
    return true;
}

} // namespace logdetail
