// Opening the linked-trend viewer through its hand-over: what it loads, what it takes from the
// data view page, one window for the run, and a trend that cannot be shown; what the user makes of
// the open window (its size, place and table scroll) outlasting its minimise and restore.

#include "ViewerFixture.h"

#include "core/TextResources.h"
#include "graph/uclTzkGraph.h"
#include "platform/ControlPlace.h"
#include "platform/FlexGrid.h"
#include "support/EventLoop.h"
#include "support/TestMain.h"
#include "support/WindowSystemInput.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QWindow>
#include <QtTest>
#include <qpa/qplatformwindow.h>
#include <qpa/qwindowsysteminterface.h>

#include <optional>

using namespace viewertest;

namespace {

// The window manager gives the window the inside `inside` on the screen, as after the user dragged
// its title bar and border: the window system reports the window's new place.
void placedByTheUser(QWidget &window, const QRect &inside)
{
    QWindow *shown = window.windowHandle();
    shown->handle()->QPlatformWindow::setGeometry(inside);
    QWindowSystemInterface::handleGeometryChange(shown, inside);
    eventloop::letRun();
}

// In which order the window system tells a minimise or a restore: the window's new state, and its
// going from the screen or coming back (X tells them in either order).
enum class Told { StateFirst, ExposureFirst };

// The window manager minimises the window, then restores it.
void minimisedAndRestored(QWidget &window, Told order)
{
    QWindow *shown = window.windowHandle();
    for (const bool minimised : {true, false}) {
        const auto state = [&] {
            QWindowSystemInterface::handleWindowStateChanged(shown,
                                                             minimised ? Qt::WindowMinimized : Qt::WindowNoState);
        };
        const auto exposure = [&] {
            QWindowSystemInterface::handleExposeEvent(shown,
                                                      minimised ? QRegion() : QRegion(QRect(QPoint(), shown->size())));
        };
        if (order == Told::StateFirst) {
            state();
            exposure();
        } else {
            exposure();
            state();
        }
        eventloop::letRun();
    }
}

} // namespace

Q_DECLARE_METATYPE(Told)

class TestLinkedTrend : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_fixture.emplace(); }
    void cleanup() { m_fixture.reset(); }

    void opens_data();
    void opens();
    void title_data();
    void title();
    void takesThePageState_data();
    void takesThePageState();
    void opensAtThePageSizeCentred();
    void liesOnTheScreen_data();
    void liesOnTheScreen();
    void keepsWhatTheUserMadeOfIt_data();
    void keepsWhatTheUserMadeOfIt();
    void oneWindowForTheRun();
    void cannotLoad_data();
    void cannotLoad();
    void hookReplacesTheViewer();

private:
    std::optional<ViewerFixture> m_fixture;
};

// The view the viewer opens in and the frame's caption, by the trend's length and Sampling and
// the page's view.
void TestLinkedTrend::opens_data()
{
    QTest::addColumn<int>("samples");
    QTest::addColumn<int>("sampling");
    QTest::addColumn<bool>("pageGraph");
    QTest::addColumn<bool>("graphShown");
    QTest::addColumn<bool>("graphOffered");
    QTest::addColumn<QString>("caption");
    QTest::newRow("720 samples, graph page") << 720 << 0 << true << true << true << "Data View(Alarm Trend)";
    QTest::newRow("720 samples, table page") << 720 << 0 << false << false << true << "Data View(Alarm Trend)";
    QTest::newRow("5 samples offer the graph") << 5 << 0 << true << true << true << "Data View(Alarm Trend)";
    QTest::newRow("4 samples: table only") << 4 << 0 << true << false << false << "Data View(Alarm Trend)";
    QTest::newRow("no samples") << 0 << 0 << true << false << false << "Data View(Alarm Trend)";
    QTest::newRow("Sampling 2") << 720 << 2 << true << true << true << "Data View(Interval Trend)";
    QTest::newRow("Sampling 1") << 720 << 1 << true << true << true << "Data View(Alarm Trend)";
}

void TestLinkedTrend::opens()
{
    QFETCH(int, samples);
    QFETCH(int, sampling);
    QFETCH(bool, pageGraph);
    QFETCH(bool, graphShown);
    QFETCH(bool, graphOffered);
    QFETCH(QString, caption);
    AlarmTrend trend;
    trend.samples = QList<QList<float>>(samples, QList<float>(5, 3.0f));
    trend.sampling = qint16(sampling);
    const qint32 seqNo = storeAlarmTrend(trend);
    const bool opened = m_fixture->open(seqNo, pageGraph ? graphPage() : tablePage(), [&](frmIntermittence &viewer) {
        QCOMPARE(viewer.fraMenu->title(), caption);
        QVERIFY(viewer.fraMenu->isVisible());
        QCOMPARE(viewer.optBrowse[1]->isChecked(), graphShown);
        QCOMPARE(viewer.optBrowse[0]->isChecked(), !graphShown);
        QCOMPARE(viewer.optBrowse[1]->isEnabled(), graphOffered);
        QCOMPARE(viewer.tzkGraph->isVisible(), graphShown);
        QCOMPARE(viewer.vfgBrowse->isVisible(), !graphShown);
        // The table is filled in either view, the graph whenever it is offered.
        QCOMPARE(viewer.vfgBrowse->Rows(), samples + 1);
        QCOMPARE(viewer.vfgSummary->TextMatrix(6, 1), QString::number(samples));
        QCOMPARE(viewer.tzkGraph->SampleCount(), graphOffered ? samples : 0);
        for (int k : {0, 2, 3, 4})
            QVERIFY(viewer.cmdBrowse[k]->isVisible() && viewer.cmdBrowse[k]->isEnabled());
        QVERIFY(viewer.cmdBrowse[1]->isHidden());
        QVERIFY(viewer.chkEvent->isHidden());
        QCOMPARE(viewer.BrowseDatas().Types, std::optional(LogType::AlarmTrend));
        QCOMPARE(viewer.BrowseDatas().Alarm().ModelName(), kModel);
    });
    QVERIFY(opened);
    QVERIFY(m_fixture->messages().isEmpty());
}

void TestLinkedTrend::title_data()
{
    QTest::addColumn<bool>("japanese");
    QTest::addColumn<QString>("ending");
    QTest::newRow("English texts") << false << " [P.No.48216]";
    QTest::newRow("Japanese texts") << true << " [P.No.48215]";
}

void TestLinkedTrend::title()
{
    QFETCH(bool, japanese);
    QFETCH(QString, ending);
    if (japanese)
        modMain::setTextLanguage(modMain::TextLanguage::Japanese);
    const qint32 seqNo = storeAlarmTrend(AlarmTrend());
    QVERIFY(m_fixture->open(seqNo, tablePage(), [&](frmIntermittence &viewer) {
        QCOMPARE(viewer.windowTitle(), modMain::LoadText(5001) + ending);
        QCOMPARE(viewer.cmdBrowse[4]->text(), modMain::LoadText(9101));
    }));
}

// The summary's visibility and the Event and Cursor boxes come from the page; the gas boxes too,
// until a graph fill ticks them after the channels in use.
void TestLinkedTrend::takesThePageState_data()
{
    QTest::addColumn<int>("samples");
    QTest::addColumn<bool>("summary");
    QTest::addColumn<QList<bool>>("pageBoxes");
    QTest::addColumn<QList<bool>>("boxes");
    const QList<bool> someBoxes{false, true, false, true, false, true, false, true};
    // Channel 1 is not in use: the graph fill clears its box.
    QTest::newRow("graph offered") << 720 << true << someBoxes
                                   << QList<bool>{true, false, true, true, true, true, false, true};
    QTest::newRow("no graph") << 4 << false << someBoxes << someBoxes;
    QTest::newRow("no graph, boxes cleared") << 4 << true << QList<bool>(8, false) << QList<bool>(8, false);
}

void TestLinkedTrend::takesThePageState()
{
    QFETCH(int, samples);
    QFETCH(bool, summary);
    QFETCH(QList<bool>, pageBoxes);
    QFETCH(QList<bool>, boxes);
    AlarmTrend trend;
    trend.channels[1].enable = false;
    trend.samples = QList<QList<float>>(samples, QList<float>(5, 3.0f));
    const qint32 seqNo = storeAlarmTrend(trend);
    LinkedTrendPageState page = tablePage();
    page.summaryVisible = summary;
    for (int k = 0; k < 8; ++k)
        page.chkBrowse[std::size_t(k)] = pageBoxes[k];
    QVERIFY(m_fixture->open(seqNo, page, [&](frmIntermittence &viewer) {
        QCOMPARE(viewer.vfgSummary->isVisible(), summary);
        QList<bool> ticked;
        for (QCheckBox *box : viewer.chkBrowse)
            ticked << box->isChecked();
        QCOMPARE(ticked, boxes);
    }));
}

void TestLinkedTrend::opensAtThePageSizeCentred()
{
    const qint32 seqNo = storeAlarmTrend(AlarmTrend());
    m_fixture->window.move(0, 0);
    LinkedTrendPageState page = tablePage();
    page.outerSize = QSize(780, 640);
    QVERIFY(m_fixture->open(seqNo, page, [&](frmIntermittence &viewer) {
        QCOMPARE(viewer.frameGeometry().size(), page.outerSize);
        const QRect screen = viewer.screen()->availableGeometry();
        QVERIFY(qAbs(viewer.geometry().center().x() - screen.center().x()) <= 1);
        QVERIFY(qAbs(viewer.geometry().center().y() - screen.center().y()) <= 1);
    }));
}

void TestLinkedTrend::liesOnTheScreen_data()
{
    QTest::addColumn<bool>("openerMaximised");
    QTest::addColumn<QSize>("grow"); // the opener's outer size, less the available area's
    QTest::newRow("opener maximised") << true << QSize();
    QTest::newRow("opener larger than the screen") << false << QSize(120, 90);
    QTest::newRow("opener taller than the screen") << false << QSize(-20, 40);
}

// The viewer takes the opener's outer size as far as the part of the screen that windows may take
// goes, and is centred there.
void TestLinkedTrend::liesOnTheScreen()
{
    QFETCH(bool, openerMaximised);
    QFETCH(QSize, grow);
    const qint32 seqNo = storeAlarmTrend(AlarmTrend());
    QWidget &opener = m_fixture->window;
    const QRect area = opener.screen()->availableGeometry();
    if (openerMaximised) {
        opener.showMaximized();
        QVERIFY(QTest::qWaitForWindowExposed(&opener));
    }
    LinkedTrendPageState page = graphPage();
    page.outerSize = openerMaximised ? opener.frameGeometry().size() : area.size() + grow;
    QVERIFY(m_fixture->open(seqNo, page, [&](frmIntermittence &viewer) {
        const QRect frame = viewer.frameGeometry();
        QCOMPARE(frame.size(), page.outerSize.boundedTo(area.size()));
        QVERIFY2(area.contains(frame), qPrintable(QStringLiteral("%1,%2 %3x%4 outside %5x%6")
                                                      .arg(frame.x())
                                                      .arg(frame.y())
                                                      .arg(frame.width())
                                                      .arg(frame.height())
                                                      .arg(area.width())
                                                      .arg(area.height())));
        QVERIFY(qAbs(frame.center().x() - area.center().x()) <= 1);
        QVERIFY(qAbs(frame.center().y() - area.center().y()) <= 1);
    }));
}

void TestLinkedTrend::keepsWhatTheUserMadeOfIt_data()
{
    QTest::addColumn<Told>("order");
    QTest::newRow("state told first") << Told::StateFirst;
    QTest::newRow("exposure told first") << Told::ExposureFirst;
}

// The viewer opens centred with its alarm row in the middle of its table; the user moves and sizes
// it and scrolls the table with the wheel, then minimises and restores it six times: each time it
// comes back as the user left it. Its next opening is centred on its alarm row again.
void TestLinkedTrend::keepsWhatTheUserMadeOfIt()
{
    QFETCH(Told, order);
    const qint32 seqNo = storeAlarmTrend(AlarmTrend());
    QRect openedIn;
    int openedAt = 0;
    QVERIFY(m_fixture->open(seqNo, tablePage(), [&](frmIntermittence &viewer) {
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        eventloop::letRun();
        openedIn = viewer.geometry();
        const QRect area = viewer.screen()->availableGeometry();
        const QRect chosen(area.topLeft() + QPoint(60, 50), area.size() * 3 / 4);
        QVERIFY(viewer.geometry() != chosen);
        placedByTheUser(viewer, chosen);
        QCOMPARE(viewer.geometry(), chosen);

        FlexGrid &table = *viewer.vfgBrowse;
        openedAt = table.TopRow();
        for (int notch = 0; notch < 10; ++notch)
            windowsystem::wheelTurn(*table.viewport());
        eventloop::letRun();
        const int scrolledTo = table.TopRow();
        QVERIFY(scrolledTo > openedAt);

        for (int time = 1; time <= 6; ++time) {
            minimisedAndRestored(viewer, order);
            const QString when = QStringLiteral("restored %1 times").arg(time);
            QVERIFY2(!viewer.isMinimized(), qPrintable(when));
            QVERIFY2(viewer.geometry() == chosen,
                     qPrintable(when + QStringLiteral(": ") + QDebug::toString(viewer.geometry())));
            QVERIFY2(table.TopRow() == scrolledTo,
                     qPrintable(when + QStringLiteral(": the table at row %1").arg(table.TopRow())));
        }
    }));

    QVERIFY(m_fixture->open(seqNo, tablePage(), [&](frmIntermittence &viewer) {
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        eventloop::letRun();
        QCOMPARE(viewer.geometry(), openedIn);
        QCOMPARE(viewer.vfgBrowse->TopRow(), openedAt);
    }));
}

// A second opening shows the new trend with the page's state as it then stands; of the first only
// the export path is kept.
void TestLinkedTrend::oneWindowForTheRun()
{
    const qint32 longTrend = storeAlarmTrend(AlarmTrend());
    AlarmTrend shortTrend;
    shortTrend.dates = trendrecords::kStart.addDays(1);
    shortTrend.names = QStringLiteral("al15090507_A1234");
    shortTrend.samples.resize(4);
    const qint32 shortOne = storeAlarmTrend(shortTrend);

    const QString exported = QDir(Globals::StartFolder).filePath(QStringLiteral("first.csv"));
    m_fixture->script.answer(exported);
    frmIntermittence *first = nullptr;
    QVERIFY(m_fixture->open(longTrend, graphPage(), [&](frmIntermittence &viewer) {
        first = &viewer;
        viewer.optBrowse[0]->click();
        viewer.cmdBrowse[2]->click();
    }));
    QCOMPARE(first->LastSavePath(), exported);

    LinkedTrendPageState page = graphPage();
    page.summaryVisible = false;
    QVERIFY(m_fixture->open(shortOne, page, [&](frmIntermittence &viewer) {
        QCOMPARE(&viewer, first);
        QCOMPARE(viewer.LastSavePath(), exported);
        QCOMPARE(viewer.vfgBrowse->Rows(), 5);
        QVERIFY(!viewer.optBrowse[1]->isEnabled());
        QVERIFY(viewer.vfgSummary->isHidden());
    }));
    QVERIFY(m_fixture->open(longTrend, graphPage(), [&](frmIntermittence &viewer) {
        QVERIFY(viewer.optBrowse[1]->isEnabled());
        QVERIFY(viewer.optBrowse[1]->isChecked());
        QVERIFY(viewer.vfgSummary->isVisible());
        QCOMPARE(viewer.tzkGraph->SampleCount(), 720);
    }));
}

// A trend that cannot be shown keeps the viewer closed and says why.
void TestLinkedTrend::cannotLoad_data()
{
    QTest::addColumn<int>("seqNo");
    QTest::addColumn<QString>("model");
    QTest::addColumn<bool>("removeFile");
    QTest::addColumn<QString>("message");
    QTest::newRow("no such trend") << 99 << kModel << false << "Trend search: Trend data not found";
    QTest::newRow("another model's trend") << 1 << "KV-6" << false << "Trend search: Trend data not found";
    QTest::newRow("trend file missing") << 1 << kModel << true
                                        << "Data Base Error: The linked trend was not shown.\nCannot read the trend "
                                           "file %1/24/03/al14090507_A1234_T2_L0.Dat: ";
}

void TestLinkedTrend::cannotLoad()
{
    QFETCH(int, seqNo);
    QFETCH(QString, model);
    QFETCH(bool, removeFile);
    QFETCH(QString, message);
    AlarmTrend trend;
    storeAlarmTrend(trend);
    if (removeFile)
        QVERIFY(QFile::remove(QDir(Globals::DataFolder).filePath(QStringLiteral("24/03/al14090507_A1234_T2_L0.Dat"))));
    QVERIFY(!m_fixture->open(
        seqNo, tablePage(), [](frmIntermittence &) {}, -173, model));
    const QStringList shown = m_fixture->messages();
    QCOMPARE(shown.size(), 1);
    const QString expected = message.contains(QLatin1String("%1")) ? message.arg(Globals::DataFolder) : message;
    QVERIFY2(shown.first().startsWith(expected), qPrintable(shown.first()));
    const dialogs::Icon icon = m_fixture->script.messages().first().icon;
    QCOMPARE(icon, removeFile ? dialogs::Icon::Critical : dialogs::Icon::Information);
}

void TestLinkedTrend::hookReplacesTheViewer()
{
    QString handedModel;
    qint16 handedUnit = 0;
    setLinkedTrendHook([&](const QString &model, qint16 unitIR, const LinkedTrendPageState &) {
        handedModel = model;
        handedUnit = unitIR;
    });
    const qint32 seqNo = storeAlarmTrend(AlarmTrend());
    const bool opened = m_fixture->open(
        seqNo, tablePage(), [](frmIntermittence &) {}, -175);
    setLinkedTrendHook({});
    QVERIFY(!opened);
    QCOMPARE(handedModel, kModel);
    QCOMPARE(handedUnit, qint16(-175));
}

KV_TEST_MAIN(TestLinkedTrend)
#include "tst_linkedtrend.moc"
