/*
 * Checks the table that the log detail view builds for interval trends, bar-hole logs and alarm
 * trends. Each test stores a head record, writes a trend file if the log type needs one, fills the
 * view with a key such as "12 G", and compares the grid cells with exact text. Interval readings
 * come from the head alone, while the Value row of an alarm trend comes from record 361 of the
 * file. The head, and the file where there is one, must be in place before the fill, since the
 * fill reads them.
 */
#include "LogDetailFixture.h"
#include "platform/WallClock.h"

#include "core/modTrendFile.h"
#include "records/TrendLog.h"
#include "support/TestMain.h"

#include <QtTest>

#include <optional>

namespace {

// A trend file of `records` records whose record 361, the alarm moment, holds `alarmValues`.
void writeAlarmTrendFile(const QString &path, int records, const std::array<float, 5> &alarmValues)
{
    // Values are gathered in the writer first, and commit then puts them at the path, so the
    // folder has to exist by that point.
    modTrendFile::TrendFileWriter writer;
    const QDateTime start = wallclock::at(QDate(2024, 3, 14), QTime(10, 0));
    // Records and channels count from 1, the array from 0, hence channel - 1. The other records
    // hold 1.0, so a fill that read the wrong record would show 1 instead of the alarm value.
    for (int record = 1; record <= records; ++record)
        for (qint16 channel = 1; channel <= 5; ++channel)
            writer.WriteTrendValue(record, channel, record == 361 ? alarmValues[channel - 1] : 1.0f,
                                   start.addSecs(record));
    // A failing QVERIFY leaves only this helper: the failure is recorded, but the calling test
    // runs on without its file.
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QVERIFY(writer.commit(path));
}

// Starts from the sample head and replaces the entries that make it an alarm trend; what isn't
// replaced, such as the gas captions and levels, stays as in the interval tests.
QVariantMap alarmTrendHead()
{
    QVariantMap head = LogDetailFixture::sampleTrendHead();
    head.insert("Names", "al14100000_A1234");
    head.insert("Types", logtype::Code(LogType::AlarmTrend));
    head.insert("Dcount", 720);
    head.insert("Interval", 1);
    head.insert("Dates", "2024-03-14 10:06:00");
    return head;
}

// The month folder, name and type must agree with the stored head, because the fill finds the file
// through them. Changing the name here without changing alarmTrendHead would leave the log without
// its data.
QString alarmTrendPath(qint32 logNo = 3)
{
    return trendlog::TrendDatFilePath(QStringLiteral("03/24"), QStringLiteral("al14100000_A1234"),
                                      logtype::Code(LogType::AlarmTrend), logNo);
}

} // namespace

// Qt Test runs the private slots and feeds each X from the rows of X_data. As the class is
// declared in a .cpp file with Q_OBJECT, the .moc include at the end is required.
class tst_LogDetailTrends : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function and every data row, so each row gets a newly built fixture
    // and stored heads are set up again by the test itself.
    void init() { m_fixture.emplace(); }
    void cleanup() { m_fixture.reset(); }

    void intervalTrend();
    void intervalTrendVariants_data();
    void intervalTrendVariants();
    void barHoleLog();
    void logNotStored_data();
    void logNotStored();
    void alarmTrend();
    void alarmTrendVariants_data();
    void alarmTrendVariants();
    void alarmTrendFile_data();
    void alarmTrendFile();
    void fillsWriteNoFile();

private:
    std::optional<LogDetailFixture> m_fixture;
};

void tst_LogDetailTrends::intervalTrend()
{
    // The unmodified sample head is the baseline for the variants: their rows state only the cells
    // to check after a change to this same head.
    LogDetailFixture::insertHead(LogDetailFixture::sampleTrendHead());
    QVERIFY(m_fixture->fill(QStringLiteral("12 G")).isEmpty());
    COMPARE_DUMP(dumpGrid(m_fixture->grid()), R"(
19x6
 0 -M ^Property | ^Value | ^Value | ^Value | ^Value | ^
 1 -M Name | iv14090000_A1234 | iv14090000_A1234 | iv14090000_A1234 | iv14090000_A1234 | iv14090000_A1234
 2 -M Sampling Date/Time | 3/14/2024 9:00:00 AM to 3/14/2024 10:00:00 AM | 3/14/2024 9:00:00 AM to 3/14/2024 10:00:00 AM | 3/14/2024 9:00:00 AM to 3/14/2024 10:00:00 AM | 3/14/2024 9:00:00 AM to 3/14/2024 10:00:00 AM | 3/14/2024 9:00:00 AM to 3/14/2024 10:00:00 AM
 3 -M Serial No. | A1234 | A1234 | A1234 | A1234 | A1234
 4 -M Station ID | ST-01 | ST-01 | ST-01 | ST-01 | ST-01
 5 -M User ID | USER1 | USER1 | USER1 | USER1 | USER1
 6 -M Data Count | 360 | 360 | 360 | 360 | 360
 7 -M Interval Time (sec) | 10 | 10 | 10 | 10 | 10
 8 -- Gas(FullScale) | [^CH4(100%LEL)] | [^O2(25.0vol%)] | [^CO(500ppm)] | [^H2S(30.0ppm)] | [^Temperature]
 9 -- Avg | ^5 %LEL | ^20.9 vol% | ^3 ppm | ^0.4 ppm | ^*****
10 -- Max | ^12 %LEL | ^21.0 vol% | ^40 ppm | ^6.2 ppm | ^*****
11 -- Max Date/Time | 03/14 09:31:00 | 03/14 09:32:00 | 03/14 09:33:00 | 03/14 09:34:00 | *****
12 -- Min | ^0 %LEL | ^18.2 vol% | ^0 ppm | ^0.0 ppm | ^*****
13 -- Min Date/Time | 03/14 09:11:00 | 03/14 09:12:00 | 03/14 09:13:00 | 03/14 09:14:00 | *****
14 -- Warning | ^10 %LEL | ^19.5 vol% | ^25 ppm | ^5.0 ppm | ^*****
15 -- Alarm | ^50 %LEL | ^18.0 vol% | ^50 ppm | ^10.0 ppm | ^*****
16 -- AlarmH | ^60 %LEL | ^23.5 vol% | ^OVER | ^30.0 ppm | ^*****
17 -- STEL | ^----- | ^----- | ^200 ppm | ^5.0 ppm | ^*****
18 -- TWA  | ^----- | ^----- | ^25 ppm | ^1.0 ppm | ^*****
)");
}

void tst_LogDetailTrends::intervalTrendVariants_data()
{
    QTest::addColumn<QVariantMap>("changes");
    QTest::addColumn<bool>("makerMode");
    QTest::addColumn<Cells>("cells");
    // The note brings its own trailing space and " to " follows it, which gives the two spaces
    // expected here.
    QTest::newRow("lunch break note before ' to '")
        << with({{"LunchBreak", 1}}) << false
        << Cells{{2, 1, "3/14/2024 9:00:00 AM (After Lunch break)  to 3/14/2024 10:00:00 AM"}};
    // 1900-01-01 stands for a missing date. In the sampling range it leaves nothing after " to ",
    // whereas a Null date shows dashes.
    QTest::newRow("no end date: ends with ' to '")
        << with({{"Last", "1900-01-01 00:00:00"}}) << false << Cells{{2, 5, "3/14/2024 9:00:00 AM to "}};
    QTest::newRow("Null dates") << with({{"Dates", QVariant()}, {"Last", QVariant()}}) << false
                                << Cells{{2, 1, "----- to -----"}};
    QTest::newRow("midnight shows the date alone")
        << with({{"Dates", "2024-03-14 00:00:00"}}) << false << Cells{{2, 1, "3/14/2024 to 3/14/2024 10:00:00 AM"}};
    // A text of blanks counts as empty. The dashes are 20 wide for the serial number and 16 for
    // the station and user; the name is shown untouched, with its outer blanks.
    QTest::newRow("empty and blank identities are dashed")
        << with({{"SerialNo", "   "}, {"StationID", ""}, {"UserID", QVariant()}, {"Names", " n "}}) << false
        << Cells{{1, 1, " n "}, {3, 1, QString(20, '-')}, {4, 1, QString(16, '-')}, {5, 5, QString(16, '-')}};
    QTest::newRow("identities are trimmed") << with({{"SerialNo", " A9 "}}) << false << Cells{{3, 2, "A9"}};
    QTest::newRow("Null count and interval")
        << with({{"Dcount", QVariant()}, {"Interval", QVariant()}}) << false << Cells{{6, 1, "-----"}, {7, 1, "-----"}};
    // This name in the third position hides the sensor outside maker mode: caption, readings,
    // dates and levels are all dashed, though the head still holds their values.
    QTest::newRow("hidden third sensor")
        << with({{"Gas3Name", "H2_CO-H2"}}) << false
        << Cells{{8, 3, "----(---)"}, {9, 3, "-----"}, {11, 3, "-----"}, {16, 3, "-----"}, {18, 3, "-----"}};
    QTest::newRow("third sensor shown in maker mode")
        << with({{"Gas3Name", "H2_CO-H2"}}) << true << Cells{{8, 3, "H2_CO-H2(500ppm)"}, {9, 3, "3 ppm"}};
    QTest::newRow("the hidden name is exact")
        << with({{"Gas3Name", "h2_co-h2"}}) << false << Cells{{8, 3, "h2_co-h2(500ppm)"}, {17, 3, "200 ppm"}};
    // Unlike a hidden sensor, a disabled one keeps its name and full scale in the caption and
    // loses only the rows below it.
    QTest::newRow("disabled gas keeps its caption")
        << with({{"Gas2Enable", 0}}) << false
        << Cells{{8, 2, "O2(25.0vol%)"}, {9, 2, "-----"}, {13, 2, "-----"}, {14, 2, "-----"}, {18, 2, "-----"}};
    QTest::newRow("gas without a name") << with({{"Gas4Name", " "}}) << false << Cells{{8, 4, "----(---)"}};
    QTest::newRow("full scale of -1 shows the unit alone")
        << with({{"Gas4Full", -1}}) << false << Cells{{8, 4, "H2S(ppm)"}};
    // -118 is a mark, not a reading. It dashes the maximum and its date too, although the head
    // still has a valid date.
    QTest::newRow("blank-marked maximum")
        << with({{"Gas1Max", -118}}) << false << Cells{{10, 1, "-----"}, {11, 1, "-----"}};
    // The reverse doesn't hold: a missing date leaves the reading in place and puts stars in the
    // date cell alone.
    QTest::newRow("maximum without a date")
        << with({{"Gas1MaxDate", "1900-01-01 00:00:00"}}) << false << Cells{{10, 1, "12 %LEL"}, {11, 1, "*****"}};
    // Two marks with different looks: -101 gives dashes, -121 gives stars.
    QTest::newRow("no-data and blank readings")
        << with({{"Gas1Avr", -101}, {"Gas1Min", -121}}) << false << Cells{{9, 1, "-----"}, {12, 1, "*****"}};
    // Bit 16 moves only the average to the low range, which has one more decimal for this gas:
    // 5.04 becomes "5.0" while the maximum stays "12". Exceeding the low range gives "over" in
    // lower case; exceeding the full scale gives "OVER".
    QTest::newRow("average in the low range")
        << with({{"Gas1LoFlag", 16}, {"Gas1Avr", 5.04}, {"Gas2LoFlag", 16}, {"Gas2Avr", 30}}) << false
        << Cells{{9, 1, "5.0 %LEL"}, {10, 1, "12 %LEL"}, {9, 2, "over"}};
    // 96 is 32 + 64, the bits for the maximum and minimum. The average has its own bit, so it
    // keeps the normal format.
    QTest::newRow("maximum and minimum bits") << with({{"Gas1LoFlag", 96}, {"Gas1Max", 12}, {"Gas1Min", 0.26}}) << false
                                              << Cells{{9, 1, "5 %LEL"}, {10, 1, "over"}, {12, 1, "0.3 %LEL"}};
    // The comparison uses the rounded reading: 25.04 becomes 25.0, which equals the full scale and
    // is shown. In the next row 25.06 becomes 25.1 and is over.
    QTest::newRow("a reading rounded down to the full scale is not over")
        << with({{"Gas2Max", 25.04}}) << false << Cells{{10, 2, "25.0 vol%"}};
    QTest::newRow("over the full scale") << with({{"Gas2Max", 25.06}, {"Gas1Warning", 120}}) << false
                                         << Cells{{10, 2, "OVER"}, {14, 1, "OVER"}};
    // With -101 as full scale the caption loses its unit as well; a Null full scale, in the next
    // row, keeps the unit. Both leave the readings dashed, as there is nothing to compare them
    // with.
    QTest::newRow("no full scale") << with({{"Gas1Full", -101}}) << false
                                   << Cells{{8, 1, "CH4(---)"}, {9, 1, "-----"}, {15, 1, "-----"}};
    QTest::newRow("Null full scale") << with({{"Gas1Full", QVariant()}}) << false
                                     << Cells{{8, 1, "CH4(-----%LEL)"}, {9, 1, "-----"}, {15, 1, "-----"}};
    QTest::newRow("Null statistics") << with({{"Gas1Avr", QVariant()}, {"Gas1MaxDate", QVariant()}}) << false
                                     << Cells{{9, 1, "-----"}, {10, 1, "12 %LEL"}, {11, 1, "-----"}};
    // A limit of 100 puts the bound at -10. Exactly -10 is still shown, while -10.5 and -11 are
    // below it.
    QTest::newRow("minus-over below a tenth of the upper limit")
        << with({{"Gas1UpperLimit", 100}, {"Gas1Warning", -11}, {"Gas1Alarm", -10}, {"Gas1Min", -10.5}}) << false
        << Cells{{14, 1, "-OVER"}, {15, 1, "-10 %LEL"}, {12, 1, "-OVER"}};
    QTest::newRow("Null upper limit: no minus-over")
        << with({{"Gas1UpperLimit", QVariant()}, {"Gas1Warning", -50}}) << false << Cells{{14, 1, "-50 %LEL"}};
    // The order of checks matters: -11 is reported as below the bound even without a full scale,
    // and only a value that passes that check, here 5, falls through to the dashes.
    QTest::newRow("minus-over before a missing full scale")
        << with({{"Gas1UpperLimit", 100}, {"Gas1Full", -101}, {"Gas1Warning", -11}, {"Gas1Alarm", 5}}) << false
        << Cells{{14, 1, "-OVER"}, {15, 1, "-----"}};
    // Bit 2 covers both alarm levels. The warning has bit 1, so the same value 5 shows as "5"
    // there and as "5.0" in the alarm row.
    QTest::newRow("alarm bit: alarm and high alarm in the low range")
        << with({{"Gas1LoFlag", 2}, {"Gas1Warning", 5}, {"Gas1Alarm", 5}, {"Gas1Third", 12}}) << false
        << Cells{{14, 1, "5 %LEL"}, {15, 1, "5.0 %LEL"}, {16, 1, "over"}};
    QTest::newRow("warning bit only") << with({{"Gas1LoFlag", 1}, {"Gas1Warning", 5}, {"Gas1Alarm", 5}}) << false
                                      << Cells{{14, 1, "5.0 %LEL"}, {15, 1, "5 %LEL"}};
    // Bit 4 is for STEL and bit 8 for TWA, so equal values can differ: 4 is over in the low range
    // but plain "4.0" in the normal one.
    QTest::newRow("STEL bit, TWA in the normal range") << with({{"Gas4LoFlag", 4}, {"Gas4STEL", 4}, {"Gas4TWA", 4}})
                                                       << false << Cells{{17, 4, "over"}, {18, 4, "4.0 ppm"}};
    // The extra decimal is relative to the gas: this one normally shows one, so its low range
    // shows two.
    QTest::newRow("TWA bit") << with({{"Gas4LoFlag", 8}, {"Gas4STEL", 2.5}, {"Gas4TWA", 2.5}}) << false
                             << Cells{{17, 4, "2.5 ppm"}, {18, 4, "2.50 ppm"}};
    QTest::newRow("Null high alarm") << with({{"Gas1Third", QVariant()}}) << false << Cells{{16, 1, "-----"}};
    // The flag changes the row label only; the level itself stays at 25 ppm.
    QTest::newRow("A-1H levels") << with({{"AH1", 1}}) << false << Cells{{18, 0, "TWA (A-1H)"}, {18, 3, "25 ppm"}};
    QTest::newRow("Null A-1H flag") << with({{"AH1", QVariant()}}) << false << Cells{{18, 0, "TWA "}};
    // The blank between number and unit is written even when the unit is empty, so the expected
    // text ends with a space.
    QTest::newRow("empty unit leaves a blank")
        << with({{"Gas1Unit", ""}}) << false << Cells{{8, 1, "CH4(100)"}, {14, 1, "10 "}};
    // Levels of the temperature channel are never taken from the head in this case: a stored
    // warning of 40 still shows stars.
    QTest::newRow("temperature column of the level rows")
        << with({{"Gas5Warning", 40}}) << false << Cells{{14, 5, "*****"}, {18, 5, "*****"}};
}

void tst_LogDetailTrends::intervalTrendVariants()
{
    QFETCH(QVariantMap, changes);
    QFETCH(bool, makerMode);
    QFETCH(Cells, cells);
    QVariantMap head = LogDetailFixture::sampleTrendHead();
    // Inserting a map overwrites entries with the same key, so the row's changes win over the
    // sample. This has to happen before the head is stored.
    head.insert(changes);
    LogDetailFixture::insertHead(head);
    // Set for every row, true or false, so that a row in maker mode can't affect the ones after
    // it.
    Globals::MakerMode = makerMode;
    QVERIFY(m_fixture->fill(QStringLiteral("12 G")).isEmpty());
    checkCells(m_fixture->grid(), cells);
}

void tst_LogDetailTrends::barHoleLog()
{
    QVariantMap head = LogDetailFixture::sampleTrendHead();
    head.insert("Types", logtype::Code(LogType::BarHole));
    LogDetailFixture::insertHead(head);
    // Shown twice, so that whichever grid the next fill writes has shown the bar-hole log.
    QVERIFY(m_fixture->fill(QStringLiteral("12 a")).isEmpty());
    QVERIFY(m_fixture->fill(QStringLiteral("12 a")).isEmpty());
    const FlexGrid &grid = m_fixture->grid();
    QCOMPARE(grid.Rows(), 19);
    // The count row is dashed across all six columns, label included, even though the head still
    // carries the sample's count of 360.
    for (int col = 0; col < 6; ++col)
        QCOMPARE(grid.TextMatrix(6, col), QStringLiteral("-----"));
    QList<int> hidden;
    for (int row = 0; row < grid.Rows(); ++row)
        if (grid.RowHidden(row))
            hidden << row;
    // Hidden are Avg, Warning, Alarm, AlarmH and STEL. The maximum and minimum rows and TWA stay
    // visible.
    QCOMPARE(hidden, (QList<int>{9, 14, 15, 16, 17}));
    // Hidden rows are filled all the same.
    QCOMPARE(grid.TextMatrix(9, 1), QStringLiteral("5 %LEL"));
    QCOMPARE(grid.TextMatrix(17, 3), QStringLiteral("200 ppm"));

    // The next log shows all its rows.
    head.insert("SeqNo", 13);
    head.insert("Types", logtype::Code(LogType::IntervalTrend));
    LogDetailFixture::insertHead(head);
    QVERIFY(m_fixture->fill(QStringLiteral("13 G")).isEmpty());
    // Fetched again because a fill may write to a different grid; the earlier reference could
    // still point at the bar-hole table.
    const FlexGrid &next = m_fixture->grid();
    for (int row = 0; row < next.Rows(); ++row)
        QVERIFY(!next.RowHidden(row));
    QCOMPARE(next.TextMatrix(6, 1), QStringLiteral("360"));
}

void tst_LogDetailTrends::logNotStored_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("model");
    // The key's letter decides the size of the table even when no log is found: 19 rows for G, 15
    // for K.
    QTest::addColumn<int>("rows");
    QTest::newRow("interval trend, other id") << "13 G"
                                              << "M1" << 19;
    QTest::newRow("interval trend, other model") << "12 G"
                                                 << "M2" << 19;
    QTest::newRow("alarm trend") << "13 K"
                                 << "M1" << 15;
}

void tst_LogDetailTrends::logNotStored()
{
    QFETCH(QString, key);
    QFETCH(QString, model);
    QFETCH(int, rows);
    LogDetailFixture::insertHead(alarmTrendHead());
    // The log may have been deleted since the tree was built: its heading row, no message.
    QVERIFY(m_fixture->fill(key, model).isEmpty());
    FlexGrid &grid = m_fixture->grid();
    QCOMPARE(grid.Rows(), rows);
    QCOMPARE(grid.Cols(), 6);
    QCOMPARE(grid.TextMatrix(0, 4), QStringLiteral("Value"));
    for (int row = 1; row < rows; ++row)
        for (int col = 0; col < 6; ++col)
            QVERIFY(grid.TextMatrix(row, col).isEmpty());
    // Row 8 would hold the gas captions; with no log it must have no background colour either.
    QVERIFY(!grid.CellBackColor(8, 1).isValid());
    QVERIFY(m_fixture->detailButton().isEnabled());
}

void tst_LogDetailTrends::alarmTrend()
{
    LogDetailFixture::insertHead(alarmTrendHead());
    // The -100 for channel 3 is expected as "0 ppm", in contrast to -101, which means no data.
    writeAlarmTrendFile(alarmTrendPath(), 720, {12, 20.8f, -100, 3.3f, 25.3f});
    QVERIFY(m_fixture->fill(QStringLiteral("12 K")).isEmpty());
    // Four fewer rows than an interval trend: the five rows for average, maximum, minimum and
    // their dates give way to a single Value row.
    COMPARE_DUMP(dumpGrid(m_fixture->grid()), R"(
15x6
 0 -M ^Property | ^Value | ^Value | ^Value | ^Value | ^
 1 -M Name | al14100000_A1234 | al14100000_A1234 | al14100000_A1234 | al14100000_A1234 | al14100000_A1234
 2 -M Alarm Date/Time | 3/14/2024 10:06:00 AM | 3/14/2024 10:06:00 AM | 3/14/2024 10:06:00 AM | 3/14/2024 10:06:00 AM | 3/14/2024 10:06:00 AM
 3 -M Serial No. | A1234 | A1234 | A1234 | A1234 | A1234
 4 -M Station ID | ST-01 | ST-01 | ST-01 | ST-01 | ST-01
 5 -M User ID | USER1 | USER1 | USER1 | USER1 | USER1
 6 -M Data Count | 720 | 720 | 720 | 720 | 720
 7 -M Interval Time (sec) | 1 | 1 | 1 | 1 | 1
 8 -- Gas(FullScale) | [^CH4(100%LEL)] | [^O2(25.0vol%)] | [^CO(500ppm)] | [^H2S(30.0ppm)] | [^Temperature]
 9 -- Value | ^12 %LEL | ^20.8 vol% | ^0 ppm | ^3.3 ppm | ^25.3 C
10 -- Warning | ^10 %LEL | ^19.5 vol% | ^25 ppm | ^5.0 ppm | ^*****
11 -- Alarm | ^50 %LEL | ^18.0 vol% | ^50 ppm | ^10.0 ppm | ^*****
12 -- AlarmH | ^60 %LEL | ^23.5 vol% | ^OVER | ^30.0 ppm | ^*****
13 -- STEL | ^----- | ^----- | ^200 ppm | ^5.0 ppm | ^*****
14 -- TWA  | ^----- | ^----- | ^25 ppm | ^1.0 ppm | ^*****
)");
}

void tst_LogDetailTrends::alarmTrendVariants_data()
{
    QTest::addColumn<QVariantMap>("changes");
    QTest::addColumn<bool>("makerMode");
    QTest::addColumn<QList<float>>("alarmValues");
    QTest::addColumn<Cells>("cells");
    const QList<float> values{12, 20.8f, -100, 3.3f, 25.3f};
    QTest::newRow("disabled channel despite its value")
        << with({{"Gas1Enable", 0}}) << false << values << Cells{{9, 1, "-----"}, {8, 1, "CH4(100%LEL)"}};
    // Unlike its levels, the temperature reading is checked against a full scale: 25.3 is over 20.
    QTest::newRow("temperature over its full scale")
        << with({{"Gas5Full", 20}}) << false << values << Cells{{9, 5, "OVER"}};
    QTest::newRow("temperature disabled") << with({{"Gas5Enable", 0}}) << false << values << Cells{{9, 5, "-----"}};
    QTest::newRow("hidden third sensor") << with({{"Gas3Name", "H2_CO-H2"}}) << false << values
                                         << Cells{{8, 3, "----(---)"},
                                                  {9, 3, "-----"},
                                                  {10, 3, "-----"},
                                                  {13, 3, "-----"}};
    QTest::newRow("third sensor in maker mode")
        << with({{"Gas3Name", "H2_CO-H2"}}) << true << values << Cells{{8, 3, "H2_CO-H2(500ppm)"}, {9, 3, "0 ppm"}};
    QTest::newRow("over the full scale at the alarm moment")
        << with({{"Gas4Full", 2}}) << false << values << Cells{{9, 4, "OVER"}, {9, 1, "12 %LEL"}};
    // The same -11 gives two results: channel 1 has a limit of 100 and so a bound of -10, channel
    // 2 has a Null limit and shows the number.
    QTest::newRow("minus-over at the alarm moment") << with({{"Gas1UpperLimit", 100}, {"Gas2UpperLimit", QVariant()}})
                                                    << false << QList<float>{-11, -11, -100, 3.3f, -12.5f}
                                                    << Cells{{9, 1, "-OVER"}, {9, 2, "-11.0 vol%"}, {9, 5, "-12.5 C"}};
    QTest::newRow("blank marks at the alarm moment") << with({}) << false << QList<float>{-121, -118, 0, 3.3f, 25.3f}
                                                     << Cells{{9, 1, "*****"}, {9, 2, "-----"}, {9, 3, "0 ppm"}};
    // 127 sets all seven low-range bits. The warning gains a decimal, but the value at the alarm
    // moment has no bit and stays "12".
    QTest::newRow("the value row ignores the low range")
        << with({{"Gas1LoFlag", 127}}) << false << values << Cells{{9, 1, "12 %LEL"}, {10, 1, "10.0 %LEL"}};
    QTest::newRow("empty identities") << with({{"SerialNo", ""}, {"UserID", ""}}) << false << values
                                      << Cells{{3, 4, QString(20, '-')}, {5, 1, QString(16, '-')}};
}

void tst_LogDetailTrends::alarmTrendVariants()
{
    QFETCH(QVariantMap, changes);
    QFETCH(bool, makerMode);
    QFETCH(QList<float>, alarmValues);
    QFETCH(Cells, cells);
    QVariantMap head = alarmTrendHead();
    head.insert(changes);
    LogDetailFixture::insertHead(head);
    // The indexing needs exactly five values in each data row, one per channel in order.
    writeAlarmTrendFile(alarmTrendPath(), 720,
                        {alarmValues[0], alarmValues[1], alarmValues[2], alarmValues[3], alarmValues[4]});
    Globals::MakerMode = makerMode;
    QVERIFY(m_fixture->fill(QStringLiteral("12 K")).isEmpty());
    checkCells(m_fixture->grid(), cells);
}

void tst_LogDetailTrends::alarmTrendFile_data()
{
    QTest::addColumn<int>("bytes"); // -1: no file
    QTest::addColumn<QString>("folderID");
    QTest::addColumn<QStringList>("valueRow");
    QTest::addColumn<bool>("notice");
    // A file that is found but too short keeps the "Value" label and gives no message. If the file
    // isn't found, the label is dashed too and the user is told.
    const QStringList noData{"Value", "-----", "-----", "-----", "-----", "-----"};
    const QStringList missing{"-----", "-----", "-----", "-----", "-----", "-----"};
    // 10080 bytes are 360 records of 28 bytes. One byte short of 361 records, 10107, still counts
    // as no data; 10108 completes the alarm record.
    QTest::newRow("360 records") << 10080 << "03/24" << noData << false;
    QTest::newRow("360 records and a part") << 10107 << "03/24" << noData << false;
    QTest::newRow("361 records") << 10108 << "03/24"
                                 << QStringList{"Value", "12 %LEL", "-----", "0 ppm", "3.3 ppm", "25.3 C"} << false;
    QTest::newRow("no file") << -1 << "03/24" << missing << true;
    QTest::newRow("no month folder") << -1 << "04/24" << missing << true;
    // The file does exist under 03/24 here, but the head's folder starts with "..", so the result
    // must be the same as for a missing file.
    QTest::newRow("folder refused") << 10108 << "../24" << missing << true;
}

void tst_LogDetailTrends::alarmTrendFile()
{
    QFETCH(int, bytes);
    QFETCH(QString, folderID);
    QFETCH(QStringList, valueRow);
    QFETCH(bool, notice);
    QVariantMap head = alarmTrendHead();
    head.insert("FolderID", folderID);
    // 40000 doesn't fit a signed 16-bit number, so this also checks that the id survives from the
    // key to BrowseDatas.
    head.insert("SeqNo", 40000);
    LogDetailFixture::insertHead(head);
    if (bytes >= 0) {
        // Record 361: no data for channel 2, a reading of 0 for channel 3.
        const QString path = alarmTrendPath();
        writeAlarmTrendFile(path, 361, {12, -101, 0, 3.3f, 25.3f});
        // Shortens the finished file to the wanted size. The QFile closes at the end of this
        // block, before the fill opens the data.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.resize(bytes));
    }
    // Taken after the test's own file is written, so that a later difference can only come from
    // the fill, for instance a month folder created while searching.
    const QStringList before = LogDetailFixture::dataFolderEntries();

    const QList<dialogs::Request> messages = m_fixture->fill(QStringLiteral("40000 K"));
    QStringList row;
    for (int col = 0; col < 6; ++col)
        row << m_fixture->grid().TextMatrix(9, col);
    QCOMPARE(row, valueRow);
    // The levels come from the head, so they must be filled whether or not the file was found.
    QCOMPARE(m_fixture->grid().TextMatrix(14, 3), QStringLiteral("25 ppm"));
    QCOMPARE(m_fixture->window.BrowseDatas.SeqNo, 40000);
    QVERIFY(m_fixture->detailButton().isEnabled());
    QCOMPARE(messages.size(), notice ? 1 : 0);
    if (notice) {
        QCOMPARE(messages[0].text, QStringLiteral("Trend data not found"));
        QCOMPARE(messages[0].title, QStringLiteral("Trend search"));
    }
    QCOMPARE(LogDetailFixture::dataFolderEntries(), before);
}

void tst_LogDetailTrends::fillsWriteNoFile()
{
    // Export is switched on and the condensed view off before the fills, so the checks at the end
    // can show that viewing a log neither exports anything nor changes the view setting.
    Globals::RawDataExport = true;
    Globals::CondensedView = false;
    LogDetailFixture::insertHead(LogDetailFixture::sampleTrendHead());
    QVariantMap alarm = alarmTrendHead();
    // A second id lets both logs be stored side by side and opened in turn.
    alarm.insert("SeqNo", 13);
    LogDetailFixture::insertHead(alarm);
    writeAlarmTrendFile(alarmTrendPath(), 720, {12, 20.8f, -100, 3.3f, 25.3f});
    const QStringList before = LogDetailFixture::dataFolderEntries();

    // The interval trend has no trend file: its table is whole and nothing is said.
    QVERIFY(m_fixture->fill(QStringLiteral("12 G")).isEmpty());
    QCOMPARE(m_fixture->grid().TextMatrix(18, 4), QStringLiteral("1.0 ppm"));
    QVERIFY(m_fixture->fill(QStringLiteral("13 K")).isEmpty());
    QCOMPARE(LogDetailFixture::dataFolderEntries(), before);
    QVERIFY(QDir(Globals::StartFolder).isEmpty());
    QVERIFY(!Globals::CondensedView);
}

KV_TEST_MAIN(tst_LogDetailTrends)
#include "tst_logdetail_trends.moc"
