#pragma once

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QString>
#include <QTableView>
#include <QVector>

#include <functional>
#include <vector>

class FlexGridDelegate;
class FlexGridModel;
class QInputMethodEvent;
class QKeyEvent;

// The program's grid: a table whose fixed rows and columns are ordinary cells of the table, so
// that row 0 holds the captions as every filler and export expects. Fixed cells are drawn in the
// fixed colour, cannot be selected and stay in view while the rest scrolls. The cells live in the
// grid's own flat model (platform/FlexGridModel.h), without an object per cell.
//
// The fixed rows stay at the top while the other rows scroll (fixed columns scroll with the rest);
// scrolled sideways, they move with the columns below them. The wheel turned over them scrolls the
// rows below them, either way, as it does over those rows.
// Cell texts are stored exactly as given; exports and reports read them back unchanged.
// Column widths are given in twips (platform/twips.h). Formatting that several cells share
// follows the grid's order of precedence: a cell's own alignment or colour wins over its column's.
//
// Editing: while Editable allows it, the user edits a cell that is not fixed in an editor over the
// cell, a line of text or, when ComboList holds choices, a list to pick from. The edit events are
// signals with reference arguments that a handler may change, so they must be connected directly
// (the default within the user-interface thread): BeforeEdit may refuse to open the editor,
// KeyPressEdit may drop or replace a typed character, ValidateEdit may refuse the text and keep
// the editor open; AfterEdit follows once the text is in the cell. Escape closes the editor and
// leaves the cell as it was.
//
// Closing and destroying: once the grid's window is hidden (closed, or in its destructor) the
// grid stores no editor text and raises no focus events: an open editor closes as Escape closes
// it. From its own destructor on the grid raises no event at all. So a window that handles its
// grids' events in its members needs no teardown of its own: nothing reaches it after its
// destructor has run.
class FlexGrid : public QTableView
{
    Q_OBJECT

public:
    // Alignment codes of the program (left/centre/right, then top/centre/bottom).
    enum Alignment {
        flexAlignLeftTop = 0,
        flexAlignLeftCenter = 1,
        flexAlignLeftBottom = 2,
        flexAlignCenterTop = 3,
        flexAlignCenterCenter = 4,
        flexAlignCenterBottom = 5,
        flexAlignRightTop = 6,
        flexAlignRightCenter = 7,
        flexAlignRightBottom = 8,
        flexAlignGeneral = 9, // numbers right, other text left, vertically centred
    };

    // When equal neighbouring cells show as one: never, or within the rows whose merge flag is set.
    enum MergeMode {
        flexMergeNever = 0,
        flexMergeFree = 1,
        flexMergeRestrictRows = 2,
    };

    enum EditableSettings {
        flexEDNone = 0,     // cells cannot be edited
        flexEDKbd = 1,      // typing a character or F2 opens the editor
        flexEDKbdMouse = 2, // also a double-click, or a click on the current cell
    };

    enum SortOrder {
        flexSortGenericAscending = 1, // as numbers when both texts are numbers, else as text
        flexSortGenericDescending = 2,
        flexSortNumericAscending = 3, // texts that are no numbers count as 0
        flexSortNumericDescending = 4,
        flexSortStringNoCaseAscending = 5,
        flexSortStringNoCaseDescending = 6,
        flexSortStringAscending = 7,
        flexSortStringDescending = 8,
    };

    explicit FlexGrid(QWidget *parent = nullptr);
    ~FlexGrid() override;

    // Shape. New rows and columns are empty; cutting rows or columns drops their cells.
    int Rows() const;
    void setRows(int rows);
    int Cols() const;
    void setCols(int cols);
    // Rows under Qt's name.
    int rowCount() const { return Rows(); }
    int FixedRows() const { return m_fixedRows; }
    void setFixedRows(int rows);
    int FixedCols() const { return m_fixedCols; }
    void setFixedCols(int cols);

    // Cell text; reading outside the grid gives an empty text, writing outside does nothing.
    QString TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString &text);
    // Empties every cell's text and format; rows, columns and their widths stay.
    void Clear();
    // Clear, and also drops the merge flags and column alignments and shows every hidden row and
    // column: the grid holds nothing of what was shown before but its size and column widths.
    void ClearAll();

    // The current cell (-1 when there is none).
    int Row() const { return currentIndex().row(); }
    void setRow(int row);
    int Col() const { return currentIndex().column(); }
    void setCol(int col);
    // Makes (row, col) the current cell when it is in the grid. The grid does not scroll for it, now
    // or when it is next shown: a fill that leaves its last cell current keeps the first columns and
    // rows in view. Keys and clicks still bring the current cell into view.
    void setCurrentCell(int row, int col);

    // Column widths in twips; a negative width restores the default width. A width given is the
    // least width of the column: a column is never narrower than the widest text it shows (its
    // cells' texts in their fonts, a merged cell and a hidden row not counted). A width of 0 hides
    // the column. ColWidth tells the width the column is shown with. Columns wider together than
    // the grid scroll sideways.
    int ColWidth(int col) const;
    void setColWidth(int col, int twips);
    // The filler column (the last shown column unless setFillerCol names another) takes the room the
    // others leave up to the grid's right edge.
    bool ExtendLastCol() const { return m_extendLastCol; }
    void setExtendLastCol(bool extend);
    // -1: the last shown column.
    void setFillerCol(int col);
    // Sets the least widths of columns firstCol to lastCol to the widest text they hold.
    void AutoSize(int firstCol, int lastCol = -1);

    // "|"-separated column texts for row 0, each optionally led by "<", "^" or ">" for the
    // column's alignment; after a ";" the texts of column 0, one per row from row 0. Sets the
    // number of columns to the number of column texts (the rows grow to hold the row texts)
    // and fits each column to its text.
    QString FormatString() const { return m_formatString; }
    void setFormatString(const QString &format);

    Alignment ColAlignment(int col) const;
    // col -1 sets every column.
    void setColAlignment(int col, Alignment alignment);
    Alignment CellAlignment(int row, int col) const;
    void setCellAlignment(int row1, int col1, int row2, int col2, Alignment alignment);

    // A cell's own colours and font; an invalid colour means none of its own.
    QColor CellBackColor(int row, int col) const;
    void setCellBackColor(int row, int col, const QColor &colour);
    QColor CellForeColor(int row, int col) const;
    void setCellForeColor(int row, int col, const QColor &colour);
    // A cell's own font: the attributes set in it, the grid's font for the rest.
    void setCellFont(int row, int col, const QFont &font);
    bool CellFontBold(int row, int col) const;
    void setCellFontBold(int row, int col, bool bold);
    QColor BackColorFixed() const { return m_backColorFixed; }
    void setBackColorFixed(const QColor &colour);

    MergeMode MergeCells() const { return m_mergeMode; }
    void setMergeCells(MergeMode mode);
    bool MergeRow(int row) const;
    void setMergeRow(int row, bool merge);
    // The first and last column of the merged block that holds (row, col).
    QPair<int, int> mergedColumns(int row, int col) const;

    bool RowHidden(int row) const { return isRowHidden(row); }
    void setRowHidden(int row, bool hidden);
    bool ColHidden(int col) const { return isColumnHidden(col); }
    void setColHidden(int col, bool hidden);

    // A value kept with a row (a filler keeps the date-time a row shows); it moves with its row
    // when rows are sorted. Reading outside the grid gives a null value; writing does nothing.
    QVariant RowData(int row) const;
    void setRowData(int row, const QVariant &value);

    // The first row shown below the fixed rows, and the last row whose top is in view. Setting
    // TopRow scrolls that row to the top of the scrolling area.
    int TopRow() const;
    void setTopRow(int row);
    int BottomRow() const;

    // While Redraw is off the grid does not repaint and its cells do not report their changes, so
    // that a filler can write many cells at once; switching it on again shows everything written
    // meanwhile, with one refresh.
    bool Redraw() const { return m_redraw; }
    void setRedraw(bool redraw);

    // Orders rows firstRow to lastRow by the texts of column col; a stable sort that moves whole
    // rows with their formats, merge flags and hidden flags. Fixed rows never move.
    void Sort(int firstRow, int lastRow, int col, SortOrder order);
    // The same with the caller's order of two rows (given by their row numbers before the sort).
    void sortRows(int firstRow, int lastRow, const std::function<bool(int, int)> &rowLess);

    EditableSettings Editable() const { return m_editable; }
    void setEditable(EditableSettings mode);
    // The choices of the editor that opens next, "|"-separated ("Off|On"): with choices the cell is
    // edited by picking one of them, without them as free text. Handlers set it in BeforeEdit.
    QString ComboList() const { return m_comboList; }
    void setComboList(const QString &choices) { m_comboList = choices; }
    // True while an editor is open.
    bool isEditing() const { return !m_editor.isNull(); }
    // Ends an open edit as Enter does: ValidateEdit, then the text in the cell and AfterEdit.
    // False when ValidateEdit refused the text, which keeps the editor open; true without an editor.
    bool finishEdit();
    // The text in the open editor and its selection (the cursor position and 0 when nothing is
    // selected). Without an editor: the current cell's text and an empty selection at 0.
    QString EditText() const;
    // Replaces the text in the open editor, as a ValidateEdit handler does to store its own form of
    // the entry; without an editor, the current cell's text.
    void setEditText(const QString &text);
    int EditSelStart() const;
    int EditSelLength() const;

    // Effective alignment of a cell as Qt flags (the delegate draws with it).
    Qt::Alignment displayAlignment(int row, int col) const;
    bool isFixedCell(int row, int col) const { return row < m_fixedRows || col < m_fixedCols; }

    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;

signals:
    // The editor is about to open on (row, col); setting cancel keeps it closed.
    void BeforeEdit(int row, int col, bool &cancel);
    // A character was typed in the editor: its code (8 for Backspace). Setting keyAscii to 0 drops
    // the key; another code types that character in its place.
    void KeyPressEdit(int row, int col, int &keyAscii);
    // The editor's text changed.
    void ChangeEdit();
    // The editor is about to close and store its text (EditText); setting cancel refuses the text
    // and keeps the editor open.
    void ValidateEdit(int row, int col, bool &cancel);
    // The editor has closed and stored its text in (row, col).
    void AfterEdit(int row, int col);
    // The current cell changed.
    void RowColChange();
    // The focus entered the grid (or its editor) from elsewhere, or left both.
    void GotFocus();
    void LostFocus();

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

protected slots:
    void commitData(QWidget *editor) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    friend class FlexGridDelegate;

    // Used by the grid's delegate: the editor of a cell, its text and storing that text.
    QWidget *createCellEditor(QWidget *parent, const QModelIndex &index);
    void loadEditor(QWidget *editor, const QString &text) const;
    void storeEditorText(QWidget *editor, const QModelIndex &index);
    bool opensEditor(const QModelIndex &index, EditTrigger trigger) const;
    bool filterEditorKey(QKeyEvent *event);
    void filterCommittedText(QInputMethodEvent *event);
    char32_t filteredCharacter(char32_t character);
    void followFocus(QWidget *now);
    bool holdsFocusWidget(const QWidget *widget) const;
    // True once the grid's window has been hidden: closed, or being destroyed.
    bool windowClosing() const { return window()->isHidden(); }
    // Closes the open editor without storing its text and without events.
    void discardEditor();

    void setMergeSpan(int row, int col, int columns);
    void fitRowHeightToFont();
    void createFrozenRows();
    void followShapeChanges();
    void placeFrozenRows();
    void alignFrozenRows();
    void followSidewaysScrollBar();
    bool contains(int row, int col) const;
    void updateMerges(int row);
    void updateAllMerges();
    int defaultColumnWidth() const;
    int coveredHeight() const;

    // Column widths from the least widths and the texts (FlexGridColumns.cpp).
    void followTextChanges();
    void textWidthsChanged(int firstCol, int lastCol);
    void requestColumnFit();
    void fitColumns();
    int leastWidth(int col) const;
    // The widest text of a column in whole pixels (0 when it shows none), and with the space beside it.
    int textWidth(int col);
    int paddedTextWidth(int col);
    int widestText(int col, const std::vector<int> &rows) const;
    bool measuresRowsInView() const;
    std::vector<int> measuredRows(int col) const;

    FlexGridModel *m_model = nullptr;
    int m_fixedRows = 1;
    int m_fixedCols = 0;
    QColor m_backColorFixed;
    MergeMode m_mergeMode = flexMergeNever;
    QVector<Alignment> m_colAlignment; // by column
    QString m_formatString;
    FlexGridDelegate *m_delegate = nullptr;
    QTableView *m_frozenRows = nullptr; // shows the fixed rows over the top of the scrolling view
    bool m_shapeChanging = false;       // the model is adding or removing rows or columns

    EditableSettings m_editable = flexEDNone;
    QString m_comboList;
    QPointer<QWidget> m_editor; // the open editor
    int m_editRow = -1;
    int m_editCol = -1;
    bool m_validating = false;  // ValidateEdit is being raised: a nested commit request is ignored
    bool m_textRefused = false; // the last ValidateEdit refused the text: the editor stays open
    bool m_textStored = false;  // the editor's text reached the cell: AfterEdit follows the close
    bool m_hasFocus = false;
    QMetaObject::Connection m_focusFollower; // to the application's focus changes
    bool m_redraw = true;
    bool m_mergesOutdated = false; // merged texts changed while Redraw was off

    std::vector<int> m_leastWidths; // pixels by column; -1: the default width
    std::vector<int> m_textWidths;  // widest text by column in pixels; -1: to be measured
    bool m_extendLastCol = false;
    int m_fillerCol = -1;
    bool m_fitRequested = false; // a fit of the columns is queued
    bool m_fitting = false;
};
