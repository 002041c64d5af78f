/*
 * Draws through TwipsSurface on small in-memory images and on PDF printers, then checks the
 * pixels, text measures, current position and page counts that come out. Positions go in as twips,
 * 1440 to the inch, so on the 96 dpi images a pixel coordinate is multiplied by 15 on the way in
 * and pixels are read back unscaled. Each test builds its own device and surface, and none shares
 * state with another. Where pixels or a finished PDF are examined, the surface is ended or
 * destroyed first. The polyline tests have no fixed expected picture: they draw the same points a
 * second way and compare whole images.
 */
#include "platform/TwipsSurface.h"
#include "platform/twips.h"
#include "platform/wincolor.h"
#include "support/FailureOf.h"
#include "support/PdfFile.h"
#include "support/TestMain.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>

#include <vector>

namespace {

// White is the same number in either byte order, so it can be written out; the other colours go
// through wincolor::rgb to match what pixel() returns.
constexpr quint32 kWhite = 0xFFFFFF;
constexpr quint32 kRed = wincolor::rgb(255, 0, 0);
constexpr quint32 kBlue = wincolor::rgb(0, 0, 255);

// A white image of `width` x `height` pixels at `dpi` dots per inch.
QImage imageAt(int dpi, int width = 200, int height = 100)
{
    QImage image(width, height, QImage::Format_RGB32);
    // An inch is 0.0254 m, and QImage keeps its resolution as whole dots per metre. 96 dpi becomes
    // 3779.5, stored as 3780, which Qt reads back as 96.01 and rounds to 96, so the scale still
    // comes out at exactly 15 twips per pixel.
    image.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    // A new QImage has undefined contents, and the tests count whatever isn't white.
    image.fill(Qt::white);
    return image;
}

quint32 pixel(const QImage &image, int x, int y)
{
    // Goes through wincolor so that the result can be compared directly with kWhite, kRed and
    // kBlue.
    return wincolor::fromQColor(image.pixelColor(x, y));
}

// The pixels of the image whose colour is not white.
int inkedPixels(const QImage &image, const QRect &area)
{
    // A pixel counts if it differs from white at all, so faint edges of smoothed text count too.
    // The area must lie within the image: outside it Qt returns an invalid colour, which would
    // also count as ink.
    int count = 0;
    // QRect::bottom() and right() are the last row and column inside the rectangle, hence <= in
    // both loops.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += image.pixelColor(x, y) != QColor(Qt::white);
    return count;
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot with a _data partner runs
// once for each row the partner adds, and QFETCH picks up the row's values by column name, so
// those names and types must match on both sides.
class TestTwipsSurface : public QObject
{
    Q_OBJECT

private slots:
    void scaleFollowsTheDevice_data();
    void scaleFollowsTheDevice();
    void screenImageIsAtTheScreenDpi();
    void printedTextMovesThePosition_data();
    void printedTextMovesThePosition();
    void textIsPrintedFromItsTopLeft();
    void emptyTextMeasuresOneLine();
    void textMeasuresOnTheDevice();
    void linesLandOnDevicePixels();
    void equalEndsDrawOnePoint();
    void drawWidthIsInDevicePixels();
    void dashDotDotLeavesGaps();
    void boxOutlineAndFill_data();
    void boxOutlineAndFill();
    void polygonIsFilled();
    void polylineDrawsTheSamePixelsAsLines_data();
    void polylineDrawsTheSamePixelsAsLines();
    void polylineDrawsLikeAPainterOnEveryImage_data();
    void polylineDrawsLikeAPainterOnEveryImage();
    void farOutDrawingKeepsWhatLiesOnTheDevice_data();
    void farOutDrawingKeepsWhatLiesOnTheDevice();
    void clsFillsTheBackColour();
    void endedSurfaceLeavesCopiesAlone();
    void printerPageIsItsPrintableArea();
    void newPageStartsAtTheTop();
    void endedDocumentIsWritten();
    void pagedCallsNeedAPagedDevice();
    void outputThatCannotOpenFails();
};

void TestTwipsSurface::scaleFollowsTheDevice_data()
{
    QTest::addColumn<int>("dpi");
    QTest::addColumn<double>("twipsPerPixel");
    // Expected values are 1440 divided by the dpi: 1440 / 96 = 15, 1440 / 300 = 4.8 and 1440 /
    // 1200 = 1.2.
    QTest::newRow("screen") << 96 << 15.0;
    QTest::newRow("fine") << 300 << 4.8;
    QTest::newRow("printer") << 1200 << 1.2;
}

void TestTwipsSurface::scaleFollowsTheDevice()
{
    QFETCH(int, dpi);
    QFETCH(double, twipsPerPixel);
    // Width and height differ so that swapped axes would show. At 300 dpi the surface is 40 * 4.8
    // = 192 twips wide and 144 high.
    QImage image = imageAt(dpi, 40, 30);
    TwipsSurface surface(image, TwipsSurface::Kind::Screen);
    QCOMPARE(surface.TwipsPerPixelX(), twipsPerPixel);
    QCOMPARE(surface.TwipsPerPixelY(), twipsPerPixel);
    QCOMPARE(surface.ScaleWidth(), 40 * twipsPerPixel);
    QCOMPARE(surface.ScaleHeight(), 30 * twipsPerPixel);
}

void TestTwipsSurface::screenImageIsAtTheScreenDpi()
{
    // A width of 0 must come back as 1, since a QImage without width is a null image that can't be
    // drawn on. The pixel checked below is in the last row, so the fill has to reach the bottom.
    const QImage image = ScreenImage(0, 12, wincolor::rgb(1, 2, 3));
    QCOMPARE(image.size(), QSize(1, 12));
    QCOMPARE(image.logicalDpiX(), qRound(twips::dpiX()));
    QCOMPARE(image.pixelColor(0, 11), QColor(1, 2, 3));
}

void TestTwipsSurface::printedTextMovesThePosition_data()
{
    QTest::addColumn<bool>("sameLine");
    QTest::newRow("same line") << true;
    QTest::newRow("next line") << false;
}

void TestTwipsSurface::printedTextMovesThePosition()
{
    QFETCH(bool, sameLine);
    QImage image = imageAt(96);
    TwipsSurface surface(image, TwipsSurface::Kind::Screen);
    // Starting away from 0 tells the two endings apart: staying on the line adds the text width to
    // 150 and leaves 300 alone, while moving to the next line returns to the left edge, not to
    // 150, and adds one text height to 300.
    surface.setCurrentX(150);
    surface.setCurrentY(300);
    const QString text = QStringLiteral("12:00:00");
    surface.Print(text, sameLine ? TwipsSurface::TextEnd::SameLine : TwipsSurface::TextEnd::NextLine);
    if (sameLine) {
        QCOMPARE(surface.CurrentX(), 150 + surface.TextWidth(text));
        QCOMPARE(surface.CurrentY(), 300.0);
    } else {
        QCOMPARE(surface.CurrentX(), 0.0);
        QCOMPARE(surface.CurrentY(), 300 + surface.TextHeight(text));
    }
}

void TestTwipsSurface::textIsPrintedFromItsTopLeft()
{
    QImage image = imageAt(96);
    TwipsSurface surface(image, TwipsSurface::Kind::Screen);
    surface.setForeColor(kRed);
    // 450 and 300 twips are pixel (30, 20) at 96 dpi.
    surface.setCurrentX(30 * 15);
    surface.setCurrentY(20 * 15);
    const QString text = QStringLiteral("HHHH");
    // The measures are in twips; dividing by 15 gives pixels, rounded up so that a partly covered
    // last column or row is still searched.
    const int width = qCeil(surface.TextWidth(text) / 15);
    const int height = qCeil(surface.TextHeight(text) / 15);
    surface.Print(text);
    surface.end();
    QVERIFY(inkedPixels(image, QRect(30, 20, width, height)) > 0);
    // Rows 0 to 19 and columns 0 to 29 must stay white. If the position were taken as the
    // baseline, as QPainter does for text drawn at a point, the letters would rise into the rows
    // above 20.
    QCOMPARE(inkedPixels(image, QRect(0, 0, 200, 20)), 0);
    QCOMPARE(inkedPixels(image, QRect(0, 0, 30, 100)), 0);
}

void TestTwipsSurface::emptyTextMeasuresOneLine()
{
    QImage image = imageAt(96);
    TwipsSurface surface(image, TwipsSurface::Kind::Screen);
    QVERIFY(surface.TextHeight(QString()) > 0);
    // The height belongs to the font and not to the characters, so an empty string still takes up
    // a full line when printed, while its width is nothing.
    QCOMPARE(surface.TextHeight(QString()), surface.TextHeight(QStringLiteral("8")));
    QCOMPARE(surface.TextWidth(QString()), 0.0);
}

// Twips are twips on any device: a font measures alike on a screen image and on a finer page,
// and bold or a larger size makes the text wider.
void TestTwipsSurface::textMeasuresOnTheDevice()
{
    QImage screen = imageAt(96);
    QImage page = imageAt(600);
    TwipsSurface onScreen(screen, TwipsSurface::Kind::Screen);
    TwipsSurface onPage(page, TwipsSurface::Kind::Printer);
    // Both surfaces get the same family and size explicitly, so only the resolution differs
    // between them.
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(10);
    onScreen.setFont(font);
    onPage.setFont(font);
    const QString text = QStringLiteral("Sampling 0123456789");
    // The measures can't be equal, because rounding to pixels weighs more on the coarse device: a
    // pixel is 15 twips at 96 dpi but 2.4 at 600 dpi. The height is allowed more slack since it is
    // much smaller than the width.
    QVERIFY(qAbs(onScreen.TextWidth(text) - onPage.TextWidth(text)) < 0.1 * onPage.TextWidth(text));
    QVERIFY(qAbs(onScreen.TextHeight(text) - onPage.TextHeight(text)) < 0.2 * onPage.TextHeight(text));
    const double plain = onPage.TextWidth(text);
    onPage.setFontSize(onPage.FontSize() + 4);
    QVERIFY(onPage.TextWidth(text) > plain);
    // A size of 0 is ignored and the previous one stays, here 10 + 4 = 14 points.
    onPage.setFontSize(0);
    QCOMPARE(onPage.FontSize(), 14.0);
}

void TestTwipsSurface::linesLandOnDevicePixels()
{
    QImage image = imageAt(96);
    TwipsSurface surface(image, TwipsSurface::Kind::Screen);
    surface.setForeColor(kRed);
    // Multiples of 15 twips fall on whole pixels, so a line one pixel wide must fill row 50 alone.
    // Ink in row 49 or 51 would mean that it was smoothed or shifted by half a pixel.
    surface.Line(10 * 15, 50 * 15, 90 * 15, 50 * 15);
    surface.Line(20 * 15, 10 * 15, 20 * 15, 40 * 15, kBlue);
    surface.end();
    QCOMPARE(pixel(image, 50, 50), kRed);
    QCOMPARE(pixel(image, 50, 49), kWhite);
    QCOMPARE(pixel(image, 50, 51), kWhite);
    QCOMPARE(pixel(image, 20, 25), kBlue);
    QCOMPARE(pixel(image, 21, 25), kWhite);
    QCOMPARE(surface.ForeColor(), kRed); // a line in a given colour keeps the fore colour
}

void TestTwipsSurface::equalEndsDrawOnePoint()
{
    QImage image = imageAt(96);
    TwipsSurface surface(image, TwipsSurface::Kind::Screen);
    // The ends are 603 and 447 twips, or 40.2 and 29.8 pixels, and both round to pixel (40, 30).
    // Cutting off the fraction would give row 29 for the second end and a line of two pixels
    // instead of one.
    surface.Line(40 * 15, 30 * 15, 40 * 15 + 3, 30 * 15 - 3, kRed); // within one pixel
    surface.end();
    QCOMPARE(pixel(image, 40, 30), kRed);
    QCOMPARE(inkedPixels(image, image.rect()), 1);
}

void TestTwipsSurface::drawWidthIsInDevicePixels()
{
    QImage image = imageAt(300);
    TwipsSurface surface(image, TwipsSurface::Kind::Printer);
    // Three device pixels, not twips: at 300 dpi a pixel is 4.8 twips, so 3 twips would be less
    // than one pixel.
    surface.setDrawWidth(3);
    const double tpp = surface.TwipsPerPixelY();
    surface.Line(10 * tpp, 50 * tpp, 190 * tpp, 50 * tpp, kRed);
    surface.end();
    int painted = 0;
    // Counts across the line at its middle, away from the ends, and over more rows than needed, so
    // the result doesn't depend on which side of row 50 the extra pixels fall.
    for (int y = 45; y <= 55; ++y)
        painted += pixel(image, 100, y) == kRed;
    QCOMPARE(painted, 3);
}

void TestTwipsSurface::dashDotDotLeavesGaps()
{
    QImage image = imageAt(96);
    TwipsSurface surface(image, TwipsSurface::Kind::Screen);
    surface.setDrawStyle(TwipsSurface::DrawDashDotDot);
    surface.Line(0, 50 * 15, 199 * 15, 50 * 15, kBlue);
    surface.end();
    int painted = 0;
    for (int x = 0; x < 200; ++x)
        painted += pixel(image, x, 50) == kBlue;
    // A solid line would paint all 200 columns. The bounds are loose on purpose: they show that
    // there are both dashes and gaps without fixing the exact pattern.
    QVERIFY(painted > 50);
    QVERIFY(painted < 180);
}

void TestTwipsSurface::boxOutlineAndFill_data()
{
    QTest::addColumn<int>("fillStyle");
    QTest::addColumn<quint32>("inside");
    QTest::newRow("transparent") << int(TwipsSurface::FillTransparent) << kWhite;
    QTest::newRow("solid") << int(TwipsSurface::FillSolid) << kBlue;
}

void TestTwipsSurface::boxOutlineAndFill()
{
    QFETCH(int, fillStyle);
    QFETCH(quint32, inside);
    QImage image = imageAt(96);
    TwipsSurface surface(image, TwipsSurface::Kind::Screen);
    surface.setForeColor(kRed);
    surface.setFillColor(kBlue);
    surface.setFillStyle(fillStyle);
    // The first corner is the bottom right one. The outline covers both given ends, columns 20 to
    // 80 and rows 10 to 60, so the pixels just beyond, at column 81 and row 61, are still white.
    surface.Box(80 * 15, 60 * 15, 20 * 15, 10 * 15); // corners in any order
    surface.end();
    for (const QPoint &corner : {QPoint(20, 10), QPoint(80, 10), QPoint(20, 60), QPoint(80, 60)})
        QCOMPARE(pixel(image, corner.x(), corner.y()), kRed);
    QCOMPARE(pixel(image, 81, 35), kWhite);
    QCOMPARE(pixel(image, 50, 61), kWhite);
    QCOMPARE(pixel(image, 50, 35), inside);
}

void TestTwipsSurface::polygonIsFilled()
{
    QImage image = imageAt(96);
    TwipsSurface surface(image, TwipsSurface::Kind::Screen);
    surface.setForeColor(kRed);
    surface.setFillColor(kRed);
    surface.setFillStyle(TwipsSurface::FillSolid);
    // The triangle points down, with its tip at (100, 80) and its top edge in row 20. The first
    // point isn't repeated at the end; the surface closes the shape. Pixel (65, 70) lies inside
    // the bounding box but outside the triangle, whose left edge is near column 93 in that row, so
    // it shows that more than a box is being filled.
    const std::vector<QPointF> triangle{{100 * 15, 80 * 15}, {60 * 15, 20 * 15}, {140 * 15, 20 * 15}};
    surface.Polygon(triangle);
    surface.end();
    QCOMPARE(pixel(image, 100, 40), kRed);
    QCOMPARE(pixel(image, 100, 79), kRed);
    QCOMPARE(pixel(image, 65, 70), kWhite);
    QCOMPARE(pixel(image, 100, 85), kWhite);
}

void TestTwipsSurface::polylineDrawsTheSamePixelsAsLines_data()
{
    QTest::addColumn<QList<QPointF>>("points"); // in pixels
    // The first four points all round to column 10 and the next two to column 11, so the line runs
    // up and down several times within one column and must cover the full span, not just the way
    // from first to last point.
    QTest::newRow("zigzag within columns")
        << QList<QPointF>{{10, 50}, {10.2, 10}, {10.3, 90}, {10.4, 40}, {11, 45}, {11.1, 5}, {30, 60}};
    QTest::newRow("one run per column") << QList<QPointF>{{5, 5}, {60, 90}, {120, 10}, {190, 50}};
    // Begins with a repeated point and ends by going back over its own path.
    QTest::newRow("level and back") << QList<QPointF>{{50, 20}, {50, 20}, {80, 20}, {80, 70}, {80, 30}};
    QTest::newRow("single point") << QList<QPointF>{{70, 70}};
    QList<QPointF> level;
    // Steps of 0.6 pixel put a point in each column and carry the line past the right edge, to
    // 259.4.
    for (int i = 0; i < 400; ++i)
        level << QPointF(20 + i * 0.6, 40);
    QTest::newRow("level line, points in every column") << level;
    QList<QPointF> steps;
    // Two points to a column; the row changes between 40 and 41 after every 60 points, which is 30
    // columns.
    for (int i = 0; i < 300; ++i)
        steps << QPointF(20 + i * 0.5, 40 + (i / 60) % 2);
    QTest::newRow("level steps, points in every column") << steps;
    QList<QPointF> dense;
    for (int i = 0; i < 1000; ++i)
        dense << QPointF(i * 0.19, 50 + 45 * std::sin(i * 0.7));
    QTest::newRow("dense wave") << dense;
    QList<QPointF> noise;
    // A repeatable substitute for random values: 97 is prime and doesn't divide 7919, so the
    // remainders run through 0 to 96 in a scattered order. That gives heights from 1.5 to 97.5,
    // with seven or eight points to a column.
    for (int i = 0; i < 1500; ++i)
        noise << QPointF(i * 0.13, double((i * 7919) % 97) + 1.5);
    QTest::newRow("noise over the whole height") << noise;
    constexpr double inf = std::numeric_limits<double>::infinity();
    // These values are far beyond the range of an int, so they can't simply be converted to
    // pixels. Multiplied by 15, -1.7e307 also exceeds the largest double, about 1.8e308, and
    // reaches the surface as minus infinity.
    QTest::newRow("far out and back") << QList<QPointF>{{10, 10},    {-1e15, 50},    {1e15, 60},
                                                        {100, 1e18}, {50, -1.7e307}, {150, 90}};
    QTest::newRow("through the device from far out") << QList<QPointF>{{-1e12, -1e12}, {1e12, 1e12}, {-1e12, 1e12}};
    // Each of the six lines has one end that is infinite or not a number, the second point of one
    // being the first point of the next.
    QTest::newRow("ends that are no numbers")
        << QList<QPointF>{{20, 20}, {inf, 50}, {60, 60}, {std::nan(""), 10}, {90, 30}, {120, -inf}, {150, 80}};
    // Lines wholly within the device and its margin are joined as they are; only those that leave
    // it are cut, so a line that leaves only in places keeps its joins everywhere else.
    QList<QPointF> spikes;
    // Every 97th point jumps far out, by turns up and down, because multiples of 97 are
    // alternately even and odd. Between the spikes there are four points to a column.
    for (int i = 0; i < 800; ++i)
        spikes << QPointF(i * 0.25, i % 97 == 0 ? (i % 2 ? 1e16 : -1e16) : 50 + 40 * std::sin(i * 0.3));
    QTest::newRow("dense wave leaving in spikes") << spikes;
    // The next row tests the limit only as long as this number equals the one the surface uses, so
    // the two have to change together.
    constexpr double margin = 1 << 15; // how far beyond the device a line is drawn uncut
    // Points exactly 32768 pixels beyond an edge are mixed with two that lie half a pixel further,
    // at the left and at the bottom, so that both sides of the limit are tried within one line.
    QTest::newRow("on and just beyond the margin") << QList<QPointF>{{30, 30},
                                                                     {-margin, 40},
                                                                     {60, 50},
                                                                     {200 + margin, 60},
                                                                     {-margin - 0.5, 70},
                                                                     {100 + margin, 80},
                                                                     {120, 100 + margin},
                                                                     {140, 100 + margin + 0.5},
                                                                     {160, -margin},
                                                                     {180, 90}};
    QTest::newRow("within the margin, off the device")
        << QList<QPointF>{{-500, -20}, {-20, 300}, {250, 120}, {400, -300}, {-100, 50}, {300, 50}};
    QList<QPointF> farOut;
    // Every point is at least 1e15 pixels to the right, so nothing may reach the image however far
    // the line swings up and down.
    for (int i = 0; i < 300; ++i)
        farOut << QPointF(1e15 + i * 1e12, (i % 2 ? -1 : 1) * 1e18);
    QTest::newRow("wholly far out") << farOut;
}

void TestTwipsSurface::polylineDrawsTheSamePixelsAsLines()
{
    QFETCH(QList<QPointF>, points);
    std::vector<QPointF> inTwips;
    // Pixels to twips at 96 dpi.
    for (const QPointF &point : points)
        inTwips.push_back(point * 15);
    QImage byLines = imageAt(96);
    QImage byPolyline = imageAt(96);
    {
        TwipsSurface surface(byLines, TwipsSurface::Kind::Screen);
        // A single point makes no pair for the loop below, so the matching call is a line with
        // equal ends, which paints one pixel.
        if (inTwips.size() == 1)
            surface.Line(inTwips[0].x(), inTwips[0].y(), inTwips[0].x(), inTwips[0].y(), kRed);
        for (std::size_t i = 1; i < inTwips.size(); ++i)
            surface.Line(inTwips[i - 1].x(), inTwips[i - 1].y(), inTwips[i].x(), inTwips[i].y(), kRed);
    }
    {
        TwipsSurface surface(byPolyline, TwipsSurface::Kind::Screen);
        surface.Polyline(inTwips, kRed);
    }
    // The surfaces have been destroyed at the end of their blocks, so both drawings are complete.
    // The comparison covers every pixel, so one stray or missing dot fails the row.
    QCOMPARE(byPolyline, byLines);
}

void TestTwipsSurface::polylineDrawsLikeAPainterOnEveryImage_data()
{
    QTest::addColumn<QImage::Format>("format");
    QTest::newRow("32-bit") << QImage::Format_RGB32;
    QTest::newRow("32-bit with alpha") << QImage::Format_ARGB32;
    QTest::newRow("32-bit premultiplied") << QImage::Format_ARGB32_Premultiplied;
    QTest::newRow("24-bit") << QImage::Format_RGB888;
    QTest::newRow("16-bit") << QImage::Format_RGB16;
}

// A line through noise on whole pixels, three points to a column, from beyond the image's left
// edge to beyond its right one and from above its top to below its bottom: upright runs within
// the columns, slanted joins between them, and runs cut by the image's edges. It lands on the
// pixels a plain painter strokes one pair of points at a time.
void TestTwipsSurface::polylineDrawsLikeAPainterOnEveryImage()
{
    QFETCH(QImage::Format, format);
    std::vector<QPoint> points;
    // The integer division gives three points to each column from -10 to 223, and the remainder
    // scatters the rows from -15 to 115, so the 200 x 100 image is overrun on all four sides.
    for (int i = 0; i < 700; ++i)
        points.emplace_back(-10 + i / 3, (i * 7919) % 131 - 15);

    // Both images are converted in the same way before anything is drawn, so a difference at the
    // end can only come from the drawing.
    QImage reference = imageAt(96).convertToFormat(format);
    {
        QPainter painter(&reference);
        QPen pen(wincolor::toQColor(kRed), 1);
        // A cosmetic pen keeps its width of one pixel under any transformation.
        pen.setCosmetic(true);
        painter.setPen(pen);
        for (std::size_t i = 1; i < points.size(); ++i) {
            if (points[i - 1] == points[i])
                painter.drawPoint(points[i]);
            else
                painter.drawLine(points[i - 1], points[i]);
        }
    }

    QImage image = imageAt(96).convertToFormat(format);
    {
        TwipsSurface surface(image, TwipsSurface::Kind::Screen);
        std::vector<QPointF> inTwips;
        for (const QPoint &point : points)
            inTwips.push_back(QPointF(point) * 15);
        surface.Polyline(inTwips, kRed);
    }
    QCOMPARE(image, reference);
}

// Tells the test which call draws a row's points: Line and Box take the first two as ends or
// corners, Polygon takes them all.
enum class Shape { Line, Box, Polygon };

void TestTwipsSurface::farOutDrawingKeepsWhatLiesOnTheDevice_data()
{
    QTest::addColumn<Shape>("shape");
    QTest::addColumn<QList<QPointF>>("points"); // in pixels, on an image of 200 x 100
    // A few pixels that must be red. With the total number of inked pixels they settle the shape
    // without listing it whole: the samples show that it is in the right place, the total that
    // nothing else was painted.
    QTest::addColumn<QList<QPoint>>("inked");
    QTest::addColumn<int>("inkedCount");

    QTest::newRow("level line across") << Shape::Line << QList<QPointF>{{-1e15, 50}, {1e15, 50}}
                                       << QList<QPoint>{{0, 50}, {199, 50}} << 200;
    QTest::newRow("upright line across") << Shape::Line << QList<QPointF>{{30, -1e18}, {30, 1e18}}
                                         << QList<QPoint>{{30, 0}, {30, 99}} << 100;
    // The image is 100 rows high, so the diagonal leaves it at (99, 99) after 100 pixels.
    QTest::newRow("diagonal across") << Shape::Line << QList<QPointF>{{-1e12, -1e12}, {1e12, 1e12}}
                                     << QList<QPoint>{{0, 0}, {50, 50}, {99, 99}} << 100;
    // Columns 10 to 199 make 190 pixels. In twips the far end is 1.5e307, which still fits in a
    // double.
    QTest::newRow("line to the end of the number range")
        << Shape::Line << QList<QPointF>{{10, 10}, {1e306, 10}} << QList<QPoint>{{10, 10}, {199, 10}} << 190;
    QTest::newRow("line wholly above") << Shape::Line << QList<QPointF>{{-1e15, -10}, {1e15, -10}} << QList<QPoint>{}
                                       << 0;
    // A line with an infinite end is left out altogether, even though its other end lies on the
    // image.
    QTest::newRow("line to no number") << Shape::Line
                                       << QList<QPointF>{{10, 10}, {std::numeric_limits<double>::infinity(), 10}}
                                       << QList<QPoint>{} << 0;
    QTest::newRow("box around") << Shape::Box << QList<QPointF>{{-1e15, -1e16}, {1e17, 1e18}}
                                << QList<QPoint>{{0, 0}, {199, 99}} << 200 * 100;
    // Columns 0 to 49 and rows 20 to 99 lie on the image, 50 * 80 pixels with the outline
    // included.
    QTest::newRow("box reaching in") << Shape::Box << QList<QPointF>{{-1e15, 20}, {49, 1e18}}
                                     << QList<QPoint>{{0, 20}, {49, 99}} << 50 * 80;
    QTest::newRow("triangle around") << Shape::Polygon << QList<QPointF>{{-1e15, 1e15}, {1e15, 1e15}, {100, -1e15}}
                                     << QList<QPoint>{{0, 0}, {199, 99}} << 200 * 100;
    // Columns 10 to 49 and rows 0 to 30, 40 * 31 pixels. The order of the points matters: the last
    // one must be far out, because the test prints its text there.
    QTest::newRow("square reaching in") << Shape::Polygon
                                        << QList<QPointF>{{49, 30}, {10, 30}, {10, -1e15}, {49, -1e15}}
                                        << QList<QPoint>{{10, 0}, {49, 30}} << 40 * 31;
    QTest::newRow("triangle wholly right")
        << Shape::Polygon << QList<QPointF>{{1e15, 0}, {2e15, 0}, {1.5e15, 100}} << QList<QPoint>{} << 0;
}

void TestTwipsSurface::farOutDrawingKeepsWhatLiesOnTheDevice()
{
    QFETCH(Shape, shape);
    QFETCH(QList<QPointF>, points);
    QFETCH(QList<QPoint>, inked);
    QFETCH(int, inkedCount);
    QImage image = imageAt(96);
    {
        TwipsSurface surface(image, TwipsSurface::Kind::Screen);
        // Outline and fill share one colour, so the count needn't tell them apart.
        surface.setForeColor(kRed);
        surface.setFillColor(kRed);
        surface.setFillStyle(TwipsSurface::FillSolid);
        std::vector<QPointF> inTwips;
        for (const QPointF &point : points)
            inTwips.push_back(point * 15);
        switch (shape) {
        case Shape::Line: surface.Line(inTwips[0].x(), inTwips[0].y(), inTwips[1].x(), inTwips[1].y()); break;
        case Shape::Box: surface.Box(inTwips[0].x(), inTwips[0].y(), inTwips[1].x(), inTwips[1].y()); break;
        case Shape::Polygon: surface.Polygon(inTwips); break;
        }
        // The text starts at the row's last point, so that point must be far off the image in at
        // least one direction. A new row that ends on the image would add the text's pixels to the
        // count.
        surface.setCurrentX(inTwips.back().x());
        surface.setCurrentY(inTwips.back().y());
        surface.Print(QStringLiteral("far away")); // lies off the image, wherever it lands
    }
    for (const QPoint &point : inked)
        QCOMPARE(pixel(image, point.x(), point.y()), kRed);
    QCOMPARE(inkedPixels(image, image.rect()), inkedCount);
}

void TestTwipsSurface::clsFillsTheBackColour()
{
    QImage image = imageAt(96);
    TwipsSurface surface(image, TwipsSurface::Kind::Screen);
    // The line runs from corner to corner, 3000 x 1500 twips being 200 x 100 pixels, so Cls has
    // something to wipe out at the very pixels checked below.
    surface.Line(0, 0, 3000, 1500, kRed);
    surface.setCurrentX(100);
    surface.setCurrentY(200);
    surface.setBackColor(kBlue);
    surface.Cls();
    surface.end();
    QCOMPARE(pixel(image, 0, 0), kBlue);
    QCOMPARE(pixel(image, 199, 99), kBlue);
    // The position goes back to the top left with Cls, and can still be read once the surface has
    // ended.
    QCOMPARE(surface.CurrentX(), 0.0);
    QCOMPARE(surface.CurrentY(), 0.0);
}

void TestTwipsSurface::endedSurfaceLeavesCopiesAlone()
{
    QImage image = imageAt(96);
    TwipsSurface surface(image, TwipsSurface::Kind::Screen);
    surface.Line(0, 15, 3000, 15, kRed);
    surface.end();
    // QImage copies share their pixels until one of them is written to. Drawing again after end()
    // must therefore give the image its own pixels first: row 2 turns blue in the image but stays
    // white in the copy.
    const QImage copy = image;
    surface.Line(0, 30, 3000, 30, kBlue);
    surface.end();
    QCOMPARE(pixel(copy, 50, 1), kRed);
    QCOMPARE(pixel(copy, 50, 2), kWhite);
    QCOMPARE(pixel(image, 50, 2), kBlue);
}

void TestTwipsSurface::printerPageIsItsPrintableArea()
{
    // Declared first so that it is destroyed last: the surface goes before the printer it draws
    // on, and the folder is removed only after both.
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("page.pdf")));
    printer.setPageMargins(QMarginsF(1, 1, 1, 1), QPageLayout::Inch);
    TwipsSurface surface(printer, TwipsSurface::Kind::Printer);
    // The surface measures the page without its margins. A Letter page of 612 x 792 points with an
    // inch, or 72 points, off each side leaves 468 x 648 points, which is 9360 x 12960 twips. The
    // comparison allows a difference of one point for rounding.
    const QRectF printable = printer.pageLayout().paintRect(QPageLayout::Point); // 20 twips to the point
    QVERIFY(qAbs(surface.ScaleWidth() - printable.width() * 20) <= 20);
    QVERIFY(qAbs(surface.ScaleHeight() - printable.height() * 20) <= 20);
    surface.Print(QStringLiteral("page"));
    surface.end();
    // The file is looked at only after end(), which finishes the document.
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("page.pdf"))).size() > 0);
}

namespace {

// A PDF printer writing to `path`.
void toPdf(QPrinter &printer, const QString &path)
{
    // Writing to a PDF file needs no installed printer. Qt refuses to change these settings while
    // the printer is being painted on, so this has to come before the first drawing.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
}

} // namespace

void TestTwipsSurface::newPageStartsAtTheTop()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pages.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    toPdf(printer, path);
    TwipsSurface surface(printer, TwipsSurface::Kind::Printer);
    surface.setCurrentX(500);
    surface.setCurrentY(700);
    surface.Print(QStringLiteral("first"));
    // Moving to a new page also puts the position back to the top left, so the 500 and 700 set
    // above don't carry over.
    surface.NewPage();
    QCOMPARE(surface.CurrentX(), 0.0);
    QCOMPARE(surface.CurrentY(), 0.0);
    surface.NewPage(); // an empty page in between is still a page
    surface.Print(QStringLiteral("third"));
    // EndDoc has to come before the count, since the file is complete only once the document is
    // closed. The pages are the first, the empty one and the third.
    QVERIFY(surface.EndDoc());
    QCOMPARE(pdffile::pages(path), 3);
}

void TestTwipsSurface::endedDocumentIsWritten()
{
    QTemporaryDir dir;
    const QString ended = dir.filePath(QStringLiteral("ended.pdf"));
    {
        QPrinter printer(QPrinter::HighResolution);
        toPdf(printer, ended);
        TwipsSurface surface(printer, TwipsSurface::Kind::Printer);
        QVERIFY(surface.EndDoc()); // nothing drawn: still one page
    }
    // Surface and printer are both gone by now, so the file is read after its writer has let go of
    // it.
    QCOMPARE(pdffile::pages(ended), 1);

    // A document given up draws nothing more; its owner deletes what a PDF device wrote.
    QPrinter printer(QPrinter::HighResolution);
    toPdf(printer, dir.filePath(QStringLiteral("killed.pdf")));
    TwipsSurface surface(printer, TwipsSurface::Kind::Printer);
    surface.Print(QStringLiteral("given up"));
    surface.KillDoc();
    // Giving up the document must release the printer as well, or its owner couldn't start another
    // one on it.
    QVERIFY(!printer.paintingActive());
}

void TestTwipsSurface::pagedCallsNeedAPagedDevice()
{
    QImage image = imageAt(96);
    TwipsSurface surface(image, TwipsSurface::Kind::Screen);
    // An image has no pages, so each of the three calls must fail as invalid use and not quietly
    // do nothing.
    QCOMPARE(failureOf([&] { surface.NewPage(); }), Failure::Kind::Invalid);
    QCOMPARE(failureOf([&] { surface.EndDoc(); }), Failure::Kind::Invalid);
    QCOMPARE(failureOf([&] { surface.KillDoc(); }), Failure::Kind::Invalid);
}

void TestTwipsSurface::outputThatCannotOpenFails()
{
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    // The folder is never created, so the file can't be opened for writing.
    toPdf(printer, dir.filePath(QStringLiteral("missing/folder/page.pdf")));
    TwipsSurface surface(printer, TwipsSurface::Kind::Printer);
    // Only the Print call is wrapped, so the surface must be constructed without an error and
    // report the failure when something is first drawn.
    QCOMPARE(failureOf([&] { surface.Print(QStringLiteral("page")); }), Failure::Kind::File);
}

// The test class is declared in a source file, so the code that Qt's moc generates for its
// Q_OBJECT has to be included after it, as the next line does; without it the program wouldn't
// link.
KV_TEST_MAIN(TestTwipsSurface)
#include "tst_twipssurface.moc"
