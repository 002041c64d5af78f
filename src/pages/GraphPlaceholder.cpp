/*
 * Paints the widget white with a thin border in the palette's middle colour.
 */
#include "pages/GraphPlaceholder.h"

#include <QPainter>

GraphPlaceholder::GraphPlaceholder(QWidget *parent) : QWidget(parent) {}

void GraphPlaceholder::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(palette().color(QPalette::Mid));
    // The outline is drawn one pixel beyond the rectangle's width and height, so without shrinking
    // its right and bottom edges would be clipped.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
