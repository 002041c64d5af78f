// The Instruments page filled from an instrument's settings built in code: its two views, a
// disabled gas, the TWA heading, the due cells, and the locked gases switched on after a read.

#include "InstrumentPagesFixture.h"

#include "pages/InstrumentsPage.h"
#include "pages/MenuPage.h"
#include "support/TestMain.h"

#include <QLabel>
#include <QPushButton>

using namespace instrumentpages;

namespace {

// Expected back colours of a due cell: red goes with the text "Now", orange with "Remaining n
// Day". A plain number of days has no colour.
const QColor kRed(255, 0, 0);
const QColor kOrange(255, 128, 0);

// The expected texts of a grid row holding a gas caption and then `count` dashed cells, so `count`
// is the grid's column number less one: 5 for vfgInst and vfgInstSensor, 4 for vfgBump.
QStringList dashesAfter(const QString &caption, int count)
{
    return QStringList{caption} + QStringList(count, QStringLiteral("-----"));
}

} // namespace

// Each test sets up an instrument, hands it to a PagesFixture and reads the grids' cells back. In
// all three grids channel n stands in row n + 2, below two heading rows: channel 1 (OXY) in row 3,
// channel 2 (H2S) in row 4.
class tst_InstrumentsPage : public QObject
{
    Q_OBJECT

private slots:
    void views_data();
    void views();
    void disabledGasShowsDashesButItsAlarmPoints();
    void twaHeading_data();
    void twaHeading();
    void dueCells_data();
    void dueCells();
    void readSwitchesLockedGasesOn();
};

// The connected view needs both a link that is not idle and raised comm flags. The last two rows
// each take away one of these conditions, and either is enough to give the unconnected view.
void tst_InstrumentsPage::views_data()
{
    QTest::addColumn<bool>("linkIdle");
    QTest::addColumn<int>("commFlags");
    QTest::addColumn<bool>("connectedView");
    QTest::newRow("settings read") << false << -1 << true;
    QTest::newRow("link idle") << true << -1 << false;
    QTest::newRow("switched off since the read") << false << 0 << false;
}

void tst_InstrumentsPage::views()
{
    QFETCH(bool, linkIdle);
    QFETCH(int, commFlags);
    QFETCH(bool, connectedView);
    PagesFixture fixture;
    // The due days count from this moment, so the clock is fixed before the page is filled.
    duestate::setClock([] { return at(2024, 3, 24, 10); });
    clsInstrument instrument = readInstrument();
    // -1 sets every bit of the 16-bit flags, 0 clears them all.
    instrument.setCommFlags(qint16(commFlags));
    fixture.hold(instrument, linkIdle);
    frmMain &window = *fixture.window;
    window.show();
    // The page is opened by a real mouse click, and isVisible() below holds only within a shown
    // window.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::mouseClick(window.cmdInst[1], Qt::LeftButton);
    const InstrumentsPage &page = *window.pages.instruments;
    QVERIFY(page.isVisible());

    if (connectedView) {
        QCOMPARE(page.title(), QStringLiteral("Instrument Information [Connected]"));
        QCOMPARE(page.lblInst[3]->text(), QStringLiteral("SN0001"));
        QCOMPARE(page.lblInst[4]->text(), QStringLiteral("ST-A"));
        QCOMPARE(page.lblInst[5]->text(), QStringLiteral("OP1"));
        // Calibrated on 1 March with 180 days; bump-tested on 10 March with 30 days.
        QCOMPARE(rowTexts(*page.vfgInst, 3), (QStringList{"OXY(25.0vol%)", "3/1/2024", "19.9", "20.9", "20.9", "157"}));
        // Both due counts follow from 24 March: 23 of the 180 days have gone since 1 March,
        // leaving 157, and 14 of the 30 since 10 March, leaving 16.
        QCOMPARE(rowTexts(*page.vfgBump, 5), (QStringList{"CO(500ppm)", "3/10/2024", "NORMAL", "50", "16"}));
        QCOMPARE(rowTexts(*page.vfgInstSensor, 4), (QStringList{"H2S(30.0ppm)", "1.0", "5.0", "30.0", "5.0", "1.0"}));
        QCOMPARE(rowTexts(*page.vfgInstSensor, 2), (QStringList{"HC(100%LEL)", "10", "50", "100", "-----", "-----"}));
    } else {
        QCOMPARE(page.title(), QStringLiteral("Instrument Information [No connected]"));
        for (const int box : {3, 4, 5})
            QVERIFY(page.lblInst[std::size_t(box)]->text().isEmpty());
        // Without a connection the gases go by the names D1, D2 and D3, and the date and due cells
        // are empty, not dashed as they are for a disabled gas.
        QCOMPARE(rowTexts(*page.vfgInst, 3), (QStringList{"D1(20.0ppm)", "", "-----", "-----", "-----", ""}));
        QCOMPARE(rowTexts(*page.vfgBump, 5), (QStringList{"D3(40.0ppm)", "", "-----", "-----", ""}));
        QCOMPARE(rowTexts(*page.vfgInstSensor, 4), dashesAfter(QStringLiteral("D2(30.0ppm)"), 5));
    }
    // The ROM number and the SUM are never shown.
    for (const int hidden : {6, 7, 8, 9})
        QVERIFY(page.lblInst[std::size_t(hidden)]->isHidden());

    // Shape and headings are the same in both views; the title spans row 0 after its first cell.
    QCOMPARE(rowTexts(*page.vfgInst, 0),
             (QStringList{"", "Calibration History", "Calibration History", "Calibration History",
                          "Calibration History", "Calibration History"}));
    // Column 3 of row 0 lies within the title's span, columns 1 to 5; the same column in a gas row
    // spans only itself.
    QCOMPARE(page.vfgInst->mergedColumns(0, 3), (QPair<int, int>(1, 5)));
    QCOMPARE(page.vfgInst->mergedColumns(3, 3), (QPair<int, int>(3, 3)));
    QCOMPARE(rowTexts(*page.vfgInst, 1),
             (QStringList{"Gas", "Calib.Date", "Before", "After", "A.Cal.", "Cal.Due(Days)"}));
    QCOMPARE(rowTexts(*page.vfgBump, 1),
             (QStringList{"Gas", "Bump Test Date", "Test Result", "Concentration", "Bump Test Due(Days)"}));
    QCOMPARE(page.vfgInstSensor->Rows(), 6);
    QCOMPARE(page.vfgInst->CellAlignment(3, 1), FlexGrid::flexAlignGeneral);
    QCOMPARE(page.vfgInst->CellAlignment(3, 2), FlexGrid::flexAlignCenterCenter);
    // The one difference in layout between the views: this heading cell is centred only when
    // connected.
    QCOMPARE(page.vfgInstSensor->CellAlignment(1, 0) == FlexGrid::flexAlignCenterCenter, connectedView);
    // Showing the page changes nothing of the instrument.
    QVERIFY(samples::raisedFlags(*window.downloadPage().connectedInstrument()).isEmpty());
}

void tst_InstrumentsPage::disabledGasShowsDashesButItsAlarmPoints()
{
    PagesFixture fixture;
    clsInstrument instrument = readInstrument();
    instrument.setGasEnabled(2, 0);
    fixture.hold(instrument);
    fixture.window->ShowInstrumentInfo();
    const InstrumentsPage &page = *fixture.window->pages.instruments;
    QCOMPARE(rowTexts(*page.vfgInst, 4), dashesAfter(QStringLiteral("H2S(30.0ppm)"), 5));
    QCOMPARE(rowTexts(*page.vfgBump, 4), dashesAfter(QStringLiteral("H2S(30.0ppm)"), 4));
    // A dashed due cell must not keep a due colour either.
    QVERIFY(!page.vfgInst->CellBackColor(4, 5).isValid());
    QCOMPARE(rowTexts(*page.vfgInstSensor, 4), (QStringList{"H2S(30.0ppm)", "1.0", "5.0", "30.0", "5.0", "1.0"}));
}

// Only a connected instrument's averaging setting reaches the heading: the last row has the
// one-hour value 1 but an idle link, and gets the plain heading. The trailing space is part of the
// expected text.
void tst_InstrumentsPage::twaHeading_data()
{
    QTest::addColumn<int>("am");
    QTest::addColumn<bool>("linkIdle");
    QTest::addColumn<QString>("heading");
    QTest::newRow("one-hour average") << 1 << false << QStringLiteral("TWA (A-1H)");
    QTest::newRow("eight-hour average") << 0 << false << QStringLiteral("TWA ");
    QTest::newRow("no instrument") << 1 << true << QStringLiteral("TWA ");
}

void tst_InstrumentsPage::twaHeading()
{
    QFETCH(int, am);
    QFETCH(bool, linkIdle);
    PagesFixture fixture;
    clsInstrument instrument = readInstrument();
    instrument.setAM(qint16(am));
    fixture.hold(instrument, linkIdle);
    fixture.window->ShowInstrumentInfo();
    QTEST(fixture.window->pages.instruments->vfgInstSensor->TextMatrix(1, 5), "heading");
}

// The same date is given to calibration and bump test. 22 February plus 30 days is 23 March, 2024
// being a leap year, so the test is overdue. A warning needs fewer days left than LimitDays: 29 is
// orange, 30 is a bare number.
void tst_InstrumentsPage::dueCells_data()
{
    QTest::addColumn<QDateTime>("last");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("due");
    QTest::addColumn<QColor>("colour");

    // Today is 24 March 2024, 10:00; 30 days between tests, LimitDays 30.
    QTest::newRow("due yesterday") << at(2024, 2, 22) << "2/22/2024"
                                   << "Now" << kRed;
    QTest::newRow("29 days left") << at(2024, 3, 23) << "3/23/2024"
                                  << "Remaining 29 Day" << kOrange;
    QTest::newRow("30 days left") << at(2024, 3, 24) << "3/24/2024"
                                  << "30" << QColor();
    // Due at 12:00 today, two hours after the clock's time: no whole day is left, yet it is not
    // overdue. The time of day shows in the date cell because it is not midnight.
    QTest::newRow("due later today") << at(2024, 2, 23, 12) << "2/23/2024 12:00:00 PM"
                                     << "Remaining 0 Day" << kOrange;
    QTest::newRow("1999") << at(1999, 12, 31) << ""
                          << "" << QColor();
    QTest::newRow("no result") << QDateTime() << ""
                               << "" << QColor();
}

void tst_InstrumentsPage::dueCells()
{
    QFETCH(QDateTime, last);
    PagesFixture fixture;
    duestate::setClock([] { return at(2024, 3, 24, 10); });
    Globals::LimitDays = 30;
    clsInstrument instrument = readInstrument();
    // Brings the calibration interval down to the bump test's 30 days, so that one expected row
    // serves both grids.
    instrument.setCalLimit(30);
    instrument.setCalibDate(1, last);
    instrument.setBumpDates(1, last);
    fixture.hold(instrument);
    fixture.window->ShowInstrumentInfo();
    const InstrumentsPage &page = *fixture.window->pages.instruments;
    for (FlexGrid *grid : {page.vfgInst, page.vfgBump}) {
        // The due cell is the last column, 5 in one grid and 4 in the other.
        const int dueCol = grid->Cols() - 1;
        QTEST(grid->TextMatrix(3, 1), "date");
        QTEST(grid->TextMatrix(3, dueCol), "due");
        QTEST(grid->CellBackColor(3, dueCol), "colour");
        // The colour belongs to the due cell alone, even when the test is overdue.
        QVERIFY(!grid->CellBackColor(3, 1).isValid());
    }
}

void tst_InstrumentsPage::readSwitchesLockedGasesOn()
{
    PagesFixture fixture;
    frmMain &window = *fixture.window;
    clsInstrument instrument = readInstrument();
    instrument.setGasEnabled(2, 0);
    // Drops any flag raised while the instrument was set up, so the flag found below can come only
    // from the refresh.
    instrument.ClearChangeFlags();
    fixture.hold(instrument);
    Globals::GasLocked = {false, false, true, false, true};
    window.show();
    window.cmdInst_Click(0);

    window.downloadPage().RefreshInstrumentPages();
    // Looks at the instrument the download page holds, as the refresh works on that one and not on
    // the local variable.
    const clsInstrument &held = *window.downloadPage().connectedInstrument();
    QVERIFY(held.GasEnabled(2) != 0);
    // The upload sends the channel's state again; the locked channel 4 lies beyond the channels.
    QCOMPARE(samples::raisedFlags(held), QStringList{QStringLiteral("Change_GasEnable(2)")});
    // The Instruments page shows the channel as the instrument holds it, off, until Update sends it.
    const InstrumentsPage &page = *window.pages.instruments;
    QCOMPARE(rowTexts(*page.vfgInst, 4), dashesAfter(QStringLiteral("H2S(30.0ppm)"), 5));
    // Filled behind the download page, which stays in front.
    QVERIFY(page.isHidden());
    QVERIFY(window.pages.fraMenu(0)->isVisible());
    QCOMPARE(page.title(), QStringLiteral("Instrument Information [Connected]"));
}

KV_TEST_MAIN(tst_InstrumentsPage)
#include "tst_instrumentspage.moc"
