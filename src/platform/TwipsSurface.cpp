#include "platform/TwipsSurface.h"

#include "platform/twips.h"
#include "platform/wincolor.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPen>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

Qt::PenStyle penStyle(int drawStyle)
{
    switch (drawStyle) {
    case TwipsSurface::DrawDash: return Qt::DashLine;
    case TwipsSurface::DrawDot: return Qt::DotLine;
    case TwipsSurface::DrawDashDot: return Qt::DashDotLine;
    case TwipsSurface::DrawDashDotDot: return Qt::DashDotDotLine;
    case TwipsSurface::DrawNone: return Qt::NoPen;
    default: return Qt::SolidLine;
    }
}

// Replaces every run of consecutive points within one pixel column by its first, lowest, highest
// and last point. The strokes between them are vertical, so together they cover the same pixels
// as the run's own strokes, and the strokes to the neighbouring columns keep their ends.
QPolygon columnStrokes(const std::vector<QPoint> &points)
{
    QPolygon result;
    result.reserve(qsizetype(points.size()));
    std::size_t start = 0;
    while (start < points.size()) {
        std::size_t end = start + 1;
        int lowest = points[start].y();
        int highest = lowest;
        while (end < points.size() && points[end].x() == points[start].x()) {
            lowest = std::min(lowest, points[end].y());
            highest = std::max(highest, points[end].y());
            ++end;
        }
        const int x = points[start].x();
        const QPoint run[] = {points[start], QPoint(x, lowest), QPoint(x, highest), points[end - 1]};
        for (const QPoint &point : run) {
            if (result.isEmpty() || result.last() != point)
                result << point;
        }
        start = end;
    }
    return result;
}

} // namespace

TwipsSurface::TwipsSurface(QPaintDevice &device, Kind kind) : m_device(device), m_kind(kind) {}

TwipsSurface::~TwipsSurface()
{
    end();
}

void TwipsSurface::end()
{
    if (m_painter.isActive())
        m_painter.end();
}

QPainter &TwipsSurface::painter()
{
    if (!m_painter.isActive()) {
        m_painter.begin(&m_device);
        m_painter.setRenderHint(QPainter::TextAntialiasing);
    }
    return m_painter;
}

double TwipsSurface::ScaleWidth() const
{
    return m_device.width() * TwipsPerPixelX();
}

double TwipsSurface::ScaleHeight() const
{
    return m_device.height() * TwipsPerPixelY();
}

double TwipsSurface::TwipsPerPixelX() const
{
    return double(twips::kPerInch) / m_device.logicalDpiX();
}

double TwipsSurface::TwipsPerPixelY() const
{
    return double(twips::kPerInch) / m_device.logicalDpiY();
}

void TwipsSurface::setFontSize(double points)
{
    if (points > 0)
        m_font.setPointSizeF(points);
}

QPoint TwipsSurface::toDevice(double x, double y) const
{
    return QPoint(int(std::nearbyint(x / TwipsPerPixelX())), int(std::nearbyint(y / TwipsPerPixelY())));
}

void TwipsSurface::usePen(quint32 color)
{
    QPen pen(wincolor::toQColor(color), std::max(1, m_drawWidth), penStyle(m_drawStyle));
    pen.setCosmetic(true);
    painter().setPen(pen);
}

void TwipsSurface::useBrush()
{
    if (m_fillStyle == FillSolid)
        painter().setBrush(wincolor::toQColor(m_fillColor));
    else
        painter().setBrush(Qt::NoBrush);
}

// ---------------------------------------------------------------- text

double TwipsSurface::TextWidth(const QString &text) const
{
    return QFontMetricsF(m_font, &m_device).horizontalAdvance(text) * TwipsPerPixelX();
}

double TwipsSurface::TextHeight(const QString &) const
{
    return QFontMetricsF(m_font, &m_device).height() * TwipsPerPixelY();
}

void TwipsSurface::Print(const QString &text, TextEnd end)
{
    QPainter &p = painter();
    p.setFont(m_font);
    p.setPen(wincolor::toQColor(m_foreColor));
    const QPoint topLeft = toDevice(m_currentX, m_currentY);
    p.drawText(QPointF(topLeft.x(), topLeft.y() + QFontMetricsF(m_font, &m_device).ascent()), text);
    if (end == TextEnd::SameLine) {
        m_currentX += TextWidth(text);
    } else {
        m_currentX = 0;
        m_currentY += TextHeight(text);
    }
}

// ---------------------------------------------------------------- drawing

void TwipsSurface::Line(double x1, double y1, double x2, double y2)
{
    Line(x1, y1, x2, y2, m_foreColor);
}

void TwipsSurface::Line(double x1, double y1, double x2, double y2, quint32 color)
{
    usePen(color);
    const QPoint from = toDevice(x1, y1);
    const QPoint to = toDevice(x2, y2);
    if (from == to)
        painter().drawPoint(from);
    else
        painter().drawLine(from, to);
}

void TwipsSurface::Polyline(std::span<const QPointF> points, quint32 color)
{
    if (points.empty())
        return;
    std::vector<QPoint> device;
    device.reserve(points.size());
    for (const QPointF &point : points)
        device.push_back(toDevice(point.x(), point.y()));
    const QPolygon strokes = columnStrokes(device);
    usePen(color);
    if (strokes.size() == 1) {
        painter().drawPoint(strokes.first());
        return;
    }
    // Separate strokes, not a polyline: a polyline rasterises its joints differently.
    QList<QLine> lines;
    lines.reserve(strokes.size() - 1);
    for (qsizetype i = 1; i < strokes.size(); ++i)
        lines << QLine(strokes[i - 1], strokes[i]);
    painter().drawLines(lines);
}

void TwipsSurface::Box(double x1, double y1, double x2, double y2)
{
    usePen(m_foreColor);
    useBrush();
    const QPoint a = toDevice(x1, y1);
    const QPoint b = toDevice(x2, y2);
    // An outline drawn on a rectangle of width w covers w + 1 pixel columns: from one corner to
    // the other, both included.
    const int left = std::min(a.x(), b.x());
    const int top = std::min(a.y(), b.y());
    painter().drawRect(QRect(left, top, std::abs(a.x() - b.x()), std::abs(a.y() - b.y())));
}

void TwipsSurface::Polygon(std::span<const QPointF> points)
{
    QPolygon polygon;
    for (const QPointF &point : points)
        polygon << toDevice(point.x(), point.y());
    usePen(m_foreColor);
    useBrush();
    painter().drawPolygon(polygon);
}

void TwipsSurface::Cls()
{
    painter().fillRect(QRect(0, 0, m_device.width(), m_device.height()), wincolor::toQColor(m_backColor));
    m_currentX = 0;
    m_currentY = 0;
}

QImage ScreenImage(int width, int height, quint32 background)
{
    QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    image.setDotsPerMeterX(int(std::lround(twips::dpiX() / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(twips::dpiY() / 0.0254)));
    image.fill(wincolor::toQColor(background));
    return image;
}
