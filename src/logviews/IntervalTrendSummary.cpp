/*
 * Fills the summary grid of an interval trend or bar-hole log from its loaded record.
 * FillIntervalSummary prepares the grid, writes the header properties in rows 0 to 7, then the gas
 * titles, statistics and alarm levels, and finishes the layout. The statistics share one set of
 * flags telling which channels have data. WriteSamplingPeriod and WriteDataCount are separate so
 * that the table of the same log can write those two rows again once it has walked the items.
 */
#include "logviews/IntervalTrendSummary.h"

#include "core/StatusCode.h"
#include "core/TextIds.h"
#include "core/TextResources.h"
#include "core/modMain.h"
#include "instrument/GasChannels.h"
#include "platform/FlexGrid.h"
#include "platform/GridRows.h"
#include "platform/locale.h"
#include "records/TrendLog.h"
#include "records/clsInterval.h"
#include "trendsearch/TrendSummary.h"

namespace {

using namespace trendsummary;

// The row numbers below belong to one fixed layout: a row that moves must move here, in the hidden
// rows and in the literal numbers further down.
constexpr int kRows = 19;
constexpr int kPeriodRow = 2;
constexpr int kDataCountRow = 6;
constexpr int kMaxDateRow = 11;
constexpr int kMinDateRow = 13;
constexpr int kFirstLevelRow = 14;
// The rows a bar-hole log hides: Avg, Warning, Alarm, AlarmH and STEL.
constexpr std::array<int, 5> kBarHoleHiddenRows{9, 14, 15, 16, 17};

// Gas channels 0 to 3 that have data: their Max is not -101.
ChannelFlags channelsWithData(const clsInterval &record)
{
    ChannelFlags withData{};
    // The maximum stands for the whole channel: when it holds the no-data code, the average, the
    // minimum and both times are left out as well.
    for (qint16 channel = 0; channel < instrument::kGasChannels; ++channel)
        withData[channel] = record.GasListInfo(channel, GasChannelInfo::Max).toFloat() != float(kNoDataCode);
    return withData;
}

// Row 11 or 13: the time of each channel's maximum or minimum.
void writeExtremeTimes(FlexGrid &grid, int row, const QString &label, const clsInterval &record,
                       const ChannelFlags &withData, qint32 valueField, qint32 dateField,
                       QString (*timeText)(float, const QDateTime &))
{
    QVariantList values{label};
    for (qint16 channel = 0; channel < instrument::kGasChannels; ++channel) {
        // The extreme value goes along with its date, so that timeText can let the text depend on
        // both. A channel without data gets dashes and its fields are not read.
        values << (withData[channel] ? timeText(record.GasListInfo(channel, valueField).toFloat(),
                                                record.GasListInfo(channel, dateField).toDateTime())
                                     : QStringLiteral("-----"));
    }
    // With the label and four channels before it, this fills the sixth and last column, which has
    // no time to show.
    values << QStringLiteral("*****");
    SetGridRow(grid, row, 0, false, values);
}

void writeStatistics(FlexGrid &grid, const clsInterval &record)
{
    // Worked out once for rows 9 to 13, so that a channel is shown or left out alike in all of
    // them.
    const ChannelFlags withData = channelsWithData(record);
    writeGasRow(grid, 9, modMain::LoadText(textid::Average), record, GasChannelInfo::Avr, LowRangeBit::Avr, withData);
    writeGasRow(grid, 10, modMain::LoadText(textid::Maximum), record, GasChannelInfo::Max, LowRangeBit::Max, withData);
    writeExtremeTimes(grid, kMaxDateRow, modMain::LoadText(textid::MaxDateTime), record, withData, GasChannelInfo::Max,
                      GasChannelInfo::MaxDate, modMain::MaxTimeText);
    writeGasRow(grid, 12, modMain::LoadText(textid::Minimum), record, GasChannelInfo::Min, LowRangeBit::Min, withData);
    writeExtremeTimes(grid, kMinDateRow, modMain::LoadText(textid::MinDateTime), record, withData, GasChannelInfo::Min,
                      GasChannelInfo::MinDate, modMain::MinTimeText);
}

} // namespace

void WriteSamplingPeriod(FlexGrid &grid, const clsInterval &record, const QDateTime &end,
                         const userlocale::GeneralDateFormat &dates)
{
    const bool lunchBreak = record.GasBaseInfo(LogBaseInfo::LunchBreak).toInt() != 0;
    // The note brings its own blanks on both sides; without a lunch break it is empty and the
    // start date is followed directly by the range text.
    const QString note =
        lunchBreak ? QLatin1Char(' ') + modMain::LoadText(textid::AfterLunchBreak) + QLatin1Char(' ') : QString();
    const QString period = dates.text(record.GasBaseInfo(LogBaseInfo::Dates).toDateTime()) + note
                           + modMain::LoadText(textid::RangeTo) + dates.text(end);
    writeProperty(grid, kPeriodRow, modMain::LoadText(textid::SamplingDateTime), period);
}

void WriteDataCount(FlexGrid &grid, qint64 count)
{
    writeProperty(grid, kDataCountRow, modMain::LoadText(textid::DataCount), count);
}

void FillIntervalSummary(FlexGrid &grid, const clsInterval &record, LogType types)
{
    prepare(grid, kRows);
    // The rows are hidden, not removed, so the row numbers hold for both log types and the code
    // below writes them in either case.
    if (types == LogType::BarHole) {
        for (const int row : kBarHoleHiddenRows)
            grid.setRowHidden(row, true);
    }

    const userlocale::GeneralDateFormat dates;
    const auto header = [&record](qint32 index) { return record.GasBaseInfo(index); };
    // The record marks a missing end with EmptyDate. It is turned into an invalid date-time below,
    // so that the period stops after " to " and does not show the placeholder date.
    const QDateTime end = header(LogBaseInfo::Last).toDateTime();
    writeProperty(grid, 0, modMain::LoadText(textid::PropertyHeading), modMain::LoadText(textid::ValueHeading));
    writeProperty(grid, 1, modMain::LoadText(textid::NameLabel), header(LogBaseInfo::Names));
    WriteSamplingPeriod(grid, record, end == logfields::EmptyDate() ? QDateTime() : end, dates);
    writeProperty(grid, 3, modMain::LoadText(textid::SerialNo), header(LogBaseInfo::SerialNo));
    writeProperty(grid, 4, modMain::LoadText(textid::StationId), header(LogBaseInfo::StationID));
    writeProperty(grid, 5, modMain::LoadText(textid::UserId), header(LogBaseInfo::UserID));
    if (types == LogType::IntervalTrend)
        WriteDataCount(grid, qint64(record.DataCount()) + record.EventCount());
    else
        writeProperty(grid, kDataCountRow, QStringLiteral("-----"), QStringLiteral("-----"));
    writeProperty(grid, 7, modMain::LoadText(textid::IntervalTime), header(LogBaseInfo::Interval));

    writeGasTitles(grid, record);
    writeStatistics(grid, record);
    writeLevelRows(grid, kFirstLevelRow, record);
    finish(grid);
    // Left alignment for the two time rows comes after finish, so that the general layout cannot
    // replace it.
    for (const int row : {kMaxDateRow, kMinDateRow})
        grid.setCellAlignment(row, 0, row, grid.Cols() - 1, FlexGrid::flexAlignLeftCenter);
}
