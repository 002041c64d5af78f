/*
 * Writes a loaded calibration history or bump test as lines of cells: title, properties, headings,
 * then a block of lines per entry. WriteHistoryExport walks the entries and passes writeGasLine a
 * function that yields the text of one channel, so one helper serves results and judgements alike.
 * The texts come from historycells, with testResultText adding a unit to bump-test results that
 * lack one.
 */
#include "logviews/HistoryExport.h"

#include "core/ExportLines.h"
#include "core/TextIds.h"
#include "core/TextResources.h"
#include "core/modGasCommon.h"
#include "core/modMain.h"
#include "instrument/GasChannels.h"
#include "logviews/HistoryCells.h"
#include "platform/GridRows.h"
#include "platform/locale.h"
#include "records/clsHistory.h"

#include <functional>

namespace dataexport {

namespace {

constexpr qint16 kLelUnitCode = -173;

using historycells::Result;

// An entry's line of a result or judgement: two empty cells, the label and a cell per gas.
void writeGasLine(ExportLines &out, int labelId, const std::function<QString(qint16 channel)> &cell)
{
    // Three leading cells and four gases make seven, in step with the heading line; the empty ones
    // stand under the number and the date.
    QStringList cells{QString(), QString(), modMain::LoadText(labelId)};
    for (qint16 channel = 0; channel < instrument::kGasChannels; ++channel)
        cells << cell(channel);
    out.write(cells);
}

// A bump-test result: a bare number is followed by the unit of the gas's ratio.
QString testResultText(const clsHistory &history, qint16 channel, qint32 entry)
{
    const QString text = historycells::ResultText(history, channel, entry, Result::Before);
    // A text such as "OVER", or a reading that already carries its unit, is not a bare number and
    // goes out unchanged.
    if (!modMain::IsNumberText(text))
        return text;
    return text
           + modGasCommon::UnitText(kLelUnitCode, history.Ratio(channel, entry), history.Before(channel, entry),
                                    history.FullScale(channel, entry), QString(), history.unit(channel, entry));
}

} // namespace

void WriteHistoryExport(ExportLines &out, const clsHistory &history, bool bumpTest)
{
    const userlocale::SeparatedDateFormat dates;
    out.title(bumpTest ? QStringLiteral("Bump Test") : QStringLiteral("Cal. History"));
    out.property(modMain::LoadText(textid::SerialNo), GridCellText(history.GasBaseInfo(LogBaseInfo::SerialNo)));
    out.property(modMain::LoadText(textid::StationId), GridCellText(history.GasBaseInfo(LogBaseInfo::StationID)));
    out.property(modMain::LoadText(textid::UserId), GridCellText(history.GasBaseInfo(LogBaseInfo::UserID)));
    out.property(modMain::LoadText(textid::LastDownload),
                 dates.withYear(history.GasBaseInfo(LogBaseInfo::Dates).toDateTime()));
    out.emptyLine();
    out.write({modMain::LoadText(textid::NumberHeading), modMain::LoadText(textid::DateTimeHeading), QString(),
               QStringLiteral("Ch1"), QStringLiteral("Ch2"), QStringLiteral("Ch3"), QStringLiteral("Ch4")});

    for (qint32 entry = 0; entry < history.DataCount(); ++entry) {
        // Entries count from 0 and are numbered from 1, so the newest one, entry 0, is written as
        // 1.
        QStringList names{QString::number(entry + 1), dates.withYear(history.Dates(entry)),
                          modMain::LoadText(textid::GasRow)};
        for (qint16 channel = 0; channel < instrument::kGasChannels; ++channel)
            names << history.gasName(channel, entry);
        out.write(names);
        // Builds the cell function for one of the two results. The entry number is copied into it,
        // while the history is held by reference and must outlive the call that uses it.
        const auto result = [&](Result which) {
            return [&history, entry, which](qint16 channel) {
                return historycells::ResultText(history, channel, entry, which);
            };
        };
        // A bump test adds three lines below the gas names and a calibration two. The unit is
        // added just to the test result; the concentration is written as ResultText gives it.
        if (bumpTest) {
            writeGasLine(out, textid::TestResultHeading,
                         [&](qint16 channel) { return testResultText(history, channel, entry); });
            writeGasLine(out, textid::ConcentrationHeading, result(Result::After));
            writeGasLine(out, textid::Judge,
                         [&](qint16 channel) { return historycells::JudgementText(history.Judge(channel, entry)); });
        } else {
            writeGasLine(out, textid::BeforeHeading, result(Result::Before));
            writeGasLine(out, textid::AfterHeading, result(Result::After));
        }
    }
}

} // namespace dataexport
