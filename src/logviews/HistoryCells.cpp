/*
 * Turns the stored numbers of a calibration or bump-test entry into cell texts, so that the table
 * and the export show the same. ResultText gathers the entry's normal and low-range scales and
 * leaves the choice and the formatting to valuecell.
 */
#include "logviews/HistoryCells.h"

#include "core/ValueCell.h"
#include "records/clsHistory.h"

namespace historycells {

namespace {

// Bits of an entry's LoFlag: the reading before, the reading after, in the low range.
constexpr int kBeforeLowRange = 1;
constexpr int kAfterLowRange = 2;

} // namespace

QString ResultText(const clsHistory &history, qint16 channel, qint32 entry, Result result)
{
    valuecell::ChannelScale scale;
    scale.decimals = history.Points(channel, entry);
    scale.fullScale = history.FullScale(channel, entry);
    scale.upperLimit = 0; // a result never shows "-OVER"
    scale.unit = history.unit(channel, entry);
    scale.lowDecimals = history.Point_l(channel, entry);
    scale.lowFullScale = history.FullScale_l(channel, entry);
    scale.lowUnit = history.unit_l(channel, entry);
    // Each result has its own bit: with a LoFlag of 2 the Before value uses the normal scale and
    // the After value the low-range one.
    const int lowRangeBit = result == Result::Before ? kBeforeLowRange : kAfterLowRange;
    const bool lowRange = valuecell::inLowRange(qint32(history.LoFlag(channel, entry)), lowRangeBit);
    const float value = result == Result::Before ? history.Before(channel, entry) : history.After(channel, entry);
    return valuecell::ValueText(value, lowRange, scale);
}

QString JudgementText(float judge)
{
    // The match is exact, so a judge of 1.5 gives dashes.
    if (judge == 2)
        return QStringLiteral("PASS");
    if (judge == 1)
        return QStringLiteral("FAIL");
    return QStringLiteral("-----");
}

} // namespace historycells
