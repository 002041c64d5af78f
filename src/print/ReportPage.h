#pragma once

#include <QList>
#include <QString>
#include <QVariantList>
#include <QtGlobal>

#include <array>
#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>

class FlexGrid;
class TwipsSurface;
struct PrintJob;

// Lets the windows repaint while a report prints (the printer choice no longer stands painted
// over them), without taking the user's input.
void ShowPrintProgress();

// The page a report body prints on: the printer's surface and the job, the column tables that
// every line of a report is laid out by, the rules under headings and the page breaks of tables.
//
// A line is printed cell by cell: cell i goes into column i, which spans from ColumnX[i] to
// ColumnX[i + 1] (twips, single precision), placed by the alignment code ColumnAlign[i]:
//   0 left, at the column's left edge
//   1 centred between the edges (a text wider than its column overhangs both)
//   2 right-aligned, ending a fifth of the column width short of the right edge
//   3 as 2 for a number, as 1 for any other text
//   4 as 1 for a number or a text holding "---", as 0 for any other text
//   any other code: the offset of the cell before it in the line (left for the first cell)
// All cells share the line's top; the line then moves the position down one row step, 1.1 times
// the height of "W" in the surface's font.
class ReportPage
{
public:
    static constexpr int kColumns = 11;

    // `titleKind`: the kind of report the title of each further page names (printkinds::KindTitle);
    // none for the calibration report, whose pages carry its heading instead.
    ReportPage(TwipsSurface &surface, const PrintJob &job, std::optional<QString> titleKind)
        : m_surface(surface), m_job(job), m_titleKind(std::move(titleKind))
    {}

    TwipsSurface &surface() const { return m_surface; }
    const PrintJob &job() const { return m_job; }

    std::array<float, kColumns + 1> ColumnX{};
    std::array<qint32, kColumns> ColumnAlign{};

    // Sets ColumnX from edge `first` on to the fractions times `width`.
    void setColumnEdges(int first, std::initializer_list<double> fractions, double width);
    // As above, of the surface's ScaleWidth.
    void setColumnEdges(int first, std::initializer_list<double> fractions);
    // ColumnAlign[first..last] = code.
    void setAlignment(int first, int last, qint32 code);
    // Makes column `col` wide enough for texts of `textWidth` twips and a gap, when it is not:
    // the columns after it up to edge `lastEdge`, which stays, give up the room in proportion to
    // their widths. A date in the locale's long form then no longer runs into the next column.
    void fitColumn(int col, int lastEdge, double textWidth);
    // Fits the columns to their widest texts, given as (column, text) from left to right, each one
    // as fitColumn does, up to edge `lastEdge`. When
    // the texts need more room than there is up to that edge, the font becomes smaller, in steps,
    // until they fit; the table then prints in that font on every page.
    void fitColumns(const QList<std::pair<int, QString>> &widest, int lastEdge);
    // The widest text of each of the grid's columns, its heading included.
    QList<std::pair<int, QString>> widestTexts(const FlexGrid &grid, const QList<int> &columns) const;
    // The widest text met in each of `columns`, as the page's font measures it, row by row: each
    // row's texts are offered by column; the first offered row (for example the headings) counts.
    class WidestTexts
    {
    public:
        WidestTexts(const ReportPage &page, const QList<int> &columns);
        void offer(const std::function<QString(int col)> &textOf);
        const QList<std::pair<int, QString>> &texts() const { return m_widest; }

    private:
        const ReportPage &m_page;
        QList<std::pair<int, QString>> m_widest;
        QList<double> m_widths;
    };

    // One line of cells (at most 11; more throw Failure OutOfRange). A cell is printed as its
    // text: numbers and dates the locale's way, Null as the empty text.
    void PrintRow(const QVariantList &cells);
    // As above, cell i spanning `spans[i]` columns from column i on (0: a column an earlier cell
    // spans, which prints nothing), cut to the characters that fit inside its span.
    void PrintRow(const QVariantList &cells, const QList<int> &spans);
    // A line with every cell centred in its column, as the reports print a table's heading line;
    // every column stays centred (alignment code 1) afterwards.
    void PrintCentredRow(const QVariantList &cells);
    void BlankRow();
    float RowStep() const;
    // A cell as PrintRow prints it.
    static QString CellText(const QVariant &cell);

    // A rule across the whole width, 30 twips below the position, with a pen of 1 pixel (thin)
    // or 4 pixels (closing, after which the pen is 1 pixel again); the position moves to the
    // rule's right end, so the next line starts 30 twips lower.
    void ThinRule();
    void ClosingRule();

    // Starts a table whose heading `printHeading(repeated)` prints (the heading line, its rule and
    // the alignment of the data lines): it is printed now and again at the top of every page the
    // table goes on to, with `repeated` true there.
    void StartTable(std::function<void(bool repeated)> printHeading);
    // Called before each data line of the table: when the position lies below 0.95 of the
    // printable height, or the line would end below it, the table goes on on a new page, which
    // shows the page title, then the heading at a tenth of the printable width from the top.
    void BeforeDataRow();

private:
    void rule(int drawWidth);
    bool lineFits() const;
    void continueOnNewPage();
    float cellOffset(qsizetype i, const QString &text, float width, float previous) const;
    QString clipped(const QString &text, double width) const;

    TwipsSurface &m_surface;
    const PrintJob &m_job;
    std::optional<QString> m_titleKind;
    std::function<void(bool)> m_printHeading;
    std::optional<double> m_tablePoints; // the font a fitted table shrank to
};
