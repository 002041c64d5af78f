/*
 * Fills the data table of an interval trend by walking its samples and events in the record's own
 * order. FillIntervalTable sizes the grid for the largest possible result, passes each item to an
 * IntervalTableWriter, then cuts the grid to the rows written. The writer numbers the rows and
 * remembers the last date and the coloured cells, which are needed after the walk to correct the
 * summary grid and set the bold font. The summary must therefore be filled before this runs.
 */
#include "logviews/IntervalTrendTable.h"

#include "core/Globals.h"
#include "core/StatusCode.h"
#include "core/StatusCodeColor.h"
#include "core/ValueCell.h"
#include "instrument/GasChannels.h"
#include "logviews/IntervalTrendSummary.h"
#include "platform/FlexGrid.h"
#include "platform/GridRows.h"
#include "platform/locale.h"
#include "platform/wincolor.h"
#include "records/clsInterval.h"
#include "trendsearch/TrendTable.h"

#include <utility>
#include <vector>

namespace {

constexpr int kBoldRowLimit = 5400; // rows, header included, that get bold event cells uncondensed
constexpr float kStationChange = -182;

bool isIrRange(float code)
{
    return code == -173 || code == -174 || code == -175;
}

// Writes the rows of one interval trend walk.
class IntervalTableWriter
{
public:
    IntervalTableWriter(FlexGrid &grid, const clsInterval &record)
        : m_grid(grid), m_record(record), m_samples(record), m_debugView(Globals::DebugView)
    {}

    void writeSample(qint32 index, const QDateTime &date)
    {
        std::array<float, instrument::kChannels> values{};
        for (qint16 channel = 0; channel < instrument::kChannels; ++channel)
            values[std::size_t(channel)] = m_record.GasValue(channel, index).toFloat();
        const int row = nextRow(date);
        SetGridRow(m_grid, row, 0, false, m_samples.row(row, m_dates.text(date), values, m_record.LoFlag(index)));
    }

    // False when the event holds only IR range changes (and no other code) on channels 0 to 3.
    bool writeEvent(qint32 index, const QDateTime &date)
    {
        std::array<float, instrument::kChannels> codes{};
        bool rangeChange = false;
        bool otherEvent = false;
        for (qint16 channel = 0; channel < instrument::kChannels; ++channel) {
            const float code = m_record.GasEvent(channel, index).toFloat();
            codes[std::size_t(channel)] = code;
            // In the debug view a range change does not set this flag, so no event is left out
            // there.
            if (channel < instrument::kGasChannels && isIrRange(code) && !m_debugView)
                rangeChange = true;
            else if (channel < instrument::kGasChannels && code < kNoDataCode && !isIrRange(code))
                otherEvent = true;
        }
        // Decided before nextRow is called, so an event left out takes no row number and leaves no
        // gap. One that also holds another code is written, with dashes for its range changes.
        if (rangeChange && !otherEvent)
            return false;
        const int row = nextRow(date);
        QVariantList cells{row, m_dates.text(date)};
        for (qint16 channel = 0; channel < instrument::kChannels; ++channel)
            cells << eventCell(row, channel, codes[std::size_t(channel)], index);
        SetGridRow(m_grid, row, 0, false, cells);
        return true;
    }

    qint32 rowsWritten() const { return m_rows; }
    const QDateTime &lastDate() const { return m_lastDate; }

    void boldColouredCells()
    {
        for (const auto &[row, col] : m_colouredCells)
            m_grid.setCellFontBold(row, col, true);
    }

private:
    int nextRow(const QDateTime &date)
    {
        // Counting up first makes the first item row 1, below the header. The same number is shown
        // in the row's first cell.
        ++m_rows;
        m_lastDate = date;
        m_grid.setRowData(m_rows, date);
        return m_rows;
    }

    // The text of one channel's code; a code below no data gets its status colour.
    QString eventCell(int row, qint16 channel, float code, qint32 index)
    {
        if (isIrRange(code) && !m_debugView)
            return QStringLiteral("-----");
        if (code < kNoDataCode) {
            const StatusCodeEntry *entry = findStatusCode(code);
            // A new row has no colour of its own yet.
            const quint32 colour = entry ? StatusCodeColor(entry->code, 0) : 0;
            if (colour != 0) {
                // Channels start at column 2, after the number and the date. The cell is also
                // noted down, because bold is applied after the walk and depends on the final
                // number of rows.
                m_grid.setCellBackColor(row, channel + 2, wincolor::toQColor(colour));
                m_colouredCells.emplace_back(row, channel + 2);
            }
        }
        // The new station is not part of the code; its text is read from the event itself.
        if (code == kStationChange)
            return QStringLiteral("S ID Change:") + m_record.ComEvent(index).toString().trimmed();
        return valuecell::CodeText(code, m_samples.scale(channel).decimals);
    }

    FlexGrid &m_grid;
    const clsInterval &m_record;
    const trendtable::SampleTexts m_samples;
    const userlocale::GeneralDateFormat m_dates;
    const bool m_debugView;
    qint32 m_rows = 0;
    QDateTime m_lastDate;
    std::vector<std::pair<int, int>> m_colouredCells;
};

} // namespace

void FillIntervalTable(FlexGrid &grid, FlexGrid &summary, clsInterval &record, bool eventOnly)
{
    grid.ClearAll();
    grid.setCols(trendtable::kColumns);
    // An upper bound: events left out and items past the end need fewer rows, but rows must exist
    // before they are written.
    grid.setRows((eventOnly ? 0 : record.DataCount()) + record.EventCount() + 1);
    trendtable::writeHeader(grid, record, QStringLiteral("Temperature"));

    IntervalTableWriter writer(grid, record);
    qint32 eventsLeftOut = 0;
    bool pastEnd = false;
    // Puts the record's cursor back to the start. Each getOrder call then yields the next item,
    // and 0 ends the walk.
    record.setgetOrder(0);
    for (qint32 item = record.getOrder(); item != 0; item = record.getOrder()) {
        if (item > 0 && eventOnly)
            continue;
        // The sign tells samples from events and the number counts from 1: item 5 is sample 4,
        // item -3 is event 2.
        const qint32 index = item > 0 ? item - 1 : -item - 1;
        const QDateTime date = item > 0 ? record.DateTimes(index) : record.EventDateTimes(index);
        // Checked before writing, so lastDate stays the date of the last row shown.
        if (trendtable::isPastEnd(date)) {
            pastEnd = true;
            break;
        }
        if (item > 0)
            writer.writeSample(index, date);
        else if (!writer.writeEvent(index, date))
            ++eventsLeftOut;
    }
    // Drops the unused rows at the bottom and keeps the header.
    grid.setRows(writer.rowsWritten() + 1);

    // Samples skipped in the event-only table still count here; just the range-change events left
    // out are subtracted.
    WriteDataCount(summary, qint64(record.DataCount()) + record.EventCount() - eventsLeftOut);
    // When the walk was cut short, the period in the summary ends at the last row written. A log
    // without a stored end keeps its open period.
    if (pastEnd && record.GasBaseInfo(LogBaseInfo::Last).toDateTime() != logfields::EmptyDate())
        WriteSamplingPeriod(summary, record, writer.lastDate(), userlocale::GeneralDateFormat());
    trendtable::align(grid);
    // Rows includes the header, so up to 5399 items get bold cells in the normal view; the
    // condensed view has no such limit.
    if (grid.Rows() <= kBoldRowLimit || Globals::CondensedView)
        writer.boldColouredCells();
}
