#include "support/CutTexts.h"

#include "instrument/CaptionButton.h"
#include "platform/FlexGrid.h"
#include "platform/WrappingButton.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPaintEngine>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionHeader>
#include <QStyleOptionViewItem>
#include <QTreeView>
#include <QtMath>

#include <algorithm>
#include <climits>

namespace cuttexts {

namespace {

// A paint device that keeps the texts painted on it and draws nothing.
class TextRecorder : public QPaintDevice
{
public:
    explicit TextRecorder(const QSize &size) : m_size(size) {}
    QPaintEngine *paintEngine() const override { return &m_engine; }
    const QStringList &texts() const { return m_engine.texts; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return m_size.width();
        case PdmHeight: return m_size.height();
        case PdmWidthMM: return m_size.width() * 254 / 960;
        case PdmHeightMM: return m_size.height() * 254 / 960;
        case PdmNumColors: return INT_MAX;
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        // The metrics a newer toolkit adds, as the toolkit answers them from those above.
        default: return QPaintDevice::metric(metric);
        }
    }

private:
    class Engine : public QPaintEngine
    {
    public:
        Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override {}
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawPath(const QPainterPath &) override {}
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawPolygon(const QPoint *, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF &, const QTextItem &item) override { texts << item.text(); }
        Type type() const override { return QPaintEngine::User; }

        QStringList texts;
    };

    QSize m_size;
    mutable Engine m_engine;
};

// Texts are measured without their mnemonic marks.
QString shownText(const QString &text)
{
    QString shown = text;
    shown.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    shown.remove(QLatin1Char('&'));
    shown.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return shown;
}

// The control's path of names up to the window, for the findings.
QString nameOf(const QWidget &control, const QWidget &window)
{
    QStringList names;
    for (const QWidget *w = &control; w && w != &window; w = w->parentWidget()) {
        if (!w->objectName().isEmpty())
            names.prepend(w->objectName());
    }
    return names.isEmpty() ? QStringLiteral("(%1)").arg(QString::fromLatin1(control.metaObject()->className()))
                           : names.join(QLatin1Char('/'));
}

// The part of the control that its containers leave in view, in its own coordinates.
QRect placeInView(const QWidget &control, const QWidget &window)
{
    QRect place = control.rect();
    QPoint offset;
    for (const QWidget *w = &control; w != &window && w->parentWidget(); w = w->parentWidget()) {
        offset += w->pos();
        place = place.intersected(w->parentWidget()->rect().translated(-offset));
    }
    return place;
}

QString finding(const QWidget &control, const QWidget &window, const QString &text, const QSize &needs,
                const QSize &has)
{
    return QStringLiteral("%1: \"%2\" needs %3x%4, has %5x%6")
        .arg(nameOf(control, window), text.left(60))
        .arg(needs.width())
        .arg(needs.height())
        .arg(has.width())
        .arg(has.height());
}

bool exceeds(const QSize &needs, const QSize &has)
{
    return needs.width() > has.width() || needs.height() > has.height();
}

// The width of the widest line, and the height of the lines as they are laid out (a line set in a
// fallback font, as Japanese is, can be lower than the font's own line).
QSize textSize(const QFontMetrics &metrics, const QString &text)
{
    int width = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        width = std::max(width, metrics.horizontalAdvance(line));
    const QRect laidOut =
        metrics.boundingRect(QRect(0, 0, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX), Qt::AlignLeft | Qt::AlignTop, text);
    return {width, laidOut.height()};
}

bool isPlainText(const QLabel &label)
{
    return label.textFormat() == Qt::PlainText
           || (label.textFormat() == Qt::AutoText && !Qt::mightBeRichText(label.text()));
}

QString withoutBlanks(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    return text;
}

void checkLabel(const QLabel &label, const QWidget &window, QStringList &found)
{
    if (label.text().isEmpty() || !label.pixmap().isNull())
        return;
    const QSize has = placeInView(label, window).size();
    // The width with the label's frame, margins and indent; the height of its lines of text.
    QSize needs(label.sizeHint().width(), textSize(label.fontMetrics(), label.text()).height());
    if (label.wordWrap()) {
        const int frame = label.height() - label.contentsRect().height();
        needs = QSize(std::min(needs.width(), label.width()), label.heightForWidth(label.width()) - frame);
    }
    if (exceeds(needs, has)) {
        found << finding(label, window, label.text(), needs, has);
        return;
    }
    // A label may shorten what it paints to a room of its own.
    if (!isPlainText(label))
        return;
    const QString text = label.buddy() ? shownText(label.text()) : label.text();
    const QString painted = paintedTexts(label).join(QString());
    if (withoutBlanks(painted) != withoutBlanks(text)) {
        found << QStringLiteral("%1: \"%2\" is painted as \"%3\"")
                     .arg(nameOf(label, window), label.text().left(60), painted.left(60));
    }
}

void checkButton(const QAbstractButton &button, const QWidget &window, QStringList &found)
{
    const QString text = shownText(button.text());
    if (text.isEmpty())
        return;
    const QSize has = placeInView(button, window).size();
    if (qobject_cast<const QCheckBox *>(&button) || qobject_cast<const QRadioButton *>(&button)) {
        const QSize needs(button.sizeHint().width(), textSize(button.fontMetrics(), text).height());
        if (exceeds(needs, has))
            found << finding(button, window, text, needs, has);
        return;
    }
    const auto *push = qobject_cast<const QPushButton *>(&button);
    if (!push)
        return;
    QStyleOptionButton option;
    option.initFrom(push);
    option.text = push->text();
    option.rect = QRect(QPoint(), has);
    QRect contents = push->style()->subElementRect(QStyle::SE_PushButtonContents, &option, push);
    QSize needs;
    if (qobject_cast<const WrappingButton *>(push)) {
        contents.adjust(2, 0, -2, 0);
        needs = push->fontMetrics().boundingRect(contents, Qt::AlignCenter | Qt::TextWordWrap, text).size();
    } else if (qobject_cast<const CaptionButton *>(push)) {
        // Its lines in its own font: a caption that fits only drawn smaller is not laid out for it.
        needs = textSize(push->fontMetrics(), CaptionButton::shownCaption(text));
    } else {
        needs = textSize(push->fontMetrics(), text);
    }
    if (exceeds(needs, contents.size()))
        found << finding(button, window, text, needs, contents.size());
}

void checkFrameTitle(const QGroupBox &frame, const QWidget &window, QStringList &found)
{
    const QString title = shownText(frame.title());
    if (title.isEmpty())
        return;
    // The title is set in from the frame's left edge and leaves as much at the right.
    const int inset = frame.fontMetrics().horizontalAdvance(QLatin1Char('x'));
    const QSize needs(frame.fontMetrics().horizontalAdvance(title) + 2 * inset, frame.fontMetrics().height());
    const QSize has = placeInView(frame, window).size();
    if (exceeds(needs, has))
        found << finding(frame, window, title, needs, has);
}

// The width of the widest line of `text`, as the text is laid out (fractions of a pixel kept).
qreal lineWidth(const QFont &font, const QString &text)
{
    const QFontMetricsF metrics(font);
    qreal width = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        width = std::max(width, metrics.horizontalAdvance(line));
    return width;
}

QString cellFinding(const QWidget &view, const QWidget &window, const QString &cell, const QString &text, qreal needs,
                    int has)
{
    return QStringLiteral("%1: \"%2\" needs %3 px, has %4 px")
        .arg(nameOf(view, window), cell + text.left(60))
        .arg(needs, 0, 'f', 1)
        .arg(has);
}

// The room the view's delegate leaves for the text of `index` in `rect`: where the style puts the
// text beside the cell's icon, less the margins the style keeps on both sides of it.
int textRoom(const QAbstractItemView &view, const QModelIndex &index, const QRect &rect, const QFont &font)
{
    const QStyle &style = *view.style();
    QStyleOptionViewItem option;
    option.initFrom(&view);
    option.rect = rect;
    option.font = font;
    option.fontMetrics = QFontMetrics(font);
    option.text = index.data(Qt::DisplayRole).toString();
    option.features = QStyleOptionViewItem::HasDisplay;
    option.decorationPosition = QStyleOptionViewItem::Left;
    const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
    if (!icon.isNull()) {
        const int small = style.pixelMetric(QStyle::PM_SmallIconSize, nullptr, &view);
        const QSize most = view.iconSize().isValid() ? view.iconSize() : QSize(small, small);
        option.features |= QStyleOptionViewItem::HasDecoration;
        option.icon = icon;
        option.decorationSize = most.boundedTo(icon.actualSize(most));
    }
    const QRect text = style.subElementRect(QStyle::SE_ItemViewItemText, &option, &view);
    const int margin = style.pixelMetric(QStyle::PM_FocusFrameHMargin, &option, &view) + 1;
    return text.width() - 2 * margin;
}

QFont cellFont(const QAbstractItemView &view, const QModelIndex &index)
{
    const QVariant own = index.data(Qt::FontRole);
    return own.isValid() ? own.value<QFont>().resolve(view.font()) : view.font();
}

// One cell drawn in `rect` (in the view's viewport): its text against the room it is drawn in, its
// lines against the cell's height.
void checkCell(const QAbstractItemView &view, const QWidget &window, const QModelIndex &index, const QRect &rect,
               QStringList &found)
{
    const QString text = index.data(Qt::DisplayRole).toString();
    if (text.isEmpty() || rect.width() <= 0)
        return;
    const QFont font = cellFont(view, index);
    const qreal needs = lineWidth(font, text);
    const int has = textRoom(view, index, rect, font);
    const int lines = int(text.count(QLatin1Char('\n'))) + 1;
    const QString cell = QStringLiteral("[%1,%2] ").arg(index.row()).arg(index.column());
    if (needs > has)
        found << cellFinding(view, window, cell, text, needs, has);
    else if (lines * QFontMetrics(font).height() > rect.height())
        found << finding(view, window, cell + text, QSize(qCeil(needs), lines * QFontMetrics(font).height()),
                         rect.size());
}

// The cells in view: the fixed rows and the rows scrolled into view, every column (a column out of
// view is reached by scrolling sideways, not cut). A cell is measured against the rectangle the grid
// paints it in, its merged neighbours included.
void checkGrid(const FlexGrid &grid, const QWidget &window, QStringList &found)
{
    QList<int> rows;
    for (int row = 0; row < std::min(grid.FixedRows(), grid.Rows()); ++row)
        rows << row;
    for (int row = std::max(grid.TopRow(), grid.FixedRows()); row <= grid.BottomRow() && row >= 0; ++row)
        rows << row;
    for (int row : rows) {
        if (grid.RowHidden(row))
            continue;
        for (int col = 0; col < grid.Cols(); ++col) {
            if (grid.ColHidden(col) || grid.columnWidth(col) == 0)
                continue;
            const QPair<int, int> span = grid.mergedColumns(row, col);
            if (span.first != col)
                continue; // measured with the first column of its merged block
            const QModelIndex index = grid.model()->index(row, col);
            checkCell(grid, window, index, grid.visualRect(index), found);
        }
    }
}

// The room a heading's text has in its section: the style's place for the label, less the part the
// sort arrow is drawn over (some styles leave the arrow room beside the label, others draw it over
// the label's end).
QRect headingRoom(const QStyle &style, const QStyleOptionHeader &option, const QHeaderView &header)
{
    QRect room = style.subElementRect(QStyle::SE_HeaderLabel, &option, &header);
    if (option.sortIndicator == QStyleOptionHeader::None)
        return room;
    const QRect arrow = style.subElementRect(QStyle::SE_HeaderArrow, &option, &header);
    if (!arrow.intersects(room))
        return room;
    if (arrow.center().x() >= room.center().x())
        room.setRight(arrow.left() - 1);
    else
        room.setLeft(arrow.right() + 1);
    return room;
}

// The headings of a list's columns, each against the room its section leaves for its label.
void checkHeadings(const QHeaderView &header, const QWidget &window, QStringList &found)
{
    for (int section = 0; section < header.count(); ++section) {
        if (header.isSectionHidden(section))
            continue;
        const QString text = header.model()->headerData(section, header.orientation()).toString();
        if (text.isEmpty())
            continue;
        QStyleOptionHeader option;
        option.initFrom(&header);
        option.state |= QStyle::State_Horizontal;
        option.rect = QRect(header.sectionViewportPosition(section), 0, header.sectionSize(section), header.height());
        option.section = section;
        option.text = text;
        option.textAlignment = header.defaultAlignment();
        if (header.isSortIndicatorShown() && header.sortIndicatorSection() == section) {
            option.sortIndicator = header.sortIndicatorOrder() == Qt::AscendingOrder ? QStyleOptionHeader::SortDown
                                                                                     : QStyleOptionHeader::SortUp;
        }
        const int has = headingRoom(*header.style(), option, header).width();
        const qreal needs = QFontMetricsF(header.font()).horizontalAdvance(text);
        if (needs > has)
            found << cellFinding(header, window, QStringLiteral("[heading %1] ").arg(section), text, needs, has);
    }
}

// A list or tree: its headings and the cells of the rows in view, every column.
void checkList(const QTreeView &list, const QWidget &window, QStringList &found)
{
    if (!list.isHeaderHidden())
        checkHeadings(*list.header(), window, found);
    const QAbstractItemModel *items = list.model();
    if (!items)
        return;
    for (QModelIndex row = list.indexAt(QPoint(0, 0)); row.isValid(); row = list.indexBelow(row)) {
        if (list.visualRect(row).top() >= list.viewport()->height())
            break;
        for (int col = 0; col < items->columnCount(row.parent()); ++col) {
            if (list.isColumnHidden(col))
                continue;
            const QModelIndex index = row.siblingAtColumn(col);
            checkCell(list, window, index, list.visualRect(index), found);
        }
    }
}

// The rectangle a labelled control draws its text in, in its container's coordinates.
QRect drawnRect(const QWidget &control)
{
    if (const auto *label = qobject_cast<const QLabel *>(&control)) {
        const QSize text = textSize(label->fontMetrics(), label->text());
        const QRect inside = QStyle::alignedRect(label->layoutDirection(), label->alignment(),
                                                 text.boundedTo(label->contentsRect().size()), label->contentsRect());
        return inside.translated(label->pos());
    }
    return QRect(control.pos(), control.sizeHint().boundedTo(control.size()));
}

bool isLabelled(const QWidget &control)
{
    if (const auto *label = qobject_cast<const QLabel *>(&control))
        return !label->text().isEmpty();
    if (qobject_cast<const QCheckBox *>(&control) || qobject_cast<const QRadioButton *>(&control))
        return !static_cast<const QAbstractButton &>(control).text().isEmpty();
    return false;
}

// The texts of one container's labelled controls that another of its controls lies over: the
// text of another labelled control, or any other control (a lamp, a box, a grid) over the text.
void checkOverlaps(const QWidget &container, const QWidget &window, QStringList &found)
{
    QList<const QWidget *> shown;
    for (const QObject *child : container.children()) {
        const auto *control = qobject_cast<const QWidget *>(child);
        if (control && control->isVisible() && !control->isWindow())
            shown << control;
    }
    for (int i = 0; i < shown.size(); ++i) {
        if (!isLabelled(*shown[i]))
            continue;
        const QRect text = drawnRect(*shown[i]);
        for (int j = 0; j < shown.size(); ++j) {
            const bool labelled = isLabelled(*shown[j]);
            if (j == i || (labelled && j < i)) // two labelled controls are looked at once
                continue;
            const QRect shared = text.intersected(labelled ? drawnRect(*shown[j]) : shown[j]->geometry());
            if (!shared.isEmpty()) {
                found << QStringLiteral("%1 covers %2 (%3x%4)")
                             .arg(nameOf(*shown[j], window), nameOf(*shown[i], window))
                             .arg(shared.width())
                             .arg(shared.height());
            }
        }
    }
}

void checkControl(const QWidget &control, const QWidget &window, QStringList &found)
{
    if (const auto *grid = qobject_cast<const FlexGrid *>(&control))
        checkGrid(*grid, window, found);
    else if (const auto *list = qobject_cast<const QTreeView *>(&control))
        checkList(*list, window, found);
    else if (const auto *label = qobject_cast<const QLabel *>(&control))
        checkLabel(*label, window, found);
    else if (const auto *button = qobject_cast<const QAbstractButton *>(&control))
        checkButton(*button, window, found);
    else if (const auto *frame = qobject_cast<const QGroupBox *>(&control))
        checkFrameTitle(*frame, window, found);
}

void walk(const QWidget &container, const QWidget &window, QStringList &found)
{
    checkOverlaps(container, window, found);
    for (const QObject *child : container.children()) {
        const auto *control = qobject_cast<const QWidget *>(child);
        if (!control || !control->isVisible() || control->isWindow())
            continue;
        checkControl(*control, window, found);
        // A view's own parts (a grid's fixed rows, headings, scroll bars, editors) are measured with
        // the view.
        if (!qobject_cast<const QAbstractItemView *>(control))
            walk(*control, window, found);
    }
}

} // namespace

QStringList paintedTexts(const QWidget &widget)
{
    TextRecorder recorder(widget.size());
    // Painting onto the recorder changes nothing of the widget.
    const_cast<QWidget &>(widget).render(&recorder);
    return recorder.texts();
}

QStringList find(const QWidget &window)
{
    QStringList found;
    walk(window, window, found);
    return found;
}

} // namespace cuttexts
