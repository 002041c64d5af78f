/*
 * Prints the block that stands at the top of a log report: property lines, rules and, for trends,
 * a grid of gas values by channel. Each public function takes its record from the print job and
 * passes it through printLog, which prints the shared opening and then the body for that kind. The
 * opening must come first, as it sets the column edges and left alignment that the property lines
 * rely on. The trend bodies end in printGasGrid, which changes the alignment and chooses its rows
 * from one table by the kind of grid.
 */
#include "print/ReportSummary.h"

#include "core/Globals.h"
#include "core/TextIds.h"
#include "core/TextResources.h"
#include "core/ValueCell.h"
#include "core/modGasCommon.h"
#include "core/modMain.h"
#include "instrument/GasChannels.h"
#include "platform/Failure.h"
#include "platform/TwipsSurface.h"
#include "platform/locale.h"
#include "print/PrintJob.h"
#include "print/ReportPage.h"
#include "records/LogFields.h"
#include "records/clsAlarm.h"
#include "records/clsHistory.h"
#include "records/clsInterval.h"
#include "records/clsLeak.h"
#include "records/clsSettingEvent.h"
#include "records/clsSnapShot.h"

#include <array>

namespace {

// Two different marks: "-----" stands for a channel the log does not show, "*****" for a value
// that a channel does not have at all.
const QString kNotShown = QStringLiteral("-----");
const QString kNoValue = QStringLiteral("*****");
const QString kMakerOnlyGas = QStringLiteral("H2_CO-H2");

using ShownChannels = std::array<bool, instrument::kChannels>;

// Which grid a trend prints.
enum class Grid { Interval, BarHole, Alarm };

// How the channels a log does not show are printed in a row of the grid.
enum class Masking {
    // The channel's value is printed even when the channel is not shown.
    None,
    EveryChannel, // "-----" in every channel that is not shown
    Channel2,     // "-----" in channel 2 when it is not shown
};

// Selects how gridCell makes the text: a reading with its range and unit, or the time that belongs
// to the channel's maximum or minimum.
enum class Cell { Reading, MaxTime, MinTime };

// One line of the gas grid as data, so that a row can be added or moved in gridRows alone. The two
// time rows carry a bit of 0, since gridCell reads neither `field` nor `lowRangeBit` for them.
struct GridRow
{
    QString label;
    Cell cell;
    qint32 field;                   // GasChannelInfo of a reading row
    qint16 lowRangeBit;             // the LoFlag bit of a reading row
    // Indexed by the value of Grid, so the order here must stay that of the enum.
    std::array<bool, 3> printedFor; // Interval, BarHole, Alarm
    Masking masking;
};

QString generalDate(const QVariant &date)
{
    return userlocale::generalDateText(date.toDateTime());
}

void printProperty(ReportPage &page, const QString &label, const QVariant &value)
{
    page.PrintRow({label, value});
}

void printIdentity(ReportPage &page, const LogRecordBase &record)
{
    printProperty(page, modMain::LoadText(textid::SerialNo), record.GasBaseInfo(LogBaseInfo::SerialNo));
    printProperty(page, modMain::LoadText(textid::StationId), record.GasBaseInfo(LogBaseInfo::StationID));
    printProperty(page, modMain::LoadText(textid::UserId), record.GasBaseInfo(LogBaseInfo::UserID));
}

// ---------------------------------------------------------------- gas grid

QString twaLabel(const LogRecordBase &record)
{
    // The mark goes into the label's placeholder only when the record's AH1 is not 0; otherwise
    // the placeholder is filled with an empty text.
    const bool ah1 = record.GasBaseInfo(LogBaseInfo::AH1).toInt() != 0;
    return modMain::LoadText(textid::TwaLevel, {ah1 ? modMain::LoadText(textid::A1hMark) : QString()});
}

// The order here is the printed order. An interval trend prints all ten rows, a bar hole trend the
// four rows of maximum and minimum with their times, and an alarm trend the five level rows. The
// bits are separate flags within one LoFlag value: 48 is 16 + 32, which marks the average and the
// maximum but not the minimum.
std::array<GridRow, 10> gridRows(const LogRecordBase &record)
{
    constexpr std::array<bool, 3> statistics{true, false, false};
    constexpr std::array<bool, 3> extremes{true, true, false};
    constexpr std::array<bool, 3> levels{true, false, true};
    return {{
        {modMain::LoadText(textid::Average), Cell::Reading, GasChannelInfo::Avr, 16, statistics, Masking::None},
        {modMain::LoadText(textid::Maximum), Cell::Reading, GasChannelInfo::Max, 32, extremes, Masking::None},
        {modMain::LoadText(textid::MaxDateTime), Cell::MaxTime, GasChannelInfo::Max, 0, extremes,
         Masking::EveryChannel},
        {modMain::LoadText(textid::Minimum), Cell::Reading, GasChannelInfo::Min, 64, extremes, Masking::None},
        {modMain::LoadText(textid::MinDateTime), Cell::MinTime, GasChannelInfo::Min, 0, extremes,
         Masking::EveryChannel},
        {modMain::LoadText(textid::WarningLevel), Cell::Reading, GasChannelInfo::Warning, 1, levels, Masking::Channel2},
        {modMain::LoadText(textid::AlarmLevel), Cell::Reading, GasChannelInfo::Alarm, 2, levels, Masking::Channel2},
        {modMain::LoadText(textid::AlarmHigh), Cell::Reading, GasChannelInfo::Third, 2, levels, Masking::Channel2},
        {modMain::LoadText(textid::StelLevel), Cell::Reading, GasChannelInfo::Stel, 4, levels, Masking::Channel2},
        {twaLabel(record), Cell::Reading, GasChannelInfo::Twa, 8, levels, Masking::Channel2},
    }};
}

ShownChannels shownChannels(const LogRecordBase &record)
{
    ShownChannels shown{};
    for (qint16 channel = 0; channel < instrument::kChannels; ++channel)
        shown[std::size_t(channel)] = record.GasListInfo(channel, GasChannelInfo::Enable).toBool();
    // An enabled channel 2 with exactly this gas name still counts as not shown outside maker
    // mode. This affects only the cells that the masking looks at; the caption and the unmasked
    // rows do not use the result.
    if (record.GasListInfo(2, GasChannelInfo::Name).toString() == kMakerOnlyGas && !Globals::MakerMode)
        shown[2] = false;
    return shown;
}

// A reading of a channel in the range its LoFlag bit names.
QString readingCell(const LogRecordBase &record, qint16 channel, qint32 field, qint16 lowRangeBit)
{
    // Both ranges' decimal points, full scales and units are handed over along with the flag, and
    // ReadingText returns the cell's text. The unit it gives back separately is not used here.
    const auto info = [&](qint32 index) { return record.GasListInfo(channel, index); };
    const qint16 lowRange = valuecell::inLowRange(info(GasChannelInfo::LoFlag).toInt(), lowRangeBit) ? 1 : 0;
    QString unitOut;
    return modGasCommon::ReadingText(
        info(field).toFloat(), qint16(info(GasChannelInfo::Point).toInt()), info(GasChannelInfo::UpperLimit).toFloat(),
        info(GasChannelInfo::Full).toFloat(), qint16(info(GasChannelInfo::Point_l).toInt()),
        info(GasChannelInfo::Full_l).toFloat(), lowRange, info(GasChannelInfo::Unit).toString(),
        info(GasChannelInfo::Unit_l).toString(), unitOut);
}

bool masked(const GridRow &row, qint16 channel, const ShownChannels &shown)
{
    switch (row.masking) {
    case Masking::None: return false;
    case Masking::EveryChannel: return !shown[std::size_t(channel)];
    // Other channels print their levels even when they are not shown: with channels 1 and 2 both
    // off, the warning row has a value for channel 1 and "-----" for channel 2.
    case Masking::Channel2: return channel == 2 && !shown[2];
    }
    return false;
}

// Channel 4 has no readings, levels or time of a minimum; only the time of its maximum.
QString gridCell(const LogRecordBase &record, const GridRow &row, qint16 channel, const ShownChannels &shown)
{
    // This test comes before the masking, so a channel without gas readings prints "*****" whether
    // or not it is shown. In the row of the maximum's time it goes on to the masking like the
    // others.
    if (channel >= instrument::kGasChannels && row.cell != Cell::MaxTime)
        return kNoValue;
    if (masked(row, channel, shown))
        return kNotShown;
    const auto info = [&](qint32 index) { return record.GasListInfo(channel, index); };
    switch (row.cell) {
    case Cell::MaxTime:
        // The time text is made from the value as well as the date, so both have to come from the
        // same channel.
        return modMain::MaxTimeText(info(GasChannelInfo::Max).toFloat(), info(GasChannelInfo::MaxDate).toDateTime());
    case Cell::MinTime:
        return modMain::MinTimeText(info(GasChannelInfo::Min).toFloat(), info(GasChannelInfo::MinDate).toDateTime());
    case Cell::Reading: return readingCell(record, channel, row.field, row.lowRangeBit);
    }
    return {};
}

void printGasGrid(ReportPage &page, const GasChannelRecord &record, Grid grid)
{
    const ShownChannels shown = shownChannels(record);
    // The channel columns are centred under their captions, while the label column goes back to
    // left. This replaces the alignment the property lines used, so property lines have to be
    // printed before the grid.
    page.setAlignment(1, ReportPage::kColumns - 1, 1);
    page.setAlignment(0, 0, 0);
    page.BlankRow();
    QVariantList captions{modMain::LoadText(textid::GasFullScale)};
    for (qint16 channel = 0; channel < instrument::kChannels; ++channel)
        captions << modGasCommon::GasCaption(&record, channel);
    page.PrintRow(captions);
    for (const GridRow &row : gridRows(record)) {
        // Rows of other grids are left out entirely and leave no gap.
        if (!row.printedFor[std::size_t(grid)])
            continue;
        // The label is cell 0, so channel n prints in column n + 1, under its caption from the
        // line above.
        QVariantList cells{row.label};
        for (qint16 channel = 0; channel < instrument::kChannels; ++channel)
            cells << gridCell(record, row, channel, shown);
        page.PrintRow(cells);
    }
    page.ClosingRule();
}

// ---------------------------------------------------------------- property lists by kind

void printIntervalTrend(ReportPage &page, const clsInterval &record, bool barHole)
{
    printProperty(page, modMain::LoadText(textid::NameLabel), record.GasBaseInfo(LogBaseInfo::Names));
    QString sampling = generalDate(record.GasBaseInfo(LogBaseInfo::Dates)) + modMain::LoadText(textid::RangeTo);
    const QDateTime last = record.GasBaseInfo(LogBaseInfo::Last).toDateTime();
    // A record without a last date keeps the open form: the start and the range word, with nothing
    // after it.
    if (last != logfields::EmptyDate())
        sampling += userlocale::generalDateText(last);
    printProperty(page, modMain::LoadText(textid::SamplingDateTime), sampling);
    printIdentity(page, record);
    if (barHole)
        printProperty(page, kNotShown, kNotShown);
    else
        printProperty(page, modMain::LoadText(textid::DataCount), qint64(record.DataCount()) + record.EventCount());
    printProperty(page, modMain::LoadText(textid::IntervalTime), record.GasBaseInfo(LogBaseInfo::Interval));
    page.ThinRule();
    printGasGrid(page, record, barHole ? Grid::BarHole : Grid::Interval);
}

void printAlarmTrend(ReportPage &page, const clsAlarm &record)
{
    printProperty(page, modMain::LoadText(textid::NameLabel), record.GasBaseInfo(LogBaseInfo::Names));
    // The same date is printed either way; only its label depends on whether the record is shown
    // as an interval trend.
    const bool sampled = record.ShownAsIntervalTrend();
    printProperty(page, modMain::LoadText(sampled ? textid::SamplingDateTime : textid::AlarmDateTime),
                  generalDate(record.GasBaseInfo(LogBaseInfo::Dates)));
    printIdentity(page, record);
    printProperty(page, modMain::LoadText(textid::DataCount), record.DataCount());
    printProperty(page, modMain::LoadText(textid::IntervalTime), record.GasBaseInfo(LogBaseInfo::Interval));
    page.ThinRule();
    printGasGrid(page, record, Grid::Alarm);
}

// Calibration history, bump test, setting changes.
void printStoredLog(ReportPage &page, const LogRecordBase &record)
{
    printIdentity(page, record);
    printProperty(page, modMain::LoadText(textid::LastDownload), generalDate(record.GasBaseInfo(LogBaseInfo::Dates)));
    page.ClosingRule();
}

// Snap log, benzene select, leak check.
void printSnapshotLog(ReportPage &page, const LogRecordBase &record)
{
    printProperty(page, modMain::LoadText(textid::SamplingDateTime),
                  generalDate(record.GasBaseInfo(LogBaseInfo::PowerOnStart)) + QStringLiteral(" - ")
                      + generalDate(record.GasBaseInfo(LogBaseInfo::PowerOnEnd)));
    printProperty(page, modMain::LoadText(textid::SerialNo), record.GasBaseInfo(LogBaseInfo::SerialNo));
    // Each rule moves the position to itself, so the closing rule lies 30 twips below the thin one
    // and the block ends in a double line.
    page.ThinRule();
    page.ClosingRule();
}

void printOpening(ReportPage &page)
{
    TwipsSurface &surface = page.surface();
    // Eight fractions set the edges of seven columns. On a width of 10000 the labels start at 200
    // and the values at 2500; the grid uses the same edges, with the first channel in the column
    // of the values.
    page.setColumnEdges(0, {0.02, 0.25, 0.37, 0.52, 0.67, 0.82, 0.97, 1.0});
    page.setAlignment(0, ReportPage::kColumns - 1, 0);
    surface.setForeColor(0);
    // The block starts at a fixed twentieth of the page height, wherever the position was before.
    surface.setCurrentY(surface.ScaleHeight() / 20);
    page.PrintRow({modMain::LoadText(textid::PropertyHeading), modMain::LoadText(textid::ValueHeading)});
    page.ThinRule();
    page.BlankRow();
}

// The block of a log whose record the job must hold.
template <typename Record, typename Body>
void printLog(ReportPage &page, const Record *record, Body printBody)
{
    // The record is fetched before anything is printed, so the opening is not drawn ahead of that
    // check.
    const Record &log = Loaded(record, "log");
    printOpening(page);
    printBody(page, log);
}

} // namespace

void PrintIntervalTrendSummary(ReportPage &page)
{
    // The lambda supplies the flag that printLog does not pass on; the bar hole summary uses the
    // same record and body with the flag set.
    printLog(page, page.job().IntervalData,
             [](ReportPage &p, const clsInterval &r) { printIntervalTrend(p, r, false); });
}

void PrintBarHoleSummary(ReportPage &page)
{
    printLog(page, page.job().IntervalData,
             [](ReportPage &p, const clsInterval &r) { printIntervalTrend(p, r, true); });
}

void PrintAlarmTrendSummary(ReportPage &page)
{
    printLog(page, page.job().AlarmData, printAlarmTrend);
}

void PrintHistorySummary(ReportPage &page)
{
    printLog(page, page.job().HistData, printStoredLog);
}

void PrintSettingChangesSummary(ReportPage &page)
{
    printLog(page, page.job().SettingData, printStoredLog);
}

void PrintSnapshotSummary(ReportPage &page)
{
    printLog(page, page.job().SnapData, printSnapshotLog);
}

void PrintLeakCheckSummary(ReportPage &page)
{
    printLog(page, page.job().LeakData, printSnapshotLog);
}
