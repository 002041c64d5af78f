/*
 * Data-driven checks of SetGridRow, which spreads a list of values along one grid row, and
 * GridCellText, which turns a QVariant into cell text. Qt Test calls each _data slot to build a
 * table, then runs the slot of the same name once per table row. Expected texts depend on the
 * process-wide default QLocale, so it is set again before each run.
 */
#include "platform/FlexGrid.h"
#include "platform/GridRows.h"
#include "platform/WallClock.h"
#include "support/TestMain.h"

#include <QDateTime>
#include <QLocale>
#include <QtTest>

class TestGridRows : public QObject
{
    Q_OBJECT

private slots:
    // Without this reset, the German default set in numbersFollowTheLocale could leak into a later
    // test, and the results would vary with the machine's locale.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }
    void writesValuesIntoRow_data();
    void writesValuesIntoRow();
    void cellTexts_data();
    void cellTexts();
    void numbersFollowTheLocale();
};

void TestGridRows::writesValuesIntoRow_data()
{
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("startCol");
    QTest::addColumn<bool>("repeatLast");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<QStringList>("row"); // "#" marks a cell left as it was

    QTest::newRow("four values from column 1")
        << 5 << 1 << false << QVariantList{"a", "b", "c", "d"} << QStringList{"#", "a", "b", "c", "d"};
    // Columns 1 to 4 hold four values, so "e" and "f" have no cell.
    QTest::newRow("values beyond the last column dropped")
        << 5 << 1 << false << QVariantList{"a", "b", "c", "d", "e", "f"} << QStringList{"#", "a", "b", "c", "d"};
    QTest::newRow("last value repeated") << 8 << 0 << true << QVariantList{"a", "b", "c"}
                                         << QStringList{"a", "b", "c", "c", "c", "c", "c", "c"};
    QTest::newRow("no repeat leaves the rest")
        << 8 << 0 << false << QVariantList{"a", "b", "c"} << QStringList{"a", "b", "c", "#", "#", "#", "#", "#"};
    // With no last value to repeat, columns 1 to 3 become empty instead of keeping "#".
    QTest::newRow("empty list with repeat empties from startCol")
        << 4 << 1 << true << QVariantList{} << QStringList{"#", "", "", ""};
    // Valid columns are 0 to 2, so startCol 3 leaves nothing to fill, even with repeat on.
    QTest::newRow("start at the column count writes nothing")
        << 3 << 3 << true << QVariantList{"a"} << QStringList{"#", "#", "#"};
}

void TestGridRows::writesValuesIntoRow()
{
    QFETCH(int, cols);
    QFETCH(int, startCol);
    QFETCH(bool, repeatLast);
    QFETCH(QVariantList, values);
    QFETCH(QStringList, row);

    FlexGrid grid;
    grid.setRows(2);
    grid.setCols(cols);
    // The marker tells an untouched cell from one overwritten with empty text.
    for (int col = 0; col < cols; ++col)
        grid.setTextMatrix(1, col, QStringLiteral("#"));
    SetGridRow(grid, 1, startCol, repeatLast, values);
    QStringList written;
    for (int col = 0; col < cols; ++col)
        written << grid.TextMatrix(1, col);
    QCOMPARE(written, row);
}

void TestGridRows::cellTexts_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("null") << QVariant() << QString();
    QTest::newRow("null text") << QVariant(QString()) << QString();
    // No group separator is expected, though US English would normally give "40,000".
    QTest::newRow("whole number") << QVariant(qint32(40000)) << QStringLiteral("40000");
    // Widened to double, 20.9f is about 20.8999996, so the text must come from float precision.
    QTest::newRow("single keeps its shortest form") << QVariant(20.9f) << QStringLiteral("20.9");
    QTest::newRow("double") << QVariant(0.5) << QStringLiteral("0.5");
    QTest::newRow("negative code") << QVariant(-101.0f) << QStringLiteral("-101");
    QTest::newRow("date and time") << QVariant(wallclock::at(QDate(2021, 3, 5), QTime(13, 4, 5)))
                                   << QStringLiteral("3/5/2021 1:04:05 PM");
    QTest::newRow("midnight shows the date alone")
        << QVariant(wallclock::at(QDate(2021, 3, 5))) << QStringLiteral("3/5/2021");
    QTest::newRow("text") << QVariant(QStringLiteral("ST,A")) << QStringLiteral("ST,A");
}

void TestGridRows::cellTexts()
{
    QFETCH(QVariant, value);
    // QString equality treats null and empty alike, so the null rows accept either.
    QTEST(GridCellText(value), "text");
}

void TestGridRows::numbersFollowTheLocale()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QCOMPARE(GridCellText(QVariant(0.5f)), QStringLiteral("0,5"));
    QCOMPARE(GridCellText(QVariant(25.0)), QStringLiteral("25"));
}

KV_TEST_MAIN(TestGridRows)
#include "tst_gridrows.moc"
