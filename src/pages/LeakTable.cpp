/*
 * Writes the readings of a leak check into the browse grid, one row per reading under a single
 * heading row. Six columns are fixed, and the layout code of the record adds up to two more gas
 * channels. Channel 0 is formatted with the range stored in each reading, while the further
 * channels use one scale per channel, prepared before the rows are written.
 */
#include "pages/LeakTable.h"

#include "core/TextResources.h"
#include "core/ValueCell.h"
#include "core/modGasCommon.h"
#include "pages/BrowsePage.h"
#include "platform/FlexGrid.h"
#include "platform/GridRows.h"
#include "platform/locale.h"
#include "platform/wincolor.h"
#include "records/BrowseDatasType.h"

#include <vector>

namespace {

// The further gas channels shown after channel 0, by the layout code of LeakChannels.
std::vector<qint16> furtherChannels(qint16 layout)
{
    // A layout code other than 1, 2 or 3 adds no channel, which leaves the six fixed columns.
    switch (layout) {
    case 1: return {3};
    case 2: return {1};
    case 3: return {1, 3};
    default: return {};
    }
}

QString logCaption(const clsLeak &record, qint16 channel)
{
    // The heading takes its range from the channel list and not from a reading, so an "OVER" cell
    // of channel 0 can name a different range than the heading above it.
    const auto field = [&](qint32 index) { return record.GasListInfo(channel, index); };
    return modGasCommon::MakeGasCaption(field(GasChannelInfo::Name).toString(), field(GasChannelInfo::Unit).toString(),
                                        field(GasChannelInfo::Full).toFloat(),
                                        qint16(field(GasChannelInfo::Point).toInt()));
}

// Channel 0 of reading `row` with the range stored with the reading; "OVER" is followed by that
// range as the channel's caption shows it: "OVER (100%LEL)".
QString firstChannelCell(const clsLeak &record, qint32 row)
{
    valuecell::ChannelScale scale;
    scale.decimals = record.GasPoint(row, 0);
    scale.fullScale = record.GasFullScale(row, 0);
    scale.unit = record.GasUnit(row, 0);
    const QString text = valuecell::ValueText(record.GasValue(row, 0), false, scale);
    if (text.toUpper() != QStringLiteral("OVER"))
        return text;
    const QString caption = modGasCommon::MakeGasCaption(record.GasListInfo(0, GasChannelInfo::Name).toString(),
                                                         scale.unit, scale.fullScale, scale.decimals);
    // If the caption has no bracket, indexOf gives -1 and mid then returns the whole caption, so
    // the name follows "OVER" as well.
    return QStringLiteral("OVER ") + caption.mid(caption.indexOf(QLatin1Char('(')));
}

} // namespace

void FillLeakTable(BrowsePage &page, BrowseDatasType &browse)
{
    FlexGrid &grid = *page.vfgBrowse;
    const clsLeak &record = browse.Leak();
    const std::vector<qint16> further = furtherChannels(LeakChannels(record));

    grid.ClearAll();
    // Layout code 3 gives 6 + 2 = 8 columns. A record without readings leaves just the heading
    // row.
    grid.setCols(6 + int(further.size()));
    grid.setRows(record.LeakCount() + 1);
    // The order must match the cells of each reading below: number, user, station, mode, date,
    // channel 0. The mode column has an empty heading.
    QVariantList header{modMain::LoadText(5620), modMain::LoadText(5610), modMain::LoadText(5609), QString(),
                        modMain::LoadText(5621), logCaption(record, 0)};
    std::vector<valuecell::ChannelScale> scales;
    for (const qint16 channel : further) {
        header << logCaption(record, channel);
        valuecell::ChannelScale scale = valuecell::channelScale(record, channel);
        // scales runs parallel to further, so scales[k] belongs to channel further[k].
        scale.upperLimit = 0;
        scales.push_back(scale);
    }
    SetGridRow(grid, 0, 0, false, header);

    const userlocale::GeneralDateFormat dates;
    const QColor baseYellow = wincolor::toQColor(wincolor::rgb(255, 255, 0));
    for (qint32 reading = 0; reading < record.LeakCount(); ++reading) {
        const int row = reading + 1;
        const QDateTime date = record.GasDate(reading);
        QVariantList cells{row, record.UserID(reading), record.StationID(reading), record.GasMode(reading),
                           dates.text(date), firstChannelCell(record, reading)};
        for (std::size_t k = 0; k < further.size(); ++k)
            cells << valuecell::ValueText(record.GasValue(reading, further[k]), false, scales[k]);
        SetGridRow(grid, row, 0, false, cells);
        grid.setRowData(row, date);
        if (record.GasMode(reading) == QStringLiteral("BASE")) {
            for (int col = 0; col < grid.Cols(); ++col)
                grid.setCellBackColor(row, col, baseYellow);
        }
    }

    // The order matters: the first call covers the whole grid, the second then sets column 1 to
    // the left, and the last centres the heading row again, column 1 included.
    grid.setColAlignment(-1, FlexGrid::flexAlignCenterCenter);
    grid.setColAlignment(1, FlexGrid::flexAlignLeftCenter);
    grid.setCellAlignment(0, 0, 0, grid.Cols() - 1, FlexGrid::flexAlignCenterCenter);
}
