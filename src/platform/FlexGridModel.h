#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QHash>

#include <optional>
#include <vector>

// The cells behind a FlexGrid, stored flat: one text per cell in a single vector (row by row), a
// format only for the cells given one, and a value and a merge flag per row. There is no object
// per cell, so a table of tens of thousands of rows costs little more than its texts.
//
// While reports are held (the grid's drawing off) changes of texts and formats are not reported
// one by one; releasing them reports every cell once. Changes of shape are always reported.
class FlexGridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // What a cell has of its own; a cell with nothing of its own keeps no format.
    struct CellFormat
    {
        int alignment = -1; // a FlexGrid::Alignment, or -1: the column's
        QColor back;        // invalid: none of its own
        QColor fore;
        std::optional<QFont> font; // only the attributes set in it count; the rest are the grid's
        bool isEmpty() const { return alignment < 0 && !back.isValid() && !fore.isValid() && !font; }
    };

    explicit FlexGridModel(QObject *parent = nullptr) : QAbstractTableModel(parent) {}

    int rowCount(const QModelIndex &parent = QModelIndex()) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override { return parent.isValid() ? 0 : m_cols; }
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    bool contains(int row, int col) const { return row >= 0 && col >= 0 && row < m_rows && col < m_cols; }
    // New cells are empty; cut rows and columns lose their cells, values and flags.
    void resize(int rows, int cols);

    // Outside the cells: an empty text; writing there does nothing.
    QString text(int row, int col) const { return contains(row, col) ? m_texts[offset(row, col)] : QString(); }
    void setText(int row, int col, const QString &text);

    // The cell's format; nullptr when it has none or lies outside.
    const CellFormat *format(int row, int col) const;
    // Calls change(CellFormat &) on the cell's format; a format left empty is dropped.
    template <typename Change>
    void changeFormat(int row, int col, Change change)
    {
        if (!contains(row, col))
            return;
        const quint64 cell = key(row, col);
        CellFormat &format = m_formats[cell];
        change(format);
        if (format.isEmpty())
            m_formats.remove(cell);
        cellChanged(row, col);
    }

    QVariant rowData(int row) const { return row >= 0 && row < m_rows ? m_rowData[row] : QVariant(); }
    void setRowData(int row, const QVariant &value);
    bool mergeRow(int row) const { return row >= 0 && row < m_rows && m_mergeRows[row]; }
    void setMergeRow(int row, bool merge);

    // Empties every cell's text and format.
    void clearCells();
    // Drops every row's value and merge flag.
    void clearRows();
    // Puts the rows listed in order (row numbers before the move) at firstRow, firstRow + 1, ...
    // with their texts, formats, values and merge flags. order holds each row of that range once.
    void permuteRows(int firstRow, const std::vector<int> &order);

    // Holds or releases the reports of changed cells.
    void setHoldingReports(bool hold);

private:
    std::size_t offset(int row, int col) const { return std::size_t(row) * m_cols + col; }
    static quint64 key(int row, int col) { return (quint64(quint32(row)) << 32) | quint32(col); }
    static int keyRow(quint64 cell) { return int(cell >> 32); }
    static int keyCol(quint64 cell) { return int(cell & 0xFFFFFFFFu); }
    void setColumnCount(int cols);
    void setRowCount(int rows);
    void dropFormatsOutside(int rows, int cols);
    void cellChanged(int row, int col);
    void cellsChanged(int firstRow, int lastRow);

    int m_rows = 0;
    int m_cols = 0;
    // Standard vectors: they grow by what is asked where Qt's would round a large size up to a
    // power of two.
    std::vector<QString> m_texts; // row by row
    QHash<quint64, CellFormat> m_formats;
    std::vector<QVariant> m_rowData;
    std::vector<bool> m_mergeRows;
    bool m_holding = false;
    bool m_changedWhileHolding = false;
};
