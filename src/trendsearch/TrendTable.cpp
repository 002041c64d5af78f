/*
 * Makes the header, alignment and row texts that trend tables have in common. SampleTexts reads
 * the channel scales once in its constructor and formats samples from that copy, so a long table
 * does not go back to the record's settings for each cell.
 */
#include "trendsearch/TrendTable.h"

#include "core/TextIds.h"
#include "core/TextResources.h"
#include "core/modGasCommon.h"
#include "platform/FlexGrid.h"
#include "platform/GridRows.h"
#include "platform/WallClock.h"
#include "records/GasChannelRecord.h"

namespace trendtable {

namespace {

constexpr int kDateColumn = 1;

} // namespace

bool isPastEnd(const QDateTime &date)
{
    // Built on the first call and kept. The comparison is strict, so a sample at exactly 23:59:59
    // on the last day still counts as usable.
    static const QDateTime kLastUsable = wallclock::at(QDate(2099, 12, 31), QTime(23, 59, 59));
    return date > kLastUsable;
}

void writeHeader(FlexGrid &grid, const GasChannelRecord &record, const QString &lastCaption)
{
    QVariantList header{modMain::LoadText(textid::NumberHeading), modMain::LoadText(textid::DateTimeHeading)};
    for (qint16 channel = 0; channel < GasChannelSource::kTemperatureChannel; ++channel)
        header << modGasCommon::GasCaption(&record, channel);
    header << lastCaption;
    SetGridRow(grid, 0, 0, false, header);
}

void align(FlexGrid &grid)
{
    // Column -1 addresses all columns, so this call has to come first; the date column and the
    // header row then override it.
    grid.setColAlignment(-1, FlexGrid::flexAlignCenterCenter);
    grid.setColAlignment(kDateColumn, FlexGrid::flexAlignLeftCenter);
    grid.setCellAlignment(0, 0, 0, grid.Cols() - 1, FlexGrid::flexAlignCenterCenter);
}

SampleTexts::SampleTexts(const GasChannelRecord &record)
{
    for (int channel = 0; channel < instrument::kChannels; ++channel)
        m_scales[std::size_t(channel)] = valuecell::channelScale(record, qint16(channel));
    // Must follow the loop, which would otherwise put the record's limit back. With an upper limit
    // of 0 the temperature is not reported as over range.
    m_scales[GasChannelSource::kTemperatureChannel].upperLimit = 0;
}

QString SampleTexts::text(int channel, float value, qint16 loFlag) const
{
    return valuecell::SampleText(value, valuecell::inLowRange(loFlag, 1 << channel), m_scales[std::size_t(channel)]);
}

QVariantList SampleTexts::row(qint64 number, const QString &dateText,
                              const std::array<float, instrument::kChannels> &values, qint16 loFlag) const
{
    // Two leading cells and five readings give the 7 columns of the table.
    QVariantList cells{number, dateText};
    for (int channel = 0; channel < instrument::kChannels; ++channel)
        cells << text(channel, values[std::size_t(channel)], loFlag);
    return cells;
}

} // namespace trendtable
