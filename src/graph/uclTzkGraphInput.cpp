// The interactive side of the trend graph: cursor line and readout, zoom and scroll bar, event
// search, and the keyboard, mouse and focus events of the picture.

#include "graph/uclTzkGraph.h"

#include "graph/GraphCursor.h"
#include "graph/GraphLayout.h"
#include "graph/GraphPicture.h"
#include "platform/InputCodes.h"
#include "platform/SwitchWithDefault.h"
#include "platform/twips.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>

namespace {

// Step of an arrow key while Shift is held, in samples for the cursor and in pixels for the
// readout. Without Shift the step is 1.
constexpr qint16 kBigStep = 10;
constexpr double kReadoutGap = 2; // pixels between the readout and the cursor line or a flag

// The point must be a valid index into TimeAxis. Nothing is checked here, and a negative point
// would turn into a huge std::size_t.
double secondsAt(const GraphData &graph, qint32 point)
{
    return double(graph.TimeAxis[std::size_t(point)].Seconds);
}

} // namespace

// ---------------------------------------------------------------- cursor and readout

void uclTzkGraph::ShowCursor()
{
    // A notice takes the place of the graph, so there is no sample to point at.
    if (!m_data.Notice.isEmpty())
        return;
    // Comes before CursorIndex is read, so that the line and the readout both use the index this
    // call leaves.
    graphcursor::KeepCursorInWindow(m_data);
    const double tppX = twips::perPixelX();
    const double tppY = twips::perPixelY();
    const double cursor = secondsAt(m_data, m_data.CursorIndex);
    const double x = graphlayout::xPos(m_data, cursor);
    // tppY is the height of one pixel in twips, so the line starts one pixel below the plot's top
    // and ends one pixel above its bottom.
    m_cursorLine->place(x, m_data.PlotTop + tppY, m_data.PlotTop + m_data.PlotHeight - tppY);

    m_data.FormatX = graphlayout::kTimeFormat;
    m_readout->setText(graphcursor::ReadoutText(m_data));
    // The label has to take the size of its new text before it is measured, otherwise the placing
    // below would use the size of the previous text.
    m_readout->adjustSize();
    const double width = m_readout->width() * tppX;
    const double height = m_readout->height() * tppY;
    // ReadoutOffset is kept in pixels, and a positive value moves the readout down.
    const double top = graphcursor::ReadoutBottom(m_data) - height + m_data.ReadoutOffset * tppY;
    // The readout goes to the side with more room. In a window from 0 to 100 seconds a cursor at
    // 30 has it on the right and one at 80 on the left; exactly 50 still counts as right.
    const bool rightOfLine = cursor <= m_data.MinX + (m_data.MaxX - m_data.MinX) / 2;
    const double left = rightOfLine ? x + kReadoutGap * tppX : x - width - kReadoutGap * tppX;
    // The readout never covers an event's flag: it moves up or down past it instead.
    const double clearTop = graphcursor::ReadoutTopClearOf(QRectF(left, top, width, height), m_data.DrawnFlags,
                                                           kReadoutGap * tppY, 0, m_picture->height() * tppY - height);
    m_readout->move(twips::toPixelsX(left), twips::toPixelsY(clearTop));
}

// Both reference parameters are overwritten on each call, whatever they held before.
void uclTzkGraph::SearchEvent(double valueX, qint32 valueY, QDateTime &EvtDate, QString &EvtName) const
{
    const graphcursor::FoundEvent found = graphcursor::SearchEvent(m_data, valueX, valueY);
    EvtDate = found.date;
    EvtName = found.name;
}

// ---------------------------------------------------------------- zoom and scrolling

void uclTzkGraph::setZoom(qint16 NewValue)
{
    const qint32 samples = m_data.usedSampleCount();
    const std::optional<graphcursor::ZoomWindow> window = graphcursor::zoomWindow(samples, NewValue);
    // Without a window nothing is changed: zoom, scroll bar and time range stay as they were.
    if (!window)
        return;
    // Set before the scroll bar is touched, because a change of the bar's value runs scrolled(),
    // which works out the end of the window from Zoom.
    m_data.Zoom = window->zoom;
    m_scrollBar->setVisible(window->zoom > 1);
    m_scrollBar->setMinimum(0);
    m_scrollBar->setMaximum(window->scrollMaximum);
    m_scrollBar->setPageStep(window->largeChange);
    m_scrollBar->setSingleStep(1);
    // Emits valueChanged only if the bar was not at 0 already. In that case scrolled() repaints at
    // once; otherwise the new zoom shows with the next paint pass.
    m_scrollBar->setValue(0);
    // Set here as well, since scrolled() does not run when the bar's value stays the same.
    m_data.MinX = 0;
    m_data.MaxX = secondsAt(m_data, window->lastPoint);
}

void uclTzkGraph::scrolled(int position)
{
    const qint32 samples = m_data.usedSampleCount();
    // The position is used as an index into TimeAxis: with 500 samples, 499 is the last one
    // accepted.
    if (samples == 0 || position >= samples)
        return;
    m_data.MinX = secondsAt(m_data, position);
    m_data.MaxX = secondsAt(m_data, graphcursor::scrolledWindowEnd(samples, m_data.Zoom, position));
    Refresh();
}

// ---------------------------------------------------------------- keyboard, mouse, focus

void uclTzkGraph::keyDown(qint16 keyCode, qint16 shift)
{
    // This is -1 when there are no samples, so the Right key then cannot move a cursor that is at
    // 0 or above.
    const qint32 last = m_data.usedSampleCount() - 1;
    const qint32 height = m_picture->height();
    const bool big = shift & inputcodes::kShiftMask;
    qint32 &cursor = m_data.CursorIndex;
    qint32 &offset = m_data.ReadoutOffset;
    const qint32 step = big ? kBigStep : 1;
    // A big step to the left needs ten samples in front of the cursor: from 10 it goes to 0, from
    // 9 it does not move.
    if (keyCode == inputcodes::kKeyLeft && (big ? cursor >= kBigStep : cursor > 0))
        cursor -= step;
    else if (keyCode == inputcodes::kKeyRight && (big ? cursor < last - kBigStep : cursor < last))
        cursor += step;
    else if (keyCode == inputcodes::kKeyUp && offset > -height)
        offset -= step;
    else if (keyCode == inputcodes::kKeyDown && offset < height)
        offset += step;
    else
        return;
    // Reached only when a key has changed the cursor or the offset. The line and the readout are
    // children of the picture, so the graph itself need not be drawn again.
    ShowCursor();
}

void uclTzkGraph::mouseEvent(QEvent *event)
{
    const auto *mouse = static_cast<QMouseEvent *>(event);
    // For a move button() is always NoButton, so the buttons being held are reported instead; a
    // press or release reports the one button that changed.
    const Qt::MouseButtons buttons =
        event->type() == QEvent::MouseMove ? mouse->buttons() : Qt::MouseButtons(mouse->button());
    qint16 button = inputcodes::mouseButtons(buttons);
    qint16 shift = inputcodes::shiftState(mouse->modifiers());
    // Qt gives the position in pixels of the picture, while the signals and xData work in twips.
    double x = mouse->position().x() * twips::perPixelX();
    double y = mouse->position().y() * twips::perPixelY();
    // A slot connected to one of these signals may delete the graph. The pointer is then null, and
    // no member may be used any more.
    const QPointer<uclTzkGraph> alive(this);
    KV_SWITCH_WITH_DEFAULT (event->type()) {
    case QEvent::MouseButtonPress:
        emit MouseDown(button, shift, x, y);
        if (!alive)
            return;
        // The cursor moves after MouseDown has been emitted, so a directly connected slot still
        // finds the old sample.
        m_data.CursorIndex = graphcursor::FindSample(m_data, graphlayout::xData(m_data, x));
        ShowCursor();
        break;
    case QEvent::MouseMove: emit MouseMove(button, shift, x, y); break;
    case QEvent::MouseButtonRelease:
        emit MouseUp(button, shift, x, y);
        // A button released outside the picture gives MouseUp but no Click. The test of alive has
        // to come first, because the picture is deleted along with the graph.
        if (alive && m_picture->rect().contains(mouse->position().toPoint()))
            emit Click();
        break;
    // Of the four event types that eventFilter passes on, only the double click is left here.
    default: emit DblClick(); break;
    }
}

// Sees the picture's events before the picture does. Returning true ends the event here, returning
// false lets the picture handle it too.
bool uclTzkGraph::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_picture)
        return QFrame::eventFilter(watched, event);
    KV_SWITCH_WITH_DEFAULT (event->type()) {
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        qint16 keyCode = inputcodes::keyCode(*key);
        qint16 shift = inputcodes::shiftState(key->modifiers());
        const QPointer<uclTzkGraph> alive(this);
        emit KeyDown(keyCode, shift);
        // The picture went with the graph, so the event must not be passed on to it.
        if (!alive)
            return true;
        keyDown(keyCode, shift);
        // Follows KeyDown and the cursor's move. A key for which keyAscii gives 0 has no KeyPress.
        if (qint16 ascii = inputcodes::keyAscii(*key); ascii != 0)
            emit KeyPress(ascii);
        // The arrow keys are the graph's; any other goes on to the window (Return, Escape).
        const int pressed = key->key();
        return pressed == Qt::Key_Left || pressed == Qt::Key_Right || pressed == Qt::Key_Up || pressed == Qt::Key_Down;
    }
    case QEvent::KeyRelease: {
        const auto *key = static_cast<QKeyEvent *>(event);
        qint16 keyCode = inputcodes::keyCode(*key);
        qint16 shift = inputcodes::shiftState(key->modifiers());
        emit KeyUp(keyCode, shift);
        return false;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: mouseEvent(event); return true;
    // The line is solid while the picture has the focus and dotted while it has not, which shows
    // whether the arrow keys will reach it.
    case QEvent::FocusIn: m_cursorLine->setBorderStyle(CursorLine::Solid); return false;
    case QEvent::FocusOut: m_cursorLine->setBorderStyle(CursorLine::Dotted); return false;
    default: return false;
    }
}
