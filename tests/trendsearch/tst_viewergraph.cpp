// The linked-trend viewer's graph view: the IR range frame and marks, the gas, Event and Cursor
// boxes, the IR range option, the zoom list, and the third sensor kept from the user.

#include "ViewerFixture.h"

#include "core/Globals.h"
#include "core/TextIds.h"
#include "core/TextResources.h"
#include "graph/TrendGraphFill.h"
#include "graph/uclTzkGraph.h"
#include "platform/FlexGrid.h"
#include "platform/PageControls.h"
#include "support/TestMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QtTest>

#include <optional>

using namespace viewertest;

namespace {

constexpr int kEventBox = 6;
constexpr int kCursorBox = 7;
constexpr qint32 kCommonFlagRow = 1000;

QStringList zoomEntries(const QComboBox &list)
{
    QStringList entries;
    for (int k = 0; k < list.count(); ++k)
        entries << list.itemText(k);
    return entries;
}

} // namespace

class TestViewerGraph : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_fixture.emplace(); }
    void cleanup() { m_fixture.reset(); }

    void irFrame_data();
    void irFrame();
    void gasBoxesFollowTheChannels();
    void eventAndGasBoxes();
    void irOptionKeepsTheChosenRange();
    void zoomList_data();
    void zoomList();
    void hiddenThirdSensor_data();
    void hiddenThirdSensor();
    void undrawableDatesSaySo_data();
    void undrawableDatesSaySo();

private:
    std::optional<ViewerFixture> m_fixture;
};

// The IR frame is offered in the graph view for a channel with two units and a Factor above 0,
// with a mark in that channel's colour; never in the table view.
void TestViewerGraph::irFrame_data()
{
    QTest::addColumn<bool>("dualUnit");
    QTest::addColumn<float>("factor");
    QTest::addColumn<bool>("graphView");
    QTest::addColumn<bool>("offered");
    QTest::newRow("dual unit, graph") << true << 20.0f << true << true;
    QTest::newRow("dual unit, table") << true << 20.0f << false << false;
    QTest::newRow("dual unit, Factor 0") << true << 0.0f << true << false;
    QTest::newRow("plain channels") << false << 20.0f << true << false;
}

void TestViewerGraph::irFrame()
{
    QFETCH(bool, dualUnit);
    QFETCH(float, factor);
    QFETCH(bool, graphView);
    QFETCH(bool, offered);
    AlarmTrend trend;
    if (dualUnit)
        trend.channels[0] = trendrecords::dualUnitChannel(factor);
    const qint32 seqNo = storeAlarmTrend(trend);
    QVERIFY(m_fixture->open(seqNo, graphView ? graphPage() : tablePage(), [&](frmIntermittence &viewer) {
        QCOMPARE(pagecontrols::tag(viewer.fraIr), dualUnit && factor > 0 ? "True" : "False");
        QCOMPARE(viewer.fraIr->isVisible(), offered);
        if (offered) {
            QVERIFY(viewer.lblIrCh[0]->autoFillBackground());
            QCOMPARE(viewer.lblIrCh[0]->palette().color(QPalette::Window), QColor(Qt::red));
            QCOMPARE(viewer.fraIr->y(), viewer.cmbBrowse->y());
        }
    }));
}

// The graph fill names the gas boxes after the trend's channels and ticks and shows the enabled
// ones only.
void TestViewerGraph::gasBoxesFollowTheChannels()
{
    AlarmTrend trend;
    trend.channels[1].enable = false;
    const qint32 seqNo = storeAlarmTrend(trend);
    LinkedTrendPageState page = graphPage();
    page.chkBrowse.fill(false);
    QVERIFY(m_fixture->open(seqNo, page, [&](frmIntermittence &viewer) {
        QCOMPARE(viewer.chkBrowse[0]->text(), QStringLiteral("G0(500ppm)"));
        QVERIFY(viewer.chkBrowse[0]->isVisible() && viewer.chkBrowse[0]->isChecked());
        QVERIFY(!viewer.chkBrowse[1]->isVisible() && !viewer.chkBrowse[1]->isChecked());
        QVERIFY(!viewer.chkBrowse[5]->isVisible());
        QVERIFY(viewer.chkBrowse[kEventBox]->isVisible() && !viewer.chkBrowse[kEventBox]->isChecked());
        QVERIFY(!viewer.tzkGraph->SampleVisible(1));
        QVERIFY(viewer.tzkGraph->SampleVisible(0));
    }));
}

// Clearing Event hides every series' marks and the alarm flag; a gas box ticked while Event is
// cleared shows its curve without marks; Cursor shows the cursor.
void TestViewerGraph::eventAndGasBoxes()
{
    const qint32 seqNo = storeAlarmTrend(AlarmTrend{});
    QVERIFY(m_fixture->open(seqNo, graphPage(), [&](frmIntermittence &viewer) {
        uclTzkGraph &graph = *viewer.tzkGraph;
        QVERIFY(graph.EventVisible(kCommonFlagRow));
        viewer.chkBrowse[kEventBox]->click();
        for (qint32 series = 0; series < graph.SampleDataCount(); ++series)
            QVERIFY(!graph.EventVisible(series));
        QVERIFY(!graph.EventVisible(kCommonFlagRow));

        viewer.chkBrowse[2]->click();
        QVERIFY(!graph.SampleVisible(2));
        viewer.chkBrowse[2]->click();
        QVERIFY(graph.SampleVisible(2));
        QVERIFY(!graph.EventVisible(2));

        viewer.chkBrowse[kEventBox]->click();
        QVERIFY(graph.EventVisible(2) && graph.EventVisible(kCommonFlagRow));
        const bool cursor = graph.CursorVisible();
        viewer.chkBrowse[kCursorBox]->click();
        QCOMPARE(graph.CursorVisible(), !cursor);
    }));
}

// vol% chosen by the user stays through the redraw and a click on the graph on view; going to the
// table and back to the graph chooses the range from the data again.
void TestViewerGraph::irOptionKeepsTheChosenRange()
{
    AlarmTrend trend;
    trend.channels[0] = trendrecords::dualUnitChannel();
    const qint32 seqNo = storeAlarmTrend(trend);
    QVERIFY(m_fixture->open(seqNo, graphPage(), [&](frmIntermittence &viewer) {
        QCOMPARE(viewer.UnitIR(), trendgraph::kUnitLel);
        viewer.optIr[1]->click();
        QCOMPARE(viewer.UnitIR(), trendgraph::kUnitVol);
        QVERIFY(viewer.optIr[1]->isChecked());
        // The range and the view are two choices: clicking the graph on view changes neither.
        viewer.optBrowse[1]->click();
        QVERIFY(viewer.optBrowse[1]->isChecked() && viewer.tzkGraph->isVisible());
        QCOMPARE(viewer.UnitIR(), trendgraph::kUnitVol);
        QVERIFY(viewer.optIr[1]->isChecked() && !viewer.optIr[0]->isChecked());
        viewer.optBrowse[0]->click();
        QVERIFY(!viewer.fraIr->isVisible());
        viewer.optBrowse[1]->click();
        QCOMPARE(viewer.UnitIR(), trendgraph::kUnitLel);
        QVERIFY(viewer.optIr[0]->isChecked());
    }));
}

// The zoom factors the drawn points leave room for; a trend cut after 2099 counts its drawn
// samples only.
void TestViewerGraph::zoomList_data()
{
    QTest::addColumn<int>("samples");
    QTest::addColumn<int>("drawn");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("720") << 720 << 720 << QStringList{"1", "3", "5", "10", "20", "30", "50"};
    QTest::newRow("301") << 301 << 301 << QStringList{"1", "3", "5", "10", "20", "30"};
    QTest::newRow("300") << 300 << 300 << QStringList{"1", "3", "5", "10", "20"};
    QTest::newRow("5") << 5 << 5 << QStringList{"1"};
    QTest::newRow("720 cut after 40") << 720 << 40 << QStringList{"1", "3"};
}

void TestViewerGraph::zoomList()
{
    QFETCH(int, samples);
    QFETCH(int, drawn);
    QFETCH(QStringList, entries);
    AlarmTrend trend;
    trend.samples = QList<QList<float>>(samples, QList<float>(5, 3.0f));
    if (drawn < samples)
        trend.firstSample = QDateTime(QDate(2100, 1, 1), QTime(0, 0)).addSecs(-10 * qint64(drawn));
    const qint32 seqNo = storeAlarmTrend(trend);
    QVERIFY(m_fixture->open(seqNo, graphPage(), [&](frmIntermittence &viewer) {
        QCOMPARE(zoomEntries(*viewer.cmbBrowse), entries);
        QCOMPARE(viewer.tzkGraph->SampleCount(), drawn);
        viewer.cmbBrowse->setCurrentIndex(1 % viewer.cmbBrowse->count());
        emit viewer.cmbBrowse->activated(viewer.cmbBrowse->currentIndex());
        QCOMPARE(viewer.tzkGraph->Zoom(), viewer.cmbBrowse->currentText().toInt());
    }));
}

// A third sensor named "H2_CO-H2" is shown blank outside maker mode, in the table, the summary and
// the boxes; in maker mode as any channel.
void TestViewerGraph::hiddenThirdSensor_data()
{
    QTest::addColumn<bool>("makerMode");
    QTest::addColumn<QString>("caption");
    QTest::newRow("user") << false << "----(---)";
    QTest::newRow("maker mode") << true << "H2_CO-H2(500ppm)";
}

void TestViewerGraph::hiddenThirdSensor()
{
    QFETCH(bool, makerMode);
    QFETCH(QString, caption);
    Globals::MakerMode = makerMode;
    AlarmTrend trend;
    trend.channels[2].name = QStringLiteral("H2_CO-H2");
    const qint32 seqNo = storeAlarmTrend(trend);
    QVERIFY(m_fixture->open(seqNo, graphPage(), [&](frmIntermittence &viewer) {
        QCOMPARE(viewer.vfgBrowse->TextMatrix(0, 4), caption);
        QCOMPARE(viewer.vfgSummary->TextMatrix(8, 3), caption);
        QCOMPARE(viewer.vfgBrowse->TextMatrix(1, 4), makerMode ? "3 ppm" : "-----");
        QCOMPARE(viewer.chkBrowse[2]->isVisible(), makerMode);
        QCOMPARE(viewer.tzkGraph->SampleVisible(2), makerMode);
    }));
}

void TestViewerGraph::undrawableDatesSaySo_data()
{
    QTest::addColumn<QList<QDateTime>>("dates");
    QTest::addColumn<int>("notice");
    QTest::newRow("backwards") << trendrecords::backwardDates(720) << textid::TrendDatesOutOfOrder;
    QTest::newRow("scattered over millennia") << trendrecords::scatteredDates(720) << textid::TrendDatesOutOfOrder;
}

// A trend file whose dates go backwards or are scattered over millennia shows its notice in place
// of the graph, with no cursor readout, and offers no zoom.
void TestViewerGraph::undrawableDatesSaySo()
{
    QFETCH(QList<QDateTime>, dates);
    QFETCH(int, notice);
    AlarmTrend trend;
    trend.sampleDates = dates;
    const qint32 seqNo = storeAlarmTrend(trend);
    QVERIFY(m_fixture->open(seqNo, graphPage(), [&](frmIntermittence &viewer) {
        uclTzkGraph &graph = *viewer.tzkGraph;
        QCOMPARE(graph.Notice(), modMain::LoadText(notice));
        QCOMPARE(graph.SampleCount(), 0);
        QCOMPARE(zoomEntries(*viewer.cmbBrowse), QStringList{"1"});
        QVERIFY(graph.CursorVisible());
        QVERIFY(!graph.findChild<QLabel *>(QStringLiteral("lblMsg"))->isVisible());
    }));
}

KV_TEST_MAIN(TestViewerGraph)
#include "tst_viewergraph.moc"
