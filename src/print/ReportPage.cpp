/*
 * Lays out report lines on a TwipsSurface and carries tables over page ends. A body first sets
 * ColumnX and ColumnAlign, may fit the columns to measured texts, and then prints lines that read
 * both tables and move the surface's position down. For a table, StartTable keeps the heading
 * callback and BeforeDataRow must run ahead of each data line, since PrintRow itself never breaks
 * a page. The title kind, the heading and the shrunken font are kept so that a further page can be
 * opened like the one before.
 */
#include "print/ReportPage.h"

#include "core/TextResources.h"
#include "core/modMain.h"
#include "platform/Failure.h"
#include "platform/FlexGrid.h"
#include "platform/ShortSteps.h"
#include "platform/TwipsSurface.h"
#include "print/PageTitle.h"

#include <algorithm>

namespace {

constexpr double kRuleGap = 30;
constexpr int kThinPen = 1;
constexpr int kClosingPen = 4;
constexpr double kFullPage = 0.95;    // a table goes on on a new page below this part of the height
constexpr double kContinuedTop = 0.1; // of the printable width: where the heading of a new page stands
constexpr double kColumnGap = 90;     // between a fitted column's widest text and the next column
constexpr double kShrinkStep = 0.95;  // of the font size, while a fitted table does not fit the page
constexpr double kSmallestPoints = 4;

bool isNumber(const QString &text)
{
    return modMain::IsNumberText(text);
}

} // namespace

void ReportPage::setColumnEdges(int first, std::initializer_list<double> fractions, double width)
{
    // Edges are written one after the other from `first`; those outside the list keep their
    // earlier values. With a width of 10000, a fraction of 0.25 puts an edge at 2500. Running past
    // the last edge throws from at().
    int edge = first;
    for (const double fraction : fractions)
        ColumnX.at(std::size_t(edge++)) = float(fraction * width);
}

void ReportPage::setColumnEdges(int first, std::initializer_list<double> fractions)
{
    setColumnEdges(first, fractions, m_surface.ScaleWidth());
}

void ReportPage::setAlignment(int first, int last, qint32 code)
{
    for (int i = first; i <= last; ++i)
        ColumnAlign.at(std::size_t(i)) = code;
}

// Example: with edges 0, 1000, 2000, 3000, column 0, last edge 3 and a text of 1410, the new end
// is 1410 + 90 = 1500. The scale is (3000 - 1500) / (3000 - 1000) = 0.75, so the edges become 0,
// 1500, 2250, 3000.
void ReportPage::fitColumn(int col, int lastEdge, double textWidth)
{
    const double start = ColumnX.at(std::size_t(col));
    const double oldEnd = ColumnX.at(std::size_t(col) + 1);
    const double end = ColumnX.at(std::size_t(lastEdge));
    const double newEnd = start + textWidth + kColumnGap;
    // Nothing moves when the column is already wide enough, or when it ends at the last edge and
    // so has no later column to take room from; this also keeps the division below from a zero
    // divisor.
    if (newEnd <= oldEnd || oldEnd >= end)
        return;
    // A text that needs all the room up to the last edge gives scale 0: the edges between collapse
    // onto that edge, and the later columns have no width left.
    const double scale = newEnd < end ? (end - newEnd) / (end - oldEnd) : 0;
    for (int edge = col + 1; edge < lastEdge; ++edge)
        ColumnX[std::size_t(edge)] = float(std::min(newEnd, end) + (ColumnX[std::size_t(edge)] - oldEnd) * scale);
}

void ReportPage::fitColumns(const QList<std::pair<int, QString>> &widest, int lastEdge)
{
    const std::array<float, kColumns + 1> designed = ColumnX;
    const auto fitsAll = [&] {
        // Each attempt starts from the designed edges, as the edges fitted for a larger font would
        // otherwise stay too wide. Fitting a column moves only edges to its right, so going from
        // left to right leaves the widths already checked unchanged; the half twip allows for
        // single precision.
        ColumnX = designed;
        bool fits = true;
        for (const auto &[col, text] : widest) {
            const double textWidth = m_surface.TextWidth(text);
            fitColumn(col, lastEdge, textWidth);
            fits =
                fits && ColumnX.at(std::size_t(col) + 1) - ColumnX.at(std::size_t(col)) >= textWidth + kColumnGap - 0.5;
        }
        return fits;
    };
    // The test also sets ColumnX, so the edges always belong to the font in use. The loop ends
    // before the size would fall below 4 points, and the last attempt then stands even if a text
    // is still too wide.
    while (!fitsAll() && m_surface.FontSize() * kShrinkStep >= kSmallestPoints) {
        m_surface.setFontSize(m_surface.FontSize() * kShrinkStep);
        m_tablePoints = m_surface.FontSize();
    }
}

QList<std::pair<int, QString>> ReportPage::widestTexts(const FlexGrid &grid, const QList<int> &columns) const
{
    WidestTexts widest(*this, columns);
    for (int row = 0; row < grid.Rows(); ++row)
        widest.offer([&](int col) { return grid.TextMatrix(row, col); });
    return widest.texts();
}

// Widths start at -1 so that even an empty text of width 0 is taken from the first row; later a
// text must be strictly wider, so the first of equal widths stays.
ReportPage::WidestTexts::WidestTexts(const ReportPage &page, const QList<int> &columns)
    : m_page(page), m_widths(columns.size(), -1)
{
    for (const int col : columns)
        m_widest.append({col, QString()});
}

void ReportPage::WidestTexts::offer(const std::function<QString(int col)> &textOf)
{
    for (qsizetype k = 0; k < m_widest.size(); ++k) {
        const QString text = textOf(m_widest.at(k).first);
        if (const double width = m_page.surface().TextWidth(text); width > m_widths.at(k)) {
            m_widths[k] = width;
            m_widest[k].second = text;
        }
    }
}

QString ReportPage::CellText(const QVariant &cell)
{
    if (!cell.isValid() || cell.isNull())
        return {};
    return modMain::VariantText(cell);
}

float ReportPage::RowStep() const
{
    return float(1.1 * m_surface.TextHeight(QStringLiteral("W")));
}

// In a column 1000 wide, a text 300 wide starts at 350 when centred, and at 1000 - 300 - 200 = 500
// when right-aligned, so that it ends at 800.
float ReportPage::cellOffset(qsizetype i, const QString &text, float width, float previous) const
{
    const auto centred = [&] { return float((width - m_surface.TextWidth(text)) / 2); };
    const auto right = [&] { return float((width - m_surface.TextWidth(text)) - 0.2 * width); };
    switch (ColumnAlign[std::size_t(i)]) {
    case 0: return 0;
    case 1: return centred();
    case 2: return right();
    case 3: return isNumber(text) ? right() : centred();
    case 4: return isNumber(text) || text.contains(QStringLiteral("---")) ? centred() : 0;
    default: return previous; // the offset of the cell before
    }
}

void ReportPage::PrintRow(const QVariantList &cells)
{
    PrintRow(cells, {});
}

void ReportPage::PrintRow(const QVariantList &cells, const QList<int> &spans)
{
    // Eleven cells are the limit because cell i also reads edge i + 1, and there are twelve edges.
    if (cells.size() > kColumns)
        throw Failure(Failure::Kind::OutOfRange, QStringLiteral("A printed line holds at most 11 cells"));
    const float step = RowStep();
    m_surface.setCurrentX(ColumnX[0]);
    float offset = 0;
    for (qsizetype i = 0; i < cells.size(); ++i) {
        QString text = CellText(cells.at(i));
        float width = ColumnX[std::size_t(i) + 1] - ColumnX[std::size_t(i)];
        // Cells beyond the end of the span list print as ordinary one-column cells and are not
        // cut. A spanned column is skipped without changing `offset`, and a span reaching past the
        // last column ends at the last edge.
        if (i < spans.size()) {
            if (spans.at(i) <= 0)
                continue;
            const std::size_t end = std::min<std::size_t>(std::size_t(i + spans.at(i)), kColumns);
            width = ColumnX[end] - ColumnX[std::size_t(i)];
            // Half a gap keeps a cut text off the next column.
            text = clipped(text, width - kColumnGap / 2);
        }
        offset = cellOffset(i, text, width, offset);
        m_surface.setCurrentX(float(ColumnX[std::size_t(i)] + offset));
        m_surface.Print(text, TwipsSurface::TextEnd::SameLine);
    }
    m_surface.setCurrentY(m_surface.CurrentY() + step);
}

QString ReportPage::clipped(const QString &text, double width) const
{
    // Characters are dropped from the end one at a time until the rest fits, which may leave an
    // empty text.
    qsizetype length = text.size();
    while (length > 0 && m_surface.TextWidth(text.left(length)) > width)
        --length;
    return text.left(length);
}

void ReportPage::PrintCentredRow(const QVariantList &cells)
{
    setAlignment(0, kColumns - 1, 1);
    PrintRow(cells);
}

void ReportPage::BlankRow()
{
    PrintRow({QString()});
}

void ReportPage::rule(int drawWidth)
{
    m_surface.setDrawWidth(drawWidth);
    m_surface.setCurrentX(0);
    const double y = m_surface.CurrentY() + kRuleGap;
    m_surface.Line(0, y, m_surface.ScaleWidth(), y);
    m_surface.setCurrentX(m_surface.ScaleWidth());
    m_surface.setCurrentY(y);
}

void ReportPage::ThinRule()
{
    rule(kThinPen);
}

void ReportPage::ClosingRule()
{
    // The thick pen is put back at once because the pen width stays set on the surface and would
    // apply to whatever is drawn next.
    rule(kClosingPen);
    m_surface.setDrawWidth(kThinPen);
}

void ReportPage::StartTable(std::function<void(bool)> printHeading)
{
    // The heading is stored before the room is tested, because continueOnNewPage prints it from
    // there. A table starting at the foot of a page therefore gets its first heading on the new
    // page, with `repeated` true.
    m_printHeading = std::move(printHeading);
    if (!lineFits())
        continueOnNewPage();
    else
        m_printHeading(false);
}

void ReportPage::BeforeDataRow()
{
    // On a page 15000 high the first test breaks below 14250. The second catches tall lines: at
    // 14200 with a step of 900 the line would end at 15100.
    if (m_surface.CurrentY() > kFullPage * m_surface.ScaleHeight() || !lineFits())
        continueOnNewPage();
}

bool ReportPage::lineFits() const
{
    return m_surface.CurrentY() + RowStep() <= m_surface.ScaleHeight();
}

void ShowPrintProgress()
{
    shortsteps::PassEvents(shortsteps::Input::Waits);
}

void ReportPage::continueOnNewPage()
{
    ShowPrintProgress();
    m_surface.NewPage();
    // The title comes first; the table's font and the position are set after it, so neither
    // depends on what the title leaves on the surface. Without a stored heading the page goes on
    // with the title alone.
    PrintTitle(m_surface, m_titleKind);
    if (m_tablePoints)
        m_surface.setFontSize(*m_tablePoints);
    m_surface.setCurrentY(float(kContinuedTop * m_surface.ScaleWidth()));
    if (m_printHeading)
        m_printHeading(true);
}
