/*
 * Checks what uclTzkGraph stores and hands back: series, time points, events, counts and a few
 * widget properties. AddSample, setvalueX, setEventX and the other setters are called directly,
 * and the getters then show whether a value was stored, changed, dropped or refused with an
 * OutOfRange failure. Time point 0 is the origin from which the seconds of later points and events
 * count, so it is set first except where its absence is tested. Beyond the series lies one spare
 * record, and event rows have a common row as well. Most tests need no painting; those on the
 * cursor and the zoom send keys to the picture.
 */
#include "GraphTestSupport.h"
#include "graph/GraphPicture.h"
#include "support/FailureOf.h"
#include "support/TestMain.h"

#include <QtTest>

#include <functional>

using namespace graphtest;

class TestGraphStore : public QObject
{
    Q_OBJECT

private slots:
    void seriesCountFollowsTheAdditions_data();
    void seriesCountFollowsTheAdditions();
    void seriesIndexesFollowTheCallsWhateverTheNames();
    void temperatureIsShortenedWhenAppended_data();
    void temperatureIsShortenedWhenAppended();
    void addSampleDefaults();
    void secondsCountFromTimePointZero_data();
    void secondsCountFromTimePointZero();
    void laterPointBeforePointZeroIsNoError();
    void eventBeforeTheFirstTimePoint();
    void eventSlotsStopAt2048_data();
    void eventSlotsStopAt2048();
    void commonRowAboveTheSeries();
    void scaleLetsWithoutIndexSetSeriesZero();
    void dataXStopsBeforeTheLastTimePoint();
    void indexesOutsideTheArraysThrowAndChangeNothing_data();
    void indexesOutsideTheArraysThrowAndChangeNothing();
    void countsReadBackAsSet();
    void oversizedCountsReadNothingPastTheArrays();
    void clearKeepsTheViewSettings();
    void appearanceAndBorder_data();
    void appearanceAndBorder();
    void mousePointer_data();
    void mousePointer();
};

void TestGraphStore::seriesCountFollowsTheAdditions_data()
{
    QTest::addColumn<int>("additions");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("lastIndex");
    // A graph without series still reports one, so the count alone does not tell an empty graph
    // from one with a single series. The -1 is only this test's start value for the index.
    QTest::newRow("none") << 0 << 1 << -1;
    QTest::newRow("one") << 1 << 1 << 0;
    QTest::newRow("two") << 2 << 2 << 1;
    QTest::newRow("five") << 5 << 5 << 4;
}

// The index AddSample returns is the place of the new series, counted from 0. Reading one place
// beyond the last series is allowed and gives an empty name.
void TestGraphStore::seriesCountFollowsTheAdditions()
{
    QFETCH(int, additions);
    QFETCH(int, count);
    QFETCH(int, lastIndex);
    uclTzkGraph graph;
    QCOMPARE(graph.ValueName(0), QString());
    int index = -1;
    for (int i = 0; i < additions; ++i)
        index = graph.AddSample(QStringLiteral("G%1").arg(i));
    QCOMPARE(graph.SampleDataCount(), count);
    QCOMPARE(index, lastIndex);
    if (additions > 0)
        QCOMPARE(graph.ValueName(lastIndex), QStringLiteral("G%1").arg(lastIndex));
    QCOMPARE(graph.ValueName(count), QString()); // the spare record
}

// A channel without a name still takes its own series, so that series c stays channel c.
void TestGraphStore::seriesIndexesFollowTheCallsWhateverTheNames()
{
    uclTzkGraph graph;
    // A series from before Clear, to show that numbering starts at 0 again and does not go on from
    // 1.
    graph.AddSample(QStringLiteral("old"));
    graph.Clear();
    QCOMPARE(graph.AddSample(QString()), 0);
    QCOMPARE(graph.AddSample(QStringLiteral("O2")), 1);
    QCOMPARE(graph.AddSample(QString()), 2);
    QCOMPARE(graph.SampleDataCount(), 3);
    QCOMPARE(graph.ValueName(1), QStringLiteral("O2"));
}

void TestGraphStore::temperatureIsShortenedWhenAppended_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("firstStored");
    QTest::addColumn<QString>("secondStored");
    QTest::newRow("first keeps it") << "Temperature"
                                    << "CO"
                                    << "Temperature"
                                    << "CO";
    QTest::newRow("appended") << "CO"
                              << "Temperature"
                              << "CO"
                              << "Temp.";
    // The comparison is case-sensitive: only the exact spelling "Temperature" is shortened.
    QTest::newRow("other case") << "CO"
                                << "temperature"
                                << "CO"
                                << "temperature";
}

void TestGraphStore::temperatureIsShortenedWhenAppended()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, firstStored);
    QFETCH(QString, secondStored);
    uclTzkGraph graph;
    graph.AddSample(first);
    graph.AddSample(second);
    QCOMPARE(graph.ValueName(0), firstStored);
    QCOMPARE(graph.ValueName(1), secondStored);
    // The shortening belongs to AddSample. A name set afterwards is stored as given, even at an
    // index where AddSample would have shortened it.
    graph.setValueName(1, QStringLiteral("Temperature"));
    QCOMPARE(graph.ValueName(1), QStringLiteral("Temperature"));
}

// A series added by name alone is black, has no format, and is visible with its events hidden. The
// later additions must leave the settings of earlier series intact.
void TestGraphStore::addSampleDefaults()
{
    uclTzkGraph graph;
    graph.AddSample(QStringLiteral("CO"));
    QCOMPARE(graph.ValueColor(0), 0u);
    QCOMPARE(graph.FormatY(0), QString());
    QVERIFY(graph.SampleVisible(0));
    QVERIFY(!graph.EventVisible(0));
    graph.AddSample(QStringLiteral("O2"), kBlue, QStringLiteral("vol%"), QString(), 25);
    graph.setFormatY(1, QStringLiteral("#0.00"));
    // A third series is added after the format of series 1 was set, so the arrays have to keep
    // their contents when they grow.
    graph.AddSample(QStringLiteral("H2S"));
    QCOMPARE(graph.ValueColor(1), kBlue);
    QCOMPARE(graph.FormatY(1), QStringLiteral("#0.00"));
    // Reading a colour far beyond the series gives 0 and does not throw, unlike the getters
    // checked for out-of-range indexes below.
    QCOMPARE(graph.ValueColor(7), 0u);
}

void TestGraphStore::secondsCountFromTimePointZero_data()
{
    QTest::addColumn<qint64>("msecs");
    QTest::addColumn<double>("seconds");
    QTest::newRow("90 s") << qint64(90000) << 90.0;
    // Times are kept as whole seconds, with halves going to the even number: 0.5 s becomes 0 and
    // 1.5 s becomes 2.
    QTest::newRow("half rounds to even, down") << qint64(500) << 0.0;
    QTest::newRow("half rounds to even, up") << qint64(1500) << 2.0;
    QTest::newRow("before time point 0") << qint64(-60000) << -60.0;
    // 80 years of 365 days are 2522880000 s, more than a signed 32-bit number holds. The product
    // starts with a qint64 so that it does not overflow before it reaches the column.
    QTest::newRow("beyond 32 bits") << qint64(80) * 365 * 86400 * 1000 << 80.0 * 365 * 86400;
}

// The seconds of time point 1, read back where the cursor line stands on it.
void TestGraphStore::secondsCountFromTimePointZero()
{
    QFETCH(qint64, msecs);
    QFETCH(double, seconds);
    auto graph = makeGraph();
    fillSeries(*graph, {{1, 2}});
    graph->setvalueX(1, kStart.addMSecs(msecs));
    // Keeps both time points 10 s inside the window, also when point 1 lies before point 0. It
    // also keeps MaxX off 0, which would ask for the whole range: for -60 the window is -70 to 10.
    graph->setMinX(std::min(0.0, seconds) - 10);
    graph->setMaxX(std::max(0.0, seconds) + 10);
    graph->Refresh();
    // The Right key takes the cursor from point 0 to point 1. The line's position, converted back
    // by xData, then gives the stored seconds.
    QTest::keyClick(graph->findChild<QWidget *>(QStringLiteral("picGraph")), Qt::Key_Right);
    QCOMPARE(graph->CursorIndex(), 1);
    QCOMPARE(graph->xData(graph->findChild<CursorLine *>(QStringLiteral("linCursor"))->X1()), seconds);
}

// Time point 1 is set while point 0 is still unset. That must not throw, and the date reads back
// unchanged.
void TestGraphStore::laterPointBeforePointZeroIsNoError()
{
    uclTzkGraph graph;
    QCOMPARE(failureOf([&] { graph.setvalueX(1, kStart); }), std::nullopt);
    QCOMPARE(graph.valueX(1), kStart);
}

void TestGraphStore::eventBeforeTheFirstTimePoint()
{
    uclTzkGraph graph;
    graph.AddSample(QStringLiteral("CO"));
    graph.setEventX(0, 5, kStart);
    QCOMPARE(graph.EventX(0, 5), kStart);
    // The event's date is stored, but without time point 0 there is no origin to count from, and
    // the event count stays 0.
    QCOMPARE(graph.EventCount(0), 0);
    graph.setvalueX(0, kStart);
    graph.setEventX(0, 5, kStart.addSecs(30));
    // The count takes the index itself, 5 and not 6. A lower index set later does not reduce it.
    QCOMPARE(graph.EventCount(0), 5);
    graph.setEventX(0, 3, kStart.addSecs(10));
    QCOMPARE(graph.EventCount(0), 5);
}

void TestGraphStore::eventSlotsStopAt2048_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("stored");
    QTest::newRow("2047") << 2047 << true;
    QTest::newRow("2048") << 2048 << false;
}

// Writing to slot 2048 is dropped without a failure, and reading it gives an empty flag. Index
// 2049 is where reading throws, as the out-of-range rows show.
void TestGraphStore::eventSlotsStopAt2048()
{
    QFETCH(int, index);
    QFETCH(bool, stored);
    uclTzkGraph graph;
    graph.AddSample(QStringLiteral("CO"));
    graph.setvalueX(0, kStart);
    graph.setEventX(0, index, kStart.addSecs(5));
    graph.setEventFlag(0, index, QStringLiteral("ALARM"));
    // With one series, row 1 is the common row, which has the same limit as the series' own rows.
    graph.setEventFlag(1, index, QStringLiteral("Alarm"));
    QCOMPARE(graph.MaxEvents(), 2048);
    QCOMPARE(graph.EventFlag(0, index), stored ? QStringLiteral("ALARM") : QString());
    QCOMPARE(graph.EventFlag(1, index), stored ? QStringLiteral("Alarm") : QString());
    QCOMPARE(graph.EventX(0, index) == kStart.addSecs(5), stored);
    QCOMPARE(graph.EventCount(0), stored ? index : 0);
}

// The common row is addressed by the number of series, here 2, or by an index far above it such as
// 1000; both reach the same row. The series' own rows must stay untouched.
void TestGraphStore::commonRowAboveTheSeries()
{
    uclTzkGraph graph;
    graph.AddSample(QStringLiteral("CO"));
    graph.AddSample(QStringLiteral("O2"));
    graph.setEventFlag(2, 10, QStringLiteral("Alarm"));
    QCOMPARE(graph.EventFlag(1000, 10), QStringLiteral("Alarm"));
    QCOMPARE(graph.EventFlag(1, 10), QString());
    graph.setEventVisible(1000, true);
    QVERIFY(graph.EventVisible(2));
    QVERIFY(!graph.EventVisible(1));
}

void TestGraphStore::scaleLetsWithoutIndexSetSeriesZero()
{
    uclTzkGraph graph;
    graph.AddSample(QStringLiteral("CO"));
    graph.AddSample(QStringLiteral("O2"));
    graph.setMinY(-5);
    graph.setMaxY(50);
    // The index comes first in this form. A write to the spare record is accepted without a
    // failure but not kept, so MaxY(2) still reads 0.
    graph.setMaxY(2, 99); // the spare record
    graph.setSampleVisible(2, false);
    QCOMPARE(graph.MinY(), -5.0);
    QCOMPARE(graph.MaxY(0), 50.0);
    QCOMPARE(graph.MaxY(1), 0.0);
    QCOMPARE(graph.MaxY(2), 0.0);
    QVERIFY(!graph.SampleVisible(2)); // the spare record is never a visible series
}

// setDataX and setvalueX write the same time points but differ in two ways: setDataX ignores index
// 16360 and raises SampleCount, while setvalueX accepts 16360 and leaves the count alone.
void TestGraphStore::dataXStopsBeforeTheLastTimePoint()
{
    uclTzkGraph graph;
    graph.setvalueX(0, kStart);
    graph.setDataX(16360, kStart.addSecs(9));
    QCOMPARE(graph.DataX(16360), graph.valueX(16360));
    QVERIFY(graph.valueX(16360) != kStart.addSecs(9));
    QCOMPARE(graph.SampleCount(), 0);
    graph.setvalueX(16360, kStart.addSecs(9));
    QCOMPARE(graph.valueX(16360), kStart.addSecs(9));
    graph.setDataX(12, kStart.addSecs(12));
    // The count becomes the index, 12 and not 13. That it is 12 also shows that setvalueX at 16360
    // had not raised it. A smaller index afterwards leaves it as it is.
    QCOMPARE(graph.SampleCount(), 12);
    graph.setDataX(4, kStart.addSecs(4));
    QCOMPARE(graph.SampleCount(), 12);
    QCOMPARE(graph.MaxSamples(), 16360);
}

// The rows are run on a graph with two series, so 0 and 1 are series, 2 is the spare record and 3
// is the first index refused. Time points run from 0 to 16360, and event slots can be read up to
// 2048.
void TestGraphStore::indexesOutsideTheArraysThrowAndChangeNothing_data()
{
    using Call = std::function<void(uclTzkGraph &)>;
    QTest::addColumn<Call>("call");
    QTest::newRow("valueX 16361") << Call([](uclTzkGraph &g) { g.setvalueX(16361, kStart); });
    QTest::newRow("valueX -1") << Call([](uclTzkGraph &g) { g.valueX(-1); });
    QTest::newRow("valueY time point") << Call([](uclTzkGraph &g) { g.setvalueY(0, 16361, 5); });
    QTest::newRow("valueY series -1") << Call([](uclTzkGraph &g) { g.setvalueY(-1, 0, 5); });
    QTest::newRow("valueY read beyond spare") << Call([](uclTzkGraph &g) { g.valueY(3, 0); });
    QTest::newRow("EventX series") << Call([](uclTzkGraph &g) { g.setEventX(3, 0, kStart); });
    QTest::newRow("EventX index -1") << Call([](uclTzkGraph &g) { g.setEventX(0, -1, kStart); });
    QTest::newRow("EventX read 2049") << Call([](uclTzkGraph &g) { g.EventX(0, 2049); });
    QTest::newRow("EventFlag series -1") << Call([](uclTzkGraph &g) { g.setEventFlag(-1, 0, "x"); });
    // Row 1000 is valid as the common row, so it is the slot number that makes this call fail.
    QTest::newRow("EventFlag read 2049") << Call([](uclTzkGraph &g) { g.EventFlag(1000, 2049); });
    QTest::newRow("EventCount") << Call([](uclTzkGraph &g) { g.setEventCount(3, 1); });
    QTest::newRow("FormatY") << Call([](uclTzkGraph &g) { g.setFormatY(3, "#0"); });
    QTest::newRow("MinY") << Call([](uclTzkGraph &g) { g.setMinY(-1, 1); });
    QTest::newRow("SampleVisible") << Call([](uclTzkGraph &g) { g.SampleVisible(3); });
    QTest::newRow("ValueName") << Call([](uclTzkGraph &g) { g.setValueName(-1, "x"); });
    QTest::newRow("EventVisible") << Call([](uclTzkGraph &g) { g.setEventVisible(-2, true); });
    QTest::newRow("yPos") << Call([](uclTzkGraph &g) { g.yPos(1, 3); });
    QTest::newRow("PosYStp") << Call([](uclTzkGraph &g) { g.PosYStp(-1); });
}

void TestGraphStore::indexesOutsideTheArraysThrowAndChangeNothing()
{
    using Call = std::function<void(uclTzkGraph &)>;
    // The type has to match the column's exactly, so both functions declare the same alias.
    QFETCH(Call, call);
    uclTzkGraph graph;
    graph.AddSample(QStringLiteral("CO"));
    graph.AddSample(QStringLiteral("O2"));
    graph.setvalueX(0, kStart);
    graph.setvalueY(0, 0, 7);
    // The failure must come before anything is written. The checks below therefore read the
    // neighbours a stray write could hit: the other series, the spare record, the common row and
    // the counts.
    QCOMPARE(failureOf([&] { call(graph); }), Failure::Kind::OutOfRange);
    QCOMPARE(graph.SampleDataCount(), 2);
    QCOMPARE(graph.valueY(0, 0), 7.0f);
    QCOMPARE(graph.valueY(1, 0), 0.0f);
    QCOMPARE(graph.valueX(0), kStart);
    QCOMPARE(graph.EventCount(0), 0);
    QCOMPARE(graph.EventFlag(1000, 0), QString());
    QCOMPARE(graph.FormatY(2), QString());
    QCOMPARE(graph.MinY(0), 0.0);
    QCOMPARE(graph.ValueName(0), QStringLiteral("CO"));
    QVERIFY(!graph.EventVisible(1000));
}

void TestGraphStore::countsReadBackAsSet()
{
    uclTzkGraph graph;
    graph.AddSample(QStringLiteral("CO"));
    // The counts are neither clamped nor refused, whether negative or above the 16361 time points.
    // Code that loops up to them has to limit the range itself.
    for (const qint32 count : {-4, 0, 16361, 20000}) {
        graph.setSampleCount(count);
        QCOMPARE(graph.SampleCount(), count);
        graph.setEventCount(0, count);
        QCOMPARE(graph.EventCount(0), count);
    }
}

// Counts beyond the arrays, and negative ones, are set as they come; painting, the cursor keys,
// the zoom and the event search read only what the arrays hold.
void TestGraphStore::oversizedCountsReadNothingPastTheArrays()
{
    auto graph = makeGraph();
    fillSeries(*graph, {{1, 5, 3, 8}});
    // Fills the 2048 slots that can be written. The remainder by 30 keeps the events between 0 and
    // 29 s, within the 30 s covered by the four points.
    for (int e = 0; e < 2048; ++e) {
        graph->setEventX(0, e, kStart.addSecs(e % 30));
        graph->setEventFlag(0, e, QStringLiteral("ALARM"));
    }
    graph->setEventVisible(0, true);
    for (const qint32 count : {-7, 30000}) {
        graph->setSampleCount(count);
        // More than the slots there are, so painting and the search must stop at the arrays and
        // not at the count.
        graph->setEventCount(0, 5000);
        graph->setZoom(3);
        graph->Refresh();
        QWidget *picture = graph->findChild<QWidget *>(QStringLiteral("picGraph"));
        // Right with Shift and Left without it send the cursor keys both ways while the count is
        // impossible. What the test asks is that nothing fails and that the cursor stays on an
        // existing time point, 0 to 16360.
        QTest::keyClick(picture, Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(picture, Qt::Key_Left);
        QDateTime date;
        QString name;
        graph->SearchEvent(10, 0, date, name);
        QVERIFY(graph->CursorIndex() >= 0 && graph->CursorIndex() <= 16360);
    }
}

// Clear drops the series, their names, the counts, the event flags and the cursor position. The
// zoom with its scroll bar, the window start and the title stay, and so do the dates of the time
// points.
void TestGraphStore::clearKeepsTheViewSettings()
{
    auto graph = makeGraph();
    fillSeries(*graph, {{1, 5, 3, 8, 2, 9}});
    graph->setEventFlag(1000, 3, QStringLiteral("Alarm"));
    graph->setTitleTop(QStringLiteral("top"));
    graph->setZoom(2);
    // Set after setZoom, because the zoom works out a window of its own.
    graph->setMinX(10);
    QWidget *scrollBar = graph->findChild<QWidget *>(QStringLiteral("hslWidth"));
    QTest::keyClick(graph->findChild<QWidget *>(QStringLiteral("picGraph")), Qt::Key_Right);
    graph->Clear();
    QCOMPARE(graph->SampleDataCount(), 1);
    QCOMPARE(graph->ValueName(0), QString());
    QCOMPARE(graph->SampleCount(), 0);
    QCOMPARE(graph->EventFlag(1000, 3), QString());
    QCOMPARE(graph->CursorIndex(), 0);
    QCOMPARE(graph->Zoom(), qint16(2));
    QVERIFY(scrollBar->isVisibleTo(graph.get()));
    QCOMPARE(graph->MinX(), 10.0);
    QCOMPARE(graph->TitleTop(), QStringLiteral("top"));
    // The count is 0 now, but the date of point 5, 50 s after the start, is still there. Code that
    // reads time points after Clear must go by SampleCount.
    QCOMPARE(graph->valueX(5), kStart.addSecs(50));
}

void TestGraphStore::appearanceAndBorder_data()
{
    QTest::addColumn<int>("appearance");
    QTest::addColumn<int>("borderStyle");
    QTest::addColumn<int>("frameShape");
    // -1 means that the test sets nothing and checks the defaults instead, which are 1 for both
    // properties.
    QTest::newRow("defaults: 3-D border") << -1 << -1 << int(QFrame::StyledPanel);
    QTest::newRow("flat border") << 0 << 1 << int(QFrame::Box);
    // Without a border there is no frame, even with the 3-D appearance.
    QTest::newRow("no border") << 1 << 0 << int(QFrame::NoFrame);
}

void TestGraphStore::appearanceAndBorder()
{
    QFETCH(int, appearance);
    QFETCH(int, borderStyle);
    QFETCH(int, frameShape);
    uclTzkGraph graph;
    QVERIFY(graph.Enabled());
    if (appearance < 0) {
        QCOMPARE(graph.Appearance(), qint16(1));
        QCOMPARE(graph.BorderStyle(), qint16(1));
    } else {
        graph.setAppearance(qint16(appearance));
        graph.setBorderStyle(qint16(borderStyle));
    }
    QCOMPARE(int(graph.frameShape()), frameShape);
    graph.resize(300, 200);
    // A hidden widget gets its resize event only when it is shown, so the picture's geometry is
    // not reliable before this call.
    graph.show();
    QWidget *picture = graph.findChild<QWidget *>(QStringLiteral("picGraph"));
    // The picture fills the area inside the frame, so its size changes with the border style.
    QCOMPARE(picture->geometry(), graph.contentsRect());
    // Disabling the graph must reach the picture, since that is the widget that takes the keys.
    graph.setEnabled(false);
    QVERIFY(!picture->isEnabled());
}

void TestGraphStore::mousePointer_data()
{
    QTest::addColumn<int>("pointer");
    QTest::addColumn<bool>("withIcon");
    QTest::addColumn<int>("shape");
    QTest::newRow("default") << 0 << false << int(Qt::ArrowCursor);
    QTest::newRow("hourglass") << 11 << false << int(Qt::WaitCursor);
    QTest::newRow("custom") << 99 << true << int(Qt::BitmapCursor);
    // 99 asks for the host's own picture. Without one the pointer falls back to the arrow, though
    // MousePointer still reads 99.
    QTest::newRow("custom without a picture") << 99 << false << int(Qt::ArrowCursor);
}

void TestGraphStore::mousePointer()
{
    QFETCH(int, pointer);
    QFETCH(bool, withIcon);
    QFETCH(int, shape);
    uclTzkGraph graph;
    // Starts from the hourglass, so the rows expecting an arrow show a real change back and not
    // just the initial state.
    graph.setMousePointer(11);
    if (withIcon) {
        QPixmap icon(16, 16);
        icon.fill(Qt::red);
        graph.setMouseIcon(icon);
    }
    graph.setMousePointer(qint16(pointer));
    QCOMPARE(graph.MousePointer(), qint16(pointer));
    // The cursor is read from the picture, the child that covers the graph's inner area, and not
    // from the graph itself.
    QCOMPARE(int(graph.findChild<QWidget *>(QStringLiteral("picGraph"))->cursor().shape()), shape);
}

KV_TEST_MAIN(TestGraphStore)
#include "tst_graphstore.moc"
