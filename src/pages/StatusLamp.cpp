/*
 * Paints the lamp as a centred circle; each setter stores its colour and asks for a repaint.
 */
#include "pages/StatusLamp.h"

#include <QPainter>

StatusLamp::StatusLamp(QWidget *parent) : QWidget(parent)
{}

void StatusLamp::setFillColor(const QColor &colour)
{
    m_fill = colour;
    update();
}

void StatusLamp::setBorderColor(const QColor &colour)
{
    m_border = colour;
    update();
}

void StatusLamp::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_border, 1.5));
    painter.setBrush(m_fill);
    // Two pixels are kept back for the border: 20 by 30 gives a circle of 18 at (1, 6).
    const int side = std::min(width(), height()) - 2;
    painter.drawEllipse(QRectF((width() - side) / 2.0, (height() - side) / 2.0, side, side));
}
