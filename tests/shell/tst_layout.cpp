/*
 * Runs the main window's layout pass on a LayoutFixture and compares the result with tables of
 * expected numbers: where controls stand, which of them are shown and how wide grid columns
 * become. The tests follow one path: build a fixture, choose the language and the visible page,
 * set the page's state, run the pass, read the widgets back. That order matters, because the pass
 * acts on the state it finds in the window. QtTest feeds the rows of each _data function one at a
 * time to the function of the same name. Places are compared in twips and column widths in pixels,
 * so the numbers hold only at the dpi that main() sets before Qt starts.
 */
#include "LayoutFixture.h"

#include "core/TextResources.h"
#include "pages/BrowsePage.h"
#include "pages/DownloadPage.h"
#include "pages/HistoryPage.h"
#include "pages/InstrumentsPage.h"
#include "pages/LogPage.h"
#include "pages/OptionPage.h"
#include "platform/ControlPlace.h"
#include "platform/FlexGrid.h"
#include "platform/twips.h"
#include "shell/frmMainLayout.h"
#include "support/CutTexts.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QtTest>

using modMain::TextLanguage;

// The main window's layout pass: the places of the page frames, the page-button column and the
// controls of each page, for two window sizes and both text tables, at 96 dpi (15 twips a pixel).
// The expected places were worked out from the layout's formulas with every placed value read
// back in whole pixels, as the window does.
class tst_Layout : public QObject
{
    Q_OBJECT

private:
    // The window's client sizes in pixels: a small one, 11640 x 9840 twips (below the main window's
    // least size: the pass lays out whatever size it is given), and a larger one.
    static QSize windowSize(int which) { return which == 0 ? QSize(776, 656) : QSize(1200, 900); }

    // Prepares a page's state before a pass: which view, frame or list the row is about.
    static void applySetup(LayoutFixture &window, const QString &setup)
    {
        // A setup name that matches no branch, such as the empty string or "nobump", changes
        // nothing here and leaves the page as the fixture built it. controlRectangles turns
        // "nobump" into a flag of the pass instead.
        BrowsePage &browse = *window.pages.browse;
        if (setup == QLatin1String("table")) {
            browse.optBrowse[0]->setChecked(true);
        } else if (setup == QLatin1String("graph+summary")) {
            browse.optBrowse[1]->setChecked(true);
            browse.vfgSummary->show();
        } else if (setup == QLatin1String("none+summary")) {
            // Shows the summary without choosing either view, so this setup relies on a fresh
            // fixture in which neither option button is checked.
            browse.vfgSummary->show();
        } else if (setup == QLatin1String("calibration")) {
            // The pass picks the Option page's variant by which of these two frames is shown, so
            // one has to be hidden when the other appears. No setup name switches back; a test
            // that needs the settings frame again must do it by hand.
            window.pages.option->fraOption[1]->hide();
            window.pages.option->fraOption[2]->show();
        }
    }

    // Sets the size and lays out in one step. The LayoutState is new on each call, so from one
    // pass to the next only the widgets themselves carry anything over, which the tests that run
    // two passes on one window depend on.
    static void runPass(LayoutFixture &window, int size, bool noBumpHistory = false)
    {
        window.form.resize(windowSize(size));
        frmMainLayout::LayoutState state;
        state.NoBumpHistory = noBumpHistory;
        frmMainLayout::Form_Resize(window.parts(), state);
    }

    static QRect twipsRect(const QWidget *control)
    {
        // The QRect only carries four numbers in twips: left, top, width and height. Compare it
        // through those accessors or as a whole; its right() and bottom() are one less than left
        // plus width and top plus height.
        return QRect(place::Left(control), place::Top(control), place::Width(control), place::Height(control));
    }

    // Reads the widths back in pixels, although the tests set them in twips: a column set to 1500
    // reads back as 1500 / 15 = 100.
    static QList<int> pixelWidths(const FlexGrid &grid)
    {
        QList<int> widths;
        for (int col = 0; col < grid.Cols(); ++col)
            widths << grid.columnWidth(col);
        return widths;
    }

    // The part of a control that its frame, its page and the window let it paint, in its own
    // coordinates.
    static QRect paintablePart(const QWidget &control)
    {
        QRect part = control.rect();
        // Climbs from the parent to the top-level window and clips at each step. mapFrom gives the
        // container's top left corner in the control's coordinates, so all the rectangles
        // intersected here share one origin. The result equals control.rect() only if no container
        // cuts anything off.
        for (const QWidget *container = control.parentWidget(); container; container = container->parentWidget())
            part &= QRect(control.mapFrom(container, QPoint(0, 0)), container->size());
        return part;
    }

    // Takes the tables' language number: 0 is English, any other value Japanese. The tests call it
    // before the pass, as some column widths depend on the language.
    static void setLanguage(int language)
    {
        modMain::setTextLanguage(language == 0 ? TextLanguage::English : TextLanguage::Japanese);
    }

private slots:
    // QtTest runs this first and skips the test functions if it fails. That is wanted, since each
    // expected place in the tables is a multiple of 15 twips and would be wrong at another scale.
    void initTestCase() { QCOMPARE(twips::perPixelX(), 15.0); }

    void controlRectangles_data()
    {
        // The columns are filled by position, so their order and types must match the values
        // streamed into addRow at the end of this function and the QFETCH types in
        // controlRectangles.
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QRect>("expected"); // twips; -1 where the value is not checked

        struct Row
        {
            // The size is an index for windowSize() and the page an index for showOnly(). A -1
            // given to QRect as a left, top, width or height comes back unchanged from the
            // matching accessor, which lets it mark a value to skip.
            int size;
            int page;
            const char *setup;
            const char *control;
            QRect expected;
        };
        // Neighbouring rows can be checked against each other. At the small size the page frame is
        // 10005 wide, the button column starts 120 further at 10125, and 10125 + 1395 + 120 gives
        // the window's 11640. The buttons are 1260 high with gaps of 120, so the seventh stands at
        // 180 + 6 * 1380 = 8460. On the history page the upper frame ends at 120 + 4770 = 4890,
        // where the lower one begins, and that one ends at the page's height, 9660.
        const Row rows[] = {
            // Page frames, the visible one and a hidden one, and the page-button column.
            {0, 0, "", "fraMenu_0", {0, 120, 10005, 9660}},
            {0, 0, "", "fraMenu_5", {0, 120, 10005, 9660}},
            {1, 2, "", "fraMenu_6", {0, 120, 15600, 13320}},
            {0, 0, "", "cmdInst_0", {10125, 180, 1395, 1260}},
            {0, 0, "", "cmdInst_6", {10125, 8460, 1395, 1260}},
            {1, 0, "", "cmdInst_0", {15720, 180, 2160, 1785}},
            {1, 0, "", "cmdInst_6", {15720, 11610, 2160, 1785}},
            // Download page.
            {0, 0, "", "fraDown_0", {120, 240, 6000, 615}},
            {0, 0, "", "shpStatus_2", {3000, 240, 195, 195}},
            {0, 0, "", "lblStatus_8", {3255, 240, -1, -1}},
            {0, 0, "", "rtbLog", {120, -1, 6000, 5310}},
            {0, 0, "", "fraDown_1", {6180, 240, 3765, 1095}},
            {0, 0, "", "fraDown_2", {6180, 1335, 3765, 8205}},
            {0, 0, "", "cmdDown_0", {120, 240, 3525, 810}},
            {0, 0, "", "cmdDown_4", {120, 3960, 3525, 810}},
            {0, 0, "", "cmdInportDat", {120, 5820, 3525, 810}},
            // The third automatic-mode box stands under the second, 60 below it.
            {0, 0, "", "chkAutoLoad_1", {120, 525, 3525, 225}},
            {0, 0, "", "chkAutoLoad_2", {120, 810, 3525, 225}},
            {1, 0, "", "chkAutoLoad_2", {120, 810, 5760, 225}},
            {1, 0, "", "fraDown_0", {120, 240, 9360, 615}},
            {1, 0, "", "shpStatus_2", {4680, 240, 195, 195}},
            {1, 0, "", "rtbLog", {120, -1, 9360, 7320}},
            {1, 0, "", "fraDown_1", {9540, 240, 6000, 1095}},
            {1, 0, "", "fraDown_2", {9540, 1335, 6000, 11865}},
            {1, 0, "", "cmdDown_4", {120, 5580, 5760, 1215}},
            {1, 0, "", "cmdInportDat", {120, 8250, 5760, 1215}},
            // Instruments page.
            // At the small size the identity frame is wider than a quarter of the page: it holds its
            // rows (identityBoxesHoldTheWidestSerialNo).
            {0, 1, "", "fraInst", {120, 240, -1, 5310}},
            {0, 1, "", "vfgInst", {-1, 360, -1, 2535}},
            {0, 1, "", "vfgBump", {-1, 3015, -1, 2535}},
            {0, 1, "", "vfgInstSensor", {120, 5670, 9765, 3750}},
            {1, 1, "", "fraInst", {120, 240, 3900, 7320}},
            {1, 1, "", "vfgBump", {4140, 4020, 11340, 3540}},
            {1, 1, "", "vfgInstSensor", {120, 7680, 15360, 5400}},
            // Log In/Out page; cmdLogInst keeps its design place.
            {0, 2, "", "tvwLog", {120, 240, 3495, 7245}},
            {0, 2, "", "fraLog", {120, 7485, 3495, 2055}},
            {0, 2, "", "lvwLog", {3735, 240, 6150, 4050}},
            {0, 2, "", "vfgLog", {3735, 4410, 6150, 4050}},
            {0, 2, "", "cmdDetail", {5265, 8700, 2955, 720}},
            {0, 2, "", "chkRawData", {8325, 8700, -1, 465}}, // as wide as its caption
            {0, 2, "", "cmdLogInst", {5160, 4800, 1935, 375}},
            {1, 2, "", "fraLog", {120, 10230, 5460, 2970}},
            {1, 2, "", "cmdDetail", {8100, 11790, 4695, 1290}},
            {1, 2, "", "chkRawData", {12900, 11790, -1, 465}},
            {1, 2, "", "cmdLogInst", {5160, 4800, 1935, 375}},
            // Data view page, table view without summary.
            {0, 3, "table", "optBrowse_1", {1095, 240, -1, 255}}, // as wide as its caption
            {0, 3, "table", "chkEvent", {-1, 240, -1, 255}},
            {0, 3, "table", "vfgBrowse", {120, 615, 9765, 8925}},
            {0, 3, "table", "tzkGraph", {120, 615, 9765, 7965}},
            {0, 3, "table", "chkBrowse_0", {1425, 8700, -1, -1}},
            {0, 3, "table", "chkBrowse_5", {8580, 8700, -1, -1}},
            {0, 3, "table", "cmdBrowse_4", {8715, 240, 1170, 255}},
            {0, 3, "table", "cmdBrowse_3", {7305, 240, 1170, 255}},
            {0, 3, "table", "cmdBrowse_2", {6135, 240, 1170, 255}},
            {0, 3, "table", "cmdBrowse_0", {4965, 240, 1170, 255}},
            {1, 3, "table", "vfgBrowse", {120, 615, 15360, 12585}},
            {1, 3, "table", "chkBrowse_0", {2235, 12360, -1, -1}},
            {1, 3, "table", "cmdBrowse_4", {13635, 240, 1845, 255}},
            {1, 3, "table", "cmdBrowse_0", {7860, 240, 1845, 255}},
            // Data view page, graph view under the summary, and the summary alone.
            {0, 3, "graph+summary", "vfgSummary", {120, 615, 9765, 2895}},
            {0, 3, "graph+summary", "tzkGraph", {120, 3630, 9765, 4950}},
            {1, 3, "graph+summary", "vfgSummary", {120, 615, 15360, 3990}},
            {1, 3, "graph+summary", "tzkGraph", {120, 4725, 15360, 7515}},
            {0, 3, "none+summary", "vfgSummary", {120, 615, 9765, 7725}},
            {1, 3, "none+summary", "vfgSummary", {120, 615, 15360, 10650}},
            // Calibration History page with bump-test history.
            {0, 4, "", "fraMenu41", {0, 120, 10005, 4770}},
            {0, 4, "", "optHistory_0", {60, 240, 2505, 255}},
            {0, 4, "", "optHistory_2", {5310, 240, 2505, 255}},
            {0, 4, "", "vfgHistory", {60, 555, 9885, 4155}},
            {0, 4, "", "cmdLastCal", {8535, 240, 1410, 255}},
            {0, 4, "", "fraMenu42", {0, 4890, 10005, 4770}},
            {0, 4, "", "optBumpHistory_1", {2685, 240, 2505, 255}},
            {0, 4, "", "vfgBumpHistory", {60, 555, 9885, 4155}},
            {1, 4, "", "fraMenu41", {0, 120, 15600, 6600}},
            {1, 4, "", "vfgHistory", {60, 555, 15480, 5985}},
            {1, 4, "", "cmdLastBump", {13335, 240, 2205, 255}},
            {1, 4, "", "fraMenu42", {0, 6720, 15600, 6600}},
            // Calibration History page without bump-test history.
            {0, 4, "nobump", "fraMenu41", {0, 120, 10005, 9540}},
            {0, 4, "nobump", "vfgHistory", {60, 555, 9885, 8925}},
            {1, 4, "nobump", "fraMenu41", {0, 120, 15600, 13200}},
            {1, 4, "nobump", "vfgHistory", {60, 555, 15480, 12585}},
            // Option page, settings variant.
            {0, 5, "", "fraOption_0", {120, 240, 3000, 6765}},
            {0, 5, "", "fraOption_1", {3240, 240, 6525, 6270}},
            {0, 5, "", "cmdOption_0", {3240, 6630, 1560, 375}},
            {0, 5, "", "cmdOption_2", {6600, 6630, 1560, 375}},
            {0, 5, "", "vfgOption", {120, 7125, 9765, 2295}},
            {1, 5, "", "fraOption_0", {120, 240, 4680, 9330}},
            {1, 5, "", "fraOption_1", {4920, 240, 10440, 8835}},
            {1, 5, "", "cmdOption_2", {10140, 9195, 2490, 375}},
            {1, 5, "", "vfgOption", {120, 9690, 15360, 3390}},
            // Option page, calibration variant.
            {0, 5, "calibration", "fraOption_2", {3240, 240, 6525, 6765}},
            {0, 5, "calibration", "vfgCal", {120, 240, 6285, 4740}},
            {0, 5, "calibration", "cmdCal_0", {120, 5100, 1950, 1545}},
            {0, 5, "calibration", "cmdCal_1", {2100, 5100, 1950, 1545}},
            {0, 5, "calibration", "cmdCal_2", {4065, 5100, 1950, 1545}},
            {1, 5, "calibration", "fraOption_2", {4920, 240, 10440, 9330}},
            {1, 5, "calibration", "cmdCal_2", {6690, 6885, 3165, 2325}},
            // Time page; the check-box frame and the export button keep their design places.
            {0, 6, "", "cmbSerial", {120, 360, 3135, 345}},
            {0, 6, "", "vfgTimeSummary", {120, 1200, 9765, 8340}},
            {0, 6, "", "Frame1", {3750, 0, 7590, 1095}},
            {0, 6, "", "cmdSave", {360, 720, 975, 375}},
            {1, 6, "", "vfgTimeSummary", {120, 1200, 15360, 12000}},
            {1, 6, "", "cmdSave", {360, 720, 975, 375}},
        };
        // Each row is run in both languages with the same expected numbers, so a value that
        // depends on a text's width cannot be given here and has to stay -1, as for the controls
        // that are as wide as their captions.
        for (int language = 0; language < 2; ++language) {
            for (const Row &row : rows) {
                // The row's name holds language, size, control and setup but not the page number.
                // A new row needs a combination of these that is not in the table yet, or a
                // failure report cannot tell the two apart.
                QTest::addRow("%s %s %s %s", language == 0 ? "EN" : "JP", row.size == 0 ? "small" : "large",
                              row.control, row.setup)
                    << language << row.size << row.page << QString::fromLatin1(row.setup)
                    << QString::fromLatin1(row.control) << row.expected;
            }
        }
    }

    void controlRectangles()
    {
        QFETCH(int, language);
        QFETCH(int, size);
        QFETCH(int, page);
        QFETCH(QString, setup);
        QFETCH(QString, control);
        QFETCH(QRect, expected);

        // A new window for each row, so no place or visibility left by an earlier row can make a
        // later one pass.
        LayoutFixture window;
        setLanguage(language);
        // The page has to be the visible one before the pass runs, because the pass lays out the
        // controls of the first visible page only; see firstVisiblePageWins.
        window.showOnly(page);
        applySetup(window, setup);
        runPass(window, size, setup == QLatin1String("nobump"));

        const QRect actual = twipsRect(window.control(control));
        // Compared value by value so that those marked -1 can be left out. QCOMPARE leaves the
        // function at the first mismatch, so a report names only the first wrong value of a row.
        if (expected.left() >= 0)
            QCOMPARE(actual.left(), expected.left());
        if (expected.top() >= 0)
            QCOMPARE(actual.top(), expected.top());
        if (expected.width() >= 0)
            QCOMPARE(actual.width(), expected.width());
        if (expected.height() >= 0)
            QCOMPARE(actual.height(), expected.height());
    }

    void columnWidths_data()
    {
        // The expected widths follow the grid's own width. The summary grid is 9765 / 15 = 651
        // pixels wide at the small size and 1024 at the large one; its first column is 169 and
        // 266, about 26 percent each time. When a grid's place changes in controlRectangles_data,
        // its widths here change with it.
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("grid");
        QTest::addColumn<int>("cols");
        QTest::addColumn<QList<int>>("widths"); // pixels; a kept column stays at 100

        using L = QList<int>;
        // These numbers must stay in step with setLanguage(), which takes 0 for English.
        const int EN = 0;
        const int JP = 1;
        for (int language : {EN, JP}) {
            const char *key = language == EN ? "EN" : "JP";
            QTest::addRow("%s instruments 6", key) << language << 1 << 1 << ""
                                                   << "vfgInst" << 6 << L{144, 189, 91, 91, 91, 100};
            QTest::addRow("%s bump 6", key) << language << 1 << 1 << ""
                                            << "vfgBump" << 6 << L{144, 189, 136, 136, 100, 100};
            // The last column comes out at 7 pixels, and so does the only column in the next row.
            // The test sees this small width because it turns off the stretching that would draw
            // the last column to the grid's edge.
            QTest::addRow("%s sensor 4", key) << language << 0 << 1 << ""
                                              << "vfgInstSensor" << 4 << L{163, 163, 163, 7};
            QTest::addRow("%s sensor 1", key) << language << 0 << 1 << ""
                                              << "vfgInstSensor" << 1 << L{7};
            QTest::addRow("%s log 2", key) << language << 0 << 2 << ""
                                           << "vfgLog" << 2 << L{123, 100};
            QTest::addRow("%s log 6", key) << language << 0 << 2 << ""
                                           << "vfgLog" << 6 << L{82, 82, 82, 82, 82, 82};
            // With eight columns all stay at 100: the pass sets no widths for this grid at that
            // count. The browse grid with 11 columns is the same case. These rows guard against
            // widths meant for one table being forced on another.
            QTest::addRow("%s log 8", key) << language << 0 << 2 << ""
                                           << "vfgLog" << 8 << L{100, 100, 100, 100, 100, 100, 100, 100};
            QTest::addRow("%s browse 10", key) << language << 0 << 3 << "table"
                                               << "vfgBrowse" << 10 << L{33, 124, 98, 98, 98, 98, 98, 98, 98, 100};
            QTest::addRow("%s browse 9 large", key)
                << language << 1 << 3 << "table"
                << "vfgBrowse" << 9 << L{41, 118, 118, 154, 126, 118, 118, 118, 111};
            QTest::addRow("%s browse 11", key)
                << language << 0 << 3 << "table"
                << "vfgBrowse" << 11 << L{100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100};
            QTest::addRow("%s summary 5", key) << language << 0 << 3 << "graph+summary"
                                               << "vfgSummary" << 5 << L{169, 120, 120, 120, 100};
            QTest::addRow("%s summary 2", key) << language << 1 << 3 << "graph+summary"
                                               << "vfgSummary" << 2 << L{266, 100};
            // The calibration list and the bump-test list share their proportions. Here the grid
            // is 9885 / 15 = 659 pixels wide and gets 40 and 155; the next row's grid is 1032 wide
            // and gets 62 and 243, in both cases about 6 and 23.5 percent.
            QTest::addRow("%s history 5", key) << language << 0 << 4 << ""
                                               << "vfgHistory" << 5 << L{40, 155, 155, 155, 100};
            QTest::addRow("%s bump history 5", key) << language << 1 << 4 << ""
                                                    << "vfgBumpHistory" << 5 << L{62, 243, 243, 243, 100};
            QTest::addRow("%s calibration 3", key) << language << 0 << 5 << "calibration"
                                                   << "vfgCal" << 3 << L{126, 42, 126};
            // In the settings variant the calibration grid is hidden, yet its columns are still
            // set, as they are not 100. They do not follow the large window: the widths stay close
            // to those of the small one, because the grid itself is not resized while its frame is
            // hidden.
            QTest::addRow("%s calibration hidden", key) << language << 1 << 5 << ""
                                                        << "vfgCal" << 3 << L{125, 42, 125};
        }
        // Rows from here on are tied to one language. Where both are given the widths differ: the
        // log grid with five columns gets 103 and three times 72 in English, but four times 82 in
        // Japanese.
        QTest::addRow("EN instruments 5") << EN << 1 << 1 << ""
                                          << "vfgInst" << 5 << L{144, 189, 91, 91, 100};
        QTest::addRow("EN bump 5") << EN << 1 << 1 << ""
                                   << "vfgBump" << 5 << L{144, 189, 91, 100, 100};
        QTest::addRow("EN log 5") << EN << 0 << 2 << ""
                                  << "vfgLog" << 5 << L{103, 72, 72, 72, 100};
        QTest::addRow("JP log 5") << JP << 0 << 2 << ""
                                  << "vfgLog" << 5 << L{82, 82, 82, 82, 100};
        QTest::addRow("EN log 5 large") << EN << 1 << 2 << ""
                                        << "vfgLog" << 5 << L{163, 114, 114, 114, 100};
        QTest::addRow("JP log 5 large") << JP << 1 << 2 << ""
                                        << "vfgLog" << 5 << L{130, 130, 130, 130, 100};
        QTest::addRow("EN alarm points 7") << EN << 0 << 5 << ""
                                           << "vfgOption" << 7 << L{98, 92, 92, 92, 92, 92, 7};
        QTest::addRow("JP alarm points 7") << JP << 0 << 5 << ""
                                           << "vfgOption" << 7 << L{85, 94, 94, 94, 94, 94, 7};
        QTest::addRow("EN alarm points 7 large") << EN << 1 << 5 << ""
                                                 << "vfgOption" << 7 << L{154, 145, 145, 145, 145, 145, 7};
        QTest::addRow("JP alarm points 7 large") << JP << 1 << 5 << ""
                                                 << "vfgOption" << 7 << L{133, 148, 148, 148, 148, 148, 7};
        QTest::addRow("EN alarm points 2") << EN << 0 << 5 << ""
                                           << "vfgOption" << 2 << L{98, 7};
    }

    void columnWidths()
    {
        QFETCH(int, language);
        QFETCH(int, size);
        QFETCH(int, page);
        QFETCH(QString, setup);
        QFETCH(QString, grid);
        QFETCH(int, cols);
        QFETCH(QList<int>, widths);

        LayoutFixture window;
        setLanguage(language);
        window.showOnly(page);
        applySetup(window, setup);
        auto *flexGrid = window.control<FlexGrid>(grid);
        // The widths the pass sets, without a page's last column drawn to the grid's edge.
        flexGrid->setExtendLastCol(false);
        // The columns must exist before their widths can be set, and both must be done before the
        // pass, which chooses its widths by the number of columns.
        flexGrid->setCols(cols);
        for (int col = 0; col < cols; ++col)
            flexGrid->setColWidth(col, 1500); // 100 pixels where the pass keeps a width
        if (grid == QLatin1String("vfgBump")) {
            // The bump-test grid's widths go by the number of columns of the calibration grid.
            window.control<FlexGrid>(QStringLiteral("vfgInst"))->setCols(cols);
        }
        runPass(window, size);
        // Compares the whole list, so a column the pass should leave alone is checked too: it must
        // still have the 100 pixels given above.
        QCOMPARE(pixelWidths(*flexGrid), widths);
    }

    // The identity boxes of the download and Instruments pages show the widest serial number whole,
    // their frames widening as far as they must; the Instruments page's grids give way to its frame.
    void identityBoxesHoldTheWidestSerialNo_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("size");
        QTest::newRow("download page, small") << 0 << 0;
        QTest::newRow("download page, large") << 0 << 1;
        QTest::newRow("Instruments page, small") << 1 << 0;
        QTest::newRow("Instruments page, large") << 1 << 1;
    }

    void identityBoxesHoldTheWidestSerialNo()
    {
        QFETCH(int, page);
        QFETCH(int, size);
        LayoutFixture window;
        window.showOnly(page);
        const QStringList boxes = page == 0 ? QStringList{"lblStatus_5", "lblStatus_6", "lblStatus_7"}
                                            : QStringList{"lblInst_3", "lblInst_4", "lblInst_5"};
        // Twenty characters, nearly all W and M, which are the widest letters in ordinary
        // proportional fonts. The text has to be in place before the pass, since the frames are
        // widened to fit it.
        for (const QString &box : boxes)
            window.control<QLabel>(box)->setText(QStringLiteral("WWWWWWWWWWMMMMMMMMM8"));
        window.form.show();
        runPass(window, size);
        // A second pass finds the boxes wide enough and changes nothing.
        const QRect frame = twipsRect(window.control(page == 0 ? "fraDown3Ceneter" : "fraInstCeneter"));
        runPass(window, size);
        QCOMPARE(twipsRect(window.control(page == 0 ? "fraDown3Ceneter" : "fraInstCeneter")), frame);

        QStringList cut;
        // Looks for cut texts in the whole window but keeps only those under the identity frame of
        // the page being tested, so a cut text elsewhere does not fail this test.
        for (const QString &line : cuttexts::find(window.form)) {
            if (line.contains(page == 0 ? "fraDown_3/" : "fraInst/"))
                cut << line;
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
        if (page == 1) {
            const QWidget *identity = window.control("fraInst");
            // A quarter of the page is the frame's least width, not its exact one. At the large
            // size that is 15600 / 4 = 3900; a long serial number may push it further.
            QVERIFY(place::Width(identity) >= place::Width(window.pages.fraMenu(1)) / 4);
            // Both grids must start 120 twips to the right of the frame, however wide it became.
            // With a frame at 120 that is 3900 wide, that is 120 + 3900 + 120 = 4140.
            for (const char *grid : {"vfgInst", "vfgBump"})
                QCOMPARE(place::Left(window.control(grid)), place::Left(identity) + place::Width(identity) + 120);
        }
    }

    void gridsWithoutColumns()
    {
        // One window goes through all pages in turn, with the summary shown on the data view page
        // so that its grid is laid out as well. The test mainly asks that the passes finish; the
        // last check shows that the sensor grid has no columns and that the pass added none.
        LayoutFixture window;
        for (int page = 0; page < MainPages::count; ++page) {
            window.showOnly(page);
            applySetup(window, page == 3 ? QStringLiteral("graph+summary") : QString());
            runPass(window, 0);
        }
        QCOMPARE(window.pages.instruments->vfgInstSensor->Cols(), 0);
    }

    void minimizedWindowIsLeftAlone()
    {
        // Calls Form_Resize directly, because runPass would resize the window first. The second
        // half makes the same call on the restored window, which shows that the pass does place
        // the frame when the window is not minimized.
        LayoutFixture window;
        window.form.resize(900, 700);
        window.form.setWindowState(Qt::WindowMinimized);
        const QRect before = window.pages.fraMenu(0)->geometry();
        frmMainLayout::Form_Resize(window.parts(), {});
        QCOMPARE(window.pages.fraMenu(0)->geometry(), before);
        window.form.setWindowState(Qt::WindowNoState);
        frmMainLayout::Form_Resize(window.parts(), {});
        QCOMPARE(place::Top(window.pages.fraMenu(0)), 120);
    }

    void noPageVisible()
    {
        LayoutFixture window;
        // No page has the index -1, so none is visible. The frames and the button column are still
        // placed, even for page 6, while the controls inside the pages stay where they were.
        window.showOnly(-1);
        const QRect tree = window.pages.log->tvwLog->geometry();
        runPass(window, 0);
        QCOMPARE(window.pages.log->tvwLog->geometry(), tree);
        QCOMPARE(twipsRect(window.pages.fraMenu(6)), QRect(0, 120, 10005, 9660));
        QCOMPARE(place::Top(window.cmdInst[6]), 8460);
    }

    void firstVisiblePageWins_data()
    {
        QTest::addColumn<QList<int>>("shown");
        QTest::addColumn<QString>("laidOut"); // a control that only its page's layout moves
        QTest::newRow("all, before the first activation") << QList<int>{0, 1, 2, 3, 4, 5, 6} << "cmdDown_0";
        QTest::newRow("download and Option") << QList<int>{0, 5} << "cmdDown_0";
        QTest::newRow("history before Option") << QList<int>{4, 5} << "vfgHistory";
        QTest::newRow("Option before Time") << QList<int>{5, 6} << "vfgOption";
        QTest::newRow("Time alone") << QList<int>{6} << "vfgTimeSummary";
    }

    void firstVisiblePageWins()
    {
        QFETCH(QList<int>, shown);
        QFETCH(QString, laidOut);
        LayoutFixture window;
        // Sets each frame by itself because showOnly() cannot leave several pages visible at once,
        // which is what this test is about.
        for (int page = 0; page < MainPages::count; ++page)
            window.pages.fraMenu(page)->setVisible(shown.contains(page));
        // One control from each of pages 0, 4, 5 and 6. Their places are noted before the pass, so
        // the test can tell which page was laid out by which control moved.
        const QStringList markers{"cmdDown_0", "vfgHistory", "vfgOption", "vfgTimeSummary"};
        QMap<QString, QRect> before;
        for (const QString &name : markers)
            before[name] = window.control(name)->geometry();
        runPass(window, 1);
        // Checks both directions: the marker of the winning page must have moved and the other
        // three must not. This needs a window size at which the winning marker's new place differs
        // from its starting one.
        for (const QString &name : markers)
            QCOMPARE(window.control(name)->geometry() != before[name], name == laidOut);
    }

    void hiddenTimeButtonKeepsItsSlot()
    {
        LayoutFixture window;
        window.cmdInst[6]->hide();
        runPass(window, 1);
        // The same place as in controlRectangles_data for a visible button: 180 + 6 * (1785 + 120)
        // = 11610. As the hidden button is placed too, showing it later needs no new pass.
        QCOMPARE(twipsRect(window.cmdInst[6]), QRect(15720, 11610, 2160, 1785));
    }

    void downloadPassHidesTheSuffixBox()
    {
        LayoutFixture window;
        window.showOnly(0);
        window.pages.download->picOptionToTavon->show();
        runPass(window, 0);
        // isHidden() reads the control's own flag. isVisible() would also be false while a parent
        // or the window is not shown, so it could not tell whether the pass hid the box. The other
        // visibility checks use isHidden() for the same reason.
        QVERIFY(window.pages.download->picOptionToTavon->isHidden());
    }

    void instrumentsPassShowsTheBumpGrid()
    {
        LayoutFixture window;
        window.showOnly(1);
        window.pages.instruments->vfgBump->hide();
        runPass(window, 0);
        QVERIFY(!window.pages.instruments->vfgBump->isHidden());
    }

    void browseViews_data()
    {
        // The tag of fraIr decides only in the graph view: true and false, in any of the letter
        // cases used here, show or hide the frame, and an empty or other text leaves it as it was.
        // In the table view and with neither view the frame is hidden even if its tag is "True".
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("irTag");
        QTest::addColumn<bool>("irShownBefore");
        QTest::addColumn<QString>("shown"); // the page's view controls that are visible after the pass

        const QString table = QStringLiteral("vfgBrowse chkEvent chkOutline");
        QTest::newRow("table") << "table"
                               << "True" << true << table;
        QTest::newRow("graph, tag false")
            << "graph+summary"
            << "false" << true << "vfgSummary tzkGraph lblTitle_1 cmbBrowse chkBrowse_0 chkBrowse_6 chkBrowse_7";
        QTest::newRow("graph, tag TRUE")
            << "graph+summary"
            << "TRUE" << false << "vfgSummary tzkGraph lblTitle_1 cmbBrowse fraIr chkBrowse_0 chkBrowse_6 chkBrowse_7";
        QTest::newRow("graph, empty tag keeps it")
            << "graph+summary"
            << "" << true << "vfgSummary tzkGraph lblTitle_1 cmbBrowse fraIr chkBrowse_0 chkBrowse_6 chkBrowse_7";
        QTest::newRow("graph, other tag keeps it")
            << "graph+summary"
            << "yes" << false << "vfgSummary tzkGraph lblTitle_1 cmbBrowse chkBrowse_0 chkBrowse_6 chkBrowse_7";
        QTest::newRow("neither view") << "none+summary"
                                      << "True" << true << "vfgSummary";
    }

    void browseViews()
    {
        QFETCH(QString, setup);
        QFETCH(QString, irTag);
        QFETCH(bool, irShownBefore);
        QFETCH(QString, shown);

        LayoutFixture window;
        window.showOnly(3);
        applySetup(window, setup);
        BrowsePage &page = *window.pages.browse;
        pagecontrols::setTag(page.fraIr, irTag);
        // The starting visibility is set opposite to the expected one where the tag decides, so
        // those rows pass only if the pass really changed it. In the rows that keep it, the same
        // value must come back.
        page.fraIr->setVisible(irShownBefore);
        runPass(window, 0);

        // Only the names in this list are checked. A control named in a row's shown text but not
        // here would be passed over without a failure.
        const QStringList views{"vfgBrowse", "vfgSummary", "tzkGraph",    "chkEvent",    "chkOutline", "lblTitle_1",
                                "cmbBrowse", "fraIr",      "chkBrowse_0", "chkBrowse_6", "chkBrowse_7"};
        const QStringList expected = shown.split(QLatin1Char(' '));
        // The name is part of both compared strings, so that a failure report says which control
        // has the wrong visibility.
        for (const QString &name : views)
            QCOMPARE(name + (window.control(name)->isHidden() ? " hidden" : " shown"),
                     name + (expected.contains(name) ? " shown" : " hidden"));
    }

    void optionCalibrationKeepsTheButtonRow()
    {
        LayoutFixture window;
        window.showOnly(5);
        runPass(window, 1);
        // After the large pass the second button stands at 4920 + 2490 + 120 = 7530. The small
        // pass that follows runs with the calibration frame shown and must leave it there.
        const QRect settingsPlace = twipsRect(window.pages.option->cmdOption[1]);
        applySetup(window, QStringLiteral("calibration"));
        runPass(window, 0);
        QCOMPARE(twipsRect(window.pages.option->cmdOption[1]), settingsPlace);
        window.pages.option->fraOption[2]->hide();
        window.pages.option->fraOption[1]->show();
        runPass(window, 0);
        // Once the settings frame is back, the small pass moves the row again: the first button
        // starts at 3240 and is 1560 wide, and the second follows after a gap of 120, at 4920.
        QCOMPARE(place::Left(window.pages.option->cmdOption[1]), 3240 + 1560 + 120);
    }

    void historyBumpFrameFollowsTheFlag()
    {
        // Both passes run on the same window, so the test also shows that a frame hidden by one
        // pass is brought back by the next when the flag is off.
        LayoutFixture window;
        window.showOnly(4);
        runPass(window, 0, true);
        QVERIFY(window.pages.history->fraMenu42->isHidden());
        runPass(window, 0, false);
        QVERIFY(!window.pages.history->fraMenu42->isHidden());
    }

    void historyListsShowWhole_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QSize>("client"); // pixels
        QTest::addColumn<bool>("noBumpHistory");

        // The least client size, and the client of a window maximised on a laptop's screen and on a
        // full-HD one under a 19-pixel title bar.
        const QSize least(twips::toPixelsX(frmMainLayout::kLeastWidth), twips::toPixelsY(frmMainLayout::kLeastHeight));
        // The heights are the screen heights less the title bar: 768 - 19 = 749 and 1080 - 19 =
        // 1061.
        const QList<std::pair<const char *, QSize>> clients{
            {"least", least}, {"1366x768 maximised", QSize(1366, 749)}, {"1920x1080 maximised", QSize(1920, 1061)}};
        for (int language = 0; language < 2; ++language) {
            for (const auto &[name, client] : clients) {
                for (const bool noBump : {false, true})
                    QTest::addRow("%s %s%s", language == 0 ? "EN" : "JP", name, noBump ? ", no bump history" : "")
                        << language << client << noBump;
            }
        }
    }

    // Each list of the Calibration History page is painted whole, border included, inside the page,
    // the bump-test list under the calibration list. The bump-test list once ran 60 twips past the
    // page's bottom edge, which cut off its lower border.
    void historyListsShowWhole()
    {
        QFETCH(int, language);
        QFETCH(QSize, client);
        QFETCH(bool, noBumpHistory);
        LayoutFixture window;
        setLanguage(language);
        window.showOnly(4);
        // Resizes and calls Form_Resize itself, since runPass knows only the two sizes of
        // windowSize().
        window.form.resize(client);
        window.form.show();
        frmMainLayout::LayoutState state;
        state.NoBumpHistory = noBumpHistory;
        frmMainLayout::Form_Resize(window.parts(), state);

        const HistoryPage &page = *window.pages.history;
        QList<const FlexGrid *> lists{page.vfgHistory};
        if (!noBumpHistory)
            lists << page.vfgBumpHistory;
        // An empty QRect has a bottom of -1, so the first list meets the order check below with
        // any top from 0 on and needs no special case.
        QRect above;
        for (const FlexGrid *list : std::as_const(lists)) {
            // The list's place is relative to its own frame, so it is mapped to the page first.
            // With the small window of controlRectangles the bump-test list would start at 4890 +
            // 555 = 5445 and end at 5445 + 4155 = 9600, within the page's 9660.
            const QRect onPage(list->mapTo(&page, QPoint(0, 0)), list->size());
            QVERIFY2(page.rect().contains(onPage), qPrintable(QDebug::toString(onPage)));
            // The check against the page alone would miss a list cut off by the frame around it.
            // paintablePart also counts that frame and the window.
            QCOMPARE(paintablePart(*list), list->rect());
            // bottom() is the last row of pixels inside the rectangle, so the lists may touch but
            // must not share a row.
            QVERIFY(onPage.top() > above.bottom());
            above = onPage;
        }
    }
};

int main(int argc, char *argv[])
{
    // Must come before the QApplication, which reads the setting as it starts. At 96 dpi a pixel
    // is 1440 / 96 = 15 twips, the scale that initTestCase checks.
    qputenv("QT_FONT_DPI", "96");
    QApplication app(argc, argv);
    testmain::InstallProgramRules();
    tst_Layout test;
    // The arguments go on to QtTest, so a single function or row can be run by name. The result
    // counts the failures and becomes the exit code, with zero meaning that none failed.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_layout.moc"
