#include "support/CutTexts.h"

#include "platform/FlexGrid.h"
#include "platform/WrappingButton.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>

namespace cuttexts {

namespace {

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

QSize textSize(const QFontMetrics &metrics, const QString &text)
{
    int width = 0;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString &line : lines)
        width = std::max(width, metrics.horizontalAdvance(line));
    return {width, int(lines.size()) * metrics.height()};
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
    if (exceeds(needs, has))
        found << finding(label, window, label.text(), needs, has);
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

// The cells in view: the fixed rows and the rows scrolled into view, every column (a column out of
// view is reached by scrolling sideways, not cut).
void checkGrid(const FlexGrid &grid, const QWidget &window, QStringList &found)
{
    const int margin = grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1;
    QList<int> rows;
    for (int row = 0; row < std::min(grid.FixedRows(), grid.Rows()); ++row)
        rows << row;
    for (int row = std::max(grid.TopRow(), grid.FixedRows()); row <= grid.BottomRow() && row >= 0; ++row)
        rows << row;
    for (int row : rows) {
        if (grid.RowHidden(row))
            continue;
        for (int col = 0; col < grid.Cols(); ++col) {
            const QString text = grid.TextMatrix(row, col);
            if (text.isEmpty() || grid.ColHidden(col) || grid.columnWidth(col) == 0)
                continue;
            const QPair<int, int> span = grid.mergedColumns(row, col);
            if (span.first != col)
                continue; // measured with the first column of its merged block
            int width = 0;
            for (int c = span.first; c <= span.second; ++c)
                width += grid.ColHidden(c) ? 0 : grid.columnWidth(c);
            QFont font = grid.font();
            font.setBold(grid.CellFontBold(row, col));
            const QSize needs = textSize(QFontMetrics(font), text);
            const QSize has(width - 2 * margin, grid.rowHeight(row));
            if (exceeds(needs, has)) {
                found << finding(grid, window, QStringLiteral("[%1,%2] ").arg(row).arg(col) + text, needs, has);
            }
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

// Labelled controls of one container that lie over each other.
void checkOverlaps(const QWidget &container, const QWidget &window, QStringList &found)
{
    QList<const QWidget *> labelled;
    for (const QObject *child : container.children()) {
        const auto *control = qobject_cast<const QWidget *>(child);
        if (control && control->isVisible() && isLabelled(*control))
            labelled << control;
    }
    for (int i = 0; i < labelled.size(); ++i) {
        for (int j = i + 1; j < labelled.size(); ++j) {
            const QRect shared = drawnRect(*labelled[i]).intersected(drawnRect(*labelled[j]));
            if (!shared.isEmpty()) {
                found << QStringLiteral("%1 covers %2 (%3x%4)")
                             .arg(nameOf(*labelled[i], window), nameOf(*labelled[j], window))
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
        // A grid's own parts (its fixed rows, scroll bars, editors) are measured with the grid.
        if (!qobject_cast<const FlexGrid *>(control))
            walk(*control, window, found);
    }
}

} // namespace

QStringList find(const QWidget &window)
{
    QStringList found;
    walk(window, window, found);
    return found;
}

} // namespace cuttexts
