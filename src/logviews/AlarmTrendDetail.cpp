/*
 * Fills the detail grid of one alarm trend from two sources, its head row and its trend file.
 * FillTrendTable calls back with the head row and the channels; the callback builds the file path,
 * reads the values at the alarm record, then writes the reading row and the level rows. A path
 * that cannot be built or a file that cannot be read travels as an empty path or an empty
 * optional, and ends as a notice in the fill.
 */
#include "logviews/AlarmTrendDetail.h"

#include "core/TextIds.h"
#include "core/TextResources.h"
#include "core/modTrendFile.h"
#include "instrument/GasChannels.h"
#include "logviews/PropertyTable.h"
#include "logviews/TrendLevelRows.h"
#include "platform/FlexGrid.h"
#include "platform/GridRows.h"
#include "records/LogStore.h"
#include "records/TrendLog.h"

namespace logdetail {

namespace {

constexpr int kRows = 15;
constexpr qint32 kAlarmRecord = 361;
constexpr int kValueRow = 9;
constexpr int kFirstLevelRow = 10;
constexpr float kNoData = -101;

QString trendFilePath(const logstore::HeadRow &head)
{
    // A Null log number leaves no file to name; the empty path makes ReadAlarmPointValues return
    // nothing, which leads to the notice.
    if (head.isNull(QStringLiteral("LogNo")))
        return {};
    return trendlog::TrendDatFilePath(head.text(QStringLiteral("FolderID"), QString()),
                                      head.text(QStringLiteral("Names"), QString()), logtype::Code(LogType::AlarmTrend),
                                      head.int32(QStringLiteral("LogNo"), 0));
}

QString alarmDateText(const logstore::HeadRow &head)
{
    return DateCell(DateOrNull(head, QStringLiteral("Dates")));
}

} // namespace

std::optional<std::array<float, instrument::kChannels>> ReadAlarmPointValues(const QString &trendFilePath)
{
    modTrendFile::TrendFileReader file;
    if (trendFilePath.isEmpty() || !file.open(trendFilePath))
        return std::nullopt;
    std::array<float, instrument::kChannels> values;
    // Filled before the read, since a file of, say, 200 records skips the loop and returns the
    // array as it stands.
    values.fill(kNoData);
    if (file.RecordCount() >= kAlarmRecord)
        for (qint16 channel = 1; channel <= instrument::kChannels; ++channel)
            file.ReadTrendValue(kAlarmRecord, channel, values[std::size_t(channel - 1)]);
    return values;
}

void FillAlarmTrendDetail(DetailFill &fill)
{
    FlexGrid &grid = fill.grid;
    const TrendTable table{.rows = kRows,
                           .dateLabelId = textid::AlarmDateTime,
                           .dateText = alarmDateText,
                           .channelCount = instrument::kChannels};
    FillTrendTable(fill, table, [&](const logstore::HeadRow &head, const std::vector<LogChannel> &channels) {
        const std::optional<std::array<float, instrument::kChannels>> values =
            ReadAlarmPointValues(trendFilePath(head));
        if (values) {
            QVariantList cells{modMain::LoadText(textid::ValueHeading)};
            for (int n = 0; n < instrument::kChannels; ++n)
                cells << channels[std::size_t(n)].Reading((*values)[std::size_t(n)], 0);
            SetGridRow(grid, kValueRow, 0, false, cells);
        } else {
            SetGridRow(grid, kValueRow, 0, true, {kNoValue});
            fill.notice = dataaccess::Notice{modMain::LoadText(textid::TrendDataNotFound),
                                             modMain::LoadText(textid::TrendSearch), dialogs::Icon::Information};
        }
        // Written in both cases, because the levels are taken from the head row and not from the
        // trend file.
        WriteLevelRows(grid, head, std::span(channels).first(instrument::kGasChannels), kFirstLevelRow);
    });
}

} // namespace logdetail
