/*
 * Fills the data view's grid with the entries of a calibration or bump test log, several grid rows
 * to an entry. The first row of an entry names the gases, the next two give the readings before
 * and after, and a bump test adds a row of verdicts. The writer object must size the grid before
 * any entry is written, since row positions are computed from the entry index, and it aligns the
 * cells last.
 */
#include "pages/HistoryTables.h"

#include "core/TextResources.h"
#include "core/ValueCell.h"
#include "pages/BrowsePage.h"
#include "platform/FlexGrid.h"
#include "platform/GridRows.h"
#include "platform/locale.h"
#include "platform/wincolor.h"
#include "records/BrowseDatasType.h"

namespace {

constexpr qint16 kGasChannels = 4;
constexpr int kFirstGasColumn = 3;
constexpr int kCalibrationColumns = 10; // the last three hidden
// Number, date and row label, then one column for each of the four gas channels. These are also
// the columns that stay visible for a calibration log.
constexpr int kBumpColumns = 7;

// Bits of an entry's LoFlag: the reading before, the reading after, in the low range.
constexpr int kBeforeLowRange = 1;
constexpr int kAfterLowRange = 2;

enum class Reading { Before, After };

// Collects the decimals, full scale and unit of both ranges for one entry, then lets the entry's
// flag choose between them. A LoFlag of 2 puts only the reading after in the low range, a 3 both
// readings.
QString readingText(const clsHistory &history, qint16 channel, qint32 entry, Reading reading)
{
    valuecell::ChannelScale scale;
    scale.decimals = history.Points(channel, entry);
    scale.fullScale = history.FullScale(channel, entry);
    scale.upperLimit = 0; // these tables never show "-OVER"
    scale.unit = history.unit(channel, entry);
    scale.lowDecimals = history.Point_l(channel, entry);
    scale.lowFullScale = history.FullScale_l(channel, entry);
    scale.lowUnit = history.unit_l(channel, entry);
    const int lowRangeBit = reading == Reading::Before ? kBeforeLowRange : kAfterLowRange;
    const bool lowRange = valuecell::inLowRange(qint32(history.LoFlag(channel, entry)), lowRangeBit);
    const float value = reading == Reading::Before ? history.Before(channel, entry) : history.After(channel, entry);
    return valuecell::ValueText(value, lowRange, scale);
}

// The verdicts are small whole numbers, which a float holds exactly, so comparing for equality
// works. Any other value, 0 included, gives dashes.
QString judgementText(float judge)
{
    if (judge == 2)
        return QStringLiteral("PASS");
    if (judge == 1)
        return QStringLiteral("FAIL");
    return QStringLiteral("-----");
}

// The rows of one history log.
class HistoryTableWriter
{
public:
    // Keeps references to the grid and the history, so both must outlive the writer.
    HistoryTableWriter(FlexGrid &grid, const clsHistory &history, bool bumpTest)
        : m_grid(grid), m_history(history), m_bumpTest(bumpTest)
    {
    }

    // Both the grid's size and each entry's position are computed from this, so it has to match
    // the number of rows writeEntry fills.
    int rowsPerEntry() const { return m_bumpTest ? 4 : 3; }

    void prepare()
    {
        m_grid.ClearAll();
        m_grid.setCols(m_bumpTest ? kBumpColumns : kCalibrationColumns);
        // Hides columns 9, 8 and 7 of a calibration log. A bump test grid ends at column 6, so the
        // loop does not run for it.
        for (int col = m_grid.Cols() - 1; col >= kBumpColumns; --col)
            m_grid.setColHidden(col, true);
        // One heading row plus the rows of all entries: five bump tests need 5 * 4 + 1 = 21. An
        // empty log leaves just the heading.
        m_grid.setRows(m_history.DataCount() * rowsPerEntry() + 1);
        SetGridRow(m_grid, 0, 0, false,
                   {modMain::LoadText(5620), modMain::LoadText(5621), QString(), QStringLiteral("Ch1"),
                    QStringLiteral("Ch2"), QStringLiteral("Ch3"), QStringLiteral("Ch4")});
    }

    void writeEntry(qint32 entry)
    {
        // Skips the heading and the earlier entries: entry 2 of a calibration log starts at 2 * 3
        // + 1 = 7 and fills rows 7 to 9.
        const int first = entry * rowsPerEntry() + 1;
        const QDateTime date = m_history.Dates(entry);
        QVariantList names{entry + 1, m_dates.text(date), modMain::LoadText(5631)};
        for (qint16 channel = 0; channel < kGasChannels; ++channel)
            names << m_history.gasName(channel, entry);
        writeRow(first, names, entry);
        writeRow(first + 1, readingRow(m_bumpTest ? 5682 : 5633, entry, Reading::Before), entry);
        writeRow(first + 2, readingRow(m_bumpTest ? 5681 : 5634, entry, Reading::After), entry);
        if (m_bumpTest)
            writeJudgements(first + 3, entry);
        // Every row of the entry carries the date, so it can be read from whichever row is chosen,
        // although only the first one shows it.
        for (int row = first; row < first + rowsPerEntry(); ++row)
            m_grid.setRowData(row, date);
        const QColor shade = wincolor::toQColor(wincolor::rgb(240, 240, 240));
        // Shading just the first row marks where each entry begins. The number column is left out.
        for (int col = 1; col < m_grid.Cols(); ++col)
            m_grid.setCellBackColor(first, col, shade);
    }

    void align()
    {
        m_grid.setColAlignment(-1, FlexGrid::flexAlignCenterCenter);
        m_grid.setColAlignment(1, FlexGrid::flexAlignLeftCenter);
        m_grid.setColAlignment(2, FlexGrid::flexAlignLeftCenter);
        m_grid.setCellAlignment(0, 0, 0, m_grid.Cols() - 1, FlexGrid::flexAlignCenterCenter);
    }

private:
    QVariantList readingRow(int labelId, qint32 entry, Reading reading) const
    {
        // The number and the date appear only on the entry's first row, so these two cells stay
        // blank.
        QVariantList cells{QString(), QString(), modMain::LoadText(labelId)};
        for (qint16 channel = 0; channel < kGasChannels; ++channel)
            cells << readingText(m_history, channel, entry, reading);
        return cells;
    }

    // A calibration row ends with two empty hidden cells and the entry's detail-row SeqNo.
    void writeRow(int row, QVariantList cells, qint32 entry)
    {
        // Three leading cells, four gases and two blanks put the SeqNo in column 9, the last of
        // the ten. It is repeated on each row of the entry.
        if (!m_bumpTest)
            cells << QString() << QString() << m_history.RealSeqNo(entry);
        SetGridRow(m_grid, row, 0, false, cells);
    }

    void writeJudgements(int row, qint32 entry)
    {
        QVariantList cells{QString(), QString(), modMain::LoadText(5683)};
        for (qint16 channel = 0; channel < kGasChannels; ++channel) {
            const QString judgement = judgementText(m_history.Judge(channel, entry));
            cells << judgement;
            // Compares with the exact text judgementText returns when there is no verdict, so the
            // two literals must change together. Only PASS and FAIL turn bold.
            if (judgement != QStringLiteral("-----"))
                m_grid.setCellFontBold(row, kFirstGasColumn + channel, true);
        }
        // Written directly rather than through writeRow, because only bump test logs have this row
        // and they have no hidden cells to add.
        SetGridRow(m_grid, row, 0, false, cells);
    }

    FlexGrid &m_grid;
    const clsHistory &m_history;
    const bool m_bumpTest;
    const userlocale::GeneralDateFormat m_dates;
};

} // namespace

void FillHistoryTable(BrowsePage &page, BrowseDatasType &browse)
{
    const clsHistory &history = browse.History();
    // The log's type alone decides the layout; it is fixed for the writer's lifetime.
    HistoryTableWriter writer(*page.vfgBrowse, history, browse.Types == clsHistory::kBumpTestType);
    writer.prepare();
    for (qint32 entry = 0; entry < history.DataCount(); ++entry)
        writer.writeEntry(entry);
    writer.align();
}
