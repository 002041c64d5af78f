/*
 * Drives a grid through its public calls, key and mouse events and its signals, then checks texts,
 * formats, widths, merging, sorting, scrolling and editing, often by asking the Qt view and model
 * beneath it. Each test slot builds its own grid, so no cell state passes between tests, and a
 * slot ending in "_data" supplies the rows for the slot it is named after. The edit tests share
 * one path: a shown and active grid, F2 to open the editor, Return, then a run of the event loop
 * before the result is read. Pixel counts rest on 15 twips to a pixel, which main arranges before
 * the application exists and initTestCase checks before the other tests run.
 */
#include "platform/FlexGrid.h"
#include "platform/twips.h"
#include "support/CutTexts.h"
#include "support/EventLoop.h"
#include "support/TestMain.h"
#include "support/WindowSystemInput.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QtTest>

#include <memory>

// The grid stand-in: fixed rows as ordinary cells, the program's format strings, widths in twips,
// merged cells, hidden rows, sorting that never moves the fixed rows, and the edit events.
class tst_FlexGrid : public QObject
{
    Q_OBJECT

private:
    // A grid with one fixed row of captions and the given data rows of one column each.
    static void fillColumn(FlexGrid &grid, const QStringList &texts)
    {
        // Column 0 holds the text to sort by and column 1 the place each text was given in, so
        // that after a sort column 1 tells where every row came from.
        grid.setCols(2);
        // The extra row is the heading in row 0, so text i goes to row i + 1: four texts make five
        // rows, with the texts in rows 1 to 4.
        grid.setRows(int(texts.size()) + 1);
        grid.setTextMatrix(0, 0, QStringLiteral("Value"));
        grid.setTextMatrix(0, 1, QStringLiteral("Order"));
        for (int i = 0; i < texts.size(); ++i) {
            grid.setTextMatrix(i + 1, 0, texts.at(i));
            grid.setTextMatrix(i + 1, 1, QString::number(i));
        }
    }
    // The default first row skips the heading; 0 includes it. A first row at or past the end gives
    // an empty list.
    static QStringList column(const FlexGrid &grid, int col, int firstRow = 1)
    {
        QStringList texts;
        for (int row = firstRow; row < grid.Rows(); ++row)
            texts << grid.TextMatrix(row, col);
        return texts;
    }

    // A shown, active, editable grid of 4 rows and 3 columns with one fixed row and column; cell
    // (r, c) holds "r.c".
    static std::unique_ptr<FlexGrid> editableGrid()
    {
        // A widget can be neither copied nor moved, so the grid is made on the heap and handed to
        // the caller, whose pointer destroys it when the test ends, also when a failed check
        // returns early.
        auto grid = std::make_unique<FlexGrid>();
        grid->setCols(3);
        grid->setRows(4);
        // With the fixed row a new grid has of itself, this leaves the cells (1,1) to (3,2) open
        // to editing.
        grid->setFixedCols(1);
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 3; ++col)
                grid->setTextMatrix(row, col, QStringLiteral("%1.%2").arg(row).arg(col));
        grid->setEditable(FlexGrid::flexEDKbdMouse);
        grid->resize(400, 200);
        grid->show();
        grid->activateWindow();
        // openEditor finds the editor through the application's focus widget, which needs an
        // active window. A failed wait is no more than a warning here because QVERIFY returns
        // without a value and this function has to return the grid.
        if (!QTest::qWaitForWindowActive(grid.get()))
            qWarning("the grid's window did not become active");
        return grid;
    }
    // Opens the editor on (row, col) with F2; the line editor, or nullptr when none opened.
    static QLineEdit *openEditor(FlexGrid &grid, int row, int col)
    {
        // F2 acts on the current cell of the widget with the focus, so both are set before the key
        // is sent.
        grid.setCurrentCell(row, col);
        grid.setFocus();
        QTest::keyClick(&grid, Qt::Key_F2);
        // isEditing is asked first: with no editor open the focus widget is something else. An
        // editor that is not a line edit, such as a choice list, also gives nullptr, so a test of
        // that kind sends F2 itself.
        return grid.isEditing() ? qobject_cast<QLineEdit *>(QApplication::focusWidget()) : nullptr;
    }
    // A window that handles its grid's events in its own members, as the program's windows do,
    // and notes each event it hears, and its own destruction.
    class GridWindow : public QWidget
    {
    public:
        // The list of events belongs to the caller and must outlive the window, which still writes
        // to it from its destructor.
        explicit GridWindow(QStringList &heard) : m_heard(heard)
        {
            grid = new FlexGrid(this);
            auto *layout = new QHBoxLayout(this);
            layout->addWidget(grid);
            // A second widget that can take the focus, so that the focus has somewhere to go
            // inside the window when the grid gives it up.
            layout->addWidget(new QLineEdit(this));
            grid->setCols(3);
            grid->setRows(4);
            grid->setEditable(FlexGrid::flexEDKbd);
            // Connected to the window's own members with the window as receiver. Qt cuts such
            // connections in the QObject destructor, but deletes child widgets earlier, in the
            // QWidget destructor; an event sent by the grid in between would reach a window whose
            // own part is gone already.
            connect(grid, &FlexGrid::ValidateEdit, this, &GridWindow::validateEdit);
            connect(grid, &FlexGrid::AfterEdit, this, &GridWindow::afterEdit);
            connect(grid, &FlexGrid::RowColChange, this, [this] { hear("RowColChange"); });
            connect(grid, &FlexGrid::GotFocus, this, [this] { hear("GotFocus"); });
            connect(grid, &FlexGrid::LostFocus, this, [this] { hear("LostFocus"); });
        }
        // The body of the destructor runs before the child grid is deleted, so an event the grid
        // sends while it is torn down would stand after "destroyed" in the list.
        ~GridWindow() override { hear("destroyed"); }

        // Owned by the window as its child. A test may delete it directly, as a child takes itself
        // off its parent's list, but this pointer must not be used afterwards.
        FlexGrid *grid = nullptr;

    private:
        // Leaves the cancel flag as it came, so this window refuses no edit.
        void validateEdit(int, int, bool &) { hear("ValidateEdit"); }
        void afterEdit(int, int) { hear("AfterEdit"); }
        void hear(const char *event) { m_heard << QString::fromLatin1(event); }

        QStringList &m_heard;
    };

    // Counts the paint events that reach a widget.
    struct PaintCounter : QObject
    {
        // Qt drops an event filter that is destroyed, so the counter may go before the widget it
        // watches.
        explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint)
                ++paints;
            // False passes the event on to the widget: counting must not keep it from painting.
            return false;
        }
        // Counts from the moment the counter is made; paints before that are not in it.
        int paints = 0;
    };
    // Enter in the editor; the grid stores the text once the event loop has run.
    static void pressEnter(QWidget *editor)
    {
        QTest::keyClick(editor, Qt::Key_Return);
        eventloop::letRun();
    }

private slots:
    // 1440 twips to the inch over 96 pixels to the inch gives 15. Qt Test runs this slot first and
    // skips the tests when it fails, as expectations such as 1500 twips for 100 pixels would then
    // be wrong without the grid being at fault.
    void initTestCase() { QCOMPARE(twips::perPixelX(), 15.0); }

    void fixedRowsAreCells()
    {
        FlexGrid grid;
        grid.setCols(3);
        grid.setRows(4);
        // Nothing has set these counts: a new grid starts with one fixed row and no fixed column,
        // and many tests below rely on that.
        QCOMPARE(grid.FixedRows(), 1);
        QCOMPARE(grid.FixedCols(), 0);
        grid.setTextMatrix(0, 0, QStringLiteral("Gas"));
        grid.setTextMatrix(2, 1, QStringLiteral(" 12.5 "));
        QCOMPARE(grid.TextMatrix(0, 0), QStringLiteral("Gas"));
        QCOMPARE(grid.TextMatrix(2, 1), QStringLiteral(" 12.5 ")); // texts stay exactly as written
        // The fixed row counts among the model's rows; it is not a header section beside them.
        QCOMPARE(grid.rowCount(), 4);
        QVERIFY(grid.isFixedCell(0, 2));
        QVERIFY(!grid.isFixedCell(1, 0));
        grid.setFixedCols(1);
        QVERIFY(grid.isFixedCell(3, 0));
        // The grid is not shown in this test, so isVisible would be false whatever the header's
        // state. isVisibleTo asks whether the header would show once the grid does.
        QVERIFY(!grid.horizontalHeader()->isVisibleTo(&grid));
        QVERIFY(!grid.verticalHeader()->isVisibleTo(&grid));
    }

    void clearAllLeavesNothingOfThePreviousView()
    {
        FlexGrid grid;
        grid.setCols(3);
        grid.setRows(3);
        // One setting of each kind is made first, spread over different rows and columns, so that
        // the checks after ClearAll can tell which kind survived.
        grid.setMergeCells(FlexGrid::flexMergeRestrictRows);
        grid.setMergeRow(1, true);
        grid.setColAlignment(1, FlexGrid::flexAlignCenterCenter);
        grid.setCellAlignment(2, 2, 2, 2, FlexGrid::flexAlignRightCenter);
        grid.setCellBackColor(2, 0, Qt::red);
        grid.setTextMatrix(1, 0, QStringLiteral("same"));
        grid.setTextMatrix(1, 1, QStringLiteral("same"));
        grid.setRowHidden(2, true);
        grid.setColHidden(0, true);
        grid.setColWidth(2, 1500);

        // The shape and the column widths stay; texts, formats, alignments, merge flags and hidden
        // flags go. Clear, tested further down, is checked for texts, colours and shape.
        grid.ClearAll();
        QCOMPARE(grid.Rows(), 3);
        QCOMPARE(grid.Cols(), 3);
        QCOMPARE(grid.ColWidth(2), 1500);
        QCOMPARE(grid.TextMatrix(1, 0), QString());
        QVERIFY(!grid.MergeRow(1));
        QCOMPARE(grid.ColAlignment(1), FlexGrid::flexAlignGeneral);
        QCOMPARE(grid.CellAlignment(2, 2), FlexGrid::flexAlignGeneral);
        QVERIFY(!grid.CellBackColor(2, 0).isValid());
        QVERIFY(!grid.RowHidden(2));
        QVERIFY(!grid.ColHidden(0));
    }

    void rowDataMovesWithItsRow()
    {
        FlexGrid grid;
        grid.setCols(1);
        grid.setRows(4);
        const QStringList texts{QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("b")};
        // The value of a row is made from its text, so the pair can be checked after the sort
        // without knowing the new order. Row 1 starts with "c" and "c-data" and both end in row 3.
        for (int row = 1; row <= 3; ++row) {
            grid.setTextMatrix(row, 0, texts.at(row - 1));
            grid.setRowData(row, texts.at(row - 1) + QStringLiteral("-data"));
        }
        grid.Sort(1, 3, 0, FlexGrid::flexSortStringAscending);
        for (int row = 1; row <= 3; ++row)
            QCOMPARE(grid.RowData(row).toString(), grid.TextMatrix(row, 0) + QStringLiteral("-data"));
        // The grid has four rows: reading the value of a row outside it gives a null value and
        // does not fail.
        QVERIFY(grid.RowData(9).isNull());
        grid.ClearAll();
        QVERIFY(grid.RowData(1).isNull());
    }

    void topAndBottomRows()
    {
        FlexGrid grid;
        grid.resize(300, 200);
        grid.setCols(2);
        grid.setRows(1000);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        // TopRow is the first scrolling row in view, so before any scrolling it is 1, the row
        // after the fixed one.
        QCOMPARE(grid.TopRow(), 1);
        // One less than the number of rows in view. The rows are equally high, so the difference
        // must be the same after the grid has scrolled to row 352.
        const int visible = grid.BottomRow() - grid.TopRow();
        QVERIFY(visible > 2);
        grid.setTopRow(352);
        QCOMPARE(grid.TopRow(), 352);
        QCOMPARE(grid.BottomRow() - grid.TopRow(), visible);
        grid.setRedraw(false);
        QVERIFY(!grid.Redraw());
        // Row 500 is out of view and drawing is off: the write must be kept all the same.
        grid.setTextMatrix(500, 1, QStringLiteral("x"));
        grid.setRedraw(true);
        QCOMPARE(grid.TextMatrix(500, 1), QStringLiteral("x"));
    }

    // The scrolling area shows exactly 21 rows below the fixed row.
    void topRowOfTwentyOneRowsInView_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("top");
        QTest::addColumn<QList<int>>("hidden");
        QTest::addColumn<int>("topRow");
        QTest::addColumn<int>("bottomRow");
        // With 21 rows in view the bottom row is the top row plus 20: 352 + 20 = 372. Asking for
        // row 0, which is fixed, gives the first scrolling row, 1 to 21.
        QTest::newRow("middle") << 1000 << 352 << QList<int>{} << 352 << 372;
        QTest::newRow("the fixed row") << 1000 << 0 << QList<int>{} << 1 << 21;
        // The last of 1000 rows is 999, so the highest top row is 999 - 20 = 979. Any request past
        // that, 990 or 5000, stops there with the last row at the bottom.
        QTest::newRow("beyond the last row") << 1000 << 5000 << QList<int>{} << 979 << 999;
        QTest::newRow("near the end") << 1000 << 990 << QList<int>{} << 979 << 999;
        // Five of the rows after 352 are hidden and take no room, so the view reaches five rows
        // further: 372 + 5 = 377.
        QTest::newRow("hidden rows in view") << 1000 << 352 << QList<int>{353, 354, 355, 356, 357} << 352 << 377;
        // Rows 1 to 9 are fewer than the 21 that fit, so there is nothing to scroll and the
        // request for row 5 leaves row 1 on top.
        QTest::newRow("all rows fit") << 10 << 5 << QList<int>{} << 1 << 9;
    }

    void topRowOfTwentyOneRowsInView()
    {
        QFETCH(int, rows);
        QFETCH(int, top);
        QFETCH(QList<int>, hidden);
        QFETCH(int, topRow);
        QFETCH(int, bottomRow);
        FlexGrid grid;
        grid.setCols(2);
        grid.setRows(rows);
        // Room for the fixed row and 21 rows below it, plus the frame at the top and at the
        // bottom. The row height is read from the grid, so the count holds for whatever font is in
        // use.
        grid.resize(300, 22 * grid.rowHeight(0) + 2 * grid.frameWidth());
        for (const int row : hidden)
            grid.setRowHidden(row, true);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        grid.setTopRow(top);
        QCOMPARE(grid.TopRow(), topRow);
        QCOMPARE(grid.BottomRow(), bottomRow);
    }

    // While drawing is off the grid neither paints nor reports its cells one by one; switched on,
    // it reports every cell once and shows what was written, merges included.
    void redrawHoldsTheViewUntilSwitchedOn()
    {
        FlexGrid grid;
        grid.resize(300, 200);
        grid.setCols(3);
        grid.setRows(50);
        grid.setMergeCells(FlexGrid::flexMergeRestrictRows);
        grid.setMergeRow(1, true);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        // Lets the paints and layouts of the first showing finish, so that the counter and the
        // signal spy made next start from a quiet grid.
        eventloop::letRun();
        PaintCounter counter(grid.viewport());
        QSignalSpy reports(grid.model(), &QAbstractItemModel::dataChanged);

        // The block that follows makes one change of each kind that could cause a repaint or a
        // report: texts, a colour, more rows, a width, a hidden row and a scroll.
        grid.setRedraw(false);
        QVERIFY(!grid.Redraw());
        for (int col = 0; col < 3; ++col)
            grid.setTextMatrix(1, col, QStringLiteral("same"));
        grid.setCellBackColor(2, 1, Qt::red);
        grid.setRows(60);
        grid.setTextMatrix(59, 2, QStringLiteral("last"));
        grid.setColWidth(0, 1500);
        grid.setRowHidden(3, true);
        grid.setTopRow(20);
        eventloop::letRun(); // column and row changes are laid out from the event loop
        QCOMPARE(counter.paints, 0);
        QCOMPARE(reports.count(), 0);
        QCOMPARE(grid.TextMatrix(59, 2), QStringLiteral("last")); // readers see the writes at once
        // The merge is worked out for readers while drawing is off; what the view itself draws as
        // one cell is checked after drawing is on again.
        QCOMPARE(grid.mergedColumns(1, 0), qMakePair(0, 2));

        grid.setRedraw(true);
        QVERIFY(grid.Redraw());
        // One report stands for all the writes above, where one for each cell would have made at
        // least five.
        QCOMPARE(reports.count(), 1);
        QCOMPARE(grid.columnSpan(1, 0), 3);
        // A repaint is only requested here and arrives from the event loop, hence the check that
        // waits and tries again.
        QTRY_VERIFY(counter.paints > 0);
        grid.setTextMatrix(3, 0, QStringLiteral("x")); // drawing on: each change is reported
        QCOMPARE(reports.count(), 2);
    }

    // 56,000 rows of 7 cells written with drawing off: every text in its cell, formats only on the
    // cells given one.
    void largeFillKeepsEveryCell()
    {
        // The heading row and 56,000 rows below it.
        constexpr int rows = 56001;
        constexpr int cols = 7;
        FlexGrid grid;
        grid.setCols(cols);
        grid.setRedraw(false);
        grid.setRows(rows);
        for (int row = 0; row < rows; ++row) {
            // Each cell gets a number of its own, row * 7 + col, so a text that ends up in another
            // cell is noticed: row 2, column 3 holds 17.
            for (int col = 0; col < cols; ++col)
                grid.setTextMatrix(row, col, QString::number(row * cols + col));
        }
        // Rows 100, 200 and so on up to 56,000 are 560 rows, which is where the two counts of 560
        // below come from.
        for (int row = 100; row < rows; row += 100) {
            grid.setCellBackColor(row, 2, QColor(255, 128, 0));
            grid.setCellFontBold(row, 2, true);
            grid.setRowData(row, row);
        }
        grid.setRedraw(true);

        // Mistakes are counted and compared once at the end, which spares some 392,000 separate
        // checks and shows how many cells are wrong.
        int wrongTexts = 0;
        int coloured = 0;
        int bold = 0;
        for (int row = 0; row < rows; ++row) {
            for (int col = 0; col < cols; ++col) {
                // A comparison adds 1 when it is true and 0 when it is not.
                wrongTexts += grid.TextMatrix(row, col) != QString::number(row * cols + col);
                coloured += grid.CellBackColor(row, col).isValid();
                bold += grid.CellFontBold(row, col);
            }
        }
        QCOMPARE(wrongTexts, 0);
        QCOMPARE(coloured, 560);
        QCOMPARE(bold, 560);
        QCOMPARE(grid.CellBackColor(56000, 2), QColor(255, 128, 0));
        QCOMPARE(grid.RowData(56000).toInt(), 56000);
        // The row just before a row with a value has none: the value did not spread to its
        // neighbour.
        QVERIFY(grid.RowData(55999).isNull());
    }

    // Cells are kept row by row: a change of the number of columns keeps every text in its cell,
    // and cells cut off come back empty, without their formats, values or flags.
    void resizingKeepsCellsInPlace()
    {
        FlexGrid grid;
        grid.setCols(3);
        grid.setRows(3);
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col)
                grid.setTextMatrix(row, col, QStringLiteral("%1.%2").arg(row).arg(col));
        }
        grid.setCellBackColor(1, 2, Qt::red);
        grid.setRowData(2, QStringLiteral("two"));
        grid.setMergeRow(2, true);
        // Joins the texts of all cells, row by row, with one space between them, so empty cells
        // show up as extra spaces. With five columns "0.2" is followed by two empty cells, which
        // puts three spaces before "1.0".
        const auto texts = [&grid] {
            QStringList all;
            for (int row = 0; row < grid.Rows(); ++row) {
                for (int col = 0; col < grid.Cols(); ++col)
                    all << grid.TextMatrix(row, col);
            }
            return all.join(QLatin1Char(' '));
        };

        grid.setCols(5);
        QCOMPARE(texts(), QStringLiteral("0.0 0.1 0.2   1.0 1.1 1.2   2.0 2.1 2.2  "));
        QCOMPARE(grid.CellBackColor(1, 2), QColor(Qt::red));
        // Going down to two columns and back up to three cuts off column 2 and makes a new one,
        // whose texts and colour must not be the old ones.
        grid.setCols(2);
        grid.setCols(3);
        QCOMPARE(texts(), QStringLiteral("0.0 0.1  1.0 1.1  2.0 2.1 "));
        QVERIFY(!grid.CellBackColor(1, 2).isValid());
        // A change of columns leaves the values kept for whole rows alone; they go when the row
        // itself is cut off, as the next step shows.
        QCOMPARE(grid.RowData(2).toString(), QStringLiteral("two"));
        // The same for rows: row 2 is cut off and made again, so its texts, its value and its
        // merge flag must all be gone. Its three empty cells are the run of spaces at the end.
        grid.setRows(2);
        grid.setRows(3);
        QCOMPARE(texts(), QStringLiteral("0.0 0.1  1.0 1.1    "));
        QVERIFY(grid.RowData(2).isNull());
        QVERIFY(!grid.MergeRow(2));
    }

    // Colours and bold type go to the cell named; the current cell stays where it is.
    void formatsByCellAddress()
    {
        FlexGrid grid;
        grid.setCols(3);
        grid.setRows(4);
        grid.setCurrentCell(1, 1);
        grid.setCellBackColor(3, 2, Qt::yellow);
        grid.setCellForeColor(2, 0, Qt::blue);
        grid.setCellFontBold(3, 2, true);
        // Points in this test class are written as column, row, in the order of x and y, so the
        // cell in row 1, column 1 reads (1, 1).
        QCOMPARE(QPoint(grid.Col(), grid.Row()), QPoint(1, 1));
        QCOMPARE(grid.CellBackColor(3, 2), QColor(Qt::yellow));
        QCOMPARE(grid.CellForeColor(2, 0), QColor(Qt::blue));
        // An invalid colour means that the cell has none of its own. Cell (3,2) was given a back
        // colour, which must not count as a text colour.
        QVERIFY(!grid.CellForeColor(3, 2).isValid());
        QVERIFY(grid.CellFontBold(3, 2));
        QVERIFY(!grid.CellFontBold(3, 1));
        // Taking the bold type off is one format less on a cell that has two; the colour must not
        // go with it.
        grid.setCellFontBold(3, 2, false);
        QVERIFY(!grid.CellFontBold(3, 2));
        QCOMPARE(grid.CellBackColor(3, 2), QColor(Qt::yellow)); // the colour stays
        // An invalid colour given to a cell removes the one it had.
        grid.setCellBackColor(3, 2, QColor());
        QVERIFY(!grid.CellBackColor(3, 2).isValid());
    }

    // Bold type changes only the weight: the size follows the grid's font, also when it changes.
    void boldCellsFollowTheGridsFont()
    {
        FlexGrid grid;
        grid.setCols(2);
        grid.setRows(2);
        for (int col = 0; col < 2; ++col)
            grid.setTextMatrix(1, col, QStringLiteral("WARNING"));
        // Both columns hold the same word, so after AutoSize the weight alone can make column 0
        // the wider one.
        grid.setCellFontBold(1, 0, true);
        grid.AutoSize(0, 1);
        QVERIFY(grid.columnWidth(0) > grid.columnWidth(1));
        const int boldWidth = grid.columnWidth(0);
        QFont large = grid.font();
        large.setPointSize(large.pointSize() * 2);
        grid.setFont(large);
        grid.AutoSize(0, 1);
        // A bold cell that kept a copy of the old font would be no wider than before. It has to
        // take the doubled size from the grid and add the weight to it.
        QVERIFY(grid.columnWidth(0) > boldWidth);
        QVERIFY(grid.columnWidth(0) > grid.columnWidth(1));
    }

    void fixedRowsStayInView()
    {
        FlexGrid grid;
        grid.resize(300, 200);
        grid.setCols(4);
        grid.setRows(100);
        grid.setMergeCells(FlexGrid::flexMergeRestrictRows);
        grid.setMergeRow(0, true);
        for (int col = 0; col < 4; ++col)
            grid.setTextMatrix(0, col, col == 0 ? QStringLiteral("Gas") : QStringLiteral("Value"));
        for (int row = 1; row < 100; ++row)
            grid.setTextMatrix(row, 0, QString::number(row));
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        grid.scrollToBottom();
        // The row at the top edge of the grid's own viewport. It is well past the start, so the
        // body has scrolled underneath the view that draws the fixed row.
        QVERIFY(grid.rowAt(0) > 50);

        // The view that draws the fixed rows is a child found by its object name; the tests that
        // use this name depend on the grid keeping it.
        auto *fixed = grid.findChild<QTableView *>(QStringLiteral("frozenRows"));
        QVERIFY(fixed && fixed->isVisible());
        QCOMPARE(fixed->height(), grid.rowHeight(0));
        QCOMPARE(fixed->indexAt(QPoint(2, 2)).row(), 0);
        QCOMPARE(fixed->columnSpan(0, 1), 3); // the merged caption shows merged there too
        grid.setColWidth(2, 1500);
        // 1500 twips are 100 pixels, and a width set on the grid has to reach the second view as
        // well.
        QCOMPARE(fixed->columnWidth(2), 100);
        // Scrolled sideways, the fixed row moves along with the columns below it.
        grid.horizontalScrollBar()->setValue(grid.horizontalScrollBar()->maximum());
        // Without this the next check could pass on a grid that has not scrolled at all.
        QVERIFY(grid.horizontalScrollBar()->value() > 0);
        for (int col = 0; col < 4; ++col)
            QCOMPARE(fixed->columnViewportPosition(col), grid.columnViewportPosition(col));

        // With no fixed rows there is nothing for the second view to show, and it would cover the
        // first rows of the body if it stayed.
        grid.setFixedRows(0);
        QVERIFY(!fixed->isVisible());
    }

    // A current cell moved by code (a fill leaving its last cell current, rows removed under it) does
    // not scroll the grid, now or when it is next shown: a history list once opened scrolled past
    // its serial number column. A key still brings the current cell into view.
    void codeMovingTheCurrentCellKeepsThePlace_data()
    {
        // The words pick the branches in the test below. "set" matches none of them: it is the
        // plain case with nothing more than the current cell being moved.
        QTest::addColumn<QString>("move");
        QTest::newRow("current cell set while shown") << "set";
        QTest::newRow("current cell set while hidden") << "set hidden";
        QTest::newRow("rows removed under a far current cell") << "remove rows";
        QTest::newRow("columns removed under a far current cell") << "remove columns";
    }
    void codeMovingTheCurrentCellKeepsThePlace()
    {
        QFETCH(QString, move);
        QWidget window;
        window.resize(400, 200);
        FlexGrid grid(&window);
        grid.setGeometry(0, 0, 400, 200);
        grid.setCols(12);
        grid.setRows(20);
        // Twelve columns of 100 pixels in a grid 400 wide, so the last column is well out of view
        // and showing it would take a visible scroll.
        for (int col = 0; col < grid.Cols(); ++col)
            grid.setColWidth(col, 1500);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        if (move == QLatin1String("set hidden"))
            grid.hide();
        // The last cell in both directions, so bringing it into view would move the grid down and
        // sideways.
        grid.setCurrentCell(19, 11);
        // Cutting rows or columns away takes the current cell (19, 11) with it, and the grid has
        // to find another one, again without scrolling to it.
        if (move == QLatin1String("remove rows"))
            grid.setRows(10);
        else if (move == QLatin1String("remove columns"))
            grid.setCols(10);
        // Changes nothing for the grids still shown; for the hidden one it is the moment when a
        // scroll put off until then would happen.
        grid.show();
        eventloop::letRun();
        QCOMPARE(grid.horizontalScrollBar()->value(), 0);
        QCOMPARE(grid.TopRow(), 1);

        grid.setFocus();
        QTest::keyClick(&grid, Qt::Key_Left);
        // Left goes one column back from the last: from 11 to 10, or from 9 to 8 once ten columns
        // are left.
        QCOMPARE(grid.Col(), move == QLatin1String("remove columns") ? 8 : 10);
        QVERIFY(grid.horizontalScrollBar()->value() > 0);
    }

    // However the body came to be scrolled sideways (the current cell put in a far column by a fill,
    // columns widened or the grid resized after scrolling, the grid refilled), it shows the columns
    // its scroll bar stands at, and every heading starts where its column starts in the body. The
    // headings' view once kept a scroll position of its own, whose range followed new column widths
    // only later: a history list opened with "CO" over the station column.
    void headingsStandOverTheirColumns_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("filled with the current cell in the last column") << "fill";
        QTest::newRow("columns widened after scrolling to the end") << "widen columns";
        QTest::newRow("grid narrowed after scrolling to the end") << "narrow grid";
        QTest::newRow("grid widened after scrolling to the end") << "widen grid";
        QTest::newRow("refilled with fewer columns") << "refill";
    }
    void headingsStandOverTheirColumns()
    {
        QFETCH(QString, change);
        QWidget window;
        window.resize(500, 200);
        auto *grid = new FlexGrid(&window);
        grid->setGeometry(0, 0, 400, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Fills the grid with drawing off and leaves the last cell current before drawing goes on
        // again. The least width is 40 pixels, but the date text is wider, so the columns grow and
        // together need more than the 400 pixels of the grid.
        const auto fill = [grid](int cols) {
            grid->setRedraw(false);
            grid->Clear();
            grid->setCols(cols);
            grid->setRows(6);
            for (int col = 0; col < cols; ++col) {
                grid->setColWidth(col, 600);
                grid->setTextMatrix(0, col, QStringLiteral("Heading %1").arg(col));
                for (int row = 1; row < 6; ++row)
                    grid->setTextMatrix(row, col, QStringLiteral("3/1/2024 12:00:00 PM"));
            }
            grid->setCurrentCell(5, cols - 1);
            grid->setRedraw(true);
            eventloop::letRun();
        };
        fill(9);
        // The bar counts columns and not pixels: its value is used below as a column number. The
        // reference stays good through the refill, which keeps the same grid.
        QScrollBar &sideways = *grid->horizontalScrollBar();
        // The case that only fills is checked as the fill left it. The others first go to the end
        // of the range, where a change of widths, size or columns moves the end itself.
        if (change != QLatin1String("fill")) {
            sideways.setValue(sideways.maximum());
            eventloop::letRun();
        }
        if (change == QLatin1String("widen columns")) {
            for (int col = 0; col < 9; ++col)
                grid->setColWidth(col, 3000);
        } else if (change == QLatin1String("narrow grid")) {
            grid->resize(250, 200);
        } else if (change == QLatin1String("widen grid")) {
            grid->resize(480, 200);
        } else if (change == QLatin1String("refill")) {
            fill(6);
        }
        eventloop::letRun();
        // If all columns fitted, headings and body would agree without any scrolling and the test
        // would prove nothing.
        QVERIFY(sideways.maximum() > 0);

        // The body shows the columns its scroll bar stands at: from the bar's column on, or at the
        // bar's end the last column whole at the right edge.
        if (sideways.value() < sideways.maximum())
            QCOMPARE(grid->columnViewportPosition(sideways.value()), 0);
        else
            QCOMPARE(grid->horizontalHeader()->offset(),
                     grid->horizontalHeader()->length() - grid->viewport()->width());

        const auto *headings = grid->findChild<QTableView *>(QStringLiteral("frozenRows"));
        QVERIFY(headings && headings->isVisible());
        for (int col = 0; col < grid->Cols(); ++col) {
            // Each view gives positions relative to its own viewport, so both are carried over to
            // the window before they are compared.
            const int heading =
                headings->viewport()->mapTo(&window, QPoint(headings->columnViewportPosition(col), 0)).x();
            const int body = grid->viewport()->mapTo(&window, QPoint(grid->columnViewportPosition(col), 0)).x();
            QVERIFY2(
                heading == body,
                qPrintable(QStringLiteral("column %1: heading at %2, body at %3").arg(col).arg(heading).arg(body)));
        }
    }

    // The wheel turned over the fixed cells, as the window system hands it to the widget under the
    // pointer, scrolls the body that way and never the fixed row away from the top or from the
    // columns below it: the headings of the detail grid once gave way to its data rows.
    void wheelOverFixedCellsScrollsTheBody_data()
    {
        QTest::addColumn<bool>("overFixedRow"); // else over the fixed column, below the fixed row
        QTest::addColumn<QPoint>("angle");
        // 120 is one notch of an ordinary wheel in Qt's units; a negative y turns down, a negative
        // x to the right.
        QTest::newRow("over the fixed row, down") << true << QPoint(0, -120);
        QTest::newRow("over the fixed row, sideways") << true << QPoint(-120, 0);
        QTest::newRow("over the fixed column, down") << false << QPoint(0, -120);
        QTest::newRow("over the fixed column, sideways") << false << QPoint(-120, 0);
    }
    void wheelOverFixedCellsScrollsTheBody()
    {
        QFETCH(bool, overFixedRow);
        QFETCH(QPoint, angle);
        QWidget window;
        window.resize(400, 200);
        auto *grid = new FlexGrid(&window);
        grid->setGeometry(0, 0, 400, 200);
        grid->setCols(12);
        grid->setRows(100);
        grid->setFixedCols(1);
        for (int col = 0; col < grid->Cols(); ++col) {
            grid->setColWidth(col, 1500);
            grid->setTextMatrix(0, col, QStringLiteral("Heading %1").arg(col));
        }
        for (int row = 1; row < grid->Rows(); ++row)
            grid->setTextMatrix(row, 0, QString::number(row));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const auto *headings = grid->findChild<QTableView *>(QStringLiteral("frozenRows"));
        QVERIFY(headings && headings->isVisible());

        // Ten pixels into the first column, and either halfway down the fixed row or five pixels
        // into row 3, which is below the fixed row and in view before the scrolling.
        const QPoint pointer(grid->columnViewportPosition(0) + 10,
                             overFixedRow ? grid->rowHeight(0) / 2 : grid->rowViewportPosition(3) + 5);
        // Shows that the two kinds of case take different ways: over the fixed row the pointer
        // meets the headings' own view, over the fixed column the grid's viewport.
        QCOMPARE(QApplication::widgetAt(grid->viewport()->mapToGlobal(pointer)),
                 overFixedRow ? headings->viewport() : grid->viewport());
        for (int notch = 0; notch < 3; ++notch) {
            windowsystem::wheelTurn(*grid->viewport(), pointer, angle);
            eventloop::letRun();
        }

        if (angle.y() != 0)
            QVERIFY2(grid->TopRow() > 1, qPrintable(QString::number(grid->TopRow())));
        else
            QVERIFY(grid->horizontalScrollBar()->value() > 0);
        // Row 0 is still the first row of the headings, their view still lies at the corner of the
        // grid's viewport, and each heading is still above its column.
        QCOMPARE(headings->indexAt(QPoint(2, 2)).row(), 0);
        QCOMPARE(headings->mapTo(&window, QPoint()), grid->viewport()->mapTo(&window, QPoint()));
        for (int col = 0; col < grid->Cols(); ++col)
            QCOMPARE(headings->columnViewportPosition(col), grid->columnViewportPosition(col));
    }

    // The current cell below the fixed rows, set by code or by the user, moves the scrolling rows
    // only: the fixed rows keep showing rows 0 and 1.
    void currentCellLeavesTheFixedRows()
    {
        FlexGrid grid;
        grid.resize(300, 200);
        grid.setCols(3);
        grid.setRows(30);
        grid.setFixedRows(2);
        for (int row = 0; row < 30; ++row)
            grid.setTextMatrix(row, 0, QString::number(row));
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        auto *fixed = grid.findChild<QTableView *>(QStringLiteral("frozenRows"));
        QVERIFY(fixed);
        // Row 2 is the first row below the two fixed ones and is in view from the start; row 25
        // can be reached only by scrolling the body.
        for (const int row : {2, 25}) {
            grid.setCurrentCell(row, 1);
            eventloop::letRun();
            QCOMPARE(fixed->indexAt(QPoint(2, 2)).row(), 0);
            // Two pixels into the second row of the fixed view, found by adding the height of the
            // first.
            QCOMPARE(fixed->indexAt(QPoint(2, grid.rowHeight(0) + 2)).row(), 1);
        }
    }

    // The fixed rows are drawn by a second view over the same cells: after any change of shape it
    // has the grid's columns and rows, no more, each column as wide as the grid's. A grid whose
    // font was set (as every page sets it) before its first columns used to show them twice in
    // its fixed rows, the second time as empty cells.
    void fixedRowsFollowTheShape_data()
    {
        QTest::addColumn<QSize>("before"); // columns x rows
        QTest::addColumn<QSize>("after");
        QTest::addColumn<bool>("extendLastCol");

        QTest::newRow("first columns") << QSize(0, 0) << QSize(2, 2) << false;
        QTest::newRow("first columns, last one extended") << QSize(0, 0) << QSize(2, 2) << true;
        QTest::newRow("columns added") << QSize(2, 2) << QSize(5, 7) << false;
        QTest::newRow("columns removed") << QSize(4, 3) << QSize(2, 2) << false;
        QTest::newRow("columns removed, last one extended") << QSize(4, 3) << QSize(2, 2) << true;
        QTest::newRow("emptied") << QSize(3, 3) << QSize(0, 0) << false;
    }
    void fixedRowsFollowTheShape()
    {
        QFETCH(QSize, before);
        QFETCH(QSize, after);
        QFETCH(bool, extendLastCol);
        QWidget page;
        auto *grid = new FlexGrid(&page);
        grid->setGeometry(0, 0, 400, 200);
        grid->setExtendLastCol(extendLastCol);
        grid->setCols(before.width());
        grid->setRows(before.height());
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // The font is changed on the page, which hands it down to the grid, after the grid has its
        // first shape and before it gets the second.
        QFont font = page.font();
        font.setPointSize(font.pointSize() + 2);
        page.setFont(font);

        grid->setCols(after.width());
        grid->setRows(after.height());
        // Each column gets its own width, 100, 120, 140 pixels and so on, so that a width carried
        // to the wrong column is noticed.
        for (int col = 0; col < grid->Cols(); ++col)
            grid->setColWidth(col, 1500 + 300 * col);
        eventloop::letRun();

        auto *fixedRows = grid->findChild<QTableView *>(QStringLiteral("frozenRows"));
        QVERIFY(fixedRows);
        // The number of sections in the second view's header: columns shown twice would count 4
        // here for a grid of 2. In the emptied case both counts are 0 and the loop over the
        // columns does nothing.
        QCOMPARE(fixedRows->horizontalHeader()->count(), after.width());
        QCOMPARE(fixedRows->verticalHeader()->count(), after.height());
        for (int col = 0; col < after.width(); ++col)
            QCOMPARE(fixedRows->columnWidth(col), grid->columnWidth(col));
        // The total length also takes in whatever the comparison column by column could miss, such
        // as a section past the last column.
        QCOMPARE(fixedRows->horizontalHeader()->length(), grid->horizontalHeader()->length());
    }

    void rowsFollowTheFont()
    {
        FlexGrid grid;
        grid.setCols(1);
        grid.setRows(3);
        QFont large = grid.font();
        large.setPointSize(large.pointSize() * 2);
        grid.setFont(large);
        // The rows exist before the font is changed, so their height has to be worked out again;
        // the fixed row must follow as well as the others.
        QVERIFY(grid.rowHeight(2) > QFontMetrics(large).height());
        QCOMPARE(grid.rowHeight(0), grid.rowHeight(2));
    }

    void outsideTheGrid()
    {
        FlexGrid grid;
        grid.setCols(2);
        grid.setRows(2);
        // A write outside the grid is dropped: it neither fails nor adds rows, and reading the
        // same place gives an empty text. A width asked for outside the grid is 0.
        grid.setTextMatrix(5, 0, QStringLiteral("x"));
        grid.setTextMatrix(0, -1, QStringLiteral("x"));
        QCOMPARE(grid.TextMatrix(5, 0), QString());
        QCOMPARE(grid.TextMatrix(-1, 0), QString());
        QCOMPARE(grid.ColWidth(9), 0);
        grid.setColWidth(9, 1440); // ignored
        grid.setRows(1);
        // Row 1 was inside until the line above cut the grid to one row.
        QCOMPARE(grid.TextMatrix(1, 0), QString());
    }

    void clearKeepsShape()
    {
        FlexGrid grid;
        grid.setCols(2);
        grid.setRows(3);
        grid.setColWidth(1, 1440);
        grid.setTextMatrix(1, 1, QStringLiteral("a"));
        grid.setCellBackColor(1, 1, Qt::red);
        grid.Clear();
        QCOMPARE(grid.TextMatrix(1, 1), QString());
        QVERIFY(!grid.CellBackColor(1, 1).isValid());
        // Clear takes out the contents of the cells and leaves the rows, the columns and the
        // widths set for them.
        QCOMPARE(grid.Rows(), 3);
        QCOMPARE(grid.ColWidth(1), 1440);
    }

    void formatString_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QList<int>>("alignments");

        const int general = FlexGrid::flexAlignGeneral;
        // The bar parts the titles. A title may begin with a mark for its column's alignment, "<"
        // left, "^" centre or ">" right, and the mark is not part of the caption.
        QTest::newRow("titles") << QStringLiteral("Gas|Enable|Current Reading")
                                << QStringList{"Gas", "Enable", "Current Reading"}
                                << QList<int>{general, general, general};
        QTest::newRow("alignment marks") << QStringLiteral("<Name|^Mid|>Value") << QStringList{"Name", "Mid", "Value"}
                                         << QList<int>{FlexGrid::flexAlignLeftCenter, FlexGrid::flexAlignCenterCenter,
                                                       FlexGrid::flexAlignRightCenter};
        // Nothing between two bars is still a column, with an empty title, and a mark alone gives
        // an empty title that is centred.
        QTest::newRow("empty titles") << QStringLiteral("A||^") << QStringList{"A", "", ""}
                                      << QList<int>{general, general, FlexGrid::flexAlignCenterCenter};
        QTest::newRow("one column") << QStringLiteral("No.") << QStringList{"No."} << QList<int>{general};
        QTest::newRow("Japanese titles") << QStringLiteral("ガス|有効|現在値") << QStringList{"ガス", "有効", "現在値"}
                                         << QList<int>{general, general, general};
    }

    void formatString()
    {
        QFETCH(QString, format);
        QFETCH(QStringList, captions);
        QFETCH(QList<int>, alignments);

        FlexGrid grid;
        // Starts with more columns than the formats name, so the format has to take columns away
        // as well as set titles: seven become three, or one.
        grid.setCols(7);
        grid.setFormatString(format);
        QCOMPARE(grid.FormatString(), format);
        QCOMPARE(grid.Cols(), captions.size());
        // No rows were set, so the format itself has to provide the heading row.
        QCOMPARE(grid.Rows(), 1);
        QCOMPARE(column(grid, 0, 0).size(), 1);
        for (int col = 0; col < captions.size(); ++col) {
            QCOMPARE(grid.TextMatrix(0, col), captions.at(col));
            QCOMPARE(int(grid.ColAlignment(col)), alignments.at(col));
            // Each column is as wide as its title and a little more.
            QVERIFY(grid.columnWidth(col) > grid.fontMetrics().horizontalAdvance(captions.at(col)));
        }
    }

    void widthsInTwips_data()
    {
        QTest::addColumn<int>("twips");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<int>("readBack");
        QTest::newRow("one inch") << 1440 << 96 << 1440;
        QTest::newRow("whole pixels") << 1500 << 100 << 1500;
        // 1000 / 15 is 66.67, which is rounded to 67 pixels, and 67 * 15 reads back as 1005. In
        // the same way 100 twips become 7 pixels and read back as 105.
        QTest::newRow("rounded to a pixel") << 1000 << 67 << 1005;
        QTest::newRow("narrow") << 100 << 7 << 105;
        QTest::newRow("zero") << 0 << 0 << 0;
    }

    void widthsInTwips()
    {
        QFETCH(int, twips);
        QFETCH(int, pixels);
        QFETCH(int, readBack);
        FlexGrid grid;
        grid.setCols(2);
        grid.setColWidth(1, twips);
        QCOMPARE(grid.columnWidth(1), pixels);
        QCOMPARE(grid.ColWidth(1), readBack);
    }

    void negativeWidthRestoresDefault()
    {
        FlexGrid grid;
        grid.setCols(1);
        // Read before a width is set, so the test needs no number for the default.
        const int initial = grid.columnWidth(0);
        grid.setColWidth(0, 3000);
        grid.setColWidth(0, -1);
        QCOMPARE(grid.columnWidth(0), initial);
    }

    void extendedLastColumnReachesTheRightEdge()
    {
        FlexGrid grid;
        grid.resize(400, 200);
        grid.setRows(3);
        grid.setCols(3);
        grid.setTextMatrix(0, 2, QStringLiteral("title"));
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        // Three columns of 100 pixels leave part of the 400 pixel grid free, which is the room the
        // last column takes when it is extended.
        for (int col = 0; col < 3; ++col)
            grid.setColWidth(col, 1500); // 100 pixels
        QCOMPARE(grid.columnWidth(2), 100);

        grid.setExtendLastCol(true);
        QVERIFY(grid.ExtendLastCol());
        QCOMPARE(grid.columnWidth(0) + grid.columnWidth(1) + grid.columnWidth(2), grid.viewport()->width());
        grid.setColWidth(2, 100); // as narrow as a layout makes it: still to the edge
        // 100 twips are 7 pixels, yet the column keeps all that the first two leave, which is the
        // viewport less 2 * 100.
        QCOMPARE(grid.columnWidth(2), grid.viewport()->width() - 200);
        // The fixed row above scrolls with the same widths.
        auto *fixedRows = grid.findChild<QTableView *>(QStringLiteral("frozenRows"));
        QVERIFY(fixedRows);
        QCOMPARE(fixedRows->columnWidth(2), grid.columnWidth(2));

        // With the extension off a width that is set counts again as it is: 1500 twips are 100
        // pixels.
        grid.setExtendLastCol(false);
        grid.setColWidth(2, 1500);
        QCOMPARE(grid.columnWidth(2), 100);
    }

    // A width given is the least width: a column shows its widest text whole.
    void columnsGrowToTheirText_data()
    {
        QTest::addColumn<int>("least");        // twips
        QTest::addColumn<QString>("text");     // of row 1
        QTest::addColumn<QString>("setup");    // what else holds the text
        QTest::addColumn<QString>("expected"); // "least", "text" or "hidden"
        // The same text is written out again in the test, which measures it there; the two have to
        // stay alike.
        const QString wide = QStringLiteral("12/13/2026 4:05:06 PM and more");
        // 6000 twips are 400 pixels, far more than the short text needs, so the width given
        // stands.
        QTest::newRow("wider than its text") << 6000 << QStringLiteral("SN1") << ""
                                             << "least";
        QTest::newRow("narrower than its text") << 300 << wide << ""
                                                << "text";
        QTest::newRow("heading wider") << 300 << QString() << "heading"
                                       << "text";
        QTest::newRow("bold cell") << 300 << wide << "bold"
                                   << "text";
        // The text is measured line by line and the widest line counts, here the second.
        QTest::newRow("second line wider") << 300 << QStringLiteral("A\n") + wide << ""
                                           << "text";
        // Neither a hidden row nor a cell merged with its neighbour makes a column grow: the first
        // is not seen and the second has the room of both columns.
        QTest::newRow("text in a hidden row") << 300 << wide << "hidden row"
                                              << "least";
        QTest::newRow("merged text") << 300 << wide << "merged"
                                     << "least";
        // Zero is not a least width to grow from: the column stays hidden however long its text
        // is.
        QTest::newRow("zero width hides") << 0 << wide << ""
                                          << "hidden";
    }
    void columnsGrowToTheirText()
    {
        QFETCH(int, least);
        QFETCH(QString, text);
        QFETCH(QString, setup);
        QFETCH(QString, expected);
        FlexGrid grid;
        grid.setCols(2);
        grid.setRows(3);
        const QString wide = QStringLiteral("12/13/2026 4:05:06 PM and more");
        if (setup == QLatin1String("heading"))
            grid.setTextMatrix(0, 0, wide);
        grid.setTextMatrix(1, 0, text);
        if (setup == QLatin1String("bold"))
            grid.setCellFontBold(1, 0, true);
        if (setup == QLatin1String("hidden row"))
            grid.setRowHidden(1, true);
        // Both cells of the row need the same text, as only equal neighbours merge.
        if (setup == QLatin1String("merged")) {
            grid.setMergeCells(FlexGrid::flexMergeRestrictRows);
            grid.setTextMatrix(1, 1, text);
            grid.setMergeRow(1, true);
        }
        grid.setColWidth(0, least);
        QFont font = grid.font();
        // Bold letters are wider, so the bold case is measured with the bold font; the plain width
        // would be too easy to pass.
        font.setBold(setup == QLatin1String("bold"));
        const int textWidth = QFontMetrics(font).horizontalAdvance(wide);
        // The expected width goes to pixels and back, since ColWidth answers in twips for whole
        // pixels: 300 becomes 20 pixels and 300 again.
        if (expected == QLatin1String("least"))
            QCOMPARE(grid.ColWidth(0), twips::fromPixelsX(twips::toPixelsX(least)));
        else if (expected == QLatin1String("hidden"))
            QCOMPARE(grid.columnWidth(0), 0);
        else
            QVERIFY2(grid.columnWidth(0) > textWidth, qPrintable(QString::number(grid.columnWidth(0))));
    }

    // A fitted column shows its cells' texts whole as they are painted: the fractional width of the
    // text, the delegate's margins and the grid line all fit (columns once came out one pixel short,
    // and Qt cut "3/1/2024 12:00:00 PM" to "3/1/2024 12:00:00 …").
    void fittedCellsShowTheirTextWhole_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("bold");
        // Each text is tried plain, bold and in the fixed row, which a second view draws. The
        // texts mix narrow, wide and Japanese letters, so rounding comes out differently.
        for (const char *text : {"3/1/2024 12:00:00 PM", "KVD20240315A0001234W", "MAINTENANCE TEAM", "Il1.|ij",
                                 "インターバル時間 (秒)", "Remaining 120 Days"}) {
            QTest::addRow("%s", text) << QString::fromUtf8(text) << 1 << false;
            QTest::addRow("%s, bold", text) << QString::fromUtf8(text) << 1 << true;
            QTest::addRow("%s, fixed row", text) << QString::fromUtf8(text) << 0 << false;
        }
    }
    void fittedCellsShowTheirTextWhole()
    {
        QFETCH(QString, text);
        QFETCH(int, row);
        QFETCH(bool, bold);
        QWidget window;
        window.resize(600, 200);
        auto *grid = new FlexGrid(&window);
        grid->setGeometry(0, 0, 600, 200);
        grid->setCols(2);
        grid->setRows(3);
        // 15 twips are a single pixel, so the text alone decides how wide the column becomes.
        grid->setColWidth(0, 15);
        grid->setColWidth(1, 15);
        grid->setTextMatrix(row, 0, text);
        grid->setTextMatrix(2, 1, QStringLiteral("1"));
        grid->setCellFontBold(row, 0, bold);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        eventloop::letRun();
        // Looks over the whole window, and so over the fixed rows' view as well as the body; the
        // failure message lists what was found cut.
        const QStringList cut = cuttexts::find(window);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    }

    // Texts written later widen their column once the writing is done: at once when the drawing
    // goes on again, else when the events are processed.
    void columnsFollowLaterTexts()
    {
        FlexGrid grid;
        grid.setCols(1);
        grid.setRows(3);
        grid.setColWidth(0, 300);
        const QString wide = QStringLiteral("3/15/2024 10:21:30 AM");
        const int textWidth = grid.fontMetrics().horizontalAdvance(wide);
        grid.setRedraw(false);
        grid.setTextMatrix(2, 0, wide);
        // 300 twips are 20 pixels: with drawing off the column has not grown yet, though the wide
        // text is already stored.
        QCOMPARE(grid.columnWidth(0), 20);
        grid.setRedraw(true);
        QVERIFY(grid.columnWidth(0) > textWidth);

        // Drawing is on now, so this longer text widens the column from the event loop.
        grid.setTextMatrix(1, 0, wide + wide);
        eventloop::letRun();
        QVERIFY(grid.columnWidth(0) > 2 * textWidth);
        // Takes away row 2 with the shorter text. Row 1 still holds the doubled one, so the column
        // must keep its width.
        grid.setRows(2);
        eventloop::letRun();
        QVERIFY(grid.columnWidth(0) > 2 * textWidth);
        // With its last long text gone the column goes back to the 20 pixels set at the start:
        // fitting makes columns narrower as well as wider.
        grid.setTextMatrix(1, 0, QString());
        eventloop::letRun();
        QCOMPARE(grid.columnWidth(0), 20);
    }

    // The filler column takes what the others leave; columns wider than the grid scroll sideways.
    void fillerColumnTakesTheRest_data()
    {
        QTest::addColumn<int>("filler");
        QTest::addColumn<int>("twips"); // each column's least width
        QTest::addColumn<int>("grown"); // the column that takes the rest, -1: none
        // -1 marks no filler, and the extended last column, 2, takes the rest.
        QTest::newRow("last column") << -1 << 1500 << 2;
        QTest::newRow("marked column") << 1 << 1500 << 1;
        // Three columns of 200 pixels are more than the 400 of the grid: nothing is left to give
        // away, so no column grows and the grid scrolls.
        QTest::newRow("wider than the grid") << -1 << 3000 << -1;
    }
    void fillerColumnTakesTheRest()
    {
        QFETCH(int, filler);
        QFETCH(int, twips);
        QFETCH(int, grown);
        FlexGrid grid;
        grid.resize(400, 200);
        grid.setRows(3);
        grid.setCols(3);
        grid.setExtendLastCol(true);
        grid.setFillerCol(filler);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        for (int col = 0; col < 3; ++col)
            grid.setColWidth(col, twips);
        eventloop::letRun();
        const int least = twips::toPixelsX(twips);
        // Each column but the growing one must stay at its least width; the growing one is then
        // checked by the total, which has to fill the viewport exactly.
        int total = 0;
        for (int col = 0; col < 3; ++col) {
            total += grid.columnWidth(col);
            if (col != grown)
                QCOMPARE(grid.columnWidth(col), least);
        }
        if (grown >= 0) {
            QCOMPARE(total, grid.viewport()->width());
        } else {
            QVERIFY(grid.horizontalScrollBar()->maximum() > 0);
        }
    }

    // A grid too long to measure row by row fits its columns to the rows in view and to the texts
    // with the most characters, wherever they are.
    void longGridFitsItsLongestTexts()
    {
        FlexGrid grid;
        grid.resize(300, 200);
        grid.setCols(2);
        grid.setRows(20000);
        grid.setRedraw(false);
        for (int row = 1; row < grid.Rows(); ++row) {
            grid.setTextMatrix(row, 0, QString::number(row));
            grid.setTextMatrix(row, 1, QStringLiteral("1.5"));
        }
        const QString longest = QStringLiteral("S ID Change:STATION-ROOM-1234567");
        // Far from the rows in view and among thousands of short texts, so a fit to the visible
        // rows alone would miss it.
        grid.setTextMatrix(15000, 1, longest);
        // 7 pixels, too narrow for any of the numbers, so the width checked below comes from the
        // fitting.
        grid.setColWidth(0, 100);
        grid.setColWidth(1, 100);
        grid.setRedraw(true);
        QVERIFY(grid.columnWidth(0) > grid.fontMetrics().horizontalAdvance(QStringLiteral("19999")));
        QVERIFY(grid.columnWidth(1) > grid.fontMetrics().horizontalAdvance(longest));
    }

    void autoSizeFitsVisibleTexts()
    {
        FlexGrid grid;
        grid.setCols(2);
        grid.setRows(3);
        grid.setTextMatrix(1, 0, QStringLiteral("short"));
        grid.setTextMatrix(2, 0, QStringLiteral("a much longer text in a hidden row"));
        grid.setRowHidden(2, true);
        // About 667 pixels, much wider than either text, so AutoSize has to make the column
        // narrower.
        grid.setColWidth(0, 10000);
        grid.AutoSize(0);
        const int fitted = grid.columnWidth(0);
        QVERIFY(fitted > grid.fontMetrics().horizontalAdvance(QStringLiteral("short")));
        // The longer text is in the hidden row and must not count.
        QVERIFY(fitted < grid.fontMetrics().horizontalAdvance(QStringLiteral("a much longer text in a hidden row")));
    }

    void alignmentPrecedence()
    {
        FlexGrid grid;
        grid.setCols(3);
        grid.setRows(3);
        // Column -1 stands for every column. The alignment set next for column 0 replaces it
        // there, and column 2 shows that it still holds for the others.
        grid.setColAlignment(-1, FlexGrid::flexAlignCenterCenter);
        grid.setColAlignment(0, FlexGrid::flexAlignLeftCenter);
        // The four numbers are the first row and column and the last row and column: the whole
        // heading row.
        grid.setCellAlignment(0, 0, 0, 2, FlexGrid::flexAlignCenterCenter);
        QCOMPARE(grid.CellAlignment(0, 0), FlexGrid::flexAlignCenterCenter); // the cell's own wins
        QCOMPARE(grid.CellAlignment(1, 0), FlexGrid::flexAlignLeftCenter);
        QCOMPARE(grid.CellAlignment(2, 2), FlexGrid::flexAlignCenterCenter);
        QCOMPARE(grid.displayAlignment(1, 0), Qt::AlignLeft | Qt::AlignVCenter);
    }

    void generalAlignment_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("horizontal");
        // A column without an alignment of its own goes by the text: what reads as a number, with
        // a sign or a decimal point, stands right, anything else left, an empty text included.
        QTest::newRow("number") << QStringLiteral("12.5") << int(Qt::AlignRight);
        QTest::newRow("negative") << QStringLiteral("-101") << int(Qt::AlignRight);
        QTest::newRow("text") << QStringLiteral("CH4") << int(Qt::AlignLeft);
        QTest::newRow("empty") << QString() << int(Qt::AlignLeft);
    }

    void generalAlignment()
    {
        QFETCH(QString, text);
        QFETCH(int, horizontal);
        FlexGrid grid;
        grid.setCols(1);
        grid.setRows(2);
        grid.setTextMatrix(1, 0, text);
        QCOMPARE(int(grid.displayAlignment(1, 0) & Qt::AlignHorizontal_Mask), horizontal);
    }

    void mergedCells_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("rowFlag");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QList<int>>("blocks"); // the first column of the cell that shows each column

        const QStringList title{"", "Sensor", "Sensor", "Sensor", "x"};
        // In {0, 1, 1, 1, 4} the columns 1 to 3 are shown by the cell of column 1, while 0 and 4
        // stand alone.
        QTest::newRow("flagged row merges") << 2 << true << title << QList<int>{0, 1, 1, 1, 4};
        QTest::newRow("row without flag") << 2 << false << title << QList<int>{0, 1, 2, 3, 4};
        QTest::newRow("merging off") << 0 << true << title << QList<int>{0, 1, 2, 3, 4};
        QTest::newRow("free merging") << 1 << true << title << QList<int>{0, 1, 1, 1, 4};
        // Two empty neighbours are equal too, but they are not joined.
        QTest::newRow("empty cells stay apart")
            << 2 << true << QStringList{"", "", "a", "a", "a"} << QList<int>{0, 1, 2, 2, 2};
        QTest::newRow("two runs") << 2 << true << QStringList{"P", "V", "V", "W", "W"} << QList<int>{0, 1, 1, 3, 3};
    }

    void mergedCells()
    {
        QFETCH(int, mode);
        QFETCH(bool, rowFlag);
        QFETCH(QStringList, texts);
        QFETCH(QList<int>, blocks);

        FlexGrid grid;
        grid.setCols(int(texts.size()));
        grid.setRows(2);
        grid.setMergeCells(FlexGrid::MergeMode(mode));
        grid.setMergeRow(0, rowFlag);
        for (int col = 0; col < texts.size(); ++col)
            grid.setTextMatrix(0, col, texts.at(col));
        for (int col = 0; col < texts.size(); ++col) {
            const int first = blocks.at(col);
            // The columns of a block lie side by side, so the last place its first column is named
            // is its end: for {0, 1, 1, 1, 4} and first column 1 that is 3, a span of 3.
            const int last = int(blocks.lastIndexOf(first));
            QCOMPARE(grid.mergedColumns(0, col), qMakePair(first, last));
            // Qt gives the span of the whole block for a covered cell too, so every column of a
            // block expects the same number.
            QCOMPARE(grid.columnSpan(0, col), last - first + 1); // what the view draws
        }
        for (int col = 0; col < texts.size(); ++col)
            QCOMPARE(grid.TextMatrix(0, col), texts.at(col)); // merging hides no text from readers
    }

    void mergeFollowsChanges()
    {
        FlexGrid grid;
        grid.setCols(3);
        grid.setRows(1);
        grid.setMergeCells(FlexGrid::flexMergeRestrictRows);
        grid.setMergeRow(0, true);
        for (int col = 0; col < 3; ++col)
            grid.setTextMatrix(0, col, QStringLiteral("Value"));
        QCOMPARE(grid.columnSpan(0, 0), 3);
        QCOMPARE(grid.mergedColumns(0, 2), qMakePair(0, 2));
        // Changing the middle of three equal texts leaves no two equal neighbours, so the block
        // falls apart into three single cells.
        grid.setTextMatrix(0, 1, QStringLiteral("Other"));
        QCOMPARE(grid.columnSpan(0, 0), 1);
        QCOMPARE(grid.columnSpan(0, 1), 1);
        QCOMPARE(grid.columnSpan(0, 2), 1);
        // With the flag off, equal texts stay apart; setting the flag again joins them without a
        // text being written.
        grid.setMergeRow(0, false);
        grid.setTextMatrix(0, 1, QStringLiteral("Value"));
        QCOMPARE(grid.columnSpan(0, 0), 1);
        grid.setMergeRow(0, true);
        QCOMPARE(grid.columnSpan(0, 0), 3);
        grid.Clear();
        // The cells are empty now, and empty cells do not merge.
        QCOMPARE(grid.columnSpan(0, 0), 1);
    }

    // A merged cell shows as one: none of the grid lines of the columns it covers is painted inside
    // it, not even along its top edge, while the cells beside and below keep theirs.
    void mergedCellsPaintNoInnerGridLines_data()
    {
        QTest::addColumn<int>("fixedRows");
        QTest::addColumn<int>("mergedRow");
        QTest::addColumn<QColor>("ownColour"); // invalid: none
        QTest::addColumn<bool>("current");     // the merged cell is the current cell, drawn selected
        QTest::newRow("heading in the fixed row") << 1 << 0 << QColor() << false;
        QTest::newRow("heading with its own colour") << 1 << 0 << QColor(224, 224, 224) << false;
        QTest::newRow("first row of a grid without fixed rows") << 0 << 0 << QColor() << false;
        QTest::newRow("current first row of a grid without fixed rows") << 0 << 0 << QColor() << true;
        QTest::newRow("row below the heading") << 1 << 1 << QColor() << false;
    }

    void mergedCellsPaintNoInnerGridLines()
    {
        QFETCH(int, fixedRows);
        QFETCH(int, mergedRow);
        QFETCH(QColor, ownColour);
        QFETCH(bool, current);
        constexpr int firstMerged = 1;
        constexpr int lastMerged = 4;
        QWidget window;
        window.resize(500, 160);
        auto *grid = new FlexGrid(&window);
        grid->setGeometry(0, 0, 482, 160); // six columns of 80 pixels fill it
        grid->setCols(6);
        grid->setRows(5);
        grid->setFixedRows(fixedRows);
        grid->setMergeCells(FlexGrid::flexMergeRestrictRows);
        for (int row = 0; row < 5; ++row) {
            for (int col = 0; col < 6; ++col) {
                // 1200 twips are 80 pixels.
                grid->setColWidth(col, 1200);
                const bool merged = row == mergedRow && col >= firstMerged && col <= lastMerged;
                grid->setTextMatrix(row, col,
                                    merged ? QStringLiteral("Value") : QStringLiteral("r%1c%2").arg(row).arg(col));
            }
        }
        // Left-aligned, the merged text stays in its first column: the lines it covers lie bare.
        grid->setCellAlignment(mergedRow, firstMerged, mergedRow, lastMerged, FlexGrid::flexAlignLeftCenter);
        if (ownColour.isValid()) {
            for (int col = firstMerged; col <= lastMerged; ++col)
                grid->setCellBackColor(mergedRow, col, ownColour);
        }
        grid->setMergeRow(mergedRow, true);
        if (current)
            grid->setCurrentCell(mergedRow, firstMerged);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(grid->columnSpan(mergedRow, firstMerged), lastMerged - firstMerged + 1);

        // The window is painted into an image, so the test can look at the pixels themselves, the
        // body and the fixed rows' view together.
        QImage painted(window.size(), QImage::Format_RGB32);
        window.render(&painted);
        const QPoint origin = grid->viewport()->mapTo(&window, QPoint(0, 0));
        const int top = origin.y() + grid->rowViewportPosition(mergedRow);
        const int bottom = top + grid->rowHeight(mergedRow) - 1; // the row's own grid line
        // The grid line to the right of a column is drawn on the column's last pixel, hence the
        // width less one.
        const auto lineAfter = [&](int col) {
            return origin.x() + grid->columnViewportPosition(col) + grid->columnWidth(col) - 1;
        };
        // A line shows as a column of pixels unlike those just left of it, on the same rows.
        const auto lineAt = [&](int x, int y) { return painted.pixel(x, y) != painted.pixel(x - 3, y); };
        // Stops before the last merged column, whose line is the border of the merged cell and has
        // to be there. The rows of pixels start at the very top edge and end before the row's own
        // line.
        for (int col = firstMerged; col < lastMerged; ++col) {
            for (int y = top; y < bottom; ++y)
                QVERIFY2(
                    !lineAt(lineAfter(col), y),
                    qPrintable(QStringLiteral("line of column %1 at (%2, %3)").arg(col).arg(lineAfter(col)).arg(y)));
        }
        // The merged cell's own border, and the lines of the row below, stay.
        QVERIFY(lineAt(lineAfter(lastMerged), top + 2));
        // Three pixels into the row below, at the end of column 1: a line that the merged cell
        // above must not have taken away.
        QVERIFY(lineAt(lineAfter(firstMerged), bottom + 3));
    }

    void hiddenRowsAndColumns()
    {
        FlexGrid grid;
        grid.setCols(3);
        grid.setRows(4);
        grid.setRowHidden(2, true);
        grid.setColHidden(1, true);
        QVERIFY(grid.RowHidden(2));
        QVERIFY(!grid.RowHidden(1));
        QVERIFY(grid.ColHidden(1));
        grid.setTextMatrix(2, 1, QStringLiteral("kept"));
        QCOMPARE(grid.TextMatrix(2, 1), QStringLiteral("kept")); // hidden cells still hold their texts
    }

    void sorting_data()
    {
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("sorted");

        // The pair of equal numbers shows that neither order loses or joins rows.
        const QStringList numbers{"10", "9", "100", "9"};
        QTest::newRow("generic numbers") << int(FlexGrid::flexSortGenericAscending) << numbers
                                         << QStringList{"9", "9", "10", "100"};
        QTest::newRow("generic descending")
            << int(FlexGrid::flexSortGenericDescending) << numbers << QStringList{"100", "10", "9", "9"};
        // Compared letter by letter, "10" comes before "100" and both before "9".
        QTest::newRow("as text") << int(FlexGrid::flexSortStringAscending) << numbers
                                 << QStringList{"10", "100", "9", "9"};
        // "abc" counts as 0 and so comes between -1 and 5.
        QTest::newRow("numeric, text counts 0") << int(FlexGrid::flexSortNumericAscending)
                                                << QStringList{"5", "abc", "-1"} << QStringList{"-1", "abc", "5"};
        QTest::newRow("case matters") << int(FlexGrid::flexSortStringAscending) << QStringList{"b", "B", "a"}
                                      << QStringList{"B", "a", "b"};
        QTest::newRow("case ignored") << int(FlexGrid::flexSortStringNoCaseAscending) << QStringList{"b", "C", "a"}
                                      << QStringList{"a", "b", "C"};
        QTest::newRow("empty first") << int(FlexGrid::flexSortStringAscending) << QStringList{"x", "", "a"}
                                     << QStringList{"", "a", "x"};
        QTest::newRow("text descending") << int(FlexGrid::flexSortStringDescending) << QStringList{"x", "", "a"}
                                         << QStringList{"x", "a", ""};
    }

    void sorting()
    {
        QFETCH(int, order);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, sorted);
        FlexGrid grid;
        fillColumn(grid, texts);
        // The range begins at row 0 on purpose: the fixed row is in it and must stay where it is
        // all the same.
        grid.Sort(0, grid.Rows() - 1, 0, FlexGrid::SortOrder(order));
        QCOMPARE(grid.TextMatrix(0, 0), QStringLiteral("Value")); // the fixed row stays on top
        QCOMPARE(column(grid, 0), sorted);
    }

    void sortingIsStableAndMovesWholeRows()
    {
        FlexGrid grid;
        fillColumn(grid, {"b", "a", "b", "a"});
        // Rows 1 to 4 carry the marks "0" to "3" in column 1, so the coloured row is "2", the
        // hidden one "3" and the one flagged for merging "0".
        grid.setCellBackColor(3, 1, Qt::green);
        grid.setRowHidden(4, true);
        grid.setMergeRow(1, true);
        grid.Sort(1, 4, 0, FlexGrid::flexSortStringAscending);
        QCOMPARE(column(grid, 0), (QStringList{"a", "a", "b", "b"}));
        QCOMPARE(column(grid, 1), (QStringList{"1", "3", "0", "2"})); // equal keys keep their order
        QCOMPARE(grid.CellBackColor(3, 1), QColor());                 // row "2" had no colour
        QCOMPARE(grid.CellBackColor(4, 1), QColor(Qt::green));        // the coloured row moved with its colour
        QVERIFY(grid.RowHidden(2));                                   // the hidden row ("3") moved to row 2
        QVERIFY(!grid.RowHidden(4));
        QVERIFY(grid.MergeRow(3)); // the flagged row ("0") moved to row 3
        QVERIFY(!grid.MergeRow(1));
    }

    // Sorting 2,000 rows moves each row's texts, value, colour and hidden flag together.
    void largeSortMovesWholeRows()
    {
        constexpr int rows = 2000;
        FlexGrid grid;
        grid.setCols(2);
        grid.setRows(rows + 1);
        // 7919 and 2000 share no factor, so the rows 1 to 2000 give each key from 0 to 1999 once,
        // in mixed order: row 1 has 1919, row 2 has 1838. The largest product stays well inside an
        // int.
        const auto key = [](int row) { return row * 7919 % rows; }; // each key once
        for (int row = 1; row <= rows; ++row) {
            grid.setTextMatrix(row, 0, QString::number(key(row)));
            grid.setTextMatrix(row, 1, QStringLiteral("r%1").arg(row));
            // The value remembers the row's first place, from which everything else the row should
            // hold can be worked out after the sort.
            grid.setRowData(row, row);
            if (row % 3 == 0)
                grid.setCellBackColor(row, 1, Qt::green);
            grid.setRowHidden(row, row % 5 == 0);
        }
        grid.Sort(1, rows, 0, FlexGrid::flexSortNumericDescending);
        int misplaced = 0;
        for (int row = 1; row <= rows; ++row) {
            const int original = grid.RowData(row).toInt();
            // A row counts as misplaced when its key, text, colour or hidden flag does not belong
            // to its first place, or when its key is not smaller than that of the row above. Keys
            // do not repeat, so equal ones are wrong too.
            misplaced += grid.TextMatrix(row, 0) != QString::number(key(original))
                         || grid.TextMatrix(row, 1) != QStringLiteral("r%1").arg(original)
                         || grid.CellBackColor(row, 1).isValid() != (original % 3 == 0)
                         || grid.RowHidden(row) != (original % 5 == 0)
                         || (row > 1 && key(original) >= key(grid.RowData(row - 1).toInt()));
        }
        QCOMPARE(misplaced, 0);
    }

    void sortingARangeLeavesTheRest()
    {
        FlexGrid grid;
        fillColumn(grid, {"d", "c", "b", "a"});
        // Rows 2 and 3 hold "c" and "b" and change places; "d" above and "a" below are out of
        // order but outside the range.
        grid.Sort(2, 3, 0, FlexGrid::flexSortStringAscending);
        QCOMPARE(column(grid, 0), (QStringList{"d", "b", "c", "a"}));
        grid.Sort(-5, 99, 0, FlexGrid::flexSortStringAscending); // clamped, fixed row untouched
        QCOMPARE(column(grid, 0, 0), (QStringList{"Value", "a", "b", "c", "d"}));
    }

    void sortingWithTheCallersOrder()
    {
        FlexGrid grid;
        fillColumn(grid, {"x", "yy", "z"});
        // The caller's order is given two row numbers and says whether the first goes before the
        // second. It reads the grid by those numbers, so the rows must keep their places until the
        // comparing is done. "yy" is the longest; "x" and "z" are equal and keep their order.
        grid.sortRows(1, 3,
                      [&grid](int a, int b) { return grid.TextMatrix(a, 0).size() > grid.TextMatrix(b, 0).size(); });
        QCOMPARE(column(grid, 0), (QStringList{"yy", "x", "z"}));
    }

    void editorOpensOnlyWhereEditingIsAllowed_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("opens");
        const int none = FlexGrid::flexEDNone;
        const int keyboard = FlexGrid::flexEDKbd;
        const int mouse = FlexGrid::flexEDKbdMouse;
        // Two things have to allow it: the mode, which lets in the keyboard alone or the mouse as
        // well, and the cell, which must not be fixed.
        QTest::newRow("F2") << keyboard << 1 << 1 << "F2" << true;
        QTest::newRow("typing") << keyboard << 2 << 2 << "type" << true;
        QTest::newRow("double-click, keyboard only") << keyboard << 1 << 1 << "double-click" << false;
        QTest::newRow("double-click") << mouse << 1 << 1 << "double-click" << true;
        QTest::newRow("not editable") << none << 1 << 1 << "F2" << false;
        QTest::newRow("fixed column") << mouse << 1 << 0 << "F2" << false;
        QTest::newRow("fixed row") << mouse << 0 << 1 << "double-click" << false;
    }

    void editorOpensOnlyWhereEditingIsAllowed()
    {
        QFETCH(int, mode);
        QFETCH(int, row);
        QFETCH(int, col);
        QFETCH(QString, how);
        QFETCH(bool, opens);
        auto grid = editableGrid();
        grid->setEditable(FlexGrid::EditableSettings(mode));
        // Notes each cell that BeforeEdit asks about, as column and row.
        QList<QPoint> asked;
        connect(grid.get(), &FlexGrid::BeforeEdit, grid.get(),
                [&asked](int r, int c, bool &) { asked << QPoint(c, r); });
        grid->setCurrentCell(row, col);
        grid->setFocus();
        if (how == QLatin1String("F2")) {
            QTest::keyClick(grid.get(), Qt::Key_F2);
        } else if (how == QLatin1String("type")) {
            QTest::keyClick(grid.get(), Qt::Key_X);
        } else {
            const QPoint centre = grid->visualRect(grid->model()->index(row, col)).center();
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centre); // a double-click begins with a click
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, centre);
        }
        QCOMPARE(grid->isEditing(), opens);
        // The question comes exactly once when the editor opens. Where editing is not allowed it
        // is not put at all, so a handler hears nothing of such attempts.
        QCOMPARE(asked, opens ? QList<QPoint>{QPoint(col, row)} : QList<QPoint>{});
        if (how == QLatin1String("type") && opens)
            QCOMPARE(grid->EditText(), QStringLiteral("x")); // the typed key replaces the text
    }

    void beforeEditCanRefuse()
    {
        auto grid = editableGrid();
        connect(grid.get(), &FlexGrid::BeforeEdit, grid.get(), [](int row, int, bool &cancel) { cancel = row == 2; });
        QVERIFY(!openEditor(*grid, 2, 1));
        // A refusal holds for that attempt alone: another cell opens straight after.
        QVERIFY(openEditor(*grid, 1, 1));
    }

    void typedKeysPassKeyPressEdit()
    {
        auto grid = editableGrid();
        QList<int> seen;
        connect(grid.get(), &FlexGrid::KeyPressEdit, grid.get(), [&seen](int row, int col, int &key) {
            // Inside a handler a failed check is recorded but returns from the handler only; the
            // test goes on.
            QCOMPARE(QPoint(col, row), QPoint(2, 3));
            seen << key;
            if (key == 'x')
                key = 0; // dropped
            else if (key == 'a')
                key = 'A'; // replaced
        });
        QLineEdit *editor = openEditor(*grid, 3, 2);
        QVERIFY(editor);
        // Emptied by code, which is no typed key: the list of keys seen still begins with "a".
        editor->clear();
        QTest::keyClicks(editor, QStringLiteral("axb"));
        // The key itself is unknown; the event's text alone says which letter was typed, and the
        // handler is to get its character code, 0xE9.
        QKeyEvent accented(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("é"));
        QCoreApplication::sendEvent(editor, &accented);
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClick(editor, Qt::Key_Left);                   // moves, types nothing
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier); // a shortcut, types nothing
        QCOMPARE(seen, (QList<int>{'a', 'x', 'b', 0xE9, 8}));
        // "a" was replaced by "A", "x" dropped and "b" kept; the accented letter went in and
        // Backspace, reported as 8, took it out again.
        QCOMPARE(editor->text(), QStringLiteral("Ab"));
        pressEnter(editor);
        QCOMPARE(grid->TextMatrix(3, 2), QStringLiteral("Ab"));
    }

    void inputMethodTextIsFiltered()
    {
        auto grid = editableGrid();
        connect(grid.get(), &FlexGrid::KeyPressEdit, grid.get(), [](int, int, int &key) {
            if (key > 0x7E)
                key = 0;
        });
        QLineEdit *editor = openEditor(*grid, 1, 1);
        QVERIFY(editor);
        editor->clear();
        QInputMethodEvent composed;
        // An input method hands over several letters in one go, yet each passes the handler by
        // itself: the middle one is above 0x7E and is dropped, the letters on either side stay.
        composed.setCommitString(QStringLiteral("a山b"));
        QCoreApplication::sendEvent(editor, &composed);
        QCOMPARE(editor->text(), QStringLiteral("ab"));
    }

    void changeEditFollowsTheText()
    {
        auto grid = editableGrid();
        QStringList texts;
        connect(grid.get(), &FlexGrid::ChangeEdit, grid.get(), [&] { texts << grid->EditText(); });
        QLineEdit *editor = openEditor(*grid, 1, 1);
        QVERIFY(editor);
        QVERIFY(texts.isEmpty()); // opening loads the cell's text without a change
        // Puts the cursor at the end with nothing selected, so the typed letters are added to
        // "1.1" and do not replace it.
        editor->end(false);
        QTest::keyClicks(editor, QStringLiteral("ab"));
        // One event for each letter, sent when EditText already gives the new text.
        QCOMPARE(texts, (QStringList{"1.1a", "1.1ab"}));
    }

    void editTextAndSelection()
    {
        auto grid = editableGrid();
        grid->setCurrentCell(2, 2);
        QCOMPARE(grid->EditText(), QStringLiteral("2.2")); // no editor: the current cell
        QCOMPARE(grid->EditSelLength(), 0);
        QLineEdit *editor = openEditor(*grid, 1, 2);
        QVERIFY(editor);
        editor->setText(QStringLiteral("ABCD"));
        editor->setSelection(1, 2);
        QCOMPARE(grid->EditText(), QStringLiteral("ABCD"));
        // One letter in and two letters long: "BC" of "ABCD". With nothing selected the start is
        // the cursor's place and the length 0.
        QCOMPARE(grid->EditSelStart(), 1);
        QCOMPARE(grid->EditSelLength(), 2);
        editor->setCursorPosition(3);
        QCOMPARE(grid->EditSelStart(), 3);
        QCOMPARE(grid->EditSelLength(), 0);
        QCOMPARE(grid->TextMatrix(1, 2), QStringLiteral("1.2")); // the cell waits for the close
    }

    void validateEditCanKeepTheEditorOpen()
    {
        auto grid = editableGrid();
        QStringList validated;
        QList<QPoint> afterEdits;
        // Notes each text it is asked about and refuses "bad", so the list shows how often the
        // grid asked.
        connect(grid.get(), &FlexGrid::ValidateEdit, grid.get(), [&](int, int, bool &cancel) {
            validated << grid->EditText();
            cancel = grid->EditText() == QLatin1String("bad");
        });
        connect(grid.get(), &FlexGrid::AfterEdit, grid.get(), [&](int row, int col) {
            afterEdits << QPoint(col, row);
            QCOMPARE(grid->TextMatrix(row, col), QStringLiteral("good")); // already stored
        });
        QLineEdit *editor = openEditor(*grid, 2, 1);
        QVERIFY(editor);
        editor->setText(QStringLiteral("bad"));
        pressEnter(editor);
        QVERIFY(grid->isEditing());
        QCOMPARE(grid->TextMatrix(2, 1), QStringLiteral("2.1"));
        QVERIFY(afterEdits.isEmpty());

        grid->setCurrentCell(3, 1); // leaving the cell is refused too
        eventloop::letRun();
        QVERIFY(grid->isEditing());
        // Back on row 2, column 1, the cell being edited, and not on row 3.
        QCOMPARE(QPoint(grid->Col(), grid->Row()), QPoint(1, 2));

        editor->setText(QStringLiteral("good"));
        pressEnter(editor);
        QVERIFY(!grid->isEditing());
        // "bad" was asked about twice, by Return and by the attempt to leave the cell; "good"
        // once. AfterEdit came for the accepted text alone.
        QCOMPARE(validated, (QStringList{"bad", "bad", "good"}));
        QCOMPARE(afterEdits, QList<QPoint>{QPoint(1, 2)});
    }

    void validateEditCanStoreItsOwnForm()
    {
        auto grid = editableGrid();
        QStringList afterEdits;
        // While an editor is open setEditText changes the editor's text, and it is this changed
        // text that is stored once the handler returns.
        connect(grid.get(), &FlexGrid::ValidateEdit, grid.get(),
                [&](int, int, bool &) { grid->setEditText(grid->EditText().trimmed().toUpper()); });
        connect(grid.get(), &FlexGrid::AfterEdit, grid.get(),
                [&](int row, int col) { afterEdits << grid->TextMatrix(row, col); });
        QLineEdit *editor = openEditor(*grid, 2, 1);
        QVERIFY(editor);
        editor->setText(QStringLiteral(" abc "));
        pressEnter(editor);
        QVERIFY(!grid->isEditing());
        QCOMPARE(grid->TextMatrix(2, 1), QStringLiteral("ABC"));
        QCOMPARE(afterEdits, QStringList{QStringLiteral("ABC")});

        grid->setCurrentCell(3, 2); // no editor: the current cell
        grid->setEditText(QStringLiteral("set"));
        QCOMPARE(grid->TextMatrix(3, 2), QStringLiteral("set"));
    }

    // A handler that moves the focus or the current cell asks for a commit while it runs: the
    // grid ignores that request and goes by the handler's answer.
    void commitDuringValidationIsIgnored()
    {
        auto grid = editableGrid();
        int validations = 0;
        connect(grid.get(), &FlexGrid::ValidateEdit, grid.get(), [&](int, int, bool &cancel) {
            ++validations;
            // Leaving the cell would normally store the text and so ask ValidateEdit again, from
            // inside its own handler. The count of 1 below shows that it does not come to that.
            grid->setCurrentCell(3, 2);
            cancel = true;
        });
        QLineEdit *editor = openEditor(*grid, 1, 1);
        QVERIFY(editor);
        editor->setText(QStringLiteral("x"));
        pressEnter(editor);
        QCOMPARE(validations, 1);
        QVERIFY(grid->isEditing());
        QCOMPARE(grid->TextMatrix(1, 1), QStringLiteral("1.1"));
        eventloop::letRun();
        QCOMPARE(QPoint(grid->Col(), grid->Row()), QPoint(1, 1)); // back on the edited cell
    }

    void escapeLeavesTheCell()
    {
        auto grid = editableGrid();
        int events = 0;
        connect(grid.get(), &FlexGrid::ValidateEdit, grid.get(), [&events](int, int, bool &) { ++events; });
        connect(grid.get(), &FlexGrid::AfterEdit, grid.get(), [&events](int, int) { ++events; });
        QLineEdit *editor = openEditor(*grid, 1, 1);
        QVERIFY(editor);
        editor->setText(QStringLiteral("changed"));
        QTest::keyClick(editor, Qt::Key_Escape);
        eventloop::letRun();
        QVERIFY(!grid->isEditing());
        QCOMPARE(grid->TextMatrix(1, 1), QStringLiteral("1.1"));
        // Escape asks nobody: neither ValidateEdit nor AfterEdit is sent, and the cell keeps its
        // text.
        QCOMPARE(events, 0);
    }

    void choiceListEditor_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a choice") << QStringLiteral("On") << QStringLiteral("On");
        // A cell text that is not among the choices leaves the list with nothing chosen, so the
        // text shown is empty.
        QTest::newRow("no choice") << QStringLiteral("2") << QString();
    }

    void choiceListEditor()
    {
        QFETCH(QString, cell);
        QFETCH(QString, shown);
        auto grid = editableGrid();
        grid->setTextMatrix(1, 1, cell);
        // The choices are set on the grid as a whole just before an editor opens, so the handler
        // has to set an empty list for the other rows, or they would get the choices of row 1.
        connect(grid.get(), &FlexGrid::BeforeEdit, grid.get(),
                [&grid](int row, int, bool &) { grid->setComboList(row == 1 ? QStringLiteral("Off|On") : QString()); });
        int changes = 0;
        connect(grid.get(), &FlexGrid::ChangeEdit, grid.get(), [&changes] { ++changes; });
        grid->setCurrentCell(1, 1);
        grid->setFocus();
        // Sent here directly, because openEditor returns line editors only and this editor is a
        // list.
        QTest::keyClick(grid.get(), Qt::Key_F2);
        auto *list = grid->findChild<QComboBox *>();
        QVERIFY(list);
        QCOMPARE(list->count(), 2);
        QCOMPARE(grid->EditText(), shown);
        list->setCurrentIndex(0);
        // Opening the list has not counted as a change; the choice made here is the first.
        QCOMPARE(changes, 1);
        QCOMPARE(grid->EditText(), QStringLiteral("Off"));
        grid->setCurrentCell(2, 1); // leaving the cell stores the choice
        eventloop::letRun();
        QCOMPARE(grid->TextMatrix(1, 1), QStringLiteral("Off"));
        QVERIFY(openEditor(*grid, 2, 1)); // a row without choices edits as text
    }

    void currentCellChangesAreReported()
    {
        FlexGrid grid;
        grid.setCols(3);
        grid.setRows(3);
        int changes = 0;
        connect(&grid, &FlexGrid::RowColChange, &grid, [&changes] { ++changes; });
        grid.setCurrentCell(1, 1);
        grid.setCol(2);
        grid.setCol(2);
        // One report for the move to (1, 1) and one for the move to column 2. Setting column 2
        // again moves nothing and reports nothing.
        QCOMPARE(changes, 2);
    }

    void focusEntersAndLeavesTheGridWithItsEditor()
    {
        QWidget window;
        auto *grid = new FlexGrid(&window);
        auto *other = new QLineEdit(&window);
        auto *layout = new QHBoxLayout(&window);
        layout->addWidget(grid);
        layout->addWidget(other);
        grid->setCols(2);
        grid->setRows(3);
        grid->setEditable(FlexGrid::flexEDKbd);
        QStringList events;
        connect(grid, &FlexGrid::GotFocus, grid, [&events] { events << QStringLiteral("got"); });
        connect(grid, &FlexGrid::LostFocus, grid, [&events] { events << QStringLiteral("lost"); });
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Showing the window may already have given the grid the focus, so the focus is put
        // elsewhere and the list emptied before the part that is checked.
        other->setFocus();
        events.clear();

        grid->setFocus();
        grid->setCurrentCell(1, 1);
        QTest::keyClick(grid, Qt::Key_F2); // the editor takes the focus: still inside the grid
        QVERIFY(grid->isEditing());
        QCOMPARE(events, QStringList{"got"});
        other->setFocus();
        eventloop::letRun();
        // The focus went from the grid to its editor and then to the other field: seen from
        // outside, that is one arrival and one departure.
        QCOMPARE(events, (QStringList{"got", "lost"}));
    }

    // The window is closed or destroyed, or the grid destroyed, while the grid holds the focus and
    // an open editor: the editor closes without storing, and no event reaches the window after
    // its destructor has run.
    void teardownWithAnOpenEditor_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QStringList>("heard");
        QTest::newRow("window destroyed") << QStringLiteral("destroy window") << QStringList{"destroyed"};
        QTest::newRow("grid destroyed") << QStringLiteral("destroy grid") << QStringList{};
        QTest::newRow("window closed") << QStringLiteral("close window") << QStringList{};
    }

    void teardownWithAnOpenEditor()
    {
        QFETCH(QString, how);
        QFETCH(QStringList, heard);
        // Made before the window and so destroyed after it, as the window writes to the list to
        // the very end.
        QStringList events;
        auto window = std::make_unique<GridWindow>(events);
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        FlexGrid *grid = window->grid;
        QLineEdit *editor = openEditor(*grid, 1, 1);
        QVERIFY(editor);
        editor->setText(QStringLiteral("typed"));
        // Showing the window and opening the editor have raised events of their own; from here on
        // only those of the teardown count.
        events.clear();

        if (how == QLatin1String("destroy window")) {
            // The grid and the editor go with the window, so neither pointer may be used after
            // this.
            window.reset();
        } else if (how == QLatin1String("destroy grid")) {
            // The window lives on, so it could hear a late event from its grid, and none is
            // expected. It is destroyed after the comparison below, too late to add its own note.
            delete grid;
        } else {
            window->close();
            // A closed window still exists, so here the grid itself can be asked: the editor is
            // gone and the cell, which was empty, has not taken the typed text.
            QVERIFY(!grid->isEditing());
            QCOMPARE(grid->TextMatrix(1, 1), QString());
        }
        eventloop::letRun();
        QCOMPARE(events, heard);
    }

    void currentCell()
    {
        FlexGrid grid;
        grid.setCols(3);
        grid.setRows(3);
        grid.setRow(2);
        grid.setCol(1);
        QCOMPARE(grid.Row(), 2);
        QCOMPARE(grid.Col(), 1);
        grid.setCellBackColor(grid.Row(), grid.Col(), QColor(255, 255, 0));
        QCOMPARE(grid.CellBackColor(2, 1), QColor(255, 255, 0));
        grid.setRow(7); // outside: stays
        QCOMPARE(grid.Row(), 2);
    }
};

int main(int argc, char *argv[])
{
    // Set before the application is made, since Qt reads it while starting up. 96 dots to the inch
    // make 1440 / 96 = 15 twips to a pixel on whatever screen the tests run.
    qputenv("QT_FONT_DPI", "96");
    QApplication app(argc, argv);
    testmain::InstallProgramRules();
    tst_FlexGrid test;
    // The result is 0 when all tests passed, so the exit code of the program tells whether they
    // did.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_flexgrid.moc"
