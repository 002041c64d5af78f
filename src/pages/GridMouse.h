#pragma once

#include <QObject>
#include <QPoint>

class FlexGrid;

// The button-down and mouse-move events of a grid with the cell under the mouse (-1 outside the
// cells), as the page handlers take them.
class GridMouse : public QObject
{
    Q_OBJECT

public:
    explicit GridMouse(FlexGrid &grid);

signals:
    // `globalPosition` is where a pop-up menu belongs.
    void MouseDown(Qt::MouseButton button, int row, int col, const QPoint &globalPosition);
    void MouseMove(int row, int col);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    FlexGrid &m_grid;
    // Compared with the watched object without calling into the grid, which may be in its
    // destructor when its viewport's last events arrive.
    const QObject *m_viewport;
};
