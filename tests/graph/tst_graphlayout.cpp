/*
 * Checks where uclTzkGraph puts its plot and which time and value ranges it shows, both in its own
 * picture and on a foreign surface. The tests build and fill a graph of their own, set titles,
 * scales, a time window or a zoom, and read the outcome back through the conversions xPos, yPos,
 * xData and yData. Plot positions and automatic ranges are read after Refresh, which works them
 * out, while setZoom and the scroll bar move the window by themselves. No graph is shared between
 * slots, so they do not depend on their order.
 */
#include "GraphTestSupport.h"
#include "support/TestMain.h"

#include <QScrollBar>
#include <QtTest>

using namespace graphtest;

namespace {

// The plot rectangle of the last paint, read through the conversions.
struct Plot
{
    double left;
    double top;
    double right;
    double bottom;
};

// The corners are the ends of the shown window put through xPos and of series 0's scale put
// through yPos. Vertical positions grow downwards, so MaxY gives the top and MinY the bottom. Call
// it after Refresh, or the ranges may still be those of an earlier paint.
Plot plotOf(const uclTzkGraph &graph)
{
    return {graph.xPos(graph.MinX()), graph.yPos(graph.MaxY(0)), graph.xPos(graph.MaxX()), graph.yPos(graph.MinY(0))};
}

// Looks a child up by its object name and gives null if there is none. Callers that cast the
// result to QScrollBar do so unchecked, so the name must belong to a widget of that type.
QWidget *child(const uclTzkGraph &graph, const char *name)
{
    return graph.findChild<QWidget *>(QLatin1String(name));
}

} // namespace

// Qt Test runs these slots and feeds each one from the slot of the same name ending in _data,
// where there is one. Since Q_OBJECT stands in a .cpp file, the .moc include at the end has to
// follow the class.
class TestGraphLayout : public QObject
{
    Q_OBJECT

private slots:
    void plotRectangle_data();
    void plotRectangle();
    void plotOnAForeignSurfaceArea();
    void zoomedPictureLeavesRoomForTheScrollBar();
    void timeWindow_data();
    void timeWindow();
    void zeroLengthWindowDrawsNothing();
    void automaticScale_data();
    void automaticScale();
    void automaticScaleIsKept();
    void hostScaleStays();
    void conversionsRoundTrip_data();
    void conversionsRoundTrip();
    void zoomWindow_data();
    void zoomWindow();
    void scrollingMovesTheWindow_data();
    void scrollingMovesTheWindow();
    void zoomNeedsTwoTimePoints();
};

void TestGraphLayout::plotRectangle_data()
{
    QTest::addColumn<QStringList>("formats");    // FormatY per series
    QTest::addColumn<QStringList>("lowFormats"); // FormatYLow per series
    QTest::addColumn<QString>("titleTop");
    QTest::addColumn<QString>("titleBottom");
    // How many series, counted from 0, have their value column left of the plot. In these rows it
    // is the number of series less one: the last series has its column on the right, so a single
    // series leaves nothing on the left.
    QTest::addColumn<int>("leftSeries");
    // Whether the design's left margin leaves a value tick and a blank beside the left columns'
    // texts: a format narrower than its texts ("#0" showing "10") leaves less.
    QTest::addColumn<bool>("roomBesideTheTexts");
    // The scales' texts (up to "10.0") fit the columns of 560 twips: the margins are the formats'.
    QTest::newRow("one series, no titles") << QStringList{"##0.0"} << QStringList{""} << ""
                                           << "" << 0 << true;
    QTest::newRow("two series") << QStringList{"#0", "###0.0"} << QStringList{"", ""} << ""
                                << "" << 1 << false;
    QTest::newRow("three series") << QStringList{"#0", "###0.0", "#0.0"} << QStringList{"", "", ""} << ""
                                  << "" << 2 << true;
    // The column of series 0 is sized by "#0.00000" here, because the longer of the two format
    // strings decides, not FormatY alone.
    QTest::newRow("wider low-range format") << QStringList{"#0", "#0"} << QStringList{"#0.00000", ""} << ""
                                            << "" << 1 << true;
    QTest::newRow("top title") << QStringList{"#0"} << QStringList{""} << "Top"
                               << "" << 0 << true;
    QTest::newRow("both titles") << QStringList{"#0", "#0"} << QStringList{"", ""} << "Top"
                                 << "Bottom" << 1 << false;
}

// Works the expected rectangle out from the text metrics instead of fixed numbers, so it holds for
// whatever font the platform supplies. Positions are in twips, hence the widget's pixel size is
// converted first.
void TestGraphLayout::plotRectangle()
{
    QFETCH(QStringList, formats);
    QFETCH(QStringList, lowFormats);
    QFETCH(QString, titleTop);
    QFETCH(QString, titleBottom);
    QFETCH(int, leftSeries);
    QFETCH(bool, roomBesideTheTexts);
    auto graph = makeGraph(600, 300);
    for (int s = 0; s < formats.size(); ++s)
        graph->AddSample(QStringLiteral("S%1").arg(s), 0, QString(), formats[s], 10, lowFormats[s], 5);
    for (int t = 0; t < 3; ++t) {
        graph->setvalueX(t, kStart.addSecs(10 * t));
        // Series s peaks at s + 2, at most 4. With a full scale of 10 the automatic scales
        // therefore run to 10, which keeps their texts within the widths the rows count on.
        for (int s = 0; s < formats.size(); ++s)
            graph->setvalueY(s, t, float(t + s));
    }
    graph->setSampleCount(3);
    graph->setTitleTop(titleTop);
    graph->setTitleBottom(titleBottom);
    graph->Refresh();

    double allColumns = 0;
    double leftColumns = 0;
    for (int s = 0; s < formats.size(); ++s) {
        // Wider means more characters here, not a greater measured width; on a tie FormatY counts.
        const QString wider = lowFormats[s].size() > formats[s].size() ? lowFormats[s] : formats[s];
        const double column = graph->TextWidth(wider) + 370;
        allColumns += column;
        if (s < leftSeries)
            leftColumns += column;
    }
    const int titles = int(!titleTop.isEmpty()) + int(!titleBottom.isEmpty());
    const double line = graph->TextHeight(titleBottom);
    const double width = 600 * twips::perPixelX();
    const double height = 300 * twips::perPixelY();
    const Plot plot = plotOf(*graph);
    // Where the design leaves too little room beside the left columns' texts, the plot starts
    // further right (the drawing's tests measure how far), its right edge kept.
    const double designLeft = 300 + leftColumns;
    if (roomBesideTheTexts)
        QCOMPARE(plot.left, designLeft);
    else
        QVERIFY2(plot.left > designLeft,
                 qPrintable(QStringLiteral("%1, not beyond %2").arg(plot.left).arg(designLeft)));
    // The left columns cancel out. With columns a on the left and b on the right this is 300 + a +
    // width - (a + b), so the right edge depends only on the last column and stays put when the
    // left edge moves.
    QCOMPARE(plot.right, designLeft + width - allColumns);
    QCOMPARE(plot.top, 120 + (titles > 0 ? line : 0));
    // A top title moves the top down by one line and shortens the plot by one, so the bottom stays
    // at the height less a digit's height and one line. A bottom title then lifts the bottom by
    // one more line.
    QCOMPARE(plot.bottom - plot.top, height - graph->TextHeight(QStringLiteral("8")) - (titles + 1) * line - 120);
}

// On a foreign surface the plot goes into the area the host gives, measured there.
void TestGraphLayout::plotOnAForeignSurfaceArea()
{
    auto graph = makeGraph();
    fillSeries(*graph, {{1, 5, 3}});
    QImage page(1000, 800, QImage::Format_RGB32);
    page.setDotsPerMeterX(11811); // 300 dpi
    page.setDotsPerMeterY(11811);
    page.fill(Qt::white);
    TwipsSurface surface(page, TwipsSurface::Kind::Printer);
    graph->setDrawObj(&surface);
    graph->setSetDrawLeft(500);
    graph->setSetDrawTop(700);
    graph->setSetDrawWidth(3000);
    graph->setSetDrawHeight(2000);
    graph->Refresh();
    // Measured with the surface's own font metrics, not the widget's. The only series has its
    // column on the right, so it shortens the plot without moving the left edge.
    const double column = surface.TextWidth(QStringLiteral("#0.0")) + 370;
    const Plot plot = plotOf(*graph);
    QCOMPARE(plot.left, 500 + 300.0);
    QCOMPARE(plot.right, 500 + 300 + 3000 - column);
    QCOMPARE(plot.top, 700 + 120.0);
    QCOMPARE(plot.bottom, 700 + 2000 - surface.TextHeight("8") - surface.TextHeight(QString()));
    // With a foreign surface set, the graph's own TextWidth measures there too.
    QCOMPARE(graph->TextWidth(QStringLiteral("#0.0")), surface.TextWidth(QStringLiteral("#0.0")));
}

// A zoom above 1 brings up the scroll bar and takes its strip off the picture's height. Going back
// to zoom 1 must give the full height back.
void TestGraphLayout::zoomedPictureLeavesRoomForTheScrollBar()
{
    auto graph = makeGraph(500, 300);
    fillSeries(*graph, {{1, 5, 3, 4, 2, 6, 1, 7}});
    graph->setZoom(2);
    graph->Refresh();
    QWidget *picture = child(*graph, "picGraph");
    auto *scrollBar = static_cast<QScrollBar *>(child(*graph, "hslWidth"));
    // isVisibleTo tells whether the bar would show if the graph did, so the check holds even when
    // the graph is not on screen.
    QVERIFY(scrollBar->isVisibleTo(graph.get()));
    // The strip is the bar's preferred height plus 60 twips, which is 4 pixels at 96 dpi. The bar
    // starts at the top of the strip, so those pixels stay free beneath it.
    const int strip = scrollBar->sizeHint().height() + twips::toPixelsY(60);
    QCOMPARE(picture->height(), 300 - strip);
    QCOMPARE(scrollBar->geometry(), QRect(0, 300 - strip, 500, scrollBar->sizeHint().height()));
    QCOMPARE(graph->Picture().height(), 300 - strip);
    graph->setZoom(1);
    graph->Refresh();
    QCOMPARE(picture->height(), 300);
    QVERIFY(!scrollBar->isVisibleTo(graph.get()));
}

void TestGraphLayout::timeWindow_data()
{
    QTest::addColumn<double>("minX");
    QTest::addColumn<double>("maxX");
    QTest::addColumn<double>("shownMin");
    QTest::addColumn<double>("shownMax");
    QTest::newRow("whole range") << 0.0 << 0.0 << 0.0 << 90.0;
    // MaxX 0 asks for the whole range and drops the host's MinX with it: 100 becomes 0.
    QTest::newRow("MaxX 0 resets MinX") << 100.0 << 0.0 << 0.0 << 90.0;
    // An end before the start is replaced by the last time point, while the start is kept: 80 to
    // 50 becomes 80 to 90.
    QTest::newRow("MaxX below MinX") << 80.0 << 50.0 << 80.0 << 90.0;
    QTest::newRow("window kept") << 20.0 << 40.0 << 20.0 << 40.0;
}

void TestGraphLayout::timeWindow()
{
    QFETCH(double, minX);
    QFETCH(double, maxX);
    QFETCH(double, shownMin);
    QFETCH(double, shownMax);
    auto graph = makeGraph();
    // Ten points, 10 s apart, so the data runs from 0 to 90 s.
    fillSeries(*graph, {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}});
    graph->setMinX(minX);
    graph->setMaxX(maxX);
    graph->Refresh();
    QCOMPARE(graph->MinX(), shownMin);
    QCOMPARE(graph->MaxX(), shownMax);
    // One step is a tenth of the shown window: 20 to 40 s gives 2 s.
    QCOMPARE(graph->PosXStp(), (shownMax - shownMin) / 10);
    QCOMPARE(graph->FormatX(), QStringLiteral("mm/dd hh:nn:ss"));
}

// One time point, or several at the same time, give a window without length. The graph must then
// neither divide by that length nor paint anything.
void TestGraphLayout::zeroLengthWindowDrawsNothing()
{
    for (const QList<float> &values : {QList<float>{4}, QList<float>{4, 6, 8}}) {
        auto graph = makeGraph(300, 200);
        fillSeries(*graph, {values}, 0);
        graph->Refresh();
        QCOMPARE(graph->PosXStp(), 0.0);
        // With no length to scale by, a position far from the start still converts to the start of
        // the window.
        QCOMPARE(graph->xData(1234), graph->MinX());
        QImage white(graph->Picture().size(), QImage::Format_RGB32);
        white.fill(Qt::white);
        QCOMPARE(graph->Picture(), white);
    }
}

void TestGraphLayout::automaticScale_data()
{
    QTest::addColumn<QList<float>>("values");
    QTest::addColumn<float>("fullScale");
    QTest::addColumn<double>("minY");
    QTest::addColumn<double>("maxY");
    // 1.2 times 8.3 is 9.96, which rounds to 10; the scale ends one unit further, at 11. A result
    // that is already a whole unit is thus still raised.
    QTest::newRow("1.2-fold maximum, unit 1") << QList<float>{0, 8.3f} << 5.0f << 0.0 << 11.0;
    // 1.2 times 37 is 44.4, and the next multiple of 10 above it is 50.
    QTest::newRow("unit 10") << QList<float>{3, 37} << 100.0f << 0.0 << 50.0;
    QTest::newRow("zero maximum") << QList<float>{0, 0} << 100.0f << 0.0 << 10.0;
    QTest::newRow("all missing") << QList<float>{-0.01f, -0.01f} << 10.0f << 0.0 << 0.0;
    QTest::newRow("small negative") << QList<float>{-0.3f, 4} << 10.0f << 0.0 << 10.0;
    // The minimum is rounded to a whole number with halves going to the even one, so -2.5 gives -2
    // and -2.6 gives -3. The row above shows -0.3 ending at 0.
    QTest::newRow("negative half to even") << QList<float>{-2.5f, 4} << 10.0f << -2.0 << 10.0;
    QTest::newRow("negative") << QList<float>{-2.6f, 4} << 10.0f << -3.0 << 10.0;
    // 1.2 times 1e10 is 12000000000, and one unit of 10 is added. The float holds 1e10 exactly, so
    // the comparison needs no tolerance.
    QTest::newRow("beyond 32 bits") << QList<float>{0, 1e10f} << 100.0f << 0.0 << 12000000010.0;
}

void TestGraphLayout::automaticScale()
{
    QFETCH(QList<float>, values);
    QFETCH(float, fullScale);
    QFETCH(double, minY);
    QFETCH(double, maxY);
    auto graph = makeGraph();
    graph->AddSample(QStringLiteral("CO"), 0, QString(), QString(), fullScale);
    for (int t = 0; t < values.size(); ++t) {
        graph->setvalueX(t, kStart.addSecs(10 * t));
        graph->setvalueY(0, t, values[t]);
    }
    graph->setSampleCount(int(values.size()));
    graph->Refresh();
    QCOMPARE(graph->MinY(0), minY);
    QCOMPARE(graph->MaxY(0), maxY);
    QCOMPARE(graph->PosYStp(0), (maxY - minY) / 10);
}

// A scale worked out once stays until the host asks for it again with MaxY 0.
void TestGraphLayout::automaticScaleIsKept()
{
    auto graph = makeGraph();
    graph->AddSample(QStringLiteral("CO"), 0, QString(), QString(), 100);
    graph->setvalueX(0, kStart);
    graph->setvalueX(1, kStart.addSecs(10));
    // Point 0 gets no value and reads as 0, so the maximum is 37 here and 90 later: 44.4 gives 50,
    // and 108 gives 110.
    graph->setvalueY(0, 1, 37);
    graph->setSampleCount(2);
    graph->Refresh();
    QCOMPARE(graph->MaxY(0), 50.0);
    graph->setvalueY(0, 1, 90);
    graph->Refresh();
    QCOMPARE(graph->MaxY(0), 50.0);
    graph->setMaxY(0);
    graph->Refresh();
    QCOMPARE(graph->MaxY(0), 110.0);
}

// Limits set by the host win over the data: the value 70 lies far above 20, yet the scale is not
// stretched. The upper limit sits exactly on the plot's top edge.
void TestGraphLayout::hostScaleStays()
{
    auto graph = makeGraph();
    fillSeries(*graph, {{1, 70, 3}});
    graph->setMinY(-10);
    graph->setMaxY(20);
    graph->Refresh();
    QCOMPARE(graph->MinY(0), -10.0);
    QCOMPARE(graph->MaxY(0), 20.0);
    QCOMPARE(graph->yPos(20), plotOf(*graph).top);
}

void TestGraphLayout::conversionsRoundTrip_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<double>("value");
    QTest::newRow("start") << 0.0 << 0.0;
    QTest::newRow("inside") << 37.0 << 4.25;
    // The five points end at 40 s and the scale starts at 0, so both numbers lie outside the plot.
    // The conversions must extend in a straight line there and not clamp.
    QTest::newRow("outside") << 500.0 << -3.0;
}

void TestGraphLayout::conversionsRoundTrip()
{
    QFETCH(double, seconds);
    QFETCH(double, value);
    auto graph = makeGraph();
    fillSeries(*graph, {{1, 5, 3, 8, 2}, {10, 50, 30, 80, 20}});
    graph->Refresh();
    QVERIFY(qAbs(graph->xData(graph->xPos(seconds)) - seconds) < 1e-9);
    // Read on series 1, whose scale differs from that of series 0, so mixing up the two series
    // would show. The tolerance covers floating-point rounding on the way there and back.
    QVERIFY(qAbs(graph->yData(graph->yPos(value, 1), 1) - value) < 1e-9);
}

void TestGraphLayout::zoomWindow_data()
{
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<int>("used");
    QTest::addColumn<int>("scrollMaximum");
    QTest::addColumn<int>("largeChange");
    QTest::addColumn<double>("maxX"); // points 10 s apart
    // 100 points over zoom 5 leave 20, numbers 0 to 19, so the window ends at 190 s and a page is
    // 19 points.
    QTest::newRow("5 on 100") << 100 << 5 << 5 << 79 << 19 << 190.0;
    QTest::newRow("1: whole range") << 100 << 1 << 1 << 0 << 99 << 990.0;
    QTest::newRow("below 1 is 1") << 100 << 0 << 1 << 0 << 99 << 990.0;
    // A zoom that would leave fewer than two points is lowered to the largest that keeps two, 66
    // for 100 points. The window then holds points 0 and 1.
    QTest::newRow("too large: two points left") << 100 << 80 << 66 << 97 << 1 << 10.0;
    QTest::newRow("largest inside the range") << 100 << 66 << 66 << 97 << 1 << 10.0;
    QTest::newRow("two points") << 2 << 50 << 1 << 0 << 1 << 10.0;
}

// Reads everything straight after setZoom, without Refresh: the corrected zoom, the scroll bar's
// range and the window must be in place by then.
void TestGraphLayout::zoomWindow()
{
    QFETCH(int, points);
    QFETCH(int, zoom);
    QFETCH(int, used);
    QFETCH(int, scrollMaximum);
    QFETCH(int, largeChange);
    QFETCH(double, maxX);
    auto graph = makeGraph();
    fillSeries(*graph, {QList<float>(points, 3.0f)});
    graph->setZoom(qint16(zoom));
    QCOMPARE(graph->Zoom(), qint16(used));
    auto *scrollBar = static_cast<QScrollBar *>(child(*graph, "hslWidth"));
    QCOMPARE(scrollBar->isVisibleTo(graph.get()), used > 1);
    QCOMPARE(scrollBar->maximum(), scrollMaximum);
    QCOMPARE(scrollBar->pageStep(), largeChange);
    QCOMPARE(scrollBar->value(), 0);
    QCOMPARE(graph->MinX(), 0.0);
    QCOMPARE(graph->MaxX(), maxX);
}

void TestGraphLayout::scrollingMovesTheWindow_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<double>("minX");
    QTest::addColumn<double>("maxX");
    QTest::newRow("10") << 10 << 100.0 << 300.0;
    // The scroll bar's maximum. Position 79 starts at 790 s, and 20 intervals of 10 s later the
    // window ends on the last point, number 99.
    QTest::newRow("last") << 79 << 790.0 << 990.0;
}

void TestGraphLayout::scrollingMovesTheWindow()
{
    QFETCH(int, position);
    QFETCH(double, minX);
    QFETCH(double, maxX);
    auto graph = makeGraph();
    fillSeries(*graph, {QList<float>(100, 3.0f)});
    graph->setZoom(5);
    graph->Refresh();
    // setValue alone has to move the window and repaint; no Refresh follows. A scrolled window
    // spans 20 intervals, 100 to 300 s at position 10, whereas setZoom leaves 19 at the start.
    static_cast<QScrollBar *>(child(*graph, "hslWidth"))->setValue(position);
    QCOMPARE(graph->MinX(), minX);
    QCOMPARE(graph->MaxX(), maxX);
    QCOMPARE(plotOf(*graph).left, graph->xPos(minX)); // the scroll bar repainted with its window
    QCOMPARE(graph->xData(plotOf(*graph).right), maxX);
}

// A single time point has no window to divide, so a zoom of 3 falls back to 1 and the scroll bar
// stays hidden.
void TestGraphLayout::zoomNeedsTwoTimePoints()
{
    auto graph = makeGraph();
    fillSeries(*graph, {{5}});
    graph->setZoom(3);
    QCOMPARE(graph->Zoom(), qint16(1));
    QVERIFY(!child(*graph, "hslWidth")->isVisibleTo(graph.get()));
}

KV_TEST_MAIN(TestGraphLayout)
#include "tst_graphlayout.moc"
