#pragma once

#include "core/ValueCell.h"
#include "instrument/GasChannels.h"

#include <QDateTime>
#include <QString>
#include <QVariantList>
#include <QtGlobal>

#include <array>

class FlexGrid;
class GasChannelRecord;

// The parts that the tables of the trend logs share (interval trend, alarm trend): 7 columns, the
// row number, the date and time, gas channels 0 to 3 and the temperature channel 4; each data row
// keeps the date-time it shows as its row data.
namespace trendtable {

constexpr int kColumns = 7;

// A sample or event dated after 2099-12-31 23:59:59 ends the usable data of a trend.
bool isPastEnd(const QDateTime &date);

// Row 0: "No", "Date/Time", the captions of gas channels 0 to 3 and `lastCaption`.
void writeHeader(FlexGrid &grid, const GasChannelRecord &record, const QString &lastCaption);

// Every column centred but the date column, which is left-aligned; the header row centred.
void align(FlexGrid &grid);

// The reading texts of a trend's samples (valuecell::SampleText), with the channels' settings read
// once. The temperature channel never reads "-OVER".
class SampleTexts
{
public:
    explicit SampleTexts(const GasChannelRecord &record);

    // Channel `channel`'s text of a sample whose low-range bits are `loFlag`.
    QString text(int channel, float value, qint16 loFlag) const;
    // A sample's row: number, date text and the texts of channels 0 to 4.
    QVariantList row(qint64 number, const QString &dateText, const std::array<float, instrument::kChannels> &values,
                     qint16 loFlag) const;

    const valuecell::ChannelScale &scale(int channel) const { return m_scales[std::size_t(channel)]; }

private:
    std::array<valuecell::ChannelScale, instrument::kChannels> m_scales;
};

} // namespace trendtable
