/*
 * Keeps four parallel stores in step: texts, formats, row values and merge flags. Every change of
 * shape runs between Qt's begin and end calls, with the stores and the counts updated in between.
 * Changes of texts and formats end in cellChanged or cellsChanged, which emit dataChanged or,
 * while reports are held, just set a flag that setHoldingReports later turns into one report. Row
 * values and merge flags change without any report.
 */
#include "platform/FlexGridModel.h"

#include <algorithm>
#include <utility>

QVariant FlexGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !contains(index.row(), index.column()))
        return QVariant();
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return m_texts[offset(index.row(), index.column())];
    const CellFormat *own = format(index.row(), index.column());
    if (!own)
        return QVariant();
    // An unset attribute answers with an empty variant rather than an invalid colour, so the view
    // falls back to its own default.
    switch (role) {
    case Qt::BackgroundRole: return own->back.isValid() ? QVariant(own->back) : QVariant();
    case Qt::ForegroundRole: return own->fore.isValid() ? QVariant(own->fore) : QVariant();
    case Qt::FontRole: return own->font ? QVariant(*own->font) : QVariant();
    default: return QVariant();
    }
}

// Whether a cell can be edited is the grid's decision (Editable, fixed cells, BeforeEdit).
Qt::ItemFlags FlexGridModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable : Qt::NoItemFlags;
}

void FlexGridModel::resize(int rows, int cols)
{
    setColumnCount(std::max(0, cols));
    setRowCount(std::max(0, rows));
}

void FlexGridModel::setColumnCount(int cols)
{
    // Leaving early on an equal count matters: the ranges below are inclusive and would otherwise
    // end before they begin. Going from 5 to 3 columns removes 3 to 4.
    if (cols == m_cols)
        return;
    if (cols < m_cols)
        beginRemoveColumns(QModelIndex(), cols, m_cols - 1);
    else
        beginInsertColumns(QModelIndex(), m_cols, cols - 1);
    // The column count is the stride of the flat vector, so a new count moves the texts of every
    // row but the first: going from 3 to 4 columns, cell (1, 0) moves from index 3 to 4. offset()
    // reads m_cols, which therefore keeps its old value until the loop is done.
    std::vector<QString> texts(std::size_t(m_rows) * cols);
    const int kept = std::min(cols, m_cols);
    for (int row = 0; row < m_rows; ++row) {
        for (int col = 0; col < kept; ++col)
            texts[std::size_t(row) * cols + col] = std::move(m_texts[offset(row, col)]);
    }
    const int oldCols = std::exchange(m_cols, cols);
    m_texts = std::move(texts);
    dropFormatsOutside(m_rows, cols);
    // m_cols already holds the new count here, so the old one decides which end call matches the
    // begin call above.
    if (cols < oldCols)
        endRemoveColumns();
    else
        endInsertColumns();
}

void FlexGridModel::setRowCount(int rows)
{
    if (rows == m_rows)
        return;
    const bool removing = rows < m_rows;
    if (removing)
        beginRemoveRows(QModelIndex(), rows, m_rows - 1);
    else
        beginInsertRows(QModelIndex(), m_rows, rows - 1);
    // Rows lie one after another, so cutting or adding at the end leaves the offsets of the
    // remaining cells as they were.
    m_texts.resize(std::size_t(rows) * m_cols);
    m_rowData.resize(rows);
    m_mergeRows.resize(rows);
    m_rows = rows;
    dropFormatsOutside(rows, m_cols);
    if (removing)
        endRemoveRows();
    else
        endInsertRows();
}

void FlexGridModel::dropFormatsOutside(int rows, int cols)
{
    for (auto it = m_formats.begin(); it != m_formats.end();) {
        if (keyRow(it.key()) >= rows || keyCol(it.key()) >= cols)
            it = m_formats.erase(it);
        else
            ++it;
    }
}

void FlexGridModel::setText(int row, int col, const QString &text)
{
    if (!contains(row, col))
        return;
    m_texts[offset(row, col)] = text;
    cellChanged(row, col);
}

const FlexGridModel::CellFormat *FlexGridModel::format(int row, int col) const
{
    if (m_formats.isEmpty() || !contains(row, col))
        return nullptr;
    const auto found = m_formats.constFind(key(row, col));
    // Points into the hash, so it holds only until the formats next change.
    return found == m_formats.cend() ? nullptr : &found.value();
}

void FlexGridModel::setRowData(int row, const QVariant &value)
{
    if (row >= 0 && row < m_rows)
        m_rowData[row] = value;
}

void FlexGridModel::setMergeRow(int row, bool merge)
{
    if (row >= 0 && row < m_rows)
        m_mergeRows[row] = merge;
}

void FlexGridModel::clearCells()
{
    std::fill(m_texts.begin(), m_texts.end(), QString());
    m_formats.clear();
    cellsChanged(0, m_rows - 1);
}

void FlexGridModel::clearRows()
{
    std::fill(m_rowData.begin(), m_rowData.end(), QVariant());
    std::fill(m_mergeRows.begin(), m_mergeRows.end(), false);
}

// For firstRow 2 and order {4, 2, 3}, row 4 lands at 2, row 2 at 3 and row 3 at 4, which makes
// newRow {3, 4, 2}. The rows in order are used as indexes unchecked, so the caller must keep to
// the range.
void FlexGridModel::permuteRows(int firstRow, const std::vector<int> &order)
{
    const int count = int(order.size());
    // Source and target rows overlap, so everything is gathered aside first and moved back
    // afterwards.
    std::vector<QString> texts(std::size_t(count) * m_cols);
    std::vector<QVariant> rowData(count);
    std::vector<bool> merge(count);
    std::vector<int> newRow(count); // by row before the move, less firstRow
    for (int i = 0; i < count; ++i) {
        const int from = order[i];
        for (int col = 0; col < m_cols; ++col)
            texts[std::size_t(i) * m_cols + col] = std::move(m_texts[offset(from, col)]);
        rowData[i] = std::move(m_rowData[from]);
        merge[i] = m_mergeRows[from];
        newRow[from - firstRow] = firstRow + i;
    }
    std::move(texts.begin(), texts.end(), m_texts.begin() + offset(firstRow, 0));
    std::move(rowData.begin(), rowData.end(), m_rowData.begin() + firstRow);
    std::copy(merge.cbegin(), merge.cend(), m_mergeRows.begin() + firstRow);

    // Built as a new hash because changing keys in place could overwrite the format of a row not
    // yet moved.
    QHash<quint64, CellFormat> formats;
    formats.reserve(m_formats.size());
    for (auto it = m_formats.cbegin(); it != m_formats.cend(); ++it) {
        const int row = keyRow(it.key());
        const bool moved = row >= firstRow && row < firstRow + count;
        formats.insert(key(moved ? newRow[row - firstRow] : row, keyCol(it.key())), it.value());
    }
    m_formats = std::move(formats);
    cellsChanged(firstRow, firstRow + count - 1);
}

void FlexGridModel::setHoldingReports(bool hold)
{
    m_holding = hold;
    // The exchange clears the flag as it reads it, so a release without changes, or a second one,
    // reports nothing.
    if (!hold && std::exchange(m_changedWhileHolding, false))
        cellsChanged(0, m_rows - 1);
}

void FlexGridModel::cellChanged(int row, int col)
{
    if (m_holding) {
        m_changedWhileHolding = true;
        return;
    }
    const QModelIndex cell = index(row, col);
    emit dataChanged(cell, cell);
}

void FlexGridModel::cellsChanged(int firstRow, int lastRow)
{
    if (m_holding) {
        m_changedWhileHolding = true;
        return;
    }
    // An empty table or an empty range, such as rows 0 to -1, has no corner cells to report.
    if (firstRow <= lastRow && m_cols > 0)
        emit dataChanged(index(firstRow, 0), index(lastRow, m_cols - 1));
}
