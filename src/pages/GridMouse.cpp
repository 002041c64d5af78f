/*
 * Turns mouse events on a grid's viewport into signals that carry the row and column under the
 * pointer. It only observes, and as a child of the grid it is destroyed along with it.
 */
#include "pages/GridMouse.h"

#include "platform/FlexGrid.h"

#include <QMouseEvent>

GridMouse::GridMouse(FlexGrid &grid) : QObject(&grid), m_grid(grid), m_viewport(grid.viewport())
{
    // Without tracking, Qt reports moves only while a button is held down.
    m_grid.viewport()->setMouseTracking(true);
    m_grid.viewport()->installEventFilter(this);
}

bool GridMouse::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_viewport)
        return false;
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseMove)
        return false;
    const auto *mouse = static_cast<const QMouseEvent *>(event);
    const QPoint at = mouse->position().toPoint();
    const int row = m_grid.rowAt(at.y());
    const int col = m_grid.columnAt(at.x());
    if (event->type() == QEvent::MouseButtonPress)
        emit MouseDown(mouse->button(), row, col, mouse->globalPosition().toPoint());
    else
        emit MouseMove(row, col);
    // Returning false passes the event on, so the grid still handles its own clicks and selection.
    return false;
}
