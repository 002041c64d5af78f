/*
 * Writes the snap, benzene-select and leak-check logs as export lines. Each export starts with the
 * same head, then writes a heading line and walks the readings in stored order. A snap reading
 * takes two lines, values above status codes; the other two logs take one line for each reading.
 * Headings and rows are put together separately, so a column added, moved or removed in one needs
 * the same change in the other.
 */
#include "logviews/SnapshotExport.h"

#include "core/ExportLines.h"
#include "core/TextIds.h"
#include "core/TextResources.h"
#include "core/ValueCell.h"
#include "core/modGasCommon.h"
#include "instrument/GasChannels.h"
#include "logviews/LeakCells.h"
#include "logviews/SnapshotCells.h"
#include "platform/GridRows.h"
#include "platform/locale.h"
#include "records/clsLeak.h"
#include "records/clsSnapShot.h"

namespace dataexport {

namespace {

using snapshotcells::kConcentrationMode;

// The title, the property rows of the power-on span and the serial number, and the empty line.
void writeHead(ExportLines &out, const GasChannelRecord &record, int titleId,
               const userlocale::SeparatedDateFormat &dates)
{
    // Uses the caller's formatter, so the power-on span and the dates of the rows are written
    // alike.
    const auto date = [&](qint32 index) { return dates.withYear(record.GasBaseInfo(index).toDateTime()); };
    out.title(modMain::LoadText(titleId));
    out.property(modMain::LoadText(textid::PropertyHeading), modMain::LoadText(textid::ValueHeading));
    out.property(modMain::LoadText(textid::SamplingDateTime),
                 date(LogBaseInfo::PowerOnStart) + QStringLiteral(" - ") + date(LogBaseInfo::PowerOnEnd));
    out.property(modMain::LoadText(textid::SerialNo), GridCellText(record.GasBaseInfo(LogBaseInfo::SerialNo)));
    out.emptyLine();
}

// The first headings of every snapshot table: "No", "User ID", "Station ID".
QStringList identityHeadings()
{
    return {modMain::LoadText(textid::NumberHeading), modMain::LoadText(textid::UserId),
            modMain::LoadText(textid::StationId)};
}

// The first of channels 0 to 3 that is enabled; channel 4 when none is.
qint16 benzeneChannel(const clsSnapShot &record)
{
    // The order of the channels decides: with channels 1 and 2 both enabled and 0 off, the answer
    // is 1. The temperature's own enable flag is not asked, as it is only the fallback.
    for (qint16 channel = 0; channel < instrument::kGasChannels; ++channel) {
        if (record.GasListInfo(channel, GasChannelInfo::Enable).toBool())
            return channel;
    }
    return GasChannelSource::kTemperatureChannel;
}

} // namespace

void WriteSnapExport(ExportLines &out, const clsSnapShot &record)
{
    const userlocale::SeparatedDateFormat dates;
    writeHead(out, record, textid::SnapLog, dates);
    QStringList heading = identityHeadings() << modMain::LoadText(textid::DateTimeHeading);
    for (qint16 channel = 0; channel < instrument::kChannels; ++channel)
        heading << modGasCommon::GasCaption(&record, channel);
    out.write(heading);

    // The scales depend on the channel and not on the row, so they are made once before the walk.
    const auto scales = snapshotcells::ReadingScales(record);
    for (qint32 row = 0; row < record.SnapCount(); ++row) {
        QStringList readings{QString::number(row + 1), record.UserID(row), record.StationID(row),
                             dates.withYear(record.GasDate(row))};
        // Four empty cells stand below the number, user, station and date, which puts each status
        // code under its own reading.
        QStringList statuses{QString(), QString(), QString(), QString()};
        for (qint16 channel = 0; channel < instrument::kChannels; ++channel) {
            const valuecell::ChannelScale &scale = scales[std::size_t(channel)];
            readings << snapshotcells::ReadingText(record, channel, row, scale);
            statuses << valuecell::CodeText(snapshotcells::StatusCode(record, channel, row), scale.decimals);
        }
        out.write(readings);
        out.write(statuses);
    }
}

void WriteBenzeneExport(ExportLines &out, const clsSnapShot &record)
{
    const userlocale::SeparatedDateFormat dates;
    // Chosen once for the whole log: the scale, the last heading and the value in each row must
    // all belong to this same channel.
    const qint16 channel = benzeneChannel(record);
    const valuecell::ChannelScale scale = snapshotcells::PlainScale(record, channel);
    writeHead(out, record, textid::BenzeneSelect, dates);
    out.write(identityHeadings() << modMain::LoadText(textid::DateTimeHeading) << modMain::LoadText(textid::DataHeading)
                                 << modGasCommon::GasCaption(&record, channel));
    for (qint32 row = 0; row < record.SnapCount(); ++row) {
        // The mode is looked up for each row, so one log can mix both. Only kConcentrationMode
        // gives the concentration text; any other stored value is written as the STEL mode.
        out.write({QString::number(row + 1), record.UserID(row), record.StationID(row),
                   dates.withYear(record.GasDate(row)),
                   modMain::LoadText(record.LunchBreak(row) == kConcentrationMode ? textid::ConcentrationMode
                                                                                  : textid::StelMode),
                   valuecell::ValueText(record.GasValue(channel, row), false, scale)});
    }
}

void WriteLeakExport(ExportLines &out, const clsLeak &record)
{
    const userlocale::SeparatedDateFormat dates;
    // The same object gives the captions and the cells, which keeps the leak columns in step
    // between heading and rows.
    const LeakColumns columns(record);
    writeHead(out, record, textid::LeakCheckSnapLog, dates);
    // The empty heading stands over the gas mode, which the rows place between the station and the
    // date; without it the later headings would shift one column to the left.
    out.write(identityHeadings() << QString() << modMain::LoadText(textid::DateTimeHeading) << columns.captions());
    // Readings are indexed from 0 but numbered from 1 in the first column.
    for (qint32 reading = 0; reading < record.LeakCount(); ++reading) {
        out.write(QStringList{QString::number(reading + 1), record.UserID(reading), record.StationID(reading),
                              record.GasMode(reading), dates.withYear(record.GasDate(reading))}
                  << columns.cells(reading));
    }
}

} // namespace dataexport
