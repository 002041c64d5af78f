/*
 * Turns the gas readings of a leak record into caption and cell texts, one per column. The
 * constructor settles which channels follow channel 0 and fetches their scales once; captions and
 * cells then walk the same channel list, so their columns line up. Channel 0 takes its scale from
 * each reading instead.
 */
#include "logviews/LeakCells.h"

#include "core/modGasCommon.h"
#include "records/clsLeak.h"

#include <limits>

namespace {

// The full scale stored with a reading that has none.
constexpr float kNoFullScale = -1;

// The further gas channels shown after channel 0, by the layout code of LeakChannels.
std::vector<qint16> furtherChannels(qint16 layout)
{
    // The order within a list is the column order. An unknown code adds no channel, which leaves
    // channel 0 alone.
    switch (layout) {
    case 1: return {3};
    case 2: return {1};
    case 3: return {1, 3};
    default: return {};
    }
}

} // namespace

// The record is held by reference and must outlive this object. m_scales[k] belongs to
// m_further[k], and cells relies on the two staying in step.
LeakColumns::LeakColumns(const clsLeak &record) : m_record(record), m_further(furtherChannels(LeakChannels(record)))
{
    for (const qint16 channel : m_further) {
        valuecell::ChannelScale scale = valuecell::channelScale(record, channel);
        scale.upperLimit = 0;
        m_scales.push_back(scale);
    }
}

QStringList LeakColumns::captions() const
{
    QStringList captions{caption(0)};
    for (const qint16 channel : m_further)
        captions << caption(channel);
    return captions;
}

QStringList LeakColumns::cells(qint32 reading) const
{
    QStringList cells{firstChannelCell(reading)};
    for (std::size_t k = 0; k < m_further.size(); ++k)
        cells << valuecell::ValueText(m_record.GasValue(reading, m_further[k]), false, m_scales[k]);
    return cells;
}

QString LeakColumns::caption(qint16 channel) const
{
    const auto field = [&](qint32 index) { return m_record.GasListInfo(channel, index); };
    return modGasCommon::MakeGasCaption(field(GasChannelInfo::Name).toString(), field(GasChannelInfo::Unit).toString(),
                                        field(GasChannelInfo::Full).toFloat(),
                                        qint16(field(GasChannelInfo::Point).toInt()));
}

QString LeakColumns::firstChannelCell(qint32 reading) const
{
    valuecell::ChannelScale scale;
    scale.decimals = m_record.GasPoint(reading, 0);
    scale.fullScale = m_record.GasFullScale(reading, 0);
    scale.unit = m_record.GasUnit(reading, 0);
    const bool withoutFullScale = scale.fullScale == kNoFullScale;
    // -1 used as a real limit would put ordinary readings over range, so the largest float takes
    // its place.
    if (withoutFullScale)
        scale.fullScale = std::numeric_limits<float>::max(); // nothing is over it
    const QString text = valuecell::ValueText(m_record.GasValue(reading, 0), false, scale);
    if (withoutFullScale || text.toUpper() != QStringLiteral("OVER"))
        return text;
    const QString name = m_record.GasListInfo(0, GasChannelInfo::Name).toString();
    const QString readingCaption = modGasCommon::MakeGasCaption(name, scale.unit, scale.fullScale, scale.decimals);
    // Keeps the caption from its first parenthesis on: "CH4(100%LEL)" gives "OVER (100%LEL)".
    return QStringLiteral("OVER ") + readingCaption.mid(readingCaption.indexOf(QLatin1Char('(')));
}
