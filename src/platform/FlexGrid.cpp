#include "platform/FlexGrid.h"

#include "platform/ControlPlace.h"
#include "platform/FlexGridModel.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QWheelEvent>

#include <algorithm>
#include <numeric>
#include <utility>

namespace {

// Space above and below a line of text in a row, in pixels.
constexpr int kRowPadding = 4;

bool parseNumber(const QString &text, double *value)
{
    bool ok = false;
    *value = QLocale().toDouble(text.trimmed(), &ok);
    if (!ok)
        *value = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok;
}

Qt::Alignment toQtAlignment(FlexGrid::Alignment alignment, const QString &text)
{
    if (alignment == FlexGrid::flexAlignGeneral) {
        double number = 0;
        return (parseNumber(text, &number) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    }
    static const Qt::Alignment horizontal[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    static const Qt::Alignment vertical[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    const int code = std::clamp(int(alignment), 0, 8);
    return horizontal[code / 3] | vertical[code % 3];
}

// Negative when a sorts before b, for the given order taken as ascending.
int compareTexts(const QString &a, const QString &b, FlexGrid::SortOrder order)
{
    double x = 0;
    double y = 0;
    switch (order) {
    case FlexGrid::flexSortNumericAscending:
    case FlexGrid::flexSortNumericDescending:
        parseNumber(a, &x);
        parseNumber(b, &y);
        return x < y ? -1 : (y < x ? 1 : 0);
    case FlexGrid::flexSortGenericAscending:
    case FlexGrid::flexSortGenericDescending:
        if (parseNumber(a, &x) && parseNumber(b, &y))
            return x < y ? -1 : (y < x ? 1 : 0);
        return a.compare(b, Qt::CaseSensitive);
    case FlexGrid::flexSortStringNoCaseAscending:
    case FlexGrid::flexSortStringNoCaseDescending: return a.compare(b, Qt::CaseInsensitive);
    case FlexGrid::flexSortStringAscending:
    case FlexGrid::flexSortStringDescending: return a.compare(b, Qt::CaseSensitive);
    }
    return 0;
}

bool isDescending(FlexGrid::SortOrder order)
{
    return int(order) % 2 == 0;
}

constexpr char32_t kBackspace = 8;
constexpr char32_t kNoCharacter = 0;

// The character a key press types into a text editor: Backspace as 8, a printable character as
// its code; kNoCharacter for keys that type nothing (movement, Enter, Escape, Delete) and for
// shortcuts (Ctrl+V pastes, it does not type).
char32_t typedCharacter(const QKeyEvent &event)
{
    if (event.key() == Qt::Key_Backspace)
        return kBackspace;
    if (event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        return kNoCharacter;
    const QList<uint> characters = event.text().toUcs4();
    if (characters.isEmpty() || !QChar::isPrint(characters.first()))
        return kNoCharacter;
    return characters.first();
}

// While it lives, the view does not scroll to its current cell when code moves it, directly or by
// removing the rows or columns under it, nor when it is next shown. Keys and clicks scroll as usual.
class NoScrollToCurrent
{
public:
    explicit NoScrollToCurrent(QAbstractItemView &view) : m_view(view), m_autoScrolls(view.hasAutoScroll())
    {
        m_view.setAutoScroll(false);
    }
    ~NoScrollToCurrent() { m_view.setAutoScroll(m_autoScrolls); }
    NoScrollToCurrent(const NoScrollToCurrent &) = delete;
    NoScrollToCurrent &operator=(const NoScrollToCurrent &) = delete;

private:
    QAbstractItemView &m_view;
    bool m_autoScrolls;
};

QString editorText(const QWidget *editor)
{
    if (const auto *line = qobject_cast<const QLineEdit *>(editor))
        return line->text();
    if (const auto *list = qobject_cast<const QComboBox *>(editor))
        return list->currentText();
    return QString();
}

// The table view leaves the top pixel row of a merged cell in row 0 outside the clip that keeps
// the grid lines off merged cells, so the lines of the columns under the cell show there as ticks.
// Paints that pixel row of each merged cell of row 0 in `dirty` again as the view painted the
// cell: its background, its selection, its own colour.
void repaintTopsOfMergedCells(QTableView &view, const QStyleOptionViewItem &viewOption, const QRegion &dirty)
{
    constexpr int row = 0;
    const QAbstractItemModel *cells = view.model();
    if (!view.showGrid() || !cells || cells->rowCount() == 0 || view.isRowHidden(row))
        return;
    QPainter painter(view.viewport());
    const QBrush background = view.viewport()->palette().brush(view.viewport()->backgroundRole());
    for (int col = 0; col < cells->columnCount();) {
        const int span = std::max(1, view.columnSpan(row, col));
        const int last = col + span - 1;
        const int left = view.columnViewportPosition(col);
        const QRect cell(left, view.rowViewportPosition(row),
                         view.columnViewportPosition(last) + view.columnWidth(last) - 1 - left,
                         view.rowHeight(row) - 1);
        const QRect top(cell.topLeft(), QSize(cell.width(), 1));
        if (span > 1 && dirty.intersects(top)) {
            const QModelIndex index = cells->index(row, col);
            // The options the view gives a cell it draws.
            QStyleOptionViewItem option = viewOption;
            option.rect = cell;
            if (view.selectionModel() && view.selectionModel()->isSelected(index))
                option.state |= QStyle::State_Selected;
            if (index == view.currentIndex() && (view.hasFocus() || view.viewport()->hasFocus()))
                option.state |= QStyle::State_HasFocus;
            if (option.state & QStyle::State_Enabled)
                option.palette.setCurrentColorGroup(QPalette::Normal);
            painter.setClipRect(top);
            painter.fillRect(top, background);
            view.style()->drawPrimitive(QStyle::PE_PanelItemViewRow, &option, &painter, &view);
            view.itemDelegateForIndex(index)->paint(&painter, option, index);
        }
        col = last + 1;
    }
}

// The view of the fixed rows over the top of the grid.
class FixedRowsView : public QTableView
{
public:
    explicit FixedRowsView(QAbstractScrollArea *grid) : QTableView(grid), m_grid(grid) {}

protected:
    // The fixed rows never scroll themselves: the wheel over them, either way, scrolls the grid's body
    // as it does over the body. The view lies over the top of the grid's own, so the pointer stands
    // at the same place in both.
    void wheelEvent(QWheelEvent *event) override { QCoreApplication::sendEvent(m_grid->viewport(), event); }

    void paintEvent(QPaintEvent *event) override
    {
        QTableView::paintEvent(event);
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        repaintTopsOfMergedCells(*this, option, event->region());
    }

private:
    QAbstractScrollArea *m_grid;
};

} // namespace

// Draws each cell with the grid's alignment and the fixed cells in the fixed colour, never
// highlighted as selected.
class FlexGridDelegate : public QStyledItemDelegate
{
public:
    explicit FlexGridDelegate(FlexGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->displayAlignment = m_grid->displayAlignment(index.row(), index.column());
        if (m_grid->isFixedCell(index.row(), index.column())) {
            option->state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
            if (!index.data(Qt::BackgroundRole).isValid())
                option->backgroundBrush = m_grid->BackColorFixed();
        }
    }

public:
    // A cell's own colour stays under the selection, which a translucent highlight then tints.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QVariant own = index.data(Qt::BackgroundRole);
        if (own.isValid() && (option.state & QStyle::State_Selected))
            painter->fillRect(option.rect, own.value<QColor>());
        QStyledItemDelegate::paint(painter, option, index);
    }
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        return m_grid->createCellEditor(parent, index);
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        m_grid->loadEditor(editor, index.data(Qt::EditRole).toString());
    }
    void setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const override
    {
        m_grid->storeEditorText(editor, index);
    }

protected:
    // A window that is hidden takes the focus from the editor before anything else learns of
    // the hiding; the editor then closes unstored rather than raising events in a window that may
    // be half destroyed.
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::FocusOut && m_grid->windowClosing()) {
            m_grid->discardEditor();
            return false;
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    FlexGrid *m_grid;
};

FlexGrid::FlexGrid(QWidget *parent)
    : QTableView(parent), m_model(new FlexGridModel(this)), m_delegate(new FlexGridDelegate(this))
{
    setModel(m_model);
    setItemDelegate(m_delegate);
    createFrozenRows();
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setMinimumSectionSize(1);
    fitRowHeightToFont();
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(false);
    followTextChanges();
    m_backColorFixed = palette().color(QPalette::Button);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, &FlexGrid::RowColChange);
    if (auto *application = qobject_cast<QApplication *>(QCoreApplication::instance())) {
        m_focusFollower = connect(application, &QApplication::focusChanged, this,
                                  [this](QWidget *, QWidget *now) { followFocus(now); });
    }
}

void FlexGrid::createFrozenRows()
{
    m_frozenRows = new FixedRowsView(this);
    m_frozenRows->setObjectName(QStringLiteral("frozenRows"));
    m_frozenRows->setModel(model());
    m_frozenRows->setSelectionModel(selectionModel());
    m_frozenRows->setItemDelegate(m_delegate);
    // The fixed rows are only drawn there: the editors and their commits belong to the grid.
    disconnect(m_delegate, nullptr, m_frozenRows, nullptr);
    m_frozenRows->setFocusPolicy(Qt::NoFocus);
    m_frozenRows->setSelectionMode(QAbstractItemView::NoSelection);
    m_frozenRows->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // It shares the current cell, which must not scroll it away from the fixed rows.
    m_frozenRows->setAutoScroll(false);
    m_frozenRows->setWordWrap(false);
    m_frozenRows->setFrameShape(QFrame::NoFrame);
    m_frozenRows->horizontalHeader()->hide();
    m_frozenRows->verticalHeader()->hide();
    m_frozenRows->horizontalHeader()->setMinimumSectionSize(0);
    m_frozenRows->verticalHeader()->setMinimumSectionSize(0);
    m_frozenRows->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozenRows->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozenRows->setHorizontalScrollMode(horizontalScrollMode());

    connect(horizontalHeader(), &QHeaderView::sectionResized, m_frozenRows, [this](int col, int, int size) {
        if (!m_shapeChanging)
            m_frozenRows->setColumnWidth(col, size);
    });
    connect(verticalHeader(), &QHeaderView::sectionResized, this, [this](int row, int, int size) {
        if (row >= m_fixedRows || m_shapeChanging)
            return;
        m_frozenRows->setRowHeight(row, size);
        placeFrozenRows();
    });
    followShapeChanges();
    placeFrozenRows();
}

// The grid hears of a change of the model's shape before the fixed rows' view does. Touched in
// between (sized, scrolled), that view would lay itself out for the new shape at once and then add
// the new rows or columns a second time when its own notice comes. So it is left alone until the
// change has reached it: these notices come after its own, being connected after it took the model.
void FlexGrid::followShapeChanges()
{
    const auto hold = [this] { m_shapeChanging = true; };
    const auto follow = [this] {
        m_shapeChanging = false;
        followSidewaysScrollBar();
        placeFrozenRows();
    };
    const QAbstractItemModel *cells = model();
    connect(cells, &QAbstractItemModel::columnsAboutToBeInserted, this, hold);
    connect(cells, &QAbstractItemModel::columnsAboutToBeRemoved, this, hold);
    connect(cells, &QAbstractItemModel::rowsAboutToBeInserted, this, hold);
    connect(cells, &QAbstractItemModel::rowsAboutToBeRemoved, this, hold);
    connect(cells, &QAbstractItemModel::columnsInserted, this, follow);
    connect(cells, &QAbstractItemModel::columnsRemoved, this, follow);
    connect(cells, &QAbstractItemModel::rowsInserted, this, follow);
    connect(cells, &QAbstractItemModel::rowsRemoved, this, follow);
}

void FlexGrid::placeFrozenRows()
{
    // Setting the model lays out the view before the fixed rows exist.
    if (!m_frozenRows || m_shapeChanging)
        return;
    const int rows = std::min(m_fixedRows, Rows());
    int height = 0;
    for (int row = 0; row < rows; ++row) {
        if (!isRowHidden(row))
            height += rowHeight(row);
    }
    for (int col = 0; col < Cols(); ++col)
        m_frozenRows->setColumnWidth(col, columnWidth(col));
    for (int row = 0; row < rows; ++row)
        m_frozenRows->setRowHeight(row, rowHeight(row));
    m_frozenRows->setVisible(height > 0);
    m_frozenRows->setGeometry(viewport()->x(), viewport()->y(), viewport()->width(),
                              std::min(height, viewport()->height()));
    alignFrozenRows();
}

// The fixed rows' view is moved sideways by the grid, never by a scroll bar of its own: that one's
// range would follow new column widths only later, and meanwhile hold the headings at another
// column than the body below them.
void FlexGrid::alignFrozenRows()
{
    if (!m_frozenRows || m_shapeChanging)
        return;
    QHeaderView &columns = *m_frozenRows->horizontalHeader();
    if (columns.offset() == horizontalOffset())
        return;
    columns.setOffset(horizontalOffset());
    m_frozenRows->viewport()->update();
}

void FlexGrid::paintEvent(QPaintEvent *event)
{
    QTableView::paintEvent(event);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    repaintTopsOfMergedCells(*this, option, event->region());
}

void FlexGrid::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    alignFrozenRows();
}

void FlexGrid::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    QTableView::scrollTo(index, hint);
    // A scrolling cell must not end up under the fixed rows.
    if (index.row() >= m_fixedRows && m_frozenRows->isVisible()) {
        const int covered = m_frozenRows->height() - visualRect(index).top();
        const int step = verticalScrollMode() == ScrollPerItem ? 1 : covered;
        if (covered > 0)
            verticalScrollBar()->setValue(verticalScrollBar()->value() - step);
    }
}

void FlexGrid::changeEvent(QEvent *event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        fitRowHeightToFont();
        textWidthsChanged(0, Cols() - 1);
    }
}

void FlexGrid::fitRowHeightToFont()
{
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + kRowPadding);
    for (int row = 0; row < Rows(); ++row)
        setRowHeight(row, verticalHeader()->defaultSectionSize());
}

void FlexGrid::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    fitColumns();
    placeFrozenRows();
}

void FlexGrid::updateGeometries()
{
    QTableView::updateGeometries();
    followSidewaysScrollBar();
    placeFrozenRows();
}

// The table view moves its columns when its sideways scroll bar moves, but not when new column
// widths or a new number of columns change the bar's range under an unchanged value: the columns
// would stay where the old ones put them, the last one cut at the right edge, or blank space after
// it, with the bar at its end.
void FlexGrid::followSidewaysScrollBar()
{
    const QScrollBar &bar = *horizontalScrollBar();
    QHeaderView &columns = *horizontalHeader();
    const int offset = columns.offset();
    if (horizontalScrollMode() == ScrollPerPixel)
        columns.setOffset(bar.value());
    else if (bar.value() == bar.maximum())
        columns.setOffsetToLastSection();
    else
        columns.setOffsetToSectionPosition(bar.value());
    if (columns.offset() != offset)
        viewport()->update();
}

// The destructors of Qt's classes below this one still move the focus and close editors: none of
// that may reach the grid's users or call into this half-destroyed grid.
FlexGrid::~FlexGrid()
{
    disconnect(m_focusFollower);
    disconnect(this, nullptr, nullptr, nullptr);
    discardEditor();
}

int FlexGrid::Rows() const
{
    return m_model->rowCount();
}

void FlexGrid::setRows(int rows)
{
    const NoScrollToCurrent keepPlace(*this);
    m_model->resize(rows, Cols());
}

int FlexGrid::Cols() const
{
    return m_model->columnCount();
}

void FlexGrid::setCols(int cols)
{
    {
        const NoScrollToCurrent keepPlace(*this);
        m_model->resize(Rows(), cols);
    }
    m_colAlignment.resize(Cols(), flexAlignGeneral);
    updateAllMerges();
}

bool FlexGrid::contains(int row, int col) const
{
    return m_model->contains(row, col);
}

void FlexGrid::setFixedRows(int rows)
{
    m_fixedRows = std::max(0, rows);
    updateAllMerges();
    placeFrozenRows();
    viewport()->update();
}

void FlexGrid::setFixedCols(int cols)
{
    m_fixedCols = std::max(0, cols);
    viewport()->update();
}

QString FlexGrid::TextMatrix(int row, int col) const
{
    return m_model->text(row, col);
}

void FlexGrid::setTextMatrix(int row, int col, const QString &text)
{
    if (!contains(row, col))
        return;
    m_model->setText(row, col, text);
    if (m_mergeMode != flexMergeNever && m_model->mergeRow(row)) {
        if (m_redraw)
            updateMerges(row);
        else
            m_mergesOutdated = true;
    }
}

void FlexGrid::Clear()
{
    m_model->clearCells();
    updateAllMerges();
}

void FlexGrid::ClearAll()
{
    m_model->clearCells();
    m_model->clearRows();
    std::fill(m_colAlignment.begin(), m_colAlignment.end(), flexAlignGeneral);
    for (int row = 0; row < Rows(); ++row)
        setRowHidden(row, false);
    for (int col = 0; col < Cols(); ++col)
        setColumnHidden(col, false);
    updateAllMerges();
}

QVariant FlexGrid::RowData(int row) const
{
    return m_model->rowData(row);
}

void FlexGrid::setRowData(int row, const QVariant &value)
{
    m_model->setRowData(row, value);
}

// The height of the fixed rows drawn over the top of the scrolling area.
int FlexGrid::coveredHeight() const
{
    return m_frozenRows && m_frozenRows->isVisible() ? m_frozenRows->height() : 0;
}

int FlexGrid::TopRow() const
{
    const int row = rowAt(coveredHeight());
    return row < 0 ? std::min(m_fixedRows, Rows() - 1) : std::max(row, m_fixedRows);
}

void FlexGrid::setTopRow(int row)
{
    row = std::clamp(row, std::min(m_fixedRows, Rows() - 1), Rows() - 1);
    if (row < 0)
        return;
    scrollTo(model()->index(row, 0), PositionAtTop);
}

int FlexGrid::BottomRow() const
{
    const int row = rowAt(viewport()->height() - 1);
    return row < 0 ? Rows() - 1 : row;
}

void FlexGrid::setRedraw(bool redraw)
{
    if (redraw == m_redraw)
        return;
    m_redraw = redraw;
    m_model->setHoldingReports(!redraw);
    if (redraw && std::exchange(m_mergesOutdated, false))
        updateAllMerges();
    setUpdatesEnabled(redraw);
    if (redraw) {
        fitColumns();
        viewport()->update();
        m_frozenRows->viewport()->update();
    }
}

void FlexGrid::setCurrentCell(int row, int col)
{
    if (!contains(row, col))
        return;
    const NoScrollToCurrent keepPlace(*this);
    setCurrentIndex(m_model->index(row, col));
}

void FlexGrid::setRow(int row)
{
    if (row >= 0 && row < Rows())
        setCurrentCell(row, std::max(0, Col()));
}

void FlexGrid::setCol(int col)
{
    if (col >= 0 && col < Cols())
        setCurrentCell(std::max(0, Row()), col);
}

int FlexGrid::ColWidth(int col) const
{
    return col >= 0 && col < Cols() ? place::FromPixelsX(this, columnWidth(col)) : 0;
}

void FlexGrid::setColWidth(int col, int twipsWidth)
{
    if (col < 0 || col >= Cols())
        return;
    m_leastWidths.resize(std::size_t(Cols()), -1);
    m_leastWidths[std::size_t(col)] = twipsWidth < 0 ? -1 : place::ToPixelsX(this, twipsWidth);
    fitColumns();
}

void FlexGrid::setExtendLastCol(bool extend)
{
    m_extendLastCol = extend;
    fitColumns();
}

void FlexGrid::setFillerCol(int col)
{
    m_fillerCol = col;
    fitColumns();
}

void FlexGrid::setRowHidden(int row, bool hidden)
{
    if (hidden == isRowHidden(row))
        return;
    QTableView::setRowHidden(row, hidden);
    textWidthsChanged(0, Cols() - 1);
}

void FlexGrid::setColHidden(int col, bool hidden)
{
    setColumnHidden(col, hidden);
    fitColumns();
}

int FlexGrid::defaultColumnWidth() const
{
    return horizontalHeader()->defaultSectionSize();
}

void FlexGrid::AutoSize(int firstCol, int lastCol)
{
    if (lastCol < 0)
        lastCol = firstCol;
    firstCol = std::max(0, firstCol);
    lastCol = std::min(Cols() - 1, lastCol);
    m_leastWidths.resize(std::size_t(Cols()), -1);
    for (int col = firstCol; col <= lastCol; ++col)
        m_leastWidths[std::size_t(col)] = paddedTextWidth(col);
    fitColumns();
}

void FlexGrid::setFormatString(const QString &format)
{
    m_formatString = format;
    const QStringList columns = format.split(QLatin1Char('|'));
    setCols(int(columns.size()));
    if (Rows() == 0)
        setRows(std::max(1, m_fixedRows));
    for (int col = 0; col < columns.size(); ++col) {
        QString text = columns.at(col);
        if (text.startsWith(QLatin1Char('<')))
            setColAlignment(col, flexAlignLeftCenter);
        else if (text.startsWith(QLatin1Char('^')))
            setColAlignment(col, flexAlignCenterCenter);
        else if (text.startsWith(QLatin1Char('>')))
            setColAlignment(col, flexAlignRightCenter);
        if (!text.isEmpty() && QStringLiteral("<^>").contains(text.front()))
            text.remove(0, 1);
        setTextMatrix(0, col, text);
        AutoSize(col);
    }
}

FlexGrid::Alignment FlexGrid::ColAlignment(int col) const
{
    return m_colAlignment.value(col, flexAlignGeneral);
}

void FlexGrid::setColAlignment(int col, Alignment alignment)
{
    if (col == -1) {
        std::fill(m_colAlignment.begin(), m_colAlignment.end(), alignment);
    } else if (col >= 0 && col < Cols()) {
        m_colAlignment[col] = alignment;
    }
    viewport()->update();
}

FlexGrid::Alignment FlexGrid::CellAlignment(int row, int col) const
{
    const FlexGridModel::CellFormat *own = m_model->format(row, col);
    return own && own->alignment >= 0 ? Alignment(own->alignment) : ColAlignment(col);
}

void FlexGrid::setCellAlignment(int row1, int col1, int row2, int col2, Alignment alignment)
{
    for (int row = std::max(0, std::min(row1, row2)); row <= std::min(Rows() - 1, std::max(row1, row2)); ++row) {
        for (int col = std::max(0, std::min(col1, col2)); col <= std::min(Cols() - 1, std::max(col1, col2)); ++col)
            m_model->changeFormat(row, col, [alignment](auto &format) { format.alignment = int(alignment); });
    }
}

Qt::Alignment FlexGrid::displayAlignment(int row, int col) const
{
    return toQtAlignment(CellAlignment(row, col), TextMatrix(row, col));
}

QColor FlexGrid::CellBackColor(int row, int col) const
{
    const FlexGridModel::CellFormat *own = m_model->format(row, col);
    return own ? own->back : QColor();
}

void FlexGrid::setCellBackColor(int row, int col, const QColor &colour)
{
    m_model->changeFormat(row, col, [&colour](auto &format) { format.back = colour; });
}

QColor FlexGrid::CellForeColor(int row, int col) const
{
    const FlexGridModel::CellFormat *own = m_model->format(row, col);
    return own ? own->fore : QColor();
}

void FlexGrid::setCellForeColor(int row, int col, const QColor &colour)
{
    m_model->changeFormat(row, col, [&colour](auto &format) { format.fore = colour; });
}

void FlexGrid::setCellFont(int row, int col, const QFont &cellFont)
{
    m_model->changeFormat(row, col, [&cellFont](auto &format) { format.font = cellFont; });
}

bool FlexGrid::CellFontBold(int row, int col) const
{
    const FlexGridModel::CellFormat *own = m_model->format(row, col);
    return own && own->font ? own->font->resolve(font()).bold() : font().bold();
}

void FlexGrid::setCellFontBold(int row, int col, bool bold)
{
    m_model->changeFormat(row, col, [bold](auto &format) {
        if (!format.font)
            format.font.emplace();
        format.font->setBold(bold);
    });
}

void FlexGrid::setBackColorFixed(const QColor &colour)
{
    m_backColorFixed = colour;
    viewport()->update();
}

void FlexGrid::setMergeCells(MergeMode mode)
{
    m_mergeMode = mode;
    updateAllMerges();
}

bool FlexGrid::MergeRow(int row) const
{
    return m_model->mergeRow(row);
}

void FlexGrid::setMergeRow(int row, bool merge)
{
    if (row < 0 || row >= Rows())
        return;
    m_model->setMergeRow(row, merge);
    updateMerges(row);
}

QPair<int, int> FlexGrid::mergedColumns(int row, int col) const
{
    if (!contains(row, col) || m_mergeMode == flexMergeNever || !m_model->mergeRow(row))
        return {col, col};
    const QString text = TextMatrix(row, col);
    if (text.isEmpty())
        return {col, col};
    int first = col;
    while (first > 0 && TextMatrix(row, first - 1) == text)
        --first;
    int last = col;
    while (last + 1 < Cols() && TextMatrix(row, last + 1) == text)
        ++last;
    return {first, last};
}

void FlexGrid::updateMerges(int row)
{
    textWidthsChanged(0, Cols() - 1);
    for (int col = 0; col < Cols();) {
        const int span = columnSpan(row, col);
        if (span > 1)
            setMergeSpan(row, col, 1);
        col += std::max(1, span);
    }
    // Runs of equal, non-empty neighbouring texts show as one cell.
    for (int col = 0; col < Cols();) {
        const int last = mergedColumns(row, col).second;
        if (last > col)
            setMergeSpan(row, col, last - col + 1);
        col = last + 1;
    }
}

void FlexGrid::setMergeSpan(int row, int col, int columns)
{
    setSpan(row, col, 1, columns);
    if (row < m_fixedRows)
        m_frozenRows->setSpan(row, col, 1, columns);
}

void FlexGrid::updateAllMerges()
{
    textWidthsChanged(0, Cols() - 1);
    clearSpans();
    m_frozenRows->clearSpans();
    if (m_mergeMode == flexMergeNever)
        return;
    for (int row = 0; row < Rows(); ++row) {
        if (m_model->mergeRow(row))
            updateMerges(row);
    }
}

void FlexGrid::Sort(int firstRow, int lastRow, int col, SortOrder order)
{
    if (col < 0 || col >= Cols())
        return;
    const bool descending = isDescending(order);
    sortRows(firstRow, lastRow, [this, col, order, descending](int a, int b) {
        const int result = compareTexts(TextMatrix(a, col), TextMatrix(b, col), order);
        return descending ? result > 0 : result < 0;
    });
}

void FlexGrid::sortRows(int firstRow, int lastRow, const std::function<bool(int, int)> &rowLess)
{
    firstRow = std::max({firstRow, m_fixedRows, 0});
    lastRow = std::min(lastRow, Rows() - 1);
    if (lastRow <= firstRow)
        return;
    std::vector<int> order(lastRow - firstRow + 1);
    std::iota(order.begin(), order.end(), firstRow);
    std::stable_sort(order.begin(), order.end(), rowLess);

    std::vector<bool> hidden(order.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        hidden[i] = isRowHidden(order[i]);
    m_model->permuteRows(firstRow, order);
    for (std::size_t i = 0; i < order.size(); ++i) {
        const int row = firstRow + int(i);
        if (isRowHidden(row) != hidden[i])
            setRowHidden(row, hidden[i]);
    }
    updateAllMerges();
}

// ---------------------------------------------------------------- editing

void FlexGrid::setEditable(EditableSettings mode)
{
    m_editable = mode;
    EditTriggers triggers = NoEditTriggers;
    if (mode != flexEDNone)
        triggers |= AnyKeyPressed | EditKeyPressed;
    if (mode == flexEDKbdMouse)
        triggers |= DoubleClicked | SelectedClicked;
    setEditTriggers(triggers);
}

QString FlexGrid::EditText() const
{
    return m_editor ? editorText(m_editor) : TextMatrix(Row(), Col());
}

void FlexGrid::setEditText(const QString &text)
{
    if (m_editor)
        loadEditor(m_editor, text);
    else
        setTextMatrix(Row(), Col(), text);
}

int FlexGrid::EditSelStart() const
{
    const auto *line = qobject_cast<const QLineEdit *>(m_editor.data());
    if (!line)
        return 0;
    return line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
}

int FlexGrid::EditSelLength() const
{
    const auto *line = qobject_cast<const QLineEdit *>(m_editor.data());
    return line ? int(line->selectedText().size()) : 0;
}

// True when the request would open an editor now. A click on the current cell comes back as a
// request with every trigger once the double-click time has passed, so it is not counted here.
bool FlexGrid::opensEditor(const QModelIndex &index, EditTrigger trigger) const
{
    if (!index.isValid() || state() == EditingState || trigger == NoEditTriggers || trigger == SelectedClicked)
        return false;
    return trigger == AllEditTriggers || (editTriggers() & trigger);
}

bool FlexGrid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    if (opensEditor(index, trigger)) {
        if (m_editable == flexEDNone || isFixedCell(index.row(), index.column()))
            return false;
        bool cancel = false;
        emit BeforeEdit(index.row(), index.column(), cancel);
        if (cancel)
            return false;
    }
    return QTableView::edit(index, trigger, event);
}

QWidget *FlexGrid::createCellEditor(QWidget *parent, const QModelIndex &index)
{
    QWidget *editor = nullptr;
    if (!m_comboList.isEmpty()) {
        auto *list = new QComboBox(parent);
        list->addItems(m_comboList.split(QLatin1Char('|')));
        connect(list, &QComboBox::currentTextChanged, this, &FlexGrid::ChangeEdit);
        editor = list;
    } else {
        auto *line = new QLineEdit(parent);
        line->setFrame(false);
        connect(line, &QLineEdit::textChanged, this, &FlexGrid::ChangeEdit);
        editor = line;
    }
    editor->installEventFilter(this);
    m_editor = editor;
    m_editRow = index.row();
    m_editCol = index.column();
    return editor;
}

void FlexGrid::loadEditor(QWidget *editor, const QString &text) const
{
    const QSignalBlocker quiet(editor); // loading is no change of the text
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        line->setText(text);
    else if (auto *list = qobject_cast<QComboBox *>(editor))
        list->setCurrentIndex(list->findText(text, Qt::MatchExactly));
}

void FlexGrid::storeEditorText(QWidget *editor, const QModelIndex &index)
{
    setTextMatrix(index.row(), index.column(), editorText(editor));
}

void FlexGrid::commitData(QWidget *editor)
{
    if (editor != m_editor) {
        QTableView::commitData(editor);
        return;
    }
    if (m_validating)
        return;
    bool cancel = false;
    m_validating = true;
    emit ValidateEdit(m_editRow, m_editCol, cancel);
    m_validating = false;
    if (cancel) {
        m_textRefused = true;
        return;
    }
    QTableView::commitData(editor);
    m_textStored = true;
}

void FlexGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    if (editor != m_editor) {
        QTableView::closeEditor(editor, hint);
        return;
    }
    if (m_validating)
        return;
    if (std::exchange(m_textRefused, false)) {
        // The editor stays open on its cell, which stays the current one.
        const int row = m_editRow;
        const int col = m_editCol;
        if (Row() != row || Col() != col) {
            QMetaObject::invokeMethod(
                this, [this, row, col] { setCurrentCell(row, col); }, Qt::QueuedConnection);
        }
        editor->setFocus();
        return;
    }
    const bool stored = std::exchange(m_textStored, false);
    const int row = m_editRow;
    const int col = m_editCol;
    m_editor = nullptr;
    m_editRow = m_editCol = -1;
    QTableView::closeEditor(editor, hint);
    if (stored)
        emit AfterEdit(row, col);
}

bool FlexGrid::finishEdit()
{
    QWidget *editor = m_editor;
    if (!editor)
        return true;
    commitData(editor);
    const bool refused = m_textRefused;
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    return !refused;
}

void FlexGrid::discardEditor()
{
    QWidget *editor = m_editor;
    if (!editor)
        return;
    m_editor = nullptr;
    m_editRow = m_editCol = -1;
    m_textRefused = m_textStored = false;
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
}

bool FlexGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_editor && qobject_cast<QLineEdit *>(m_editor.data())) {
        if (event->type() == QEvent::KeyPress)
            return filterEditorKey(static_cast<QKeyEvent *>(event));
        if (event->type() == QEvent::InputMethod)
            filterCommittedText(static_cast<QInputMethodEvent *>(event));
    }
    return QTableView::eventFilter(watched, event);
}

// Raises KeyPressEdit for the character and returns what the handlers made of it.
char32_t FlexGrid::filteredCharacter(char32_t character)
{
    int key = int(character);
    emit KeyPressEdit(m_editRow, m_editCol, key);
    return key > 0 ? char32_t(key) : kNoCharacter;
}

// True when the key press is used up here: dropped, or replaced by another character.
bool FlexGrid::filterEditorKey(QKeyEvent *event)
{
    const char32_t typed = typedCharacter(*event);
    if (typed == kNoCharacter)
        return false;
    const char32_t result = filteredCharacter(typed);
    if (result == typed)
        return false;
    auto *line = qobject_cast<QLineEdit *>(m_editor.data());
    if (line && result == kBackspace)
        line->backspace();
    else if (line && result != kNoCharacter)
        line->insert(QString::fromUcs4(&result, 1));
    return true;
}

// Text composed with an input method is typed too: every character of it passes KeyPressEdit.
void FlexGrid::filterCommittedText(QInputMethodEvent *event)
{
    const QString committed = event->commitString();
    if (committed.isEmpty())
        return;
    QString kept;
    for (const char32_t character : committed.toUcs4()) {
        const char32_t result = filteredCharacter(character);
        if (result != kNoCharacter && result != kBackspace)
            kept += QString::fromUcs4(&result, 1);
    }
    if (kept != committed)
        event->setCommitString(kept, event->replacementStart(), event->replacementLength());
}

bool FlexGrid::holdsFocusWidget(const QWidget *widget) const
{
    return widget && (widget == this || isAncestorOf(widget));
}

// The focus moving between the grid and its editor is no change; a window losing the focus (now
// nullptr) gets it back where it was.
void FlexGrid::followFocus(QWidget *now)
{
    if (!now || holdsFocusWidget(now) == m_hasFocus)
        return;
    m_hasFocus = !m_hasFocus;
    if (windowClosing())
        return;
    if (m_hasFocus)
        emit GotFocus();
    else
        emit LostFocus();
}
