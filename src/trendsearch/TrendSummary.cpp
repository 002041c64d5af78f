/*
 * Fills and formats the summary grid of a trend log, and makes the cell text that the export code
 * uses as well. A caller starts with prepare, which clears and sizes the grid, then writes the
 * rows, and ends with finish, which formats up to the row and column counts it finds. Nothing is
 * remembered between calls: the grid and the record carry all the state.
 */
#include "trendsearch/TrendSummary.h"

#include "core/TextIds.h"
#include "core/TextResources.h"
#include "core/ValueCell.h"
#include "core/modGasCommon.h"
#include "platform/FlexGrid.h"
#include "platform/GridRows.h"
#include "platform/wincolor.h"
#include "records/GasChannelRecord.h"

namespace trendsummary {

namespace {

const QString kNotShown = QStringLiteral("-----");
const QString kTemperatureCell = QStringLiteral("*****");

} // namespace

QString TwaLabel(const GasChannelRecord &record)
{
    const bool ah1 = record.GasBaseInfo(LogBaseInfo::AH1).toInt() != 0;
    // The text gets its argument in both cases, an empty one when AH1 is 0, so the label is built
    // the same way with and without the mark.
    return modMain::LoadText(textid::TwaLevel, {ah1 ? modMain::LoadText(textid::A1hMark) : QString()});
}

void prepare(FlexGrid &grid, int rows)
{
    grid.ClearAll();
    grid.setCols(kColumns);
    grid.setRows(rows);
    grid.setMergeCells(FlexGrid::flexMergeRestrictRows);
}

void writeProperty(FlexGrid &grid, int row, const QString &label, const QVariant &value)
{
    // Repeating the value over columns 1 to 5 is what lets finish turn them into one wide cell,
    // since merging joins equal neighbours.
    SetGridRow(grid, row, 0, true, {label, value});
}

void writeGasTitles(FlexGrid &grid, const GasChannelRecord &record)
{
    // The label column, four gas captions and the temperature title make up the 6 columns of the
    // grid.
    QVariantList titles{modMain::LoadText(textid::GasFullScale)};
    for (qint16 channel = 0; channel < instrument::kGasChannels; ++channel)
        titles << modGasCommon::GasCaption(&record, channel);
    titles << QStringLiteral("Temperature");
    SetGridRow(grid, kGasTitleRow, 0, false, titles);
}

QString gasCellText(const GasChannelRecord &record, qint16 channel, qint32 field, qint16 lowRangeBit)
{
    const float value = record.GasListInfo(channel, field).toFloat();
    // A plain bit test would not do here: -101, which stands for no data, has bits set as a binary
    // number (-101 & 1 is 1) and would read as low range.
    const bool lowRange =
        valuecell::inLowRange(record.GasListInfo(channel, GasChannelInfo::LoFlag).toInt(), lowRangeBit);
    return valuecell::ValueText(value, lowRange, valuecell::channelScale(record, channel));
}

void writeGasRow(FlexGrid &grid, int row, const QString &label, const GasChannelRecord &record, qint32 field,
                 qint16 lowRangeBit, const ChannelFlags &shown)
{
    QVariantList values{label};
    // The record is not read for a channel that is not shown, so its stored level never reaches
    // the grid.
    for (qint16 channel = 0; channel < instrument::kGasChannels; ++channel)
        values << (shown[channel] ? gasCellText(record, channel, field, lowRangeBit) : kNotShown);
    values << kTemperatureCell;
    SetGridRow(grid, row, 0, false, values);
}

ChannelFlags enabledChannels(const GasChannelRecord &record)
{
    ChannelFlags enabled{};
    for (qint16 channel = 0; channel < instrument::kGasChannels; ++channel)
        enabled[channel] = record.GasListInfo(channel, GasChannelInfo::Enable).toBool();
    return enabled;
}

void writeLevelRows(FlexGrid &grid, int firstRow, const GasChannelRecord &record)
{
    struct Level
    {
        QString label;
        qint32 field;
        qint16 lowRangeBit;
    };
    // The size is fixed at kLevelRows: a sixth entry would not compile, but with only four the
    // last row would be written with an empty label and field 0. Change the constant and the list
    // together.
    const std::array<Level, kLevelRows> levels{{
        {modMain::LoadText(textid::WarningLevel), GasChannelInfo::Warning, LowRangeBit::Warning},
        {modMain::LoadText(textid::AlarmLevel), GasChannelInfo::Alarm, LowRangeBit::Alarm},
        {modMain::LoadText(textid::AlarmHigh), GasChannelInfo::Third, LowRangeBit::Alarm},
        {modMain::LoadText(textid::StelLevel), GasChannelInfo::Stel, LowRangeBit::Stel},
        {TwaLabel(record), GasChannelInfo::Twa, LowRangeBit::Twa},
    }};
    const ChannelFlags enabled = enabledChannels(record);
    for (int k = 0; k < kLevelRows; ++k)
        writeGasRow(grid, firstRow + k, levels[k].label, record, levels[k].field, levels[k].lowRangeBit, enabled);
}

void finish(FlexGrid &grid)
{
    const int lastRow = grid.Rows() - 1;
    const int lastCol = grid.Cols() - 1;
    const QColor captionGrey = wincolor::toQColor(wincolor::rgb(224, 224, 224));
    for (int col = 1; col <= lastCol; ++col)
        grid.setCellBackColor(kGasTitleRow, col, captionGrey);
    grid.setCellAlignment(0, 0, 0, lastCol, FlexGrid::flexAlignCenterCenter);
    // The areas leave out column 0 from the gas title row down, so those labels keep the alignment
    // they had.
    grid.setCellAlignment(1, 0, kGasTitleRow - 1, lastCol, FlexGrid::flexAlignLeftCenter);
    grid.setCellAlignment(kGasTitleRow, 1, lastRow, lastCol, FlexGrid::flexAlignCenterCenter);
    // Only the property rows merge. In the gas rows two channels with equal texts, such as "-----"
    // side by side, would otherwise run into one cell.
    for (int row = 0; row <= lastRow; ++row)
        grid.setMergeRow(row, row < kGasTitleRow);
}

} // namespace trendsummary
