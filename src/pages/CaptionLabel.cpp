/*
 * Decides at each paint whether the caption fits, then either leaves the drawing to QLabel or
 * draws the frame and a shortened copy itself.
 */
#include "pages/CaptionLabel.h"

#include <QPainter>
#include <QStyle>

CaptionLabel::CaptionLabel(QWidget *parent) : QLabel(parent)
{}

void CaptionLabel::setRoom(int pixels)
{
    m_room = pixels;
    update();
}

void CaptionLabel::paintEvent(QPaintEvent *event)
{
    QRect room = contentsRect();
    // The room can narrow the label but not widen it: in 200 pixels of contents, a room of 150
    // gives 150 and one of 300 gives 200.
    if (m_room >= 0)
        room.setWidth(std::min(room.width(), m_room));
    // Wrapped text counts as fitting, whatever its length.
    const bool fits = wordWrap() || fontMetrics().horizontalAdvance(text()) <= room.width();
    setToolTip(fits ? QString() : text());
    if (fits) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, room.width());
    style()->drawItemText(&painter, room, int(alignment()), palette(), isEnabled(), shown, foregroundRole());
}
