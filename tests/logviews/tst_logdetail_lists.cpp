/*
 * Checks the grids filled from event tables and from gas tests, that is bump tests and
 * calibrations. A test stores a head for log 12 and rows related to it, calls fill with a key of
 * log number and list letter, then compares a full dump or single cells. The helpers date row k at
 * minute k unless a case gives its own date, so the last row stored is normally the newest and
 * appears at the top. Longer lists are cut to eight lines, followed by a blank line and a total.
 */
#include "LogDetailFixture.h"
#include "support/TestMain.h"

#include <QtTest>

#include <optional>

namespace {

// Pads the minute to two digits, so 5 gives 08:05:00. The minute has to stay below 60 for the text
// to be a valid time.
QString eventDate(int minute)
{
    return QStringLiteral("2024-03-15 08:%1:00").arg(minute, 2, 10, QLatin1Char('0'));
}

// `count` rows of `table` for log 12, row k dated minute k, the values of `row(k)`.
void storeRows(const QString &table, int count, const std::function<QVariantMap(int)> &row)
{
    for (int k = 0; k < count; ++k) {
        QVariantMap columns = row(k);
        // Numbers rise with k, and insert replaces a SeqNo or RelNo that the callback supplied, so
        // the rows belong to log 12 whatever the case says.
        columns.insert("SeqNo", 100 + k);
        columns.insert("RelNo", LogDetailFixture::kSeqNo);
        // The default applies only when the key is missing. A case that supplies Dates as a Null
        // QVariant therefore keeps it Null instead of getting minute k.
        columns.insert("Dates", columns.value("Dates", eventDate(k)));
        LogDetailFixture::insert(table, columns);
    }
}

// A calibration or bump test of two gases with a third channel without gas.
QVariantMap gasTest(int k)
{
    // Gas1Before grows with k so that tests can be told apart in the grid: k = 0 gives 48 and k =
    // 2 gives 50. Gas 1 has no decimals in its normal range but one in its low range, and gas 4
    // has one and two, which lets the range cases see which scale was used. Judge 2 is shown as
    // PASS and 1 as FAIL.
    QVariantMap test{
        {"Gas1Name", "CH4"}, {"Gas1Full", 100},      {"Gas1Point", 0},       {"Gas1Unit", "%LEL"},
        {"Gas1Full_l", 10},  {"Gas1Point_l", 1},     {"Gas1Unit_l", "%LEL"}, {"Gas1Before", 48 + k},
        {"Gas1After", 50},   {"Gas1LoFlag", 0},      {"Gas1Judge", 2},       {"Gas2Name", "O2"},
        {"Gas2Full", 25},    {"Gas2Point", 1},       {"Gas2Unit", "vol%"},   {"Gas2Full_l", 25},
        {"Gas2Point_l", 1},  {"Gas2Unit_l", "vol%"}, {"Gas2Before", 20.9},   {"Gas2After", 20.9},
        {"Gas2LoFlag", 0},   {"Gas2Judge", 1},       {"Gas3Name", " "},      {"Gas4Name", "H2S"},
        {"Gas4Full", 30},    {"Gas4Point", 1},       {"Gas4Unit", "ppm"},    {"Gas4Full_l", 3},
        {"Gas4Point_l", 2},  {"Gas4Unit_l", "ppm"},  {"Gas4Before", -101},   {"Gas4After", 25},
        {"Gas4LoFlag", 0},   {"Gas4Judge", 2},
    };
    return test;
}

} // namespace

class tst_LogDetailLists : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls init and cleanup around every data row as well as every plain test, so no row
    // sees the records of the one before.
    void init() { m_fixture.emplace(); }
    // Destroys the fixture here rather than inside the next emplace, so its teardown is over
    // before another one is built.
    void cleanup() { m_fixture.reset(); }

    void alarmEvents();
    void eventLists_data();
    void eventLists();
    void bumpTests();
    void calibrationHistory();
    void gasTestVariants_data();
    void gasTestVariants();

private:
    // Optional because the fixture must be built and destroyed once per test run, while the test
    // object itself lives through all of them.
    std::optional<LogDetailFixture> m_fixture;
};

void tst_LogDetailLists::alarmEvents()
{
    LogDetailFixture::insertHead({{"Types", logtype::Code(LogType::AlarmEvents)}});
    // Indexed by k, so the last code, -193, belongs to the newest event and lands in row 1 as
    // -WARNING. Eleven events exceed the limit, so only k = 10 down to 3 are shown and the first
    // three codes do not appear in the dump. Code 0 at k = 9 gives an empty event cell.
    const qint32 codes[] = {-103, -104, -105, -106, -107, -110, -112, -121, -118, 0, -193};
    // Even rows carry channels 0 to 5, which the grid shows one higher: k = 10 stores 5 and shows
    // 6. Odd rows store 15, which is shown as a dash.
    storeRows("Alarm_Event", 11, [&codes](int k) {
        return QVariantMap{
            {"GasNo", k % 2 == 0 ? k / 2 : 15}, {"GasName", k % 2 == 0 ? "CO" : "Body"}, {"Alarm_Type", codes[k]}};
    });
    QVERIFY(m_fixture->fill(QStringLiteral("12 V")).isEmpty());
    COMPARE_DUMP(dumpGrid(m_fixture->grid()), R"(
11x4 hidden 1
 0 -- ^DateTime | ^Ch | ^Gas | ^Event
 1 -- 3/15/2024 8:10:00 AM | ^6 | CO | -WARNING
 2 -- 3/15/2024 8:09:00 AM | ^- | Body | 
 3 -- 3/15/2024 8:08:00 AM | ^5 | CO | *****
 4 -- 3/15/2024 8:07:00 AM | ^- | Body | NODATA
 5 -- 3/15/2024 8:06:00 AM | ^4 | CO | A-1H
 6 -- 3/15/2024 8:05:00 AM | ^- | Body | ALARM H
 7 -- 3/15/2024 8:04:00 AM | ^3 | CO | OVER
 8 -- 3/15/2024 8:03:00 AM | ^- | Body | TWA
 9 --  | ^ |  | 
10 -- ... | ^Total | 11 Datas | 
)");
}

// The expected row count includes the header. An empty list still has one blank row, giving 2; up
// to ten events give count + 1; 25 events give 11, made of the header, eight events, a blank line
// and the total.
void tst_LogDetailLists::eventLists_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("count");
    QTest::addColumn<QVariantMap>("row"); // the columns of every row but the last, which keeps its date
    QTest::addColumn<QVariantMap>("lastRow");
    QTest::addColumn<int>("rows");
    QTest::addColumn<Cells>("cells");
    const QVariantMap alarm{{"GasNo", 0}, {"GasName", "CH4"}, {"Alarm_Type", -104}};
    QTest::newRow("no events") << "12 V"
                               << "Alarm_Event" << 0 << alarm << alarm << 2 << Cells{{0, 3, "Event"}, {1, 0, ""}};
    // Ten is the largest list shown whole: rows 1 to 10 hold minutes 9 down to 0, with no blank
    // line or total. The eleven events of alarmEvents are already cut.
    QTest::newRow("ten events: all shown") << "12 V"
                                           << "Alarm_Event" << 10 << alarm << alarm << 11
                                           << Cells{{1, 0, "3/15/2024 8:09:00 AM"}, {10, 0, "3/15/2024 8:00:00 AM"}};
    // The battery row is stored last, so it is the newer one and comes first. Stored channels 0
    // and 5 read as 1 and 6.
    QTest::newRow("channel numbers") << "12 W"
                                     << "Trouble_Event" << 2
                                     << QVariantMap{{"GasNo", 5}, {"GasName", "CO"}, {"Alarm_Type", -132}}
                                     << QVariantMap{{"GasNo", 0}, {"GasName", "Battery"}, {"Alarm_Type", -150}} << 3
                                     << Cells{{0, 2, "Gas/Body"},   {1, 1, "1"}, {1, 2, "Battery"},
                                              {1, 3, "Fail(ALK.)"}, {2, 1, "6"}, {2, 3, "Fail(Sens.)"}};
    // With a count of 1 the only row is the last row, so the alarm columns are not used. A Null
    // name gives an empty cell, while the other Null fields give dashes.
    QTest::newRow("Null event fields") << "12 V"
                                       << "Alarm_Event" << 1 << alarm
                                       << QVariantMap{{"GasNo", QVariant()},
                                                      {"GasName", QVariant()},
                                                      {"Alarm_Type", QVariant()},
                                                      {"Dates", QVariant()}}
                                       << 2 << Cells{{1, 0, "-----"}, {1, 1, "-----"}, {1, 2, ""}, {1, 3, "-----"}};
    // Only the newest event has Power_Type 1, so ON appears in row 1 and OFF below it. The total
    // counts all 25 stored events, not the eight shown.
    QTest::newRow("power events") << "12 P"
                                  << "Power_Event" << 25 << QVariantMap{{"Power_Type", 0}}
                                  << QVariantMap{{"Power_Type", 1}} << 11
                                  << Cells{{0, 1, "Power"}, {1, 1, "ON"},   {2, 1, "OFF"},
                                           {9, 0, ""},      {10, 0, "..."}, {10, 1, "Total 25 Datas"}};
    // The second row has the later Dates but the earlier ChangeDate. Its place in row 1 shows that
    // sorting goes by Dates even though the cell prints ChangeDate.
    QTest::newRow("setting changes show their change date in the order of Dates")
        << "12 z"
        << "Setting_Event" << 2 << QVariantMap{{"ChangeDate", "2024-03-20 12:00:00"}}
        << QVariantMap{{"ChangeDate", "2024-03-01 07:30:00"}} << 3
        << Cells{{0, 1, "Setting"}, {1, 0, "3/1/2024 7:30:00 AM"}, {1, 1, "Change"}, {2, 0, "3/20/2024 12:00:00 PM"}};
    // All three rows share minute 5, so dates cannot order them. The row stored last, channel 1
    // with code -104, is expected on top as 2 and ALARM.
    QTest::newRow("events of one time in the order stored")
        << "12 V"
        << "Alarm_Event" << 3 << QVariantMap{{"Dates", eventDate(5)}, {"GasNo", 0}, {"Alarm_Type", -103}}
        << QVariantMap{{"Dates", eventDate(5)}, {"GasNo", 1}, {"Alarm_Type", -104}} << 4
        << Cells{{1, 1, "2"}, {1, 3, "ALARM"}, {2, 3, "WARNING"}};
}

void tst_LogDetailLists::eventLists()
{
    QFETCH(QString, key);
    QFETCH(QString, table);
    QFETCH(int, count);
    QFETCH(QVariantMap, row);
    QFETCH(QVariantMap, lastRow);
    QFETCH(int, rows);
    QFETCH(Cells, cells);
    // The head is typed as alarm events even for the W, P and z keys, so these cases rely on the
    // key's letter to choose the table.
    LogDetailFixture::insertHead({{"Types", logtype::Code(LogType::AlarmEvents)}});
    // For a count of 0 the callback is never run, so no row is stored.
    storeRows(table, count, [&](int k) { return k == count - 1 ? lastRow : row; });
    QVERIFY(m_fixture->fill(key).isEmpty());
    QCOMPARE(m_fixture->grid().Rows(), rows);
    checkCells(m_fixture->grid(), cells);
    for (int r = 0; r < rows; ++r)
        QVERIFY(!m_fixture->grid().MergeRow(r));
}

void tst_LogDetailLists::bumpTests()
{
    LogDetailFixture::insertHead({{"Types", logtype::Code(LogType::BumpTest)}});
    // Each test takes four lines, one per channel, so eight lines hold only the two newest tests.
    // Gas 1 results 50 and 49 come from k = 2 and k = 1; the 48 of k = 0 is counted in the total
    // of 3 but not shown. Gas 4 has a before value of -101, so both its result and its judgement
    // are dashes although Judge is 2.
    storeRows("Bump", 3, gasTest);
    QVERIFY(m_fixture->fill(QStringLiteral("12 b")).isEmpty());
    COMPARE_DUMP(dumpGrid(m_fixture->grid()), R"(
11x5
 0 -- ^DateTime | ^Gas | ^Test Result | ^Concentration | ^Judge
 1 -- 3/15/2024 8:02:00 AM | CH4(100%LEL) | ^50 %LEL | ^50 %LEL | ^PASS
 2 -- 3/15/2024 8:02:00 AM | O2(25.0vol%) | ^20.9 vol% | ^20.9 vol% | ^FAIL
 3 --  | ----(---) | ^----- | ^----- | ^
 4 -- 3/15/2024 8:02:00 AM | H2S(30.0ppm) | ^----- | ^25.0 ppm | ^-----
 5 -- 3/15/2024 8:01:00 AM | CH4(100%LEL) | ^49 %LEL | ^50 %LEL | ^PASS
 6 -- 3/15/2024 8:01:00 AM | O2(25.0vol%) | ^20.9 vol% | ^20.9 vol% | ^FAIL
 7 --  | ----(---) | ^----- | ^----- | ^
 8 -- 3/15/2024 8:01:00 AM | H2S(30.0ppm) | ^----- | ^25.0 ppm | ^-----
 9 --  |  | ^ | ^ | ^
10 -- ... | Total | ^3 | ^Datas | ^
)");
}

void tst_LogDetailLists::calibrationHistory()
{
    LogDetailFixture::insertHead({{"Types", logtype::Code(LogType::CalibrationHistory)}});
    // One test gives six rows: the header, four channels and a closing blank line. The judge
    // columns are removed because this table has no judgement column. A blank gas 1 keeps its
    // date, whereas the third channel's line has none.
    storeRows("cHistory", 1, [](int k) {
        QVariantMap test = gasTest(k);
        test.remove("Gas1Judge");
        test.remove("Gas2Judge");
        test.remove("Gas4Judge");
        test.insert("Gas1Name", " ");
        test.insert("Gas2LoFlag", 1);
        test.insert("Gas2Before", 5);
        return test;
    });
    QVERIFY(m_fixture->fill(QStringLiteral("12 H")).isEmpty());
    COMPARE_DUMP(dumpGrid(m_fixture->grid()), R"(
6x4
 0 -- ^DateTime | ^Gas | ^Before | ^After
 1 -- 3/15/2024 8:00:00 AM | ----(---) | ^----- | ^-----
 2 -- 3/15/2024 8:00:00 AM | O2(25.0vol%) | ^5.0 vol% | ^20.9 vol%
 3 --  | ----(---) | ^----- | ^-----
 4 -- 3/15/2024 8:00:00 AM | H2S(30.0ppm) | ^----- | ^25.0 ppm
 5 --  |  | ^ | ^
)");
}

void tst_LogDetailLists::gasTestVariants_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("tests");
    QTest::addColumn<QVariantMap>("changes"); // of the newest test
    QTest::addColumn<Cells>("cells");
    QTest::newRow("no tests") << "12 b" << 0 << with({}) << Cells{{0, 4, "Judge"}, {1, 0, ""}};
    // Two tests fill rows 1 to 8 exactly, and row 9 is the closing blank line. Row 8 is gas 4 of
    // the older test.
    QTest::newRow("two tests: no total line") << "12 b" << 2 << with({}) << Cells{{8, 1, "H2S(30.0ppm)"}, {9, 0, ""}};
    // The newest calibration is k = 4, so gas 1 reads 48 + 4 = 52 in row 1 and 51 four lines
    // further down. The total has the number and its label in separate cells.
    QTest::newRow("five calibrations") << "12 H" << 5 << with({})
                                       << Cells{{1, 2, "52 %LEL"}, {5, 2, "51 %LEL"}, {10, 2, "5"}, {10, 3, "Datas"}};
    // A before value of -101 suppresses the judgement, even though Judge 2 alone would give PASS.
    QTest::newRow("not tested: no judgement")
        << "12 b" << 1 << with({{"Gas1Before", -101}, {"Gas1Judge", 2}}) << Cells{{1, 2, "-----"}, {1, 4, "-----"}};
    // Judge 0 and Null both give dashes, and the reading itself is still printed.
    QTest::newRow("no judgement") << "12 b" << 1 << with({{"Gas1Judge", 0}, {"Gas2Judge", QVariant()}})
                                  << Cells{{1, 2, "48 %LEL"}, {1, 4, "-----"}, {2, 4, "-----"}};
    // Flag 1 moves only the before value to the low range: 5 prints with one decimal there and
    // with none in the normal range.
    QTest::newRow("result in the low range")
        << "12 b" << 1 << with({{"Gas1LoFlag", 1}, {"Gas1Before", 5}, {"Gas1After", 5}})
        << Cells{{1, 2, "5.0 %LEL"}, {1, 3, "5 %LEL"}};
    // Flag 2 moves only the after value: gas 4 has two low-range decimals, hence 2.50 beside 2.5.
    QTest::newRow("concentration in the low range")
        << "12 b" << 1 << with({{"Gas4LoFlag", 2}, {"Gas4Before", 2.5}, {"Gas4After", 2.5}})
        << Cells{{4, 2, "2.5 ppm"}, {4, 3, "2.50 ppm"}};
    // Flag 3 combines both. The low full scale is 10: 10.04 prints as 10.0 at one decimal and is
    // not marked, while 12 gives over in lower case, unlike the OVER of the normal range.
    QTest::newRow("both in the low range, over it")
        << "12 H" << 1 << with({{"Gas1LoFlag", 3}, {"Gas1Before", 10.04}, {"Gas1After", 12}})
        << Cells{{1, 2, "10.0 %LEL"}, {1, 3, "over"}};
    QTest::newRow("over the full scale") << "12 b" << 1 << with({{"Gas1Before", 101}}) << Cells{{1, 2, "OVER"}};
    QTest::newRow("no minus-over test") << "12 H" << 1 << with({{"Gas1Before", -40}}) << Cells{{1, 2, "-40 %LEL"}};
    // Unlike -101, these two marks blank the reading but leave the judgement in place.
    QTest::newRow("blank marks") << "12 b" << 1 << with({{"Gas1Before", -121}, {"Gas1After", -118}})
                                 << Cells{{1, 2, "*****"}, {1, 3, "-----"}, {1, 4, "PASS"}};
    QTest::newRow("no full scale") << "12 b" << 1 << with({{"Gas1Full", -101}})
                                   << Cells{{1, 1, "CH4(---)"}, {1, 2, "-----"}, {1, 3, "-----"}, {1, 4, "PASS"}};
    // A Null Point reads as 0, so 20.9 is rounded to 21. A Null full scale also reads as 0, so the
    // reading of 48 lies above it and becomes OVER.
    QTest::newRow("Null scale reads as 0 decimals and full scale")
        << "12 H" << 1 << with({{"Gas2Point", QVariant()}, {"Gas1Full", QVariant()}})
        << Cells{{2, 1, "O2(25vol%)"}, {2, 2, "21 vol%"}, {1, 1, "CH4(-----%LEL)"}, {1, 2, "OVER"}};
    // A Null before value gives dashes like -101 does, but the judgement stays PASS.
    QTest::newRow("Null readings and date")
        << "12 b" << 1 << with({{"Gas1Before", QVariant()}, {"Gas1After", QVariant()}, {"Dates", QVariant()}})
        << Cells{{1, 0, "-----"}, {1, 2, "-----"}, {1, 3, "-----"}, {1, 4, "PASS"}};
}

void tst_LogDetailLists::gasTestVariants()
{
    QFETCH(QString, key);
    QFETCH(int, tests);
    QFETCH(QVariantMap, changes);
    QFETCH(Cells, cells);
    LogDetailFixture::insertHead(
        {{"Types", logtype::Code(key.endsWith('b') ? LogType::BumpTest : LogType::CalibrationHistory)}});
    const bool bump = key.endsWith('b');
    storeRows(bump ? "Bump" : "cHistory", tests, [&](int k) {
        QVariantMap test = gasTest(k);
        // The judge columns go before the case's changes are applied, so a change could still put
        // one back.
        if (!bump)
            for (const char *judge : {"Gas1Judge", "Gas2Judge", "Gas4Judge"})
                test.remove(judge);
        // Only the newest test is altered, so its effect is found in rows 1 to 4.
        if (k == tests - 1)
            test.insert(changes);
        return test;
    });
    QVERIFY(m_fixture->fill(key).isEmpty());
    checkCells(m_fixture->grid(), cells);
}

KV_TEST_MAIN(tst_LogDetailLists)
#include "tst_logdetail_lists.moc"
