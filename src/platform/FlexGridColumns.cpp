// The widths a FlexGrid shows its columns with: each column as wide as its least width and as its
// widest text, the filler column taking what is left of the grid's width.

#include "platform/FlexGrid.h"
#include "platform/FlexGridModel.h"
#include "platform/WidestTexts.h"

#include <QFontMetricsF>
#include <QScrollBar>
#include <QStyle>
#include <QtMath>

#include <algorithm>

namespace {

// Space left and right of a cell's text when AutoSize fits a column to it, in pixels.
constexpr int kTextPadding = 6;

} // namespace

// Texts, formats, spans and the shape change the widths; for a grid measured by its rows in view,
// scrolling does too.
void FlexGrid::followTextChanges()
{
    const QAbstractItemModel *cells = model();
    connect(cells, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex &first, const QModelIndex &last) {
        textWidthsChanged(first.column(), last.column());
    });
    const auto all = [this] { textWidthsChanged(0, Cols() - 1); };
    connect(cells, &QAbstractItemModel::rowsInserted, this, all);
    connect(cells, &QAbstractItemModel::rowsRemoved, this, all);
    connect(cells, &QAbstractItemModel::columnsInserted, this, all);
    connect(cells, &QAbstractItemModel::columnsRemoved, this, all);
    connect(cells, &QAbstractItemModel::modelReset, this, all);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (measuresRowsInView())
            textWidthsChanged(0, Cols() - 1);
    });
}

void FlexGrid::textWidthsChanged(int firstCol, int lastCol)
{
    m_textWidths.resize(std::size_t(Cols()), -1);
    firstCol = std::max(0, firstCol);
    lastCol = std::min(Cols() - 1, lastCol);
    for (int col = firstCol; col <= lastCol; ++col)
        m_textWidths[std::size_t(col)] = -1;
    requestColumnFit();
}

// The fit runs once after a run of changes; while Redraw is off, when it goes on again.
void FlexGrid::requestColumnFit()
{
    if (m_fitRequested || !m_redraw)
        return;
    m_fitRequested = true;
    QMetaObject::invokeMethod(
        this, [this] { fitColumns(); }, Qt::QueuedConnection);
}

int FlexGrid::leastWidth(int col) const
{
    const int least = col < int(m_leastWidths.size()) ? m_leastWidths[std::size_t(col)] : -1;
    return least < 0 ? defaultColumnWidth() : least;
}

int FlexGrid::textWidth(int col)
{
    m_textWidths.resize(std::size_t(Cols()), -1);
    int &width = m_textWidths[std::size_t(col)];
    if (width < 0)
        width = widestText(col, measuredRows(col));
    return width;
}

int FlexGrid::paddedTextWidth(int col)
{
    return textWidth(col) + 2 * kTextPadding;
}

// A body too long to be measured whole is measured by its longest texts and its rows in view.
bool FlexGrid::measuresRowsInView() const
{
    return Rows() - m_fixedRows > widesttexts::kMeasuredAll;
}

std::vector<int> FlexGrid::measuredRows(int col) const
{
    std::vector<int> rows = widesttexts::RowsToMeasure(m_fixedRows, Rows(),
                                                       [this, col](int row) { return m_model->text(row, col).size(); });
    for (int row = 0; row < std::min(m_fixedRows, Rows()); ++row)
        rows.push_back(row);
    if (measuresRowsInView()) {
        for (int row = TopRow(); row >= 0 && row <= BottomRow(); ++row)
            rows.push_back(row);
    }
    return rows;
}

// Whole pixels, rounded up: a text is cut as soon as its width as laid out, fractions included,
// exceeds its room.
int FlexGrid::widestText(int col, const std::vector<int> &rows) const
{
    const QFontMetricsF gridMetrics(font());
    qreal widest = 0;
    for (int row : rows) {
        const QString text = m_model->text(row, col);
        if (text.isEmpty() || isRowHidden(row) || columnSpan(row, col) > 1)
            continue;
        const FlexGridModel::CellFormat *own = m_model->format(row, col);
        if (own && own->font)
            widest = std::max(widest, widesttexts::WidestLine(QFontMetricsF(own->font->resolve(font())), text));
        else
            widest = std::max(widest, widesttexts::WidestLine(gridMetrics, text));
    }
    return qCeil(widest);
}

void FlexGrid::fitColumns()
{
    m_fitRequested = false;
    if (m_fitting || !m_redraw)
        return;
    m_fitting = true;
    // A cell is painted in its column less the grid line at its right, and the delegate draws the
    // text this far in from each side of that.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    const int gridLine = showGrid() ? 1 : 0;
    const int cols = Cols();
    std::vector<int> widths(std::size_t(cols), 0);
    int total = 0;
    int filler = -1;
    for (int col = 0; col < cols; ++col) {
        if (isColumnHidden(col))
            continue;
        const int least = leastWidth(col);
        const int text = textWidth(col);
        widths[std::size_t(col)] = least == 0 || text == 0 ? least : std::max(least, text + 2 * margin + gridLine);
        total += widths[std::size_t(col)];
        if (least > 0)
            filler = col;
    }
    if (m_fillerCol >= 0 && m_fillerCol < cols && !isColumnHidden(m_fillerCol))
        filler = m_fillerCol;
    if (m_extendLastCol && filler >= 0 && total < viewport()->width())
        widths[std::size_t(filler)] += viewport()->width() - total;
    for (int col = 0; col < cols; ++col) {
        if (!isColumnHidden(col) && columnWidth(col) != widths[std::size_t(col)])
            setColumnWidth(col, widths[std::size_t(col)]);
    }
    m_fitting = false;
}
