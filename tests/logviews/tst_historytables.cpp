/*
 * Checks the calibration and bump test history tables, where one database entry becomes a block of
 * rows. A calibration takes three rows (names, Before, After) and a bump test four, the last being
 * the judgement. Tests start from historyEntry, override the columns they are about and pass the
 * entries to showHistory, then read the grid. Channel 1 of an entry is grid column 3, so its
 * Before and After cells are at rows 2 and 3 of a table with a single entry.
 */
#include "BrowseFixture.h"
#include "platform/WallClock.h"
#include "support/TestMain.h"

#include <QtTest>

#include <optional>

using namespace browsetest;

class tst_HistoryTables : public QObject
{
    Q_OBJECT

private slots:
    // A new fixture before each data row keeps the entries of one case out of the next.
    void init() { m_fixture.emplace(); }
    void cleanup() { m_fixture.reset(); }

    void calibrationTable();
    void bumpTestTable();
    void judgements();
    void readingCells_data();
    void readingCells();
    void emptyLog_data();
    void emptyLog();
    void commaDecimal();

private:
    FlexGrid &table() { return m_fixture->table(); }

    std::optional<BrowseFixture> m_fixture;
};

void tst_HistoryTables::calibrationTable()
{
    const QDateTime older = at(0);
    // A date without a time gives midnight, which the table shows as the date alone.
    const QDateTime newer = wallclock::at(QDate(2024, 4, 2));
    QVERIFY(m_fixture->showHistory(LogType::CalibrationHistory, {historyEntry(7, older), historyEntry(9, newer)}));
    QCOMPARE(table().Cols(), 10);
    // The heading row and two blocks of three.
    QCOMPARE(table().Rows(), 7);
    // Cut after column 6 because the headings of the hidden columns 7 to 9 are not checked here.
    QCOMPARE(rowTexts(table(), 0).mid(0, 7), (QStringList{"No", "Date/Time", "", "Ch1", "Ch2", "Ch3", "Ch4"}));
    for (int col = 0; col < 10; ++col)
        QCOMPARE(table().ColHidden(col), col >= 7);
    // Newest first; midnight shows the date alone.
    QCOMPARE(rowTexts(table(), 1), (QStringList{"1", "4/2/2024", "Gas", "CH4(100%LEL)", "O2(25.0vol%)", "CO(500ppm)",
                                                "H2S(100.0ppm)", "", "", "9"}));
    QCOMPARE(rowTexts(table(), 2),
             (QStringList{"", "", "Before", "2 %LEL", "20.9 vol%", "1 ppm", "0.0 ppm", "", "", "9"}));
    QCOMPARE(rowTexts(table(), 3),
             (QStringList{"", "", "After", "50 %LEL", "20.8 vol%", "250 ppm", "25.0 ppm", "", "", "9"}));
    QCOMPARE(rowTexts(table(), 4).mid(0, 2), (QStringList{"2", "3/14/2024 9:05:07 AM"}));
    // Hidden column 9 keeps the number of the entry, here 7 for the older one, so a row can be
    // traced to its record. It is filled in each row of the block, as rows 1 to 3 show.
    QCOMPARE(table().TextMatrix(6, 9), QStringLiteral("7"));
    for (int row = 1; row <= 6; ++row) {
        QCOMPARE(table().RowData(row).toDateTime(), row <= 3 ? newer : older);
        QCOMPARE(backColor(table(), row, 0), 0u);
        for (int col = 1; col < 10; ++col)
            QCOMPARE(backColor(table(), row, col), row % 3 == 1 ? wincolor::rgb(240, 240, 240) : 0u);
    }
    QCOMPARE(table().CellAlignment(0, 1), FlexGrid::flexAlignCenterCenter);
    QCOMPARE(table().CellAlignment(2, 0), FlexGrid::flexAlignCenterCenter);
    QCOMPARE(table().CellAlignment(2, 1), FlexGrid::flexAlignLeftCenter);
    QCOMPARE(table().CellAlignment(2, 2), FlexGrid::flexAlignLeftCenter);
    QCOMPARE(table().CellAlignment(2, 3), FlexGrid::flexAlignCenterCenter);
}

void tst_HistoryTables::bumpTestTable()
{
    QVariantMap row = historyEntry(4, at(0));
    // The low-level judgement codes are set by hand. See judgements for what each one shows.
    row.insert(QStringLiteral("Gas1Judge"), 2);
    QVERIFY(m_fixture->showHistory(LogType::BumpTest, {row}));
    QCOMPARE(table().Cols(), 7);
    QCOMPARE(table().Rows(), 5);
    for (int col = 0; col < 7; ++col)
        QVERIFY(!table().ColHidden(col));
    // The texts start below the heading, so these are the captions of rows 1 to 4.
    QCOMPARE(columnTexts(table(), 2), (QStringList{"Gas", "Test Result", "Concentration", "Judge"}));
    QCOMPARE(rowTexts(table(), 2).mid(3), (QStringList{"2 %LEL", "20.9 vol%", "1 ppm", "0.0 ppm"}));
    QCOMPARE(rowTexts(table(), 3).mid(3), (QStringList{"50 %LEL", "20.8 vol%", "250 ppm", "25.0 ppm"}));
    // This row number hides the entry of the same name for the length of the loop.
    for (int row = 1; row <= 4; ++row) {
        QCOMPARE(table().RowData(row).toDateTime(), at(0));
        QCOMPARE(backColor(table(), row, 3), row == 1 ? wincolor::rgb(240, 240, 240) : 0u);
    }
}

void tst_HistoryTables::judgements()
{
    QVariantMap row = historyEntry(4, at(0));
    // Code 2 shows PASS, 1 shows FAIL and 0 shows dashes. The two verdicts are bold, while the
    // dashes and the caption are not.
    row.insert(QStringLiteral("Gas1Judge"), 2);
    row.insert(QStringLiteral("Gas2Judge"), 1);
    row.insert(QStringLiteral("Gas3Judge"), 0);
    QVERIFY(m_fixture->showHistory(LogType::BumpTest, {row}));
    QCOMPARE(rowTexts(table(), 4).mid(2), (QStringList{"Judge", "PASS", "FAIL", "-----", "-----"}));
    QVERIFY(table().CellFontBold(4, 3));
    QVERIFY(table().CellFontBold(4, 4));
    QVERIFY(!table().CellFontBold(4, 5));
    QVERIFY(!table().CellFontBold(4, 6));
    QVERIFY(!table().CellFontBold(4, 2));
}

// The Before and After cells of channel 0 (CH4 0-100 %LEL, low range 0-10.00 ppm) by the entry's
// readings, low-range bits and full scale.
void tst_HistoryTables::readingCells_data()
{
    // A QVariant, so that one case can leave the bits Null.
    QTest::addColumn<QVariant>("loFlag");
    // QFETCH has to name the exact type of the column, so the values below are written as float
    // literals.
    QTest::addColumn<float>("before");
    QTest::addColumn<float>("after");
    QTest::addColumn<float>("full");
    QTest::addColumn<QString>("beforeText");
    QTest::addColumn<QString>("afterText");

    QTest::newRow("normal range") << QVariant(0) << 2.0f << 50.0f << 100.0f << "2 %LEL"
                                  << "50 %LEL";
    // Bit 0 moves the Before reading to the low range and bit 1 the After reading. With the value
    // 1, 2.0 reads as 2.00 ppm and After keeps %LEL.
    QTest::newRow("before in the low range") << QVariant(1) << 2.0f << 50.0f << 100.0f << "2.00 ppm"
                                             << "50 %LEL";
    QTest::newRow("after in the low range") << QVariant(2) << 2.0f << 5.0f << 100.0f << "2 %LEL"
                                            << "5.00 ppm";
    // 3 sets both bits. 12.0 exceeds the low range of 10.00 and gives "over" in small letters,
    // while the normal range gives "OVER" in capitals.
    QTest::newRow("both in the low range") << QVariant(3) << 2.0f << 12.0f << 100.0f << "2.00 ppm"
                                           << "over";
    // Null counts as no bit set.
    QTest::newRow("bits not stored") << QVariant() << 2.0f << 50.0f << 100.0f << "2 %LEL"
                                     << "50 %LEL";
    // The full scale itself still shows as a reading: 100 passes, 101 does not.
    QTest::newRow("over the full scale") << QVariant(0) << 101.0f << 100.0f << 100.0f << "OVER"
                                         << "100 %LEL";
    // -101 and -121 are marks and not readings: dashes for no data, asterisks for not recorded.
    QTest::newRow("no data and not recorded") << QVariant(0) << -101.0f << -121.0f << 100.0f << "-----"
                                              << "*****";
    // Here -101 is in the full scale. It turns a Before of 5 into dashes, but the After mark keeps
    // its asterisks.
    QTest::newRow("no gas on the channel") << QVariant(0) << 5.0f << -121.0f << -101.0f << "-----"
                                           << "*****";
    // A real negative reading is shown as it is. -0.4 rounds to "0", without a minus sign.
    QTest::newRow("negative reading, never minus over") << QVariant(0) << -40.0f << -0.4f << 100.0f << "-40 %LEL"
                                                        << "0 %LEL";
}

void tst_HistoryTables::readingCells()
{
    QFETCH(QVariant, loFlag);
    QFETCH(float, before);
    QFETCH(float, after);
    QFETCH(float, full);
    QVariantMap row = historyEntry(4, at(0));
    row.insert(QStringLiteral("Gas1LoFlag"), loFlag);
    row.insert(QStringLiteral("Gas1Before"), before);
    // The four values are put over those of the entry before it is shown, leaving its other
    // channels alone.
    row.insert(QStringLiteral("Gas1After"), after);
    row.insert(QStringLiteral("Gas1Full"), full);
    QVERIFY(m_fixture->showHistory(LogType::CalibrationHistory, {row}));
    QTEST(table().TextMatrix(2, 3), "beforeText");
    QTEST(table().TextMatrix(3, 3), "afterText");
}

void tst_HistoryTables::emptyLog_data()
{
    QTest::addColumn<LogType>("types");
    QTest::newRow("calibration") << LogType::CalibrationHistory;
    QTest::newRow("bump test") << LogType::BumpTest;
}

void tst_HistoryTables::emptyLog()
{
    QFETCH(LogType, types);
    // A log without entries is no failure. The table keeps its headings, so the channel captions
    // can still be read.
    QVERIFY(m_fixture->showHistory(types, {}));
    QCOMPARE(table().Rows(), 1);
    QCOMPARE(table().TextMatrix(0, 6), QStringLiteral("Ch4"));
}

void tst_HistoryTables::commaDecimal()
{
    // The default locale belongs to the whole process and has to be set before the table is
    // filled, as the texts are formatted then.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QVariantMap row = historyEntry(4, at(0));
    // One decimal place, so that 25 becomes "25,0" and the comma shows. The date cell follows the
    // same locale.
    row.insert(QStringLiteral("Gas1Point"), 1);
    row.insert(QStringLiteral("Gas1After"), 25);
    QVERIFY(m_fixture->showHistory(LogType::CalibrationHistory, {row}));
    QCOMPARE(table().TextMatrix(3, 3), QStringLiteral("25,0 %LEL"));
    QCOMPARE(table().TextMatrix(1, 1), QStringLiteral("14.03.2024 09:05:07"));
}

KV_TEST_MAIN(tst_HistoryTables)
#include "tst_historytables.moc"
