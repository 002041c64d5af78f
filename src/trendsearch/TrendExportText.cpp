/*
 * Builds the text of an alarm trend in memory and returns it as one string. A local ExportLines
 * quotes and joins the fields of a line, and the helpers append the properties, the levels and the
 * samples through it. The order in which they are called is the layout of the text. Where the text
 * goes is left to the caller.
 */
#include "trendsearch/TrendExportText.h"

#include "core/CsvField.h"
#include "core/TextResources.h"
#include "core/modGasCommon.h"
#include "platform/GridRows.h"
#include "platform/locale.h"
#include "records/LogFields.h"
#include "records/clsAlarm.h"
#include "trendsearch/TrendSummary.h"
#include "trendsearch/TrendTable.h"

#include <QStringList>

namespace {

const QString kLineEnd = QStringLiteral("\r\n");
constexpr qint16 kTemperatureChannel = trendtable::kChannels - 1;

// Lines of separated fields.
class ExportLines
{
public:
    explicit ExportLines(const QString &separator) : m_separator(separator) {}

    void add(const QStringList &fields)
    {
        QStringList quoted;
        quoted.reserve(fields.size());
        // Quoting comes before joining, so a separator inside a field is protected while the
        // separators that join() puts between fields stay bare.
        for (const QString &field : fields)
            quoted << CsvField(field, m_separator);
        // An empty list joins to nothing and adds just the line end, which is how the blank line
        // between levels and samples is made.
        m_text += quoted.join(m_separator) + kLineEnd;
    }

    const QString &text() const { return m_text; }

private:
    QString m_separator;
    QString m_text;
};

void addProperties(ExportLines &lines, const clsAlarm &record)
{
    const auto header = [&record](qint32 index) { return GridCellText(record.GasBaseInfo(index)); };
    lines.add({modMain::LoadText(5604), modMain::LoadText(5605)});
    lines.add({modMain::LoadText(5606), header(LogBaseInfo::Names)});
    // The date is formatted with the user's separators, while the other header values take the
    // text a grid cell would show.
    lines.add({modMain::LoadText(5616), userlocale::SeparatedDateFormat().withYear(record.GasBaseInfo(LogBaseInfo::Dates).toDateTime())});
    lines.add({modMain::LoadText(5608), header(LogBaseInfo::SerialNo)});
    lines.add({modMain::LoadText(5609), header(LogBaseInfo::StationID)});
    lines.add({modMain::LoadText(5610), header(LogBaseInfo::UserID)});
    lines.add({modMain::LoadText(5611), QString::number(record.DataCount())});
    lines.add({modMain::LoadText(5612), header(LogBaseInfo::Interval)});
}

void addLevels(ExportLines &lines, const clsAlarm &record)
{
    const auto levels = trendsummary::levels(record);
    // Heading and rows go through the same list in the same order, so each level stands under its
    // own label.
    QStringList heading{modMain::LoadText(5750)};
    for (const trendsummary::Level &level : levels)
        heading << level.label;
    lines.add(heading);
    for (qint16 channel = 0; channel < trendtable::kChannels; ++channel) {
        QStringList row{modGasCommon::GasCaption(&record, channel)};
        for (const trendsummary::Level &level : levels)
            row << trendsummary::gasCellText(record, channel, level.field, level.lowRangeBit);
        lines.add(row);
    }
}

void addSamples(ExportLines &lines, const clsAlarm &record, bool unitColumns)
{
    QStringList heading{modMain::LoadText(5620), modMain::LoadText(5621)};
    for (qint16 channel = 0; channel < trendtable::kChannels; ++channel) {
        heading << modGasCommon::GasCaption(&record, channel);
        // The last channel gets no empty field after its caption, so with unit columns the heading
        // is one field shorter than a sample row.
        if (unitColumns && channel < kTemperatureChannel)
            heading << QString();
    }
    lines.add(heading);

    const trendtable::SampleTexts texts(record);
    const userlocale::SeparatedDateFormat dates;
    for (qint16 i = 0; i < record.DataCount(); ++i) {
        QStringList row{QString::number(i + 1), dates.withYear(record.DateTimes(i))};
        for (qint16 channel = 0; channel < trendtable::kChannels; ++channel) {
            // A new string for each channel, filled in by the call below; the reading must
            // therefore be made before the unit text.
            QString unit;
            const QString reading = texts.text(channel, record.Value(channel, i), record.LoFlag(i), unit);
            // The blank is added even when the unit is empty, so both layouts carry the same
            // characters and differ only in where the field ends.
            const QString unitText = QLatin1Char(' ') + unit;
            if (unitColumns)
                row << reading << unitText;
            else
                row << reading + unitText;
        }
        lines.add(row);
    }
}

} // namespace

QString BuildTrendExportText(const clsAlarm &record, const QString &separator, bool unitColumns)
{
    ExportLines lines(separator);
    lines.add({QStringLiteral("KV-Dorin Data Sample (Alarm Trend)")});
    addProperties(lines, record);
    addLevels(lines, record);
    lines.add({});
    addSamples(lines, record, unitColumns);
    // text() refers to a member of the local `lines`; returning by value copies it before that
    // object goes.
    return lines.text();
}
