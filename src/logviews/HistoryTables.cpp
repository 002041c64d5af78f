/*
 * Lays out a calibration history or bump test on a grid, one block of rows per entry.
 * FillHistoryTable drives the writer in a fixed order: prepare clears and sizes the grid,
 * writeEntry fills the block of one entry, and align comes last. The block height from
 * rowsPerEntry ties these together, since both the grid size and the first row of an entry are
 * computed from it.
 */
#include "logviews/HistoryTables.h"

#include "core/TextIds.h"
#include "core/TextResources.h"
#include "instrument/GasChannels.h"
#include "logviews/HistoryCells.h"
#include "platform/FlexGrid.h"
#include "platform/GridRows.h"
#include "platform/locale.h"
#include "platform/wincolor.h"
#include "records/clsHistory.h"

namespace {

constexpr int kFirstGasColumn = 3;
constexpr int kCalibrationColumns = 10; // the last three hidden
constexpr int kBumpColumns = 7;

// The rows of one history log.
class HistoryTableWriter
{
public:
    HistoryTableWriter(FlexGrid &grid, const clsHistory &history, bool bumpTest)
        : m_grid(grid), m_history(history), m_bumpTest(bumpTest)
    {}

    // The gas names and two results take three rows; a bump test adds one for the judgement.
    // writeEntry must write exactly this many, or blocks would overlap or leave gaps.
    int rowsPerEntry() const { return m_bumpTest ? 4 : 3; }

    void prepare()
    {
        m_grid.ClearAll();
        m_grid.setCols(m_bumpTest ? kBumpColumns : kCalibrationColumns);
        // Hides columns 9, 8 and 7 of a calibration table; a bump table has seven columns, so the
        // loop does not run.
        for (int col = m_grid.Cols() - 1; col >= kBumpColumns; --col)
            m_grid.setColHidden(col, true);
        // The extra row is the heading, which is also what remains for a history without entries.
        m_grid.setRows(m_history.DataCount() * rowsPerEntry() + 1);
        SetGridRow(m_grid, 0, 0, false,
                   {modMain::LoadText(textid::NumberHeading), modMain::LoadText(textid::DateTimeHeading), QString(),
                    QStringLiteral("Ch1"), QStringLiteral("Ch2"), QStringLiteral("Ch3"), QStringLiteral("Ch4")});
    }

    void writeEntry(qint32 entry)
    {
        // Row 0 is the heading, so entry 2 starts at row 2 * 3 + 1 = 7 in a calibration table and
        // at 2 * 4 + 1 = 9 in a bump table.
        const int first = entry * rowsPerEntry() + 1;
        const QDateTime date = m_history.Dates(entry);
        QVariantList names{entry + 1, m_dates.text(date), modMain::LoadText(textid::GasRow)};
        for (qint16 channel = 0; channel < instrument::kGasChannels; ++channel)
            names << m_history.gasName(channel, entry);
        writeRow(first, names, entry);
        writeRow(first + 1,
                 readingRow(m_bumpTest ? textid::TestResultHeading : textid::BeforeHeading, entry,
                            historycells::Result::Before),
                 entry);
        writeRow(first + 2,
                 readingRow(m_bumpTest ? textid::ConcentrationHeading : textid::AfterHeading, entry,
                            historycells::Result::After),
                 entry);
        if (m_bumpTest)
            writeJudgements(first + 3, entry);
        // The date is attached to each row of the block, so it can be read from whichever row is
        // current, although its text stands in the first row alone.
        for (int row = first; row < first + rowsPerEntry(); ++row)
            m_grid.setRowData(row, date);
        const QColor shade = wincolor::toQColor(wincolor::rgb(240, 240, 240));
        // Starts at column 1, which leaves the number cell in its own colour.
        for (int col = 1; col < m_grid.Cols(); ++col)
            m_grid.setCellBackColor(first, col, shade);
    }

    void align()
    {
        // Column -1 stands for all columns, so the exceptions for the date and label columns have
        // to follow it. The heading row is centred last, because those two columns would otherwise
        // leave their headings at the left.
        m_grid.setColAlignment(-1, FlexGrid::flexAlignCenterCenter);
        m_grid.setColAlignment(1, FlexGrid::flexAlignLeftCenter);
        m_grid.setColAlignment(2, FlexGrid::flexAlignLeftCenter);
        m_grid.setCellAlignment(0, 0, 0, m_grid.Cols() - 1, FlexGrid::flexAlignCenterCenter);
    }

private:
    QVariantList readingRow(int labelId, qint32 entry, historycells::Result result) const
    {
        QVariantList cells{QString(), QString(), modMain::LoadText(labelId)};
        for (qint16 channel = 0; channel < instrument::kGasChannels; ++channel)
            cells << historycells::ResultText(m_history, channel, entry, result);
        return cells;
    }

    // A calibration row ends with two empty hidden cells and the entry's detail-row SeqNo.
    void writeRow(int row, QVariantList cells, qint32 entry)
    {
        // Seven visible cells and two empty ones put the SeqNo in column 9, the last of the hidden
        // columns.
        if (!m_bumpTest)
            cells << QString() << QString() << m_history.RealSeqNo(entry);
        SetGridRow(m_grid, row, 0, false, cells);
    }

    void writeJudgements(int row, qint32 entry)
    {
        QVariantList cells{QString(), QString(), modMain::LoadText(textid::Judge)};
        for (qint16 channel = 0; channel < instrument::kGasChannels; ++channel) {
            const QString judgement = historycells::JudgementText(m_history.Judge(channel, entry));
            cells << judgement;
            // Bold goes to a passed or failed judgement; the dashes of a channel without one stay
            // in the normal font.
            if (judgement != QStringLiteral("-----"))
                m_grid.setCellFontBold(row, kFirstGasColumn + channel, true);
        }
        SetGridRow(m_grid, row, 0, false, cells);
    }

    FlexGrid &m_grid;
    const clsHistory &m_history;
    const bool m_bumpTest;
    const userlocale::GeneralDateFormat m_dates;
};

} // namespace

void FillHistoryTable(FlexGrid &grid, const clsHistory &history, bool bumpTest)
{
    HistoryTableWriter writer(grid, history, bumpTest);
    writer.prepare();
    for (qint32 entry = 0; entry < history.DataCount(); ++entry)
        writer.writeEntry(entry);
    writer.align();
}
