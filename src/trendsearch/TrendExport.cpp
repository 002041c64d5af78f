/*
 * Writes a trend log to an ExportLines sink, line by line: title, label and value pairs, a row per
 * gas channel, then the data table. Both entry points describe the gas rows as a list of GasColumn
 * entries that writeGasRows turns into cells, so the two kinds of log share one row writer.
 * TrendRows formats the table with the channel scales, layout flag and DebugView setting it took
 * when it was made. An interval log is walked through a position kept in the record, set back
 * before the walk starts; an alarm log is read by index.
 */
#include "trendsearch/TrendExport.h"

#include "core/ExportLines.h"
#include "core/Globals.h"
#include "core/StatusCode.h"
#include "core/TextIds.h"
#include "core/TextResources.h"
#include "core/ValueCell.h"
#include "core/modGasCommon.h"
#include "core/modMain.h"
#include "instrument/GasChannels.h"
#include "platform/GridRows.h"
#include "platform/ShortSteps.h"
#include "platform/locale.h"
#include "records/TrendLog.h"
#include "records/clsAlarm.h"
#include "records/clsInterval.h"
#include "trendsearch/TrendSummary.h"
#include "trendsearch/TrendTable.h"

#include <array>
#include <vector>

namespace dataexport {

namespace {

using Readings = std::array<float, instrument::kChannels>;

const QString kNoValue = QStringLiteral("-----");

// Exact comparison of floats works here because -173, -174 and -175 are whole numbers that a float
// holds without rounding; a code that had been scaled first would no longer match.
bool isRangeCode(float code)
{
    return code == -173 || code == -174 || code == -175;
}

// ---------------------------------------------------------------- summary

// One column of the per-gas rows: a statistic or level of the channel, or the time of its
// maximum or minimum.
struct GasColumn
{
    // Only Value columns use `field` and `lowRangeBit`. The two time kinds leave both at 0, and
    // timeCell picks the fields to read from the kind itself.
    enum class Kind { Value, MaxTime, MinTime };
    QString heading;
    Kind kind = Kind::Value;
    qint32 field = 0;
    qint16 lowRangeBit = 0;
};

GasColumn valueColumn(int headingId, qint32 field, qint16 lowRangeBit)
{
    return {modMain::LoadText(headingId), GasColumn::Kind::Value, field, lowRangeBit};
}

std::vector<GasColumn> levelColumns(const GasChannelRecord &record)
{
    // The high alarm has no bit of its own: it is read with the Alarm bit, so both alarm levels of
    // a channel are shown in the same range.
    return {valueColumn(textid::WarningLevel, GasChannelInfo::Warning, LowRangeBit::Warning),
            valueColumn(textid::AlarmLevel, GasChannelInfo::Alarm, LowRangeBit::Alarm),
            valueColumn(textid::AlarmHigh, GasChannelInfo::Third, LowRangeBit::Alarm),
            valueColumn(textid::StelLevel, GasChannelInfo::Stel, LowRangeBit::Stel),
            {trendsummary::TwaLabel(record), GasColumn::Kind::Value, GasChannelInfo::Twa, LowRangeBit::Twa}};
}

std::vector<GasColumn> extremeColumns()
{
    // Each extreme is followed at once by its time. The time entries give a heading and a kind
    // only, and the defaults of GasColumn fill in the rest.
    return {valueColumn(textid::Maximum, GasChannelInfo::Max, LowRangeBit::Max),
            {modMain::LoadText(textid::MaxDateTime), GasColumn::Kind::MaxTime},
            valueColumn(textid::Minimum, GasChannelInfo::Min, LowRangeBit::Min),
            {modMain::LoadText(textid::MinDateTime), GasColumn::Kind::MinTime}};
}

// A time of an extreme: "-----" for a channel without data (its Max is -101).
QString timeCell(const GasChannelRecord &record, qint16 channel, GasColumn::Kind kind)
{
    const auto field = [&](qint32 index) { return record.GasListInfo(channel, index); };
    // Max stands for the whole channel, so this test also blanks the time of the minimum, whatever
    // MinDate holds. It has to come before the dates are read, as a channel without data has no
    // extreme to date.
    if (field(GasChannelInfo::Max).toFloat() == float(kNoDataCode))
        return kNoValue;
    if (kind == GasColumn::Kind::MaxTime)
        return modMain::MaxTimeText(field(GasChannelInfo::Max).toFloat(), field(GasChannelInfo::MaxDate).toDateTime());
    return modMain::MinTimeText(field(GasChannelInfo::Min).toFloat(), field(GasChannelInfo::MinDate).toDateTime());
}

// The heading "Gas(FullScale)" and the columns, then a row per channel 0 to 4, then an empty line.
void writeGasRows(ExportLines &out, const GasChannelRecord &record, const std::vector<GasColumn> &columns)
{
    // A row has one field more than there are columns, for the caption: 11 for an interval trend
    // (1 average, 4 extremes, 5 levels), 5 for a bar-hole log and 6 for an alarm trend. Heading
    // and rows run over the same list, which keeps them aligned.
    QStringList heading{modMain::LoadText(textid::GasFullScale)};
    for (const GasColumn &column : columns)
        heading << column.heading;
    out.write(heading);
    for (qint16 channel = 0; channel < instrument::kChannels; ++channel) {
        QStringList cells{modGasCommon::GasCaption(&record, channel)};
        for (const GasColumn &column : columns) {
            cells << (column.kind == GasColumn::Kind::Value
                          ? trendsummary::gasCellText(record, channel, column.field, column.lowRangeBit)
                          : timeCell(record, channel, column.kind));
        }
        out.write(cells);
    }
    out.emptyLine();
}

QString headerText(const GasChannelRecord &record, qint32 index)
{
    return GridCellText(record.GasBaseInfo(index));
}

QString headerDate(const GasChannelRecord &record, qint32 index, const userlocale::SeparatedDateFormat &dates)
{
    return dates.withYear(record.GasBaseInfo(index).toDateTime());
}

// The start, the lunch-break note, " to " and the end, which a log without one leaves out.
QString samplingPeriod(const clsInterval &record, const userlocale::SeparatedDateFormat &dates)
{
    const bool lunchBreak = record.GasBaseInfo(LogBaseInfo::LunchBreak).toInt() != 0;
    // The note brings a blank on both sides because it stands between the start and the " to "
    // text. Without a lunch break it is empty, and the start runs straight into that text.
    const QString note =
        lunchBreak ? QLatin1Char(' ') + modMain::LoadText(textid::AfterLunchBreak) + QLatin1Char(' ') : QString();
    // A log without an end holds EmptyDate rather than a null value, so the end is compared with
    // it before formatting; otherwise that placeholder date would be printed as the end of the
    // period.
    const QDateTime end = record.GasBaseInfo(LogBaseInfo::Last).toDateTime();
    return headerDate(record, LogBaseInfo::Dates, dates) + note + modMain::LoadText(textid::RangeTo)
           + (end == logfields::EmptyDate() ? QString() : dates.withYear(end));
}

// Serial number, station and user.
void writeIdentity(ExportLines &out, const GasChannelRecord &record)
{
    out.property(modMain::LoadText(textid::SerialNo), headerText(record, LogBaseInfo::SerialNo));
    out.property(modMain::LoadText(textid::StationId), headerText(record, LogBaseInfo::StationID));
    out.property(modMain::LoadText(textid::UserId), headerText(record, LogBaseInfo::UserID));
}

// ---------------------------------------------------------------- table

// The rows of a trend table.
class TrendRows
{
public:
    // The sink and the record are held by reference and must outlive this object. DebugView is
    // copied, so a change made while events are handled during the walk cannot switch the rules
    // halfway down a table.
    TrendRows(ExportLines &out, const GasChannelRecord &record, bool unitColumns)
        : m_out(out), m_record(record), m_samples(record), m_unitColumns(unitColumns), m_debugView(Globals::DebugView)
    {}

    // "No", "Date/Time" and the gas captions, an empty cell after each but the last when the units
    // have columns of their own.
    void writeHeading()
    {
        // With unit columns the heading has 11 fields (2, then 5 captions and 4 empty ones) and a
        // sample row has 12, since the last unit cell has no heading.
        QStringList cells{modMain::LoadText(textid::NumberHeading), modMain::LoadText(textid::DateTimeHeading)};
        for (qint16 channel = 0; channel < instrument::kChannels; ++channel) {
            cells << modGasCommon::GasCaption(&m_record, channel);
            if (m_unitColumns && channel < instrument::kChannels - 1)
                cells << QString();
        }
        m_out.write(cells);
    }

    void writeSample(qint64 number, const QDateTime &date, const Readings &values, qint16 loFlag)
    {
        QStringList cells{QString::number(number), m_dates.withYear(date)};
        for (int channel = 0; channel < instrument::kChannels; ++channel) {
            // SampleText hands the unit back through this argument, so the text must be made
            // before the cells are added. Declaring it inside the loop starts each channel with an
            // empty unit.
            QString unit;
            // Bit c of `loFlag` belongs to channel c: channel 3 is tested with 1 << 3 = 8.
            const QString text =
                valuecell::SampleText(values[std::size_t(channel)], valuecell::inLowRange(loFlag, 1 << channel),
                                      m_samples.scale(channel), unit);
            if (m_unitColumns)
                cells << text << QLatin1Char(' ') + unit;
            else
                cells << text + QLatin1Char(' ') + unit;
        }
        m_out.write(cells);
    }

    // An event of range changes alone is left out unless DebugView is on.
    bool isLeftOut(const Readings &codes) const
    {
        // Codes of -101 and above count neither way. For example, {-173, 0, 0, 0, 0} is left out,
        // {-173, -150, 0, 0, 0} stays because of the -150, and five zeros stay because no range
        // change is among them.
        bool rangeChange = false;
        bool otherCode = false;
        for (const float code : codes) {
            if (isRangeCode(code))
                rangeChange = true;
            else if (code < float(kNoDataCode))
                otherCode = true;
        }
        return rangeChange && !m_debugView && !otherCode;
    }

    void writeEvent(qint64 number, const QDateTime &date, const Readings &codes)
    {
        QStringList cells{QString::number(number), m_dates.withYear(date)};
        for (int channel = 0; channel < instrument::kChannels; ++channel) {
            const float code = codes[std::size_t(channel)];
            // The empty cell takes the place of the reading, so an event row has the same 12
            // fields as a sample row and its text falls under the unit.
            if (m_unitColumns)
                cells << QString();
            // With DebugView off a range code gets this far only when another code in the same
            // event kept the row.
            cells << (isRangeCode(code) && !m_debugView ? kNoValue
                                                        : valuecell::CodeText(code, m_samples.scale(channel).decimals));
        }
        m_out.write(cells);
    }

private:
    ExportLines &m_out;
    const GasChannelRecord &m_record;
    const trendtable::SampleTexts m_samples;
    const userlocale::SeparatedDateFormat m_dates;
    const bool m_unitColumns;
    const bool m_debugView;
};

// Calls `value` for channels 0 to 4 in order and gathers the results. The callable is used up
// before the return, so lambdas that capture locals of the caller by reference are fine here.
template <typename Value>
Readings channelValues(Value value)
{
    Readings values{};
    for (qint16 channel = 0; channel < instrument::kChannels; ++channel)
        values[std::size_t(channel)] = value(channel);
    return values;
}

// The samples and events in time order, the window's events but the user's input passing before
// each item.
void writeIntervalTable(ExportLines &out, clsInterval &record, bool unitColumns)
{
    TrendRows rows(out, record, unitColumns);
    rows.writeHeading();
    qint64 number = 0;
    // The position of the walk lives in the record, which is why the record is not const here. It
    // is set before the first getOrder so that the table does not depend on where an earlier walk
    // stopped.
    record.setgetOrder(0);
    for (;;) {
        shortsteps::PassEvents(shortsteps::Input::Waits);
        // The sign tells the kind of item and the size is its index plus one: 3 is the sample at
        // index 2, -3 the event at index 2. The offset keeps 0 free to mark the end.
        const qint32 item = record.getOrder();
        if (item == 0)
            break;
        if (item > 0) {
            const qint32 index = item - 1;
            const Readings values =
                channelValues([&](qint16 channel) { return record.GasValue(channel, index).toFloat(); });
            rows.writeSample(++number, record.DateTimes(index), values, record.LoFlag(index));
            continue;
        }
        const qint32 index = -item - 1;
        const Readings codes = channelValues([&](qint16 channel) { return record.GasEvent(channel, index).toFloat(); });
        // The number is raised only for a row that is written, so an event left out makes no gap
        // in the numbering.
        if (!rows.isLeftOut(codes))
            rows.writeEvent(++number, record.EventDateTimes(index), codes);
    }
}

} // namespace

void WriteIntervalExport(ExportLines &out, clsInterval &record, LogType types, bool unitColumns)
{
    const bool barHole = types == LogType::BarHole;
    const userlocale::SeparatedDateFormat dates;
    out.title(barHole ? QStringLiteral("Bar Hole") : QStringLiteral("Interval Trend"));
    out.property(modMain::LoadText(textid::PropertyHeading), modMain::LoadText(textid::ValueHeading));
    out.property(modMain::LoadText(textid::NameLabel), headerText(record, LogBaseInfo::Names));
    out.property(modMain::LoadText(textid::SamplingDateTime), samplingPeriod(record, dates));
    writeIdentity(out, record);
    // A bar-hole log puts a dashed pair where the count would stand, which keeps the property
    // block at the same number of lines. For the others the sum is formed in 64 bits and includes
    // events that the table may leave out.
    if (barHole)
        out.property(kNoValue, kNoValue);
    else
        out.property(modMain::LoadText(textid::DataCount),
                     QString::number(qint64(record.DataCount()) + record.EventCount()));
    out.property(modMain::LoadText(textid::IntervalTime), headerText(record, LogBaseInfo::Interval));

    std::vector<GasColumn> columns;
    if (!barHole)
        columns.push_back(valueColumn(textid::Average, GasChannelInfo::Avr, LowRangeBit::Avr));
    for (const GasColumn &column : extremeColumns())
        columns.push_back(column);
    if (!barHole) {
        for (const GasColumn &column : levelColumns(record))
            columns.push_back(column);
    }
    writeGasRows(out, record, columns);

    // writeGasRows has already ended with one empty line, so this is the second.
    if (barHole)
        out.emptyLine();
    else
        writeIntervalTable(out, record, unitColumns);
}

void WriteAlarmExport(ExportLines &out, const clsAlarm &record, bool unitColumns)
{
    const userlocale::SeparatedDateFormat dates;
    out.title(QStringLiteral("Alarm Trend"));
    out.property(modMain::LoadText(textid::PropertyHeading), modMain::LoadText(textid::ValueHeading));
    out.property(modMain::LoadText(textid::NameLabel), headerText(record, LogBaseInfo::Names));
    out.property(modMain::LoadText(textid::AlarmDateTime), headerDate(record, LogBaseInfo::Dates, dates));
    writeIdentity(out, record);
    out.property(modMain::LoadText(textid::DataCount), QString::number(record.DataCount()));
    out.property(modMain::LoadText(textid::IntervalTime), headerText(record, LogBaseInfo::Interval));
    writeGasRows(out, record, levelColumns(record));

    TrendRows rows(out, record, unitColumns);
    rows.writeHeading();
    // Reading by index leaves no position behind in the record, so a const record is enough,
    // unlike in the interval walk.
    for (qint16 k = 0; k < record.DataCount(); ++k) {
        const Readings values = channelValues([&](qint16 channel) { return record.Value(channel, k); });
        rows.writeSample(k + 1, record.DateTimes(k), values, record.LoFlag(k));
    }
}

} // namespace dataexport
