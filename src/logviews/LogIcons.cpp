/*
 * Paints the small log icons in code and keeps them by key. Image looks in its cache first; on a
 * miss it takes the key's drawing from a table, has draw paint it on a transparent pixmap, and
 * stores the icon. Most drawings are built in layers: sheet paints a page, and helpers such as pen
 * and filled set a colour and add the mark on top. Folder combines two of the cached images into
 * one icon with a selected state. The caches are plain statics and pixmaps need a running
 * QGuiApplication, so calls belong on the GUI thread.
 */
#include "logviews/LogIcons.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

#include <functional>

namespace logicons {

namespace {

constexpr int kSize = 32; // drawn at twice the list's 16 pixels, so that it stays sharp when scaled

using Drawing = std::function<void(QPainter &)>;

QPixmap draw(const Drawing &drawing)
{
    QPixmap pixmap(kSize, kSize);
    // A new pixmap has undefined contents, so it is cleared before painting.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Drawings use a 16 by 16 grid whatever kSize is. With kSize 32 the factor is 2: the point
    // (14, 13) lands on pixel (28, 26), and a pen of 0.8 is 1.6 pixels wide.
    painter.scale(kSize / 16.0, kSize / 16.0);
    drawing(painter);
    return pixmap;
}

// Draws the back with its tab, and for an open folder a lighter, slanted front over it with the
// same pen.
void folder(QPainter &p, bool open)
{
    p.setPen(QPen(QColor(150, 110, 20), 0.8));
    p.setBrush(QColor(240, 200, 80));
    p.drawPolygon(QPolygonF({{1, 4}, {6, 4}, {7.5, 5.5}, {14, 5.5}, {14, 13}, {1, 13}}));
    if (open) {
        p.setBrush(QColor(255, 225, 120));
        // Shares the corner (1, 13) with the back and reaches past its right edge, 15.5 against
        // 14, which makes the folder look open.
        p.drawPolygon(QPolygonF({{3, 7.5}, {15.5, 7.5}, {13.5, 13}, {1, 13}}));
    }
}

// A sheet of paper with a mark of its kind drawn on it.
Drawing sheet(const Drawing &mark)
{
    // The mark is captured by value because the returned drawing outlives this call.
    return [mark](QPainter &p) {
        p.setPen(QPen(QColor(90, 90, 90), 0.8));
        p.setBrush(Qt::white);
        // The page spans 2.5 to 13.5 across and 1.5 to 14.5 down; a mark has to stay inside it.
        p.drawRect(QRectF(2.5, 1.5, 11, 13));
        // The mark comes last, over the white page, and starts with the page's grey pen and white
        // brush unless it sets its own.
        mark(p);
    };
}

Drawing trend(const QColor &colour)
{
    return sheet([colour](QPainter &p) {
        p.setPen(QPen(colour, 1.4));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({{4, 11}, {6.5, 7}, {8.5, 9.5}, {12, 4}}));
    });
}

// The rows and columns of a table in the colour of its kind of trend.
Drawing table(const QColor &colour)
{
    return sheet([colour](QPainter &p) {
        p.setPen(QPen(colour, 0.9));
        for (const qreal y : {4.5, 7.5, 10.5})
            p.drawLine(QPointF(4, y), QPointF(12, y));
        // One upright line at 7 leaves a narrow first column and a wider second one.
        p.drawLine(QPointF(7, 3.5), QPointF(7, 13));
    });
}

// Marks made of strokes. The width is in grid units, so 1.6 becomes 3.2 pixels.
Drawing pen(const QColor &colour, qreal width, const std::function<void(QPainter &)> &shape)
{
    return sheet([colour, width, shape](QPainter &p) {
        p.setPen(QPen(colour, width));
        // Replaces the page's white brush, so closed shapes such as the hexagon and the circle are
        // outlines only.
        p.setBrush(Qt::NoBrush);
        shape(p);
    });
}

// Marks made of solid areas. Without a pen a shape is exactly as large as its coordinates say, and
// it may change the brush midway, as "SnapShot" does.
Drawing filled(const QColor &colour, const std::function<void(QPainter &)> &shape)
{
    return sheet([colour, shape](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        shape(p);
    });
}

const QHash<QString, Drawing> &drawings()
{
    // Built once, on the first call; later calls get the same table by reference.
    static const QHash<QString, Drawing> all{
        {QStringLiteral("KVDorin"),
         [](QPainter &p) {
             p.setPen(QPen(QColor(30, 30, 30), 0.8));
             p.setBrush(QColor(230, 120, 20));
             // Painted straight on the transparent ground without a page, as the two folders are.
             p.drawRoundedRect(QRectF(3.5, 1, 9, 14), 2, 2);
             p.setBrush(QColor(200, 235, 200));
             p.drawRect(QRectF(5, 3, 6, 4.5));
         }},
        {QStringLiteral("CloseFolder"), [](QPainter &p) { folder(p, false); }},
        {QStringLiteral("OpenFolder"), [](QPainter &p) { folder(p, true); }},
        {QStringLiteral("Interval0"), trend(QColor(20, 80, 200))},
        {QStringLiteral("Interval1"), trend(QColor(0, 140, 120))},
        {QStringLiteral("Interval2"), trend(QColor(120, 120, 120))},
        {QStringLiteral("Alarm0"), trend(QColor(210, 20, 20))},
        {QStringLiteral("IntervalG"), table(QColor(20, 80, 200))},
        {QStringLiteral("AlarmG"), table(QColor(210, 20, 20))},
        {QStringLiteral("Barhole"),
         filled(QColor(130, 80, 30), [](QPainter &p) { p.drawEllipse(QPointF(8, 8), 3.5, 2.5); })},
        {QStringLiteral("BumpTest"), pen(QColor(0, 150, 40), 1.6,
                                         [](QPainter &p) {
                                             p.drawPolyline(QPolygonF({{4.5, 8}, {7, 11}, {11.5, 4.5}}));
                                         })},
        {QStringLiteral("SnapShot"), filled(QColor(60, 60, 60),
                                            [](QPainter &p) {
                                                p.drawRect(QRectF(4, 5.5, 8, 6));
                                                // White over the dark body makes the circle look
                                                // like a hole; its centre (8, 8.5) is that of the
                                                // rectangle.
                                                p.setBrush(Qt::white);
                                                p.drawEllipse(QPointF(8, 8.5), 1.8, 1.8);
                                            })},
        {QStringLiteral("BenzeneMode"),
         pen(QColor(120, 40, 160), 1.1,
             [](QPainter &p) {
                 p.drawPolygon(QPolygonF({{8, 4}, {11.5, 6}, {11.5, 10}, {8, 12}, {4.5, 10}, {4.5, 6}}));
             })},
        {QStringLiteral("Leak"), filled(QColor(30, 130, 220),
                                        [](QPainter &p) {
                                            // Starts at the tip, curves down the right side to (8,
                                            // 12) and back up the left. The control points mirror
                                            // each other about x = 8 (12 and 4, 11 and 5), so both
                                            // must change together to keep the drop even.
                                            QPainterPath drop(QPointF(8, 3.5));
                                            drop.cubicTo(QPointF(12, 8.5), QPointF(11, 12), QPointF(8, 12));
                                            drop.cubicTo(QPointF(5, 12), QPointF(4, 8.5), QPointF(8, 3.5));
                                            p.drawPath(drop);
                                        })},
        {QStringLiteral("History"), pen(QColor(20, 80, 200), 1.2,
                                        [](QPainter &p) {
                                            p.drawEllipse(QPointF(8, 8), 3.5, 3.5);
                                            p.drawLine(QPointF(8, 8), QPointF(8, 5.5));
                                            p.drawLine(QPointF(8, 8), QPointF(10, 9));
                                        })},
        {QStringLiteral("AEvent"), filled(QColor(220, 30, 30),
                                          [](QPainter &p) {
                                              // "TEvent" uses the same triangle, so only the
                                              // colour tells the two apart.
                                              p.drawPolygon(QPolygonF({{8, 3.5}, {12.5, 12}, {3.5, 12}}));
                                          })},
        {QStringLiteral("TEvent"), filled(QColor(240, 150, 0),
                                          [](QPainter &p) {
                                              p.drawPolygon(QPolygonF({{8, 3.5}, {12.5, 12}, {3.5, 12}}));
                                          })},
        {QStringLiteral("PEvent"), pen(QColor(40, 40, 40), 1.3,
                                       [](QPainter &p) {
                                           // drawArc counts in sixteenths of a degree,
                                           // anticlockwise from three o'clock. Starting at 120 and
                                           // sweeping 300 degrees ends at 60, which leaves a gap
                                           // of 60 degrees at the top for the upright line.
                                           p.drawArc(QRectF(4.5, 5, 7, 7), 120 * 16, 300 * 16);
                                           p.drawLine(QPointF(8, 3.5), QPointF(8, 8));
                                       })},
        {QStringLiteral("SEvent"), pen(QColor(90, 90, 90), 1.2,
                                       [](QPainter &p) {
                                           for (const qreal y : {5.0, 8.0, 11.0})
                                               p.drawLine(QPointF(4.5, y), QPointF(11.5, y));
                                       })},
        {QStringLiteral("Change"), pen(QColor(0, 120, 60), 1.2,
                                       [](QPainter &p) {
                                           // An arrow to the right with half a head; the next line
                                           // draws its counterpart to the left, lower down.
                                           p.drawPolyline(QPolygonF({{4.5, 6}, {11, 6}, {9, 4}}));
                                           p.drawPolyline(QPolygonF({{11.5, 10}, {5, 10}, {7, 12}}));
                                       })},
    };
    return all;
}

} // namespace

QIcon Image(const QString &key)
{
    // Keeps blank icons of unknown keys too, so a key is painted only once.
    static QHash<QString, QIcon> made;
    const auto found = made.constFind(key);
    if (found != made.constEnd())
        return *found;
    // The fallback is a function that draws nothing, which leaves the pixmap transparent. A
    // default-constructed Drawing would throw when draw calls it.
    const Drawing drawing = drawings().value(key, [](QPainter &) {});
    const QIcon icon(draw(drawing));
    made.insert(key, icon);
    return icon;
}

QIcon Folder()
{
    static const QIcon icon = [] {
        // A copy, so adding the open picture below does not change the cached "CloseFolder" icon.
        QIcon both = Image(QStringLiteral("CloseFolder"));
        // Asks for the full 32 pixels, so the open picture is as sharp as the closed one. Item
        // views use the Selected mode for selected items.
        both.addPixmap(Image(QStringLiteral("OpenFolder")).pixmap(kSize), QIcon::Selected);
        return both;
    }();
    return icon;
}

} // namespace logicons
