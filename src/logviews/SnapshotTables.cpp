/*
 * Lays the readings of a snapshot record out on the data view's grid, in one form for snap logs
 * and another for benzene select logs. Both fillers clear and size the grid, write the heading
 * row, then write the readings from texts that the snapshotcells and valuecell helpers make.
 * readingHead gives the four leading cells they share. The alignment comes last because it spans
 * the grid's final rows and columns.
 */
#include "logviews/SnapshotTables.h"

#include "core/StatusCodeColor.h"
#include "core/TextIds.h"
#include "core/TextResources.h"
#include "core/ValueCell.h"
#include "core/modGasCommon.h"
#include "instrument/GasChannels.h"
#include "logviews/SnapshotCells.h"
#include "platform/FlexGrid.h"
#include "platform/GridRows.h"
#include "platform/locale.h"
#include "platform/wincolor.h"
#include "records/clsSnapShot.h"

#include <optional>

namespace {

using snapshotcells::kConcentrationMode;
// Equals the number of cells readingHead returns; the status colours land in the wrong columns if
// the two differ.
constexpr int kFirstGasColumn = 4;
// The caption that stands for a channel without a name. It is compared with captions to find a
// named channel and also serves as the heading when there is none.
const QString kNoCaption = QStringLiteral("----(---)");

// Needs the grid at its final size, since the cell range is taken from Rows() and Cols().
void align(FlexGrid &grid)
{
    grid.setColAlignment(-1, FlexGrid::flexAlignCenterCenter);
    grid.setColAlignment(1, FlexGrid::flexAlignLeftCenter);
    grid.setCellAlignment(0, 0, grid.Rows() - 1, grid.Cols() - 1, FlexGrid::flexAlignCenterCenter);
}

// The record counts readings from 0, the table from 1.
QVariantList readingHead(const clsSnapShot &record, qint32 reading, const QString &dateText)
{
    return {reading + 1, record.UserID(reading), record.StationID(reading), dateText};
}

} // namespace

// Reading r takes rows 2r + 1 and 2r + 2 below the heading, so three readings need 7 rows and the
// last one stands in rows 5 and 6. A record without readings leaves the heading alone.
void FillSnapTable(FlexGrid &grid, const clsSnapShot &record)
{
    grid.ClearAll();
    // Four leading cells plus one column for each of the five channels.
    grid.setCols(9);
    grid.setRows(2 * record.SnapCount() + 1);
    QVariantList header{modMain::LoadText(textid::NumberHeading), modMain::LoadText(textid::UserId),
                        modMain::LoadText(textid::StationId), modMain::LoadText(textid::DateTimeHeading)};
    for (qint16 channel = 0; channel < instrument::kGasChannels; ++channel)
        header << modGasCommon::GasCaption(&record, channel);
    header << QStringLiteral("Temparatue");
    SetGridRow(grid, 0, 0, false, header);

    // Worked out once for the whole log and then indexed by channel for every reading.
    const std::array<valuecell::ChannelScale, instrument::kChannels> scales = snapshotcells::ReadingScales(record);
    const userlocale::GeneralDateFormat dates;
    for (qint32 reading = 0; reading < record.SnapCount(); ++reading) {
        const int valueRow = 2 * reading + 1;
        const QDateTime date = record.GasDate(reading);
        QVariantList values = readingHead(record, reading, dates.text(date));
        // Four empty cells keep each status under the value of its own channel.
        QVariantList statuses{QString(), QString(), QString(), QString()};
        for (qint16 channel = 0; channel < instrument::kChannels; ++channel) {
            const valuecell::ChannelScale &scale = scales[std::size_t(channel)];
            values << snapshotcells::ReadingText(record, channel, reading, scale);
            const qint16 code = snapshotcells::StatusCode(record, channel, reading);
            statuses << valuecell::CodeText(code, scale.decimals);
            // The temperature status is never coloured, and 0 means a code has no colour. For
            // channel 2 of reading 1 the coloured cell is row 4, column 6.
            const quint32 colour = channel < instrument::kGasChannels ? StatusCodeColor(code, 0) : 0;
            if (colour != 0)
                grid.setCellBackColor(valueRow + 1, kFirstGasColumn + channel, wincolor::toQColor(colour));
        }
        SetGridRow(grid, valueRow, 0, false, values);
        SetGridRow(grid, valueRow + 1, 0, false, statuses);
        // Both rows carry the date, so either one leads back to its reading.
        grid.setRowData(valueRow, date);
        grid.setRowData(valueRow + 1, date);
    }
    align(grid);
}

namespace {

// The first channel from 0 to 4 that has a name; none when no channel has one.
std::optional<qint16> benzeneChannel(const clsSnapShot &record)
{
    for (qint16 channel = 0; channel < instrument::kChannels; ++channel) {
        // A channel counts as named when its caption is anything but the placeholder.
        if (modGasCommon::GasCaption(&record, channel) != kNoCaption)
            return channel;
    }
    return std::nullopt;
}

} // namespace

// Reading r takes row r + 1. The channel is chosen once for the log, so all rows show the same
// one.
void FillBenzeneTable(FlexGrid &grid, const clsSnapShot &record)
{
    const std::optional<qint16> channel = benzeneChannel(record);
    grid.ClearAll();
    grid.setCols(6);
    grid.setRows(record.SnapCount() + 1);
    SetGridRow(grid, 0, 0, false,
               {modMain::LoadText(textid::NumberHeading), modMain::LoadText(textid::UserId),
                modMain::LoadText(textid::StationId), modMain::LoadText(textid::DateTimeHeading),
                modMain::LoadText(textid::DataHeading),
                channel ? modGasCommon::GasCaption(&record, *channel) : kNoCaption});

    // Set exactly when the channel is, so the test of scale in the loop also guards the use of
    // *channel there.
    const std::optional<valuecell::ChannelScale> scale =
        channel ? std::optional(snapshotcells::PlainScale(record, *channel)) : std::nullopt;
    const userlocale::GeneralDateFormat dates;
    for (qint32 reading = 0; reading < record.SnapCount(); ++reading) {
        const QDateTime date = record.GasDate(reading);
        QVariantList cells = readingHead(record, reading, dates.text(date));
        // Any mode other than kConcentrationMode is shown as STEL.
        cells << modMain::LoadText(record.LunchBreak(reading) == kConcentrationMode ? textid::ConcentrationMode
                                                                                    : textid::StelMode);
        cells << (scale ? valuecell::ValueText(record.GasValue(*channel, reading), false, *scale)
                        : QStringLiteral("-----"));
        SetGridRow(grid, reading + 1, 0, false, cells);
        grid.setRowData(reading + 1, date);
    }
    align(grid);
}
