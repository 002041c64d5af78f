/*
 * Drives the trend graph's time cursor through simulated mouse, key and focus events, and checks
 * where the cursor line and readout land and which event a search finds. A typical test builds a
 * small graph, paints it with Refresh, sends input to the picture widget and compares the graph's
 * index, line and label with expected values. Positions come from the graph's own xPos and yPos in
 * twips, which the support header turns into pixels. Painting comes first because the clicks are
 * aimed, and the event searches answered, from the last painted layout.
 */
#include "GraphTestSupport.h"
#include "graph/GraphPicture.h"
#include "platform/WallClock.h"
#include "support/TestMain.h"

#include <QDialog>
#include <QLabel>
#include <QTimer>
#include <QtTest>

using namespace graphtest;

namespace {

// The inner widgets are reached by object name, so these strings must match the names the graph
// gives its children. findChild returns null on a mismatch, and the callers use the result without
// a check.
QWidget *pictureOf(const uclTzkGraph &graph)
{
    return graph.findChild<QWidget *>(QStringLiteral("picGraph"));
}

CursorLine *cursorLineOf(const uclTzkGraph &graph)
{
    return graph.findChild<CursorLine *>(QStringLiteral("linCursor"));
}

QLabel *readoutOf(const uclTzkGraph &graph)
{
    return graph.findChild<QLabel *>(QStringLiteral("lblMsg"));
}

// A graph of `points` time points 10 s apart, one series rising by 1 per point.
std::unique_ptr<uclTzkGraph> risingGraph(int points)
{
    // The value equals the point's index and the dates are 10 s apart, so the readout text differs
    // from one time point to the next. The key test relies on this to tell a moved cursor from one
    // that stayed.
    auto graph = makeGraph();
    QList<float> values;
    for (int t = 0; t < points; ++t)
        values << float(t);
    fillSeries(*graph, {values});
    graph->Refresh();
    return graph;
}

void clickAt(uclTzkGraph &graph, double seconds, Qt::MouseButton button = Qt::LeftButton)
{
    // Aims 20 pixels above the height of value 0, which keeps the click off the bottom frame line.
    // The x is rounded to a whole pixel, so the time that reaches the graph can differ from
    // `seconds` by up to half a pixel's worth.
    QTest::mouseClick(pictureOf(graph), button, {}, QPoint(px(graph.xPos(seconds)), py(graph.yPos(0)) - 20));
}

// Puts the cursor on a time point of a graph whose points are 10 s apart.
void cursorTo(uclTzkGraph &graph, int point)
{
    // A click selects the time point at or after it, so this aims one second early: point 5 is
    // clicked at 49 s and lands on 50 s. The second absorbs the pixel rounding, which could
    // otherwise push the click just past the point and select the next one. Point 0 is clicked at
    // -1 s, before the data, which also gives 0.
    clickAt(graph, 10.0 * point - 1);
    // A failed comparison is recorded but leaves only this helper; the calling test runs on with
    // the cursor in the wrong place.
    QCOMPARE(graph.CursorIndex(), point);
}

// The rectangle of the pixels that differ between two pictures of the same size; empty when none do.
QRect differingPixels(const QImage &a, const QImage &b)
{
    // Starts as a null rectangle, and uniting that with a pixel's rectangle gives the pixel's
    // alone. The result is a bounding box, so it may also take in pixels that are equal. The
    // second picture must be at least as large as the first.
    QRect found;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y))
                found |= QRect(x, y, 1, 1);
        }
    }
    return found;
}

} // namespace

// Qt Test runs a slot once for every row of the slot named like it with `_data` at the end, and
// QFETCH reads the row's columns by name and type. The tests build their own graph, so they share
// no state and do not depend on their order.
class TestGraphCursor : public QObject
{
    Q_OBJECT

private slots:
    void clickPutsTheCursorOnTheNextTimePoint_data();
    void clickPutsTheCursorOnTheNextTimePoint();
    void cursorStaysInTheWindow_data();
    void cursorStaysInTheWindow();
    void readoutText_data();
    void readoutText();
    void readoutSitsOnTheLowestPointBesideTheLine_data();
    void readoutSitsOnTheLowestPointBesideTheLine();
    void readoutKeepsClearOfEventFlags_data();
    void readoutKeepsClearOfEventFlags();
    void keys_data();
    void keys();
    void readoutOffsetStopsAtThePictureHeight();
    void hostKeyDownDecides_data();
    void hostKeyDownDecides();
    void mouseDownHandlerMayRunAModalDialog();
    void mouseEventsReachTheHostInTwips();
    void searchEvent_data();
    void searchEvent();
    void searchEventTieGoesToTheNearerRow();
    void searchEventSeesOnlyWhatThePaintDrew();
    void focusMakesTheCursorLineSolid();
    void cursorVisibleShowsLineAndReadoutTogether();
};

void TestGraphCursor::clickPutsTheCursorOnTheNextTimePoint_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<int>("point");
    // 15 s lies between points 1 (10 s) and 2 (20 s), and the later one is taken, not the nearest.
    QTest::newRow("between 10 and 20") << 15.0 << 2;
    QTest::newRow("at the first point") << 0.0 << 0;
    QTest::newRow("before the first point") << -3.0 << 0;
    QTest::newRow("after the last point") << 31.0 << 3;
}

// Samples at 0, 10, 20 and 30 s.
void TestGraphCursor::clickPutsTheCursorOnTheNextTimePoint()
{
    QFETCH(double, seconds);
    QFETCH(int, point);
    auto graph = risingGraph(4);
    // Widens the window beyond the data, 0 to 30 s, so that the rows at -3 s and 31 s are still
    // clicks inside the plot. Those have to end on the first and the last point.
    graph->setMinX(-5);
    graph->setMaxX(35);
    graph->Refresh();
    clickAt(*graph, seconds);
    QCOMPARE(graph->CursorIndex(), point);
    const CursorLine *line = cursorLineOf(*graph);
    QCOMPARE(line->X1(), graph->xPos(10.0 * point));
    // Twips grow downwards, so the line starts one pixel below the frame's top line and ends one
    // pixel above its bottom line, leaving the frame uncovered.
    QCOMPARE(line->Y1(), graph->yPos(graph->MaxY()) + twips::perPixelY());
    QCOMPARE(line->Y2(), graph->yPos(graph->MinY()) - twips::perPixelY());
    QCOMPARE(line->x(), px(graph->xPos(10.0 * point)));
}

void TestGraphCursor::cursorStaysInTheWindow_data()
{
    QTest::addColumn<double>("minX");
    QTest::addColumn<double>("maxX");
    QTest::addColumn<int>("point");
    // The expected point is the last one not after the window's end: for 15 s that is point 1 at
    // 10 s, and an end of exactly 20 s still includes point 2. A window past all data leaves the
    // last point, 3.
    QTest::newRow("window ends before the cursor") << 0.0 << 15.0 << 1;
    QTest::newRow("window ends on a point") << 0.0 << 20.0 << 2;
    QTest::newRow("window starts after the cursor") << 25.0 << 30.0 << 3;
    QTest::newRow("window past the data") << 100.0 << 200.0 << 3;
    QTest::newRow("window starts before the data") << -50.0 << 5.0 << 0;
}

void TestGraphCursor::cursorStaysInTheWindow()
{
    QFETCH(double, minX);
    QFETCH(double, maxX);
    QFETCH(int, point);
    auto graph = risingGraph(4);
    // The cursor goes to the last point while the whole axis is still shown; the narrower window
    // then takes effect with the Refresh, after which the index is read.
    cursorTo(*graph, 3);
    graph->setMinX(minX);
    graph->setMaxX(maxX);
    graph->Refresh();
    QCOMPARE(graph->CursorIndex(), point);
}

void TestGraphCursor::readoutText_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("lowFormat");
    QTest::addColumn<float>("lowLimit");
    QTest::addColumn<QString>("text");
    // An empty format on a visible series is replaced by "##0.0", which gives one decimal.
    QTest::newRow("empty format") << 12.34f << ""
                                  << "" << 0.0f << "12.3";
    // -0.01 is the mark for a missing reading, so dashes appear instead of a number.
    QTest::newRow("missing") << -0.01f << "#0.0"
                             << "" << 0.0f << "-----";
    // -5 is below the limit 0 but there is no low format, so the number appears plain, without the
    // decimal that "#0.0" would add.
    QTest::newRow("below the low limit, no low format") << -5.0f << "#0.0"
                                                        << "" << 0.0f << "-5";
    QTest::newRow("low format below the limit") << 0.5f << "#0.0"
                                                << "#0.00" << 1.0f << "0.50";
    // The low format applies strictly below the limit: 0.5 against a limit of 1 uses it, while 1.0
    // itself keeps the normal format.
    QTest::newRow("at the limit") << 1.0f << "#0.0"
                                  << "#0.00" << 1.0f << "1.0";
    // A tie does not round up here: 2.5 becomes 2, not 3.
    QTest::newRow("whole numbers") << 2.5f << "#0"
                                   << "" << 0.0f << "2";
}

void TestGraphCursor::readoutText()
{
    QFETCH(float, value);
    QFETCH(QString, format);
    QFETCH(QString, lowFormat);
    QFETCH(float, lowLimit);
    QFETCH(QString, text);
    auto graph = makeGraph();
    graph->AddSample(QStringLiteral("CO"), kRed, QStringLiteral("ppm"), format, 10, lowFormat, lowLimit);
    graph->AddSample(QStringLiteral("O2"), kBlue, QStringLiteral("vol%"), QString());
    // The hidden series does have a reading, 20.9, so its absence from the expected text comes
    // from being hidden and not from missing data.
    graph->setSampleVisible(1, false);
    graph->setvalueX(0, kStart);
    // This second time point gets a date but no values. The expected text carries the first
    // point's time, 09:05:07, because the cursor has not been moved from there.
    graph->setvalueX(1, kStart.addSecs(60));
    graph->setvalueY(0, 0, value);
    graph->setvalueY(1, 0, 20.9f);
    graph->setSampleCount(2);
    graph->Refresh();
    QCOMPARE(readoutOf(*graph)->text(), QStringLiteral("[03/14 09:05:07]\nCO : %1\n").arg(text));
    QCOMPARE(graph->FormatY(0), format.isEmpty() ? QStringLiteral("##0.0") : format);
    QCOMPARE(graph->FormatY(1), QString()); // a hidden series keeps its empty format
}

void TestGraphCursor::readoutSitsOnTheLowestPointBesideTheLine_data()
{
    QTest::addColumn<int>("point");
    QTest::addColumn<bool>("rightOfLine");
    QTest::newRow("left half") << 1 << true;
    // Of five points, number 2 stands exactly in the middle of the axis and still counts as the
    // left half, so the readout goes to the right of the line.
    QTest::newRow("middle") << 2 << true;
    QTest::newRow("right half") << 3 << false;
}

// Points at 0 to 40 s; the readout's bottom on the lowest point plotted at the cursor.
void TestGraphCursor::readoutSitsOnTheLowestPointBesideTheLine()
{
    QFETCH(int, point);
    QFETCH(bool, rightOfLine);
    auto graph = makeGraph();
    fillSeries(*graph, {{5, 6, 7, 8, 9}, {3, 4, 5, 6, 7}});
    // Gives the second series a scale of its own, so that heights must be worked out per series
    // and the lower point cannot be told from the values alone.
    graph->setMaxY(1, 20);
    graph->Refresh();
    cursorTo(*graph, point);
    const QLabel *readout = readoutOf(*graph);
    const int lineX = cursorLineOf(*graph)->x();
    // The gap between line and readout is 2 pixels; one pixel of tolerance covers the rounding
    // from twips.
    if (rightOfLine)
        QVERIFY(qAbs(readout->x() - (lineX + 2)) <= 1);
    else
        QVERIFY(qAbs(readout->x() + readout->width() - (lineX - 2)) <= 1);
    // The larger y is the lower place on the picture, hence the maximum. At point 1 the plotted
    // values are 6 on the first scale and 4 on the second.
    const double lowest = std::max(graph->yPos(5.0 + point, 0), graph->yPos(3.0 + point, 1));
    QVERIFY(qAbs(readout->y() + readout->height() - py(lowest)) <= 1);
}

void TestGraphCursor::readoutKeepsClearOfEventFlags_data()
{
    QTest::addColumn<int>("seriesCount");
    QTest::addColumn<float>("level");    // every sample of every series, on a scale of 0 to 10
    QTest::addColumn<int>("flagSeries"); // the series whose row holds the flag; the series count for the common row
    QTest::addColumn<int>("cursor");     // of 41 time points, the flag at point 20
    QTest::addColumn<bool>("near");      // the readout at its own place would cover the flag
    QTest::newRow("alarm flag under the cursor") << 2 << 0.0f << 2 << 20 << true;
    QTest::newRow("alarm flag right of the line") << 2 << 0.0f << 2 << 19 << true;
    QTest::newRow("alarm flag left of the line") << 2 << 0.0f << 2 << 21 << true;
    // With two series the first belongs to the left side, whose flags hang near the top of the
    // plot, so a level of 9.5 out of 10 brings the readout up to them. A single series counts as
    // right side, with its flag near the bottom, so the next row uses level 0.
    QTest::newRow("flag of a left-side series, near the top") << 2 << 9.5f << 0 << 20 << true;
    QTest::newRow("flag of a right-side series, near the bottom") << 1 << 0.0f << 0 << 20 << true;
    QTest::newRow("alarm flag far from the cursor") << 2 << 0.0f << 2 << 5 << false;
}

// The readout's rectangle never covers the pixels an event's mark and flag text painted; away from
// the flags it keeps its place on the lowest point.
void TestGraphCursor::readoutKeepsClearOfEventFlags()
{
    QFETCH(int, seriesCount);
    QFETCH(float, level);
    QFETCH(int, flagSeries);
    QFETCH(int, cursor);
    QFETCH(bool, near);
    constexpr int flagPoint = 20;
    auto graph = makeGraph();
    // 41 points make an axis of 0 to 400 s with the flag at 200 s, in the middle, so the cursor
    // rows at 19, 20 and 21 try the readout on both sides of the line.
    fillSeries(*graph, QList<QList<float>>(seriesCount, QList<float>(41, level)));
    for (int s = 0; s < seriesCount; ++s)
        graph->setMaxY(s, 10);
    if (flagSeries < seriesCount) {
        graph->setEventX(flagSeries, 0, kStart.addSecs(10 * flagPoint));
        graph->setEventCount(flagSeries, 1);
    }
    // For a series the second argument is the index of one of its events, whose date was set
    // above; for the common row it is the time point itself.
    graph->setEventFlag(flagSeries, flagSeries < seriesCount ? 0 : flagPoint, QStringLiteral("Alarm"));
    graph->Refresh();
    // The flag is already set but not yet visible in this picture. Since visibility is all that
    // changes before the next paint, the difference between the two is just what the mark and its
    // text painted.
    const QImage bare = graph->Picture();
    graph->setEventVisible(flagSeries, true);
    graph->Refresh();
    const QRect flag = differingPixels(bare, graph->Picture());
    QVERIFY(!flag.isEmpty());

    cursorTo(*graph, cursor);
    const QLabel *readout = readoutOf(*graph);
    // Where the readout would stand with its bottom on the lowest point. All samples share one
    // level, so that height is known; the x is taken from the readout as placed.
    const QRect wanted(readout->x(), py(graph->yPos(level)) - readout->height(), readout->width(), readout->height());
    // Checks the row's own premise first. Without it, a change of font or layout could move the
    // flag out of the way and the next check would pass without testing anything.
    QCOMPARE(wanted.intersects(flag), near);
    QVERIFY2(!readout->geometry().intersects(flag),
             qPrintable(QStringLiteral("readout at (%1, %2) %3 x %4, flag at (%5, %6) %7 x %8")
                            .arg(readout->x())
                            .arg(readout->y())
                            .arg(readout->width())
                            .arg(readout->height())
                            .arg(flag.x())
                            .arg(flag.y())
                            .arg(flag.width())
                            .arg(flag.height())));
    QVERIFY(pictureOf(*graph)->rect().contains(readout->geometry()));
    if (!near)
        QCOMPARE(readout->geometry(), wanted);
}

void TestGraphCursor::keys_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<int>("point");
    QTest::newRow("left") << 5 << int(Qt::Key_Left) << false << 4;
    QTest::newRow("left at 0") << 0 << int(Qt::Key_Left) << false << 0;
    QTest::newRow("right") << 28 << int(Qt::Key_Right) << false << 29;
    QTest::newRow("right at the last") << 29 << int(Qt::Key_Right) << false << 29;
    // Shift moves by ten points, or not at all: from 10 it reaches 0, but from 9 the cursor stays
    // instead of stopping at 0. To the right, with 30 points, 18 goes to 28 while 19 stays.
    QTest::newRow("shift left at 10") << 10 << int(Qt::Key_Left) << true << 0;
    QTest::newRow("shift left at 9") << 9 << int(Qt::Key_Left) << true << 9;
    QTest::newRow("shift right at count - 11") << 19 << int(Qt::Key_Right) << true << 19;
    QTest::newRow("shift right at count - 12") << 18 << int(Qt::Key_Right) << true << 28;
    QTest::newRow("other key") << 5 << int(Qt::Key_A) << false << 5;
}

// 30 time points.
void TestGraphCursor::keys()
{
    QFETCH(int, start);
    QFETCH(int, key);
    QFETCH(bool, shift);
    QFETCH(int, point);
    auto graph = risingGraph(30);
    cursorTo(*graph, start);
    const QString before = readoutOf(*graph)->text();
    QTest::keyClick(pictureOf(*graph), Qt::Key(key), shift ? Qt::ShiftModifier : Qt::NoModifier);
    QCOMPARE(graph->CursorIndex(), point);
    QCOMPARE(cursorLineOf(*graph)->X1(), graph->xPos(10.0 * point));
    // The text must change exactly when the cursor is expected to move, which also shows that an
    // ignored key leaves the readout alone.
    QCOMPARE(readoutOf(*graph)->text() == before, point == start);
}

void TestGraphCursor::readoutOffsetStopsAtThePictureHeight()
{
    auto graph = makeGraph(400, 60);
    fillSeries(*graph, {{1, 2, 3}});
    graph->Refresh();
    QLabel *readout = readoutOf(*graph);
    const int start = readout->y();
    QTest::keyClick(pictureOf(*graph), Qt::Key_Up);
    QCOMPARE(readout->y(), start - 1);
    // Shift moves the readout by 10 pixels. From -1 the presses give -11, -21, -31, -41, -51 and
    // -61; the limit is tested before a step, so the sixth still passes -60 and the other four do
    // nothing.
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(pictureOf(*graph), Qt::Key_Up, Qt::ShiftModifier);
    QCOMPARE(readout->y(), start - 61); // -51 was still above -60
    QTest::keyClick(pictureOf(*graph), Qt::Key_Up);
    QCOMPARE(readout->y(), start - 61);
    QTest::keyClick(pictureOf(*graph), Qt::Key_Down);
    QCOMPARE(readout->y(), start - 60);
    graph->Refresh();
    QCOMPARE(readout->y(), start - 60); // the offset survives a paint
}

void TestGraphCursor::hostKeyDownDecides_data()
{
    QTest::addColumn<int>("replacement"); // the key code the host leaves, -1 to leave it alone
    QTest::addColumn<int>("point");
    // The Right key is pressed at point 5: left alone it leads to 6, a code of 0 cancels it, and
    // 37, the code of Left, leads to 4.
    QTest::newRow("host leaves the key") << -1 << 6;
    QTest::newRow("host suppresses it") << 0 << 5;
    QTest::newRow("host turns it into Left") << 37 << 4;
}

void TestGraphCursor::hostKeyDownDecides()
{
    QFETCH(int, replacement);
    QFETCH(int, point);
    auto graph = risingGraph(30);
    cursorTo(*graph, 5);
    qint16 seenKey = 0;
    // Starts at a value no key event reports, so the later comparison with 0 proves that the
    // handler ran.
    qint16 seenShift = -1;
    // The arguments are references, and the graph acts on what the handler leaves in them. A slot
    // taking them by value could watch keys but not replace them.
    connect(graph.get(), &uclTzkGraph::KeyDown, graph.get(), [&](qint16 &keyCode, qint16 &shift) {
        seenKey = keyCode;
        seenShift = shift;
        if (replacement >= 0)
            keyCode = qint16(replacement);
    });
    QList<qint16> typed;
    connect(graph.get(), &uclTzkGraph::KeyPress, graph.get(), [&](qint16 &keyAscii) { typed << keyAscii; });
    QTest::keyClick(pictureOf(*graph), Qt::Key_Right);
    QCOMPARE(seenKey, qint16(39));
    QCOMPARE(seenShift, qint16(0));
    QCOMPARE(graph->CursorIndex(), point);
    // The shift argument is a bit mask, 1 for Shift and 2 for Ctrl, so both together give 3. The
    // key code is that of the key, 'A'.
    QTest::keyClick(pictureOf(*graph), Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(seenKey, qint16('A'));
    QCOMPARE(seenShift, qint16(3));
    // KeyPress carries the typed character, lower case here, and not a key code. It is expected
    // even in the rows whose KeyDown handler still rewrites the code, 0 included. Only the last
    // entry is compared, as the earlier keys may have added their own.
    QTest::keyClick(pictureOf(*graph), 'x');
    QCOMPARE(typed.last(), qint16('x'));
}

// The host's handler may open a modal dialog before the cursor moves; the X it leaves decides.
void TestGraphCursor::mouseDownHandlerMayRunAModalDialog()
{
    auto graph = risingGraph(30);
    bool dialogRan = false;
    connect(graph.get(), &uclTzkGraph::MouseDown, graph.get(), [&](qint16 &, qint16 &, double &x, double &) {
        QDialog dialog;
        // The timer fires once exec runs its nested event loop and closes the dialog from inside;
        // without it the test would hang there.
        QTimer::singleShot(0, &dialog, &QDialog::accept);
        dialogRan = dialog.exec() == QDialog::Accepted;
        // The click at 55 s alone would select point 6. The handler moves it to 199 s, so the next
        // point, 20 at 200 s, shows that x is read after the handler returns.
        x = graph->xPos(200 - 1);
    });
    clickAt(*graph, 55);
    QVERIFY(dialogRan);
    QCOMPARE(graph->CursorIndex(), 20);
}

void TestGraphCursor::mouseEventsReachTheHostInTwips()
{
    auto graph = risingGraph(30);
    QStringList seen;
    // Makes a handler that notes its label and arguments in `seen`, so one ordered list holds the
    // sequence of different signals. Numbers are formatted the same way in the expected strings,
    // which makes comparing text sound.
    const auto record = [&](const char *what) {
        return [&seen, what](qint16 &button, qint16 &shift, double &x, double &y) {
            seen << QStringLiteral("%1 %2 %3 %4 %5").arg(QLatin1String(what)).arg(button).arg(shift).arg(x).arg(y);
        };
    };
    connect(graph.get(), &uclTzkGraph::MouseDown, graph.get(), record("down"));
    connect(graph.get(), &uclTzkGraph::MouseUp, graph.get(), record("up"));
    connect(graph.get(), &uclTzkGraph::Click, graph.get(), [&] { seen << QStringLiteral("click"); });
    connect(graph.get(), &uclTzkGraph::DblClick, graph.get(), [&] { seen << QStringLiteral("double"); });
    QTest::mouseClick(pictureOf(*graph), Qt::RightButton, Qt::ShiftModifier, QPoint(20, 10));
    QTest::mouseDClick(pictureOf(*graph), Qt::LeftButton, {}, QPoint(20, 10));
    const double x = 20 * twips::perPixelX();
    const double y = 10 * twips::perPixelY();
    // Button 2 is the right one and shift 1 the Shift key. Only the first three entries are
    // compared, because the double click that follows adds entries of its own.
    QCOMPARE(seen.mid(0, 3), (QStringList{QStringLiteral("down 2 1 %1 %2").arg(x).arg(y),
                                          QStringLiteral("up 2 1 %1 %2").arg(x).arg(y), QStringLiteral("click")}));
    QVERIFY(seen.contains(QStringLiteral("double")));
}

void TestGraphCursor::searchEvent_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<int>("rowDistance");
    QTest::addColumn<bool>("found");
    // The reach in time is a fortieth of the window, 4000 / 40 = 100 s, and excludes its end: 199
    // s is 99 s from the event and finds it, 200 s does not. The reach in height is 180 twips,
    // likewise excluded, above and below the row.
    QTest::newRow("99 s away") << 199.0 << 0 << true;
    QTest::newRow("100 s away: a fortieth of the window") << 200.0 << 0 << false;
    QTest::newRow("179 twips from the row") << 100.0 << 179 << true;
    QTest::newRow("180 twips from the row") << 100.0 << 180 << false;
    QTest::newRow("180 twips above the row") << 100.0 << -180 << false;
    QTest::newRow("outside the window") << -1.0 << 0 << false;
}

// An event at 100 s in a window of 0 to 4000 s.
void TestGraphCursor::searchEvent()
{
    QFETCH(double, seconds);
    QFETCH(int, rowDistance);
    QFETCH(bool, found);
    auto graph = makeGraph();
    fillSeries(*graph, {QList<float>(41, 2.0f)}, 100);
    graph->setEventX(0, 0, kStart.addSecs(100));
    graph->setEventFlag(0, 0, QStringLiteral("ALARM"));
    graph->setEventCount(0, 1);
    graph->setEventVisible(0, true);
    graph->Refresh();
    // A single series counts as right side, and its flags stand 600 twips above the plot's bottom.
    const qint32 row = qint32(std::nearbyint(graph->yPos(graph->MinY()) - 600));
    // Both results start with other values, so a search that finds nothing must overwrite them:
    // the name with an empty string, the date with 30 December 1899, day zero of Windows
    // automation dates.
    QDateTime date = kStart;
    QString name = QStringLiteral("old");
    graph->SearchEvent(seconds, row + rowDistance, date, name);
    QCOMPARE(name, found ? QStringLiteral("ALARM") : QString());
    QCOMPARE(date, found ? kStart.addSecs(100) : wallclock::at(QDate(1899, 12, 30)));
}

// Two events of different series equally far in time: the nearer flag row wins, with its date.
void TestGraphCursor::searchEventTieGoesToTheNearerRow()
{
    auto graph = makeGraph(800, 600);
    // 81 points 100 s apart span 8000 s, which makes the reach 200 s. The events at 100 s and 300
    // s are both 100 s from the searched 200 s, so time alone cannot decide between them.
    fillSeries(*graph, {QList<float>(81, 2.0f), QList<float>(81, 3.0f)}, 100);
    for (int s = 0; s < 2; ++s) {
        graph->setEventX(s, 0, kStart.addSecs(s == 0 ? 100 : 300));
        graph->setEventFlag(s, 0, s == 0 ? QStringLiteral("WARNING") : QStringLiteral("ALARM"));
        graph->setEventCount(s, 1);
        graph->setEventVisible(s, true);
    }
    graph->Refresh();
    const double top = graph->yPos(graph->MaxY());
    QDateTime date;
    QString name;
    // The first series has its row 300 twips below the top; the second, on the right side, has its
    // row 750 above the bottom.
    graph->SearchEvent(200, qint32(top + 300), date, name);
    QCOMPARE(name, QStringLiteral("WARNING"));
    graph->SearchEvent(200, qint32(graph->yPos(graph->MinY()) - 750), date, name);
    QCOMPARE(name, QStringLiteral("ALARM"));
    QCOMPARE(date, kStart.addSecs(300));
}

void TestGraphCursor::searchEventSeesOnlyWhatThePaintDrew()
{
    auto graph = makeGraph();
    fillSeries(*graph, {QList<float>(41, 2.0f)}, 100);
    graph->setEventX(0, 0, kStart.addSecs(100));
    graph->setEventFlag(0, 0, QStringLiteral("ALARM"));
    graph->setEventX(0, 1, kStart.addSecs(3000));
    graph->setEventCount(0, 2); // the second has no flag
    graph->Refresh();
    const qint32 row = qint32(std::nearbyint(graph->yPos(graph->MinY()) - 600));
    QDateTime date;
    QString name;
    // Visibility changes here without a paint, so the search must still find nothing; only after
    // the next Refresh does the same call return the flag.
    graph->setEventVisible(0, true); // after the paint
    graph->SearchEvent(100, row, date, name);
    QCOMPARE(name, QString());
    graph->Refresh();
    graph->SearchEvent(100, row, date, name);
    QCOMPARE(name, QStringLiteral("ALARM"));
    graph->SearchEvent(3000, row, date, name);
    QCOMPARE(name, QString());
    graph->setMinX(500);
    graph->setMaxX(4000);
    graph->Refresh();
    graph->SearchEvent(510, row, date, name);
    QCOMPARE(name, QString()); // out of the window, not drawn
}

void TestGraphCursor::focusMakesTheCursorLineSolid()
{
    auto graph = risingGraph(5);
    // Focus events are sent straight to the widget because the graph is never shown, and a hidden
    // widget would not receive real focus.
    QFocusEvent in(QEvent::FocusIn);
    QCoreApplication::sendEvent(pictureOf(*graph), &in);
    QCOMPARE(cursorLineOf(*graph)->BorderStyle(), int(CursorLine::Solid));
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(pictureOf(*graph), &out);
    QCOMPARE(cursorLineOf(*graph)->BorderStyle(), int(CursorLine::Dotted));
}

void TestGraphCursor::cursorVisibleShowsLineAndReadoutTogether()
{
    auto graph = risingGraph(5);
    graph->setCursorColor(kBlue);
    QCOMPARE(cursorLineOf(*graph)->BorderColor(), kBlue);
    graph->setCursorVisible(false);
    QVERIFY(!graph->CursorVisible());
    // isVisibleTo asks whether the label would show if the graph did. Plain isVisible would be
    // false throughout, as the graph itself is not shown.
    QVERIFY(!readoutOf(*graph)->isVisibleTo(graph.get()));
    graph->setCursorVisible(true);
    QVERIFY(graph->CursorVisible());
    QVERIFY(readoutOf(*graph)->isVisibleTo(graph.get()));
}

// The include below brings in the output of moc, needed here because the class with Q_OBJECT is
// defined in a source file and not in a header.
KV_TEST_MAIN(TestGraphCursor)
#include "tst_graphcursor.moc"
