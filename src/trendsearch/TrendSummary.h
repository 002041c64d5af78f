#pragma once

#include "instrument/GasChannels.h"

#include <QString>
#include <QVariant>
#include <QtGlobal>

#include <array>

class FlexGrid;
class GasChannelRecord;

// The parts that the summary grids of the trend logs share (interval trend, bar-hole log, alarm
// trend): a block of property rows (a label, and the value repeated across the other columns), a
// row of gas captions, and rows of per-gas statistics and alarm levels, one column per gas channel
// 0 to 3 and a last column for the temperature channel, which shows "*****" in every such row.
namespace trendsummary {

constexpr int kColumns = 6;
constexpr int kGasTitleRow = 8; // rows 0 to 7 are the property block
constexpr int kLevelRows = 5;   // Warning, Alarm, AlarmH, STEL, TWA

// Per gas channel 0 to 3.
using ChannelFlags = std::array<bool, instrument::kGasChannels>;

// Empties the grid (every row and column shown again) and gives it 6 columns and `rows` rows,
// with rows merging their equal neighbours where the row says so (finish).
void prepare(FlexGrid &grid, int rows);

// A property row: the label in column 0 and the value in every other column.
void writeProperty(FlexGrid &grid, int row, const QString &label, const QVariant &value);

// Row 8: "Gas(FullScale)", the captions of gas channels 0 to 3 and "Temperature".
void writeGasTitles(FlexGrid &grid, const GasChannelRecord &record);

// The cell of statistic or level `field` (GasChannelInfo) of gas channel `channel`, in the low
// range when the channel's LoFlag has `lowRangeBit` set (a LoFlag of no data, -101, has none).
QString gasCellText(const GasChannelRecord &record, qint16 channel, qint32 field, qint16 lowRangeBit);

// A row of one statistic or level: the label, the cell of each channel that `shown` holds and
// "-----" for the others, "*****" in the temperature column.
void writeGasRow(FlexGrid &grid, int row, const QString &label, const GasChannelRecord &record, qint32 field,
                 qint16 lowRangeBit, const ChannelFlags &shown);

// Gas channels 0 to 3 that are enabled (GasChannelInfo Enable).
ChannelFlags enabledChannels(const GasChannelRecord &record);

// "TWA ", followed by "(A-1H)" when the log's AH1 flag is set: the heading of the TWA level.
QString TwaLabel(const GasChannelRecord &record);

// The five level rows from `firstRow` for the enabled channels: Warning, Alarm, AlarmH (on the
// Alarm bit of LoFlag), STEL and "TWA " with "(A-1H)" when the log's AH1 flag is set.
void writeLevelRows(FlexGrid &grid, int firstRow, const GasChannelRecord &record);

// The formatting once every row is written: the gas captions' cells on light grey, the header
// row centred, the property rows left-aligned and merged, the gas cells centred.
void finish(FlexGrid &grid);

} // namespace trendsummary
