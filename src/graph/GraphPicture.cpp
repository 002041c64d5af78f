/*
 * Keeps the drawn plot in an image and copies it to the widget on each paint. Drawing goes through
 * the twips surface, whose painter has to be ended before the image is replaced or copied. The
 * cursor line is a widget of its own, so moving it leaves the image untouched.
 */
#include "graph/GraphPicture.h"

#include "platform/twips.h"
#include "platform/wincolor.h"

#include <QPainter>

GraphPicture::GraphPicture(QWidget *parent)
    : QWidget(parent), m_image(ScreenImage(1, 1, 0xFFFFFF)), m_surface(m_image, TwipsSurface::Kind::Screen)
{
    setObjectName(QStringLiteral("picGraph"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    // Qt then doesn't erase the background, so paintEvent has to cover the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void GraphPicture::fitImage()
{
    if (m_image.size() == size())
        return;
    // The painter must let go of the old image before it is replaced.
    m_surface.end();
    m_image = ScreenImage(width(), height(), m_surface.BackColor());
}

void GraphPicture::clear()
{
    m_surface.Cls();
    m_surface.end();
    update();
}

void GraphPicture::paintEvent(QPaintEvent *)
{
    m_surface.end();
    QPainter painter(this);
    painter.fillRect(rect(), wincolor::toQColor(m_surface.BackColor()));
    painter.drawImage(0, 0, m_image);
}

CursorLine::CursorLine(QWidget *parent) : QWidget(parent), m_color(wincolor::rgb(255, 0, 0))
{
    setObjectName(QStringLiteral("linCursor"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CursorLine::setBorderColor(quint32 color)
{
    m_color = color;
    update();
}

void CursorLine::setBorderStyle(int style)
{
    m_style = style;
    update();
}

void CursorLine::place(double x, double top, double bottom)
{
    m_x = x;
    m_top = top;
    m_bottom = bottom;
    const int left = twips::toPixelsX(x);
    const int from = twips::toPixelsY(std::min(top, bottom));
    const int to = twips::toPixelsY(std::max(top, bottom));
    // Both end pixels belong to the line: 10 to 14 gives a height of 5.
    setGeometry(left, from, 1, to - from + 1);
}

void CursorLine::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(QPen(wincolor::toQColor(m_color), 0, m_style == Solid ? Qt::SolidLine : Qt::DotLine));
    painter.drawLine(0, 0, 0, height() - 1);
}
