/*
 * Checks the gas selection dialog against the global table of gas entries. A test usually marks
 * entries of one channel as enabled, hands that channel to the dialog with setGasNo, shows it,
 * then reads the child widgets or clicks them. The outcome is read back through Flags, which tells
 * OK from Cancel, and SelNum, the chosen option. The table outlives each dialog, so it is blanked
 * before every test. Layout is checked by working out the expected positions in twips and
 * converting them to pixels.
 */
#include "core/Globals.h"
#include "core/frmGasSel.h"
#include "core/modGasCommon.h"
#include "platform/Failure.h"
#include "platform/twips.h"
#include "support/FixedBorder.h"
#include "support/TestMain.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <memory>

// Q_OBJECT in a .cpp file needs the moc include at the end. Qt Test pairs each slot with the one
// of the same name ending in _data, so the two must be renamed together.
class TestFrmGasSel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void loadSelectsNothing();
    void enabledEntriesBecomeOptions();
    void noEnabledEntryStillConfirms();
    void selectionAndButtons_data();
    void selectionAndButtons();
    void optionsArePlacedByIndexInTheGrid_data();
    void optionsArePlacedByIndexInTheGrid();
    void borderIsFixed();
    void windowKeepsItsLeastSize();
    void channelOutsideTheTableIsRefused_data();
    void channelOutsideTheTableIsRefused();

private:
    static void enable(int channel, const QList<int> &entries);
    static QRadioButton *option(const frmGasSel &dialog, int i)
    {
        // Widgets are found by object name, so option 3 is "optGasList_3". findChild gives null
        // when no child has that name, and the callers use the result unchecked.
        return dialog.findChild<QRadioButton *>(QStringLiteral("optGasList_%1").arg(i));
    }
    static QPushButton *button(const frmGasSel &dialog, int i)
    {
        return dialog.findChild<QPushButton *>(QStringLiteral("cmdGasSel_%1").arg(i));
    }
};

// Adds to the entries already enabled and clears none. Each index gets its own values, so a
// mixed-up entry shows in the caption: entry 3 becomes "G3", full scale 400, Points 1. Both
// indexes must lie inside the table.
void TestFrmGasSel::enable(int channel, const QList<int> &entries)
{
    for (const int j : entries) {
        GasListEntry &entry = Globals::ChgGasList[std::size_t(channel)][std::size_t(j)];
        entry.Enabled = true;
        entry.setName(QStringLiteral("G%1").arg(j));
        entry.setUnit(QStringLiteral("ppm"));
        entry.FullScale = float(100 * (j + 1));
        entry.Points = qint16(j % 2);
    }
}

void TestFrmGasSel::init()
{
    // Runs before every test function and every data row, so entries enabled by one case can't
    // appear as options in the next.
    for (auto &entries : Globals::ChgGasList)
        entries.fill(GasListEntry());
}

void TestFrmGasSel::loadSelectsNothing()
{
    frmGasSel dialog;
    QCOMPARE(dialog.Flags(), qint16(0));
    QCOMPARE(dialog.SelNum(), qint16(-1));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Gas Select"));
    QCOMPARE(dialog.findChild<QGroupBox *>(QStringLiteral("fraGasSel"))->title(), QStringLiteral("Select List"));
    QCOMPARE(button(dialog, 0)->text(), QStringLiteral("OK"));
    QCOMPARE(button(dialog, 1)->text(), QStringLiteral("Cancel"));
}

void TestFrmGasSel::enabledEntriesBecomeOptions()
{
    // Entry 8 is enabled too, yet the loop below expects options 0 and 3 alone to show.
    enable(2, {0, 3, 8});
    frmGasSel dialog;
    dialog.setGasNo(2);
    // isVisible is false for children of a hidden window, so the dialog has to be shown before its
    // options are checked.
    dialog.show();
    for (int j = 0; j < frmGasSel::kOptionCount; ++j)
        QCOMPARE(option(dialog, j)->isVisible(), j == 0 || j == 3);
    const GasListEntry &entry = Globals::ChgGasList[2][3];
    QCOMPARE(option(dialog, 3)->text(),
             modGasCommon::MakeGasCaption(entry.Name(), entry.Unit(), entry.FullScale, entry.Points));
}

void TestFrmGasSel::noEnabledEntryStillConfirms()
{
    frmGasSel dialog;
    dialog.setGasNo(1);
    dialog.show();
    for (int j = 0; j < frmGasSel::kOptionCount; ++j)
        QVERIFY(!option(dialog, j)->isVisible());
    QTest::mouseClick(button(dialog, 0), Qt::LeftButton);
    // Flags turns from 0 to -1 on OK even though SelNum still says that nothing is chosen, so a
    // caller must look at both.
    QCOMPARE(dialog.Flags(), qint16(-1));
    QCOMPARE(dialog.SelNum(), qint16(-1));
    QVERIFY(!dialog.isVisible());
}

void TestFrmGasSel::selectionAndButtons_data()
{
    QTest::addColumn<int>("buttonIndex");
    QTest::addColumn<int>("flags");
    QTest::newRow("OK") << 0 << -1;
    QTest::newRow("Cancel") << 1 << 0;
}

void TestFrmGasSel::selectionAndButtons()
{
    QFETCH(int, buttonIndex);
    QFETCH(int, flags);
    enable(0, {0, 1, 2});
    frmGasSel dialog;
    dialog.setGasNo(0);
    dialog.show();
    QTest::mouseClick(option(dialog, 2), Qt::LeftButton);
    QCOMPARE(dialog.SelNum(), qint16(2));
    QTest::mouseClick(option(dialog, 1), Qt::LeftButton);
    QCOMPARE(dialog.SelNum(), qint16(1));
    QTest::mouseClick(button(dialog, buttonIndex), Qt::LeftButton);
    QCOMPARE(int(dialog.Flags()), flags);
    // The last click on an option wins, and Cancel does not take it back: SelNum stays 1 for both
    // buttons, and Flags alone tells them apart.
    QCOMPARE(dialog.SelNum(), qint16(1));
    QVERIFY(!dialog.isVisible());
}

void TestFrmGasSel::optionsArePlacedByIndexInTheGrid_data()
{
    QTest::addColumn<QList<int>>("enabled");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QList<int>>("designPlaced"); // options left at their design place
    // Three gases: one row of three; options 0 to 2 are placed (1 hidden), 5 keeps its place.
    QTest::newRow("entries 0, 2 and 5") << QList<int>{0, 2, 5} << 1 << 3 << QList<int>{3, 4, 5, 6, 7};
    // Two rows of four make cells 0 to 7, so option 7 is placed as well, though hidden.
    QTest::newRow("seven entries") << QList<int>{0, 1, 2, 3, 4, 5, 6} << 2 << 4 << QList<int>{};
    QTest::newRow("five entries") << QList<int>{0, 1, 2, 3, 4} << 2 << 3 << QList<int>{6, 7};
}

void TestFrmGasSel::optionsArePlacedByIndexInTheGrid()
{
    QFETCH(QList<int>, enabled);
    QFETCH(int, rows);
    QFETCH(int, columns);
    QFETCH(QList<int>, designPlaced);
    enable(4, enabled);
    frmGasSel dialog;
    dialog.setGasNo(4);
    dialog.show();
    // The design's size, as high as the layout takes at least.
    QCOMPARE(dialog.size(), QSize(twips::toPixelsX(6690), twips::toPixelsY(2500)));

    const double w = twips::fromPixelsX(dialog.width());
    const double h = twips::fromPixelsY(dialog.height());
    const double buttonHeight = twips::fromPixelsY(button(dialog, 0)->height());
    // The 180 twips are the gaps of 90 above and below the buttons.
    const double frameHeight = h - buttonHeight - 180;
    QCOMPARE(dialog.findChild<QGroupBox *>(QStringLiteral("fraGasSel"))->geometry(),
             twips::toPixels(0, 0, w, frameHeight));
    // With w at 6690 this gives 3210, so Cancel starts at 3390 and ends at 6600, 90 short of the
    // right edge.
    const double buttonWidth = std::lround((w - 90) / 2 - 90);
    QCOMPARE(button(dialog, 1)->geometry(),
             twips::toPixels(buttonWidth + 90 + 90, frameHeight + 90, buttonWidth, buttonHeight));

    // The extra tenth of a column makes room for the left inset of 60. Three columns in 6690 give
    // cells of about 2158, the last ending near 6534.
    const double cell = w / (columns + 0.1);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const int index = c + r * columns;
            if (index >= frmGasSel::kOptionCount)
                continue;
            QRadioButton *placed = option(dialog, index);
            // Rows stand a third of the frame apart however many the grid has. The height is taken
            // from the option itself, so it is not checked here.
            QCOMPARE(placed->geometry(), twips::toPixels(cell * c + 60, frameHeight / 3 * r + 240, cell,
                                                         twips::fromPixelsY(placed->height())));
        }
    }
    // The design place of option 5 is 1560,720; of 6 2760,720; of 7 4080,720; of 3 4961,240.
    const QHash<int, QPoint> design{
        {3, {4961, 240}}, {4, {120, 720}}, {5, {1560, 720}}, {6, {2760, 720}}, {7, {4080, 720}}};
    for (const int index : designPlaced)
        QCOMPARE(option(dialog, index)->pos(),
                 QPoint(twips::toPixelsX(design[index].x()), twips::toPixelsY(design[index].y())));
}

// Its border is fixed: it asks for no button but the title, and the window manager can make it
// neither smaller nor larger than its design, from the moment the window system first maps it.
void TestFrmGasSel::borderIsFixed()
{
    frmGasSel dialog;
    // Must be created before show, as it watches the first showing.
    const BorderAtFirstShow atFirstShow(dialog);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(atFirstShow.notFixed(), QString());
    QCOMPARE(borderNotFixed(dialog), QString());
    QVERIFY(!(dialog.windowFlags() & Qt::WindowCloseButtonHint));
}

void TestFrmGasSel::windowKeepsItsLeastSize()
{
    frmGasSel dialog;
    dialog.show();
    dialog.resize(20, 20);
    QTRY_VERIFY(dialog.width() >= twips::toPixelsX(3000));
    QTRY_VERIFY(dialog.height() >= twips::toPixelsY(2500));
}

void TestFrmGasSel::channelOutsideTheTableIsRefused_data()
{
    QTest::addColumn<int>("channel");
    QTest::newRow("-1") << -1;
    QTest::newRow("5") << 5;
}

void TestFrmGasSel::channelOutsideTheTableIsRefused()
{
    QFETCH(int, channel);
    frmGasSel dialog;
    // A valid channel is set first, so the last check can show that a refused one leaves it in
    // place.
    dialog.setGasNo(3);
    QVERIFY_THROWS_EXCEPTION(Failure, dialog.setGasNo(qint16(channel)));
    QCOMPARE(dialog.GasNo(), qint16(3));
}

KV_TEST_MAIN(TestFrmGasSel)
#include "tst_frmgassel.moc"
