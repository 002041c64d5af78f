#include "platform/TwipsSurface.h"

#include "platform/Failure.h"
#include "platform/SwitchWithDefault.h"
#include "platform/twips.h"
#include "platform/wincolor.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPaintDevice>
#include <QPen>
#include <QPolygon>
#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

constexpr qsizetype kKeptTexts = 4096;

// How far beyond the device's edges a coordinate may lie, in device pixels. Anything farther is
// clipped before it becomes an integer: what lies on the device is drawn as before, and no
// conversion overflows, however far out a point was given.
constexpr double kOutsideMargin = 1 << 15;

bool isFinite(const QPointF &point)
{
    return std::isfinite(point.x()) && std::isfinite(point.y());
}

// A segment cut to an area, with whether each end was moved to its edge.
struct ClippedSegment
{
    QPointF from;
    QPointF to;
    bool fromMoved;
    bool toMoved;
};

// The part of the segment from `from` to `to` that lies in the area (Liang-Barsky); nothing when no
// part does, or an end is no number.
std::optional<ClippedSegment> clipSegment(const QPointF &from, const QPointF &to, const QRectF &area)
{
    if (!isFinite(from) || !isFinite(to))
        return std::nullopt;
    const QPointF delta = to - from;
    double enter = 0;
    double leave = 1;
    // Each edge as p * t <= q: the part of the segment on the inner side of it.
    const std::pair<double, double> edges[] = {{-delta.x(), from.x() - area.left()},
                                               {delta.x(), area.right() - from.x()},
                                               {-delta.y(), from.y() - area.top()},
                                               {delta.y(), area.bottom() - from.y()}};
    for (const auto &[p, q] : edges) {
        if (p == 0) {
            if (q < 0)
                return std::nullopt;
            continue;
        }
        const double t = q / p;
        if (p < 0)
            enter = std::max(enter, t);
        else
            leave = std::min(leave, t);
        if (enter > leave)
            return std::nullopt;
    }
    return ClippedSegment{enter > 0 ? from + delta * enter : from, leave < 1 ? from + delta * leave : to, enter > 0,
                          leave < 1};
}

// One edge of the area: the points whose x (or y) lies on its inner side of the bound.
struct AreaEdge
{
    bool onX;
    double bound;
    bool keepsLarger;

    bool keeps(const QPointF &point) const
    {
        const double value = onX ? point.x() : point.y();
        return keepsLarger ? value >= bound : value <= bound;
    }
    // Where the segment from a to b, one end on each side, crosses the edge.
    QPointF crossing(const QPointF &a, const QPointF &b) const
    {
        if (onX)
            return QPointF(bound, a.y() + (b.y() - a.y()) * (bound - a.x()) / (b.x() - a.x()));
        return QPointF(a.x() + (b.x() - a.x()) * (bound - a.y()) / (b.y() - a.y()), bound);
    }
};

// The part of the polygon that lies in the area (Sutherland-Hodgman); the same polygon when all of
// it does.
QList<QPointF> clipPolygon(QList<QPointF> polygon, const QRectF &area)
{
    polygon.removeIf([](const QPointF &point) { return !isFinite(point); });
    const AreaEdge edges[] = {{true, area.left(), true},
                              {true, area.right(), false},
                              {false, area.top(), true},
                              {false, area.bottom(), false}};
    for (const AreaEdge &edge : edges) {
        if (polygon.isEmpty())
            break;
        QList<QPointF> kept;
        QPointF previous = polygon.constLast();
        for (const QPointF &point : std::as_const(polygon)) {
            if (edge.keeps(point) != edge.keeps(previous))
                kept << edge.crossing(previous, point);
            if (edge.keeps(point))
                kept << point;
            previous = point;
        }
        polygon = kept;
    }
    return polygon;
}

// Where the device pixels lie for one drawing call: the device's scale, read from it once, and
// the device with a wide margin around it, to which coordinates are clipped before they become
// integers.
class DeviceGrid
{
public:
    explicit DeviceGrid(const TwipsSurface &surface)
        : m_perPixelX(surface.TwipsPerPixelX()), m_perPixelY(surface.TwipsPerPixelY()),
          m_area(-kOutsideMargin, -kOutsideMargin, surface.device().width() + 2 * kOutsideMargin,
                 surface.device().height() + 2 * kOutsideMargin)
    {}

    const QRectF &area() const { return m_area; }
    QPointF inPixels(const QPointF &twips) const { return QPointF(twips.x() / m_perPixelX, twips.y() / m_perPixelY); }
    // Whether a point in pixels lies in the area; a point that is no number does not.
    bool holds(const QPointF &point) const
    {
        return m_area.left() <= point.x() && point.x() <= m_area.right() && m_area.top() <= point.y()
               && point.y() <= m_area.bottom();
    }
    // The device pixel nearest to a point in pixels, kept within the area.
    QPoint nearestPixel(const QPointF &point) const
    {
        const auto whole = [](double value, double low, double high) {
            return int(std::nearbyint(std::isnan(value) ? low : std::clamp(value, low, high)));
        };
        return QPoint(whole(point.x(), m_area.left(), m_area.right()), whole(point.y(), m_area.top(), m_area.bottom()));
    }
    QPoint nearestPixel(double xTwips, double yTwips) const { return nearestPixel(inPixels(QPointF(xTwips, yTwips))); }
    // The device pixel nearest to a point in pixels that the area holds: no clamping needed.
    static QPoint heldPixel(const QPointF &point)
    {
        return QPoint(int(std::nearbyint(point.x())), int(std::nearbyint(point.y())));
    }

private:
    double m_perPixelX;
    double m_perPixelY;
    QRectF m_area;
};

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

// A run of consecutive points within one pixel column.
struct ColumnRun
{
    int x;
    int lowest;
    int highest;
    QPoint first;
    QPoint last;
};

std::vector<ColumnRun> columnRuns(const std::vector<QPoint> &points)
{
    std::vector<ColumnRun> runs;
    for (const QPoint &point : points) {
        if (runs.empty() || runs.back().x != point.x()) {
            runs.push_back({point.x(), point.y(), point.y(), point, point});
            continue;
        }
        ColumnRun &run = runs.back();
        run.lowest = std::min(run.lowest, point.y());
        run.highest = std::max(run.highest, point.y());
        run.last = point;
    }
    return runs;
}

bool covers(const ColumnRun &run, int y)
{
    return run.lowest <= y && y <= run.highest;
}

// The strokes of a line through the points. A run within one pixel column becomes one vertical
// stroke from its lowest to its highest point: its own strokes are vertical and cover the same
// pixels. The strokes between columns join a run's last point to the next run's first; with a
// thin solid pen, one between neighbouring columns whose ends both columns' strokes already
// span is left out, since its pixels lie in those two columns between its ends. Empty for a
// single point drawn with another pen.
QList<QLine> columnStrokes(const std::vector<QPoint> &points, bool thinSolidPen)
{
    const std::vector<ColumnRun> runs = columnRuns(points);
    QList<QLine> strokes;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const ColumnRun &run = runs[r];
        // With a thin pen a join between neighbouring columns may be left out below, so even a
        // run of one pixel keeps its stroke.
        if (run.lowest != run.highest || thinSolidPen)
            strokes << QLine(run.x, run.lowest, run.x, run.highest);
        if (r + 1 == runs.size())
            continue;
        const ColumnRun &next = runs[r + 1];
        const bool covered =
            thinSolidPen && std::abs(next.x - run.x) == 1 && covers(run, next.first.y()) && covers(next, run.last.y());
        if (!covered)
            strokes << QLine(run.last, next.first);
    }
    return strokes;
}

// The device as an image whose pixels can be written as its painter would paint them: a 32-bit one
// that is not scaled for a high-density screen, shares its pixels with no copy (writing a shared one
// would detach it from the pixels its painter paints) and is painted without a clip. Nothing for
// any other device.
QImage *imageToWriteInto(QPaintDevice &device, const QPainter &painter)
{
    auto *image = dynamic_cast<QImage *>(&device);
    if (!image || image->devicePixelRatio() != 1 || !image->isDetached() || painter.hasClipping())
        return nullptr;
    KV_SWITCH_WITH_DEFAULT (image->format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied: return image;
    default: return nullptr;
    }
}

// Opaque one-pixel-wide rectangles written into a 32-bit image, cut to it. The image is written a
// band of rows at a time: the rectangles beside each other write the same few lines of memory,
// which stay in the processor's cache while the band is written.
void writeColumns(QImage &image, const QList<QRect> &columns, QRgb color)
{
    constexpr int kBandRows = 32;
    uchar *const bits = image.bits();
    const qsizetype bytesPerLine = image.bytesPerLine();
    QList<QRect> kept;
    for (const QRect &column : columns) {
        if (const QRect part = column & image.rect(); !part.isEmpty())
            kept << part;
    }
    for (int bandTop = 0; bandTop < image.height(); bandTop += kBandRows) {
        const int bandBottom = bandTop + kBandRows - 1;
        for (const QRect &column : std::as_const(kept)) {
            const int bottom = std::min(column.bottom(), bandBottom);
            uchar *line = bits + std::max(column.top(), bandTop) * bytesPerLine;
            for (int y = std::max(column.top(), bandTop); y <= bottom; ++y, line += bytesPerLine)
                reinterpret_cast<QRgb *>(line)[column.left()] = color;
        }
    }
}

} // namespace

TwipsSurface::TwipsSurface(QPaintDevice &device, Kind kind) : m_device(device), m_kind(kind)
{}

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
        if (!m_painter.begin(&m_device))
            throw Failure(Failure::Kind::File, QStringLiteral("The printer or page cannot be drawn on"));
        m_painter.setRenderHint(QPainter::TextAntialiasing);
        m_painterFont = false;
    }
    return m_painter;
}

const QFontMetricsF &TwipsSurface::metrics() const
{
    if (!m_metrics)
        m_metrics.emplace(m_font, &m_device);
    return *m_metrics;
}

void TwipsSurface::fontChanged()
{
    m_metrics.reset();
    m_widths.clear();
    m_texts.clear();
    m_painterFont = false;
}

void TwipsSurface::setFont(const QFont &font)
{
    if (font == m_font)
        return;
    m_font = font;
    fontChanged();
}

void TwipsSurface::setFontBold(bool bold)
{
    if (bold == m_font.bold())
        return;
    m_font.setBold(bold);
    fontChanged();
}

QPagedPaintDevice &TwipsSurface::pagedDevice() const
{
    auto *paged = dynamic_cast<QPagedPaintDevice *>(&m_device);
    if (!paged)
        throw Failure(Failure::Kind::Invalid, QStringLiteral("The surface is no printed document"));
    return *paged;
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
    if (points <= 0 || points == m_font.pointSizeF())
        return;
    m_font.setPointSizeF(points);
    fontChanged();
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
    auto width = m_widths.constFind(text);
    if (width == m_widths.constEnd()) {
        if (m_widths.size() >= kKeptTexts)
            m_widths.clear();
        width = m_widths.insert(text, metrics().horizontalAdvance(text));
    }
    return *width * TwipsPerPixelX();
}

double TwipsSurface::TextHeight(const QString &) const
{
    return metrics().height() * TwipsPerPixelY();
}

const QStaticText &TwipsSurface::laidOut(const QString &text)
{
    auto found = m_texts.find(text);
    if (found == m_texts.end()) {
        if (m_texts.size() >= kKeptTexts)
            m_texts.clear();
        QStaticText staticText(text);
        staticText.setTextFormat(Qt::PlainText);
        staticText.prepare(QTransform(), m_font);
        found = m_texts.insert(text, staticText);
    }
    return *found;
}

void TwipsSurface::Print(const QString &text, TextEnd end)
{
    QPainter &p = painter();
    if (!m_painterFont) {
        p.setFont(m_font);
        m_painterFont = true;
    }
    p.setPen(wincolor::toQColor(m_foreColor));
    const QPoint topLeft = DeviceGrid(*this).nearestPixel(m_currentX, m_currentY);
    // A printed page lays each text out as it records it, and its texts rarely repeat: a text
    // laid out ahead would be laid out twice.
    if (m_kind == Kind::Printer)
        p.drawText(QPointF(topLeft.x(), topLeft.y() + metrics().ascent()), text);
    else
        p.drawStaticText(topLeft, laidOut(text));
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
    const DeviceGrid grid(*this);
    const std::optional<ClippedSegment> segment =
        clipSegment(grid.inPixels(QPointF(x1, y1)), grid.inPixels(QPointF(x2, y2)), grid.area());
    if (!segment)
        return;
    const QPoint from = grid.nearestPixel(segment->from);
    const QPoint to = grid.nearestPixel(segment->to);
    if (from == to)
        painter().drawPoint(from);
    else
        painter().drawLine(from, to);
}

void TwipsSurface::Polyline(std::span<const QPointF> points, quint32 color)
{
    if (points.empty())
        return;
    const DeviceGrid grid(*this);
    usePen(color);
    // The points in a row that are joined on the device; a line that leaves the area ends them.
    std::vector<QPoint> joined;
    joined.reserve(points.size());
    const auto drawJoined = [&] {
        drawConnected(joined, color);
        joined.clear();
    };
    QPointF from = grid.inPixels(points.front());
    bool fromHeld = grid.holds(from);
    if (points.size() == 1) {
        if (fromHeld)
            joined.push_back(DeviceGrid::heldPixel(from));
        drawJoined();
        return;
    }
    for (std::size_t i = 1; i < points.size(); ++i) {
        const QPointF to = grid.inPixels(points[i]);
        const bool toHeld = grid.holds(to);
        if (fromHeld && toHeld) {
            // A line whose ends lie in the area lies in it whole: nothing to clip.
            if (joined.empty())
                joined.push_back(DeviceGrid::heldPixel(from));
            joined.push_back(DeviceGrid::heldPixel(to));
        } else if (const std::optional<ClippedSegment> segment = clipSegment(from, to, grid.area())) {
            if (joined.empty() || segment->fromMoved) {
                drawJoined();
                joined.push_back(grid.nearestPixel(segment->from));
            }
            joined.push_back(grid.nearestPixel(segment->to));
            if (segment->toMoved)
                drawJoined();
        } else {
            drawJoined();
        }
        from = to;
        fromHeld = toHeld;
    }
    drawJoined();
}

void TwipsSurface::drawConnected(const std::vector<QPoint> &device, quint32 color)
{
    if (device.empty())
        return;
    const bool thinSolidPen = m_drawWidth <= 1 && m_drawStyle == DrawSolid;
    const QList<QLine> strokes = columnStrokes(device, thinSolidPen);
    if (strokes.isEmpty()) {
        painter().drawPoint(device.front());
        return;
    }
    if (!thinSolidPen) {
        painter().drawLines(strokes); // separate strokes: a polyline rasterises its joints otherwise
        return;
    }
    // A thin solid vertical stroke covers the pixels of a one-pixel-wide rectangle, which fills
    // faster than a line strokes. On an image the rectangles are written straight into its lines;
    // on a page each stays a fill of its own, which a viewer snaps to its pixels as it would not
    // snap one path of many rectangles.
    QList<QRect> columns;
    QList<QLine> slanted;
    for (const QLine &stroke : strokes) {
        if (stroke.x1() == stroke.x2())
            columns << QRect(stroke.x1(), std::min(stroke.y1(), stroke.y2()), 1,
                             std::abs(stroke.y2() - stroke.y1()) + 1);
        else
            slanted << stroke;
    }
    QPainter &p = painter();
    const QColor qcolor = wincolor::toQColor(color);
    QImage *const image = imageToWriteInto(m_device, p);
    if (!image) {
        for (const QRect &column : std::as_const(columns))
            p.fillRect(column, qcolor);
        p.drawLines(slanted);
        return;
    }
    writeColumns(*image, columns, qcolor.rgba());
    // Under a rectangular clip the raster engine writes a thin solid line's pixels straight into
    // a 32-bit image instead of blending them one span at a time: the same pixels, in a third of
    // the time. The clip is the whole image, so nothing is cut.
    p.setClipRect(image->rect());
    p.drawLines(slanted);
    p.setClipping(false);
}

void TwipsSurface::Box(double x1, double y1, double x2, double y2)
{
    usePen(m_foreColor);
    useBrush();
    const DeviceGrid grid(*this);
    const QPoint a = grid.nearestPixel(x1, y1);
    const QPoint b = grid.nearestPixel(x2, y2);
    // An outline drawn on a rectangle of width w covers w + 1 pixel columns: from one corner to
    // the other, both included.
    const int left = std::min(a.x(), b.x());
    const int top = std::min(a.y(), b.y());
    painter().drawRect(QRect(left, top, std::abs(a.x() - b.x()), std::abs(a.y() - b.y())));
}

void TwipsSurface::Polygon(std::span<const QPointF> points)
{
    const DeviceGrid grid(*this);
    QList<QPointF> inDevice;
    for (const QPointF &point : points)
        inDevice << grid.inPixels(point);
    QPolygon polygon;
    if (std::all_of(inDevice.begin(), inDevice.end(), [&grid](const QPointF &point) { return grid.holds(point); })) {
        // A polygon whose corners lie in the area lies in it whole: nothing to clip.
        for (const QPointF &point : inDevice)
            polygon << DeviceGrid::heldPixel(point);
    } else {
        for (const QPointF &point : clipPolygon(inDevice, grid.area()))
            polygon << grid.nearestPixel(point);
    }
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

// ---------------------------------------------------------------- printed document

void TwipsSurface::NewPage()
{
    QPagedPaintDevice &paged = pagedDevice();
    painter(); // the document starts with the first page, drawn on or not
    if (!paged.newPage())
        throw Failure(Failure::Kind::File, QStringLiteral("The printer refused a new page"));
    m_currentX = 0;
    m_currentY = 0;
}

bool TwipsSurface::EndDoc()
{
    pagedDevice();
    painter();
    const bool ended = m_painter.end();
    const auto *printer = dynamic_cast<const QPrinter *>(&m_device);
    return ended && !(printer && printer->printerState() == QPrinter::Error);
}

void TwipsSurface::KillDoc()
{
    pagedDevice();
    if (auto *printer = dynamic_cast<QPrinter *>(&m_device))
        printer->abort();
    end();
}

QImage ScreenImage(int width, int height, quint32 background)
{
    QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    image.setDotsPerMeterX(int(std::lround(twips::dpiX() / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(twips::dpiY() / 0.0254)));
    image.fill(wincolor::toQColor(background));
    return image;
}
