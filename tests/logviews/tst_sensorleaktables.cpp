/*
 * Checks what the data view shows for the sensor change history and for leak checks. A test stores
 * its rows, opens the log through the fixture and then reads two grids: the table with one row per
 * record and the summary with the identity of the log. Rows must be stored before the log is
 * opened, and the SensorHistory table has to be created before a change is inserted. Each test and
 * each data row gets a new fixture. The leak tests vary the readings to show how these decide the
 * columns and the text of the first gas.
 */
#include "BrowseFixture.h"
#include "platform/WallClock.h"
#include "support/TestMain.h"

#include <QtTest>

#include <optional>

using namespace browsetest;

namespace {

// A channel value that counts as no reading: in the second leak check it removes the channel's
// column.
constexpr float kNoReading = -118;

} // namespace

class tst_SensorLeakTables : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_fixture.emplace(); }
    void cleanup() { m_fixture.reset(); }

    void sensorHistory();
    void sensorHistoryCommaDecimal();
    void sensorHistoryWithoutItsTable();
    void sensorHistoryNotStored();
    void sensorHistoryBeyond16Bits();
    void leakTable();
    void leakLayouts_data();
    void leakLayouts();
    void leakFirstChannelCells_data();
    void leakFirstChannelCells();
    void emptyLeakTable();

private:
    // Asks the current fixture at each call, so it follows the one init has just built.
    FlexGrid &table() { return m_fixture->table(); }
    FlexGrid &summary() { return m_fixture->summary(); }

    std::optional<BrowseFixture> m_fixture;
};

void tst_SensorLeakTables::sensorHistory()
{
    createSensorHistoryTable();
    insertRow(QStringLiteral("Log_Head"), logHead(1, LogType::SensorChangeHistory));
    insertSensorChange(1, 1, wallclock::at(QDate(2005, 6, 1), QTime(8, 0)), 1, QStringLiteral("CH4"), 100);
    insertSensorChange(2, 1, wallclock::at(QDate(2007, 6, 1), QTime(8, 0)), 2, QStringLiteral("O2"), 25);
    insertSensorChange(3, 1, wallclock::at(QDate(2006, 6, 1)), 3, QStringLiteral("H2"), 0.5);
    // Belongs to log 2 and has the newest date, so it would come first if the table were not
    // limited to the log shown. Four rows mean the heading and the three changes of log 1.
    insertSensorChange(4, 2, wallclock::at(QDate(2008, 6, 1)), 4, QStringLiteral("CO"), 500);
    QVERIFY(m_fixture->show(LogType::SensorChangeHistory));

    QCOMPARE(table().Cols(), 5);
    QCOMPARE(table().Rows(), 4);
    QCOMPARE(rowTexts(table(), 0), (QStringList{"No", "Date/Time", "SensorNO", "Gas", "FullScale"}));
    QCOMPARE(rowTexts(table(), 1), (QStringList{"1", "6/1/2007 8:00:00 AM", "2", "O2", "25"}));
    // A date at midnight is shown without its time.
    QCOMPARE(rowTexts(table(), 2), (QStringList{"2", "6/1/2006", "3", "H2", "0.5"}));
    QCOMPARE(rowTexts(table(), 3), (QStringList{"3", "6/1/2005 8:00:00 AM", "1", "CH4", "100"}));
    // The row also keeps the date as a value, so code that needs it does not have to parse the
    // cell text.
    QCOMPARE(table().RowData(2).toDateTime(), wallclock::at(QDate(2006, 6, 1)));
    QCOMPARE(table().CellAlignment(1, 0), FlexGrid::flexAlignCenterCenter);
    // Dates are aligned left; the number and the full scale are centred.
    QCOMPARE(table().CellAlignment(1, 1), FlexGrid::flexAlignLeftCenter);
    QCOMPARE(table().CellAlignment(1, 4), FlexGrid::flexAlignCenterCenter);

    QCOMPARE(summary().Rows(), 4);
    QCOMPARE(summary().Cols(), 2);
    QCOMPARE(rowTexts(summary(), 0), (QStringList{"Property", "Value"}));
    QCOMPARE(rowTexts(summary(), 1), (QStringList{"Serial No.", "A1234"}));
    QCOMPARE(rowTexts(summary(), 2), (QStringList{"User ID", "USER01"}));
    QCOMPARE(rowTexts(summary(), 3), (QStringList{"Last Download", "3/14/2024 9:05:07 AM"}));
    QCOMPARE(summary().CellAlignment(0, 1), FlexGrid::flexAlignCenterCenter);
    QCOMPARE(summary().CellAlignment(3, 1), FlexGrid::flexAlignLeftCenter);
}

void tst_SensorLeakTables::sensorHistoryCommaDecimal()
{
    // Acts on the whole process and not on the fixture, and must come before show, which fills the
    // cells. With a German locale 0.5 reads "0,5".
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    createSensorHistoryTable();
    insertRow(QStringLiteral("Log_Head"), logHead(1, LogType::SensorChangeHistory));
    insertSensorChange(1, 1, wallclock::at(QDate(2006, 6, 1)), 3, QStringLiteral("H2"), 0.5);
    QVERIFY(m_fixture->show(LogType::SensorChangeHistory));
    QCOMPARE(table().TextMatrix(1, 4), QStringLiteral("0,5"));
}

// A missing table counts as a log without changes: the view opens with the heading alone, gives no
// message and still fills the summary from Log_Head.
void tst_SensorLeakTables::sensorHistoryWithoutItsTable()
{
    insertRow(QStringLiteral("Log_Head"), logHead(1, LogType::SensorChangeHistory));
    QVERIFY(m_fixture->show(LogType::SensorChangeHistory));
    QVERIFY(m_fixture->messages().isEmpty());
    QCOMPARE(table().Rows(), 1);
    QCOMPARE(table().TextMatrix(0, 2), QStringLiteral("SensorNO"));
    QCOMPARE(summary().TextMatrix(1, 1), QStringLiteral("A1234"));
}

void tst_SensorLeakTables::sensorHistoryNotStored()
{
    createSensorHistoryTable();
    // Log 5 has no Log_Head row. This change belongs to log 0 and must stay out of the table, so a
    // log that is not found must not be read as number 0.
    insertSensorChange(1, 0, at(0), 1, QStringLiteral("CH4"), 100);
    QVERIFY(m_fixture->show(LogType::SensorChangeHistory, 5));
    QVERIFY(m_fixture->messages().isEmpty());
    QCOMPARE(table().Rows(), 1);
    // columnTexts leaves out the heading row, so three texts stand for the four rows of the
    // summary.
    QCOMPARE(columnTexts(summary(), 1), (QStringList{"-----", "-----", "-----"}));
    QCOMPARE(columnTexts(summary(), 0), (QStringList{"Serial No.", "User ID", "Last Download"}));
}

void tst_SensorLeakTables::sensorHistoryBeyond16Bits()
{
    createSensorHistoryTable();
    // 40000 does not fit a signed 16-bit number, so both the head and the change are found only if
    // SeqNo keeps its full width.
    insertRow(QStringLiteral("Log_Head"), logHead(40000, LogType::SensorChangeHistory));
    insertSensorChange(1, 40000, at(0), 1, QStringLiteral("CH4"), 100);
    QVERIFY(m_fixture->show(LogType::SensorChangeHistory, 40000));
    QCOMPARE(table().Rows(), 2);
    QCOMPARE(table().TextMatrix(1, 3), QStringLiteral("CH4"));
}

void tst_SensorLeakTables::leakTable()
{
    // Only the middle reading is a PEAK, so its text and colour can be told from its neighbours.
    QVERIFY(
        m_fixture->showLeak({LeakReading{}, LeakReading{.mode = QStringLiteral("PEAK"), .ch0 = 40}, LeakReading{}}));
    QCOMPARE(table().MergeCells(), FlexGrid::flexMergeRestrictRows);
    QCOMPARE(table().Cols(), 8);
    QCOMPARE(table().Rows(), 4);
    QCOMPARE(rowTexts(table(), 0), (QStringList{"No", "User ID", "Station ID", "", "Date/Time", "CH4(100%LEL)",
                                                "O2(25.0vol%)", "H2S(100.0ppm)"}));
    QCOMPARE(rowTexts(table(), 2),
             (QStringList{"2", "U2", "S2", "PEAK", "3/14/2024 9:07:07 AM", "40 %LEL", "20.9 vol%", "1.5 ppm"}));
    QCOMPARE(columnTexts(table(), 3), (QStringList{"BASE", "PEAK", "BASE"}));
    // Reading 1 is dated 60 seconds after the start, reading 2 120 seconds and so on. BASE rows
    // are yellow across all eight columns; the PEAK row has the colour value 0.
    for (int row = 1; row <= 3; ++row) {
        QCOMPARE(table().RowData(row).toDateTime(), at(60 * row));
        for (int col = 0; col < 8; ++col)
            QCOMPARE(backColor(table(), row, col), row == 2 ? 0u : wincolor::rgb(255, 255, 0));
    }
    QCOMPARE(table().CellAlignment(1, 1), FlexGrid::flexAlignLeftCenter);
    QCOMPARE(table().CellAlignment(1, 2), FlexGrid::flexAlignCenterCenter);
    QCOMPARE(table().CellAlignment(0, 1), FlexGrid::flexAlignCenterCenter);

    QCOMPARE(summary().Rows(), 3);
    QCOMPARE(rowTexts(summary(), 1),
             (QStringList{"Sampling Date/Time", "3/14/2024 9:05:07 AM - 3/14/2024 10:05:07 AM"}));
    QCOMPARE(rowTexts(summary(), 2), (QStringList{"Serial No.", "A1234"}));
}

// The gas columns by which of channels 1 and 3 have a reading in the second leak check.
void tst_SensorLeakTables::leakLayouts_data()
{
    QTest::addColumn<int>("readings");
    QTest::addColumn<float>("ch1");
    QTest::addColumn<float>("ch3");
    QTest::addColumn<bool>("ch3Enabled");
    QTest::addColumn<QStringList>("gasCaptions");
    QTest::addColumn<QStringList>("gasCells");
    const QString ch4 = QStringLiteral("CH4(100%LEL)");
    const QString o2 = QStringLiteral("O2(25.0vol%)");
    const QString h2s = QStringLiteral("H2S(100.0ppm)");
    QTest::newRow("both") << 2 << 20.9f << 1.5f << true << QStringList{ch4, o2, h2s}
                          << QStringList{"12 %LEL", "20.9 vol%", "1.5 ppm"};
    QTest::newRow("channel 1 only") << 2 << 20.9f << kNoReading << true << QStringList{ch4, o2}
                                    << QStringList{"12 %LEL", "20.9 vol%"};
    QTest::newRow("channel 3 only") << 2 << kNoReading << 1.5f << true << QStringList{ch4, h2s}
                                    << QStringList{"12 %LEL", "1.5 ppm"};
    // Channel 3 has a reading here but is disabled in the head, which is enough to drop its
    // column: a column needs both.
    QTest::newRow("channel 3 disabled") << 2 << 20.9f << 1.5f << false << QStringList{ch4, o2}
                                        << QStringList{"12 %LEL", "20.9 vol%"};
    QTest::newRow("neither") << 2 << kNoReading << kNoReading << true << QStringList{ch4} << QStringList{"12 %LEL"};
    // Without a second leak check there is nothing to choose further columns by, so channel 0
    // stands alone although both other channels have values.
    QTest::newRow("one reading") << 1 << 20.9f << 1.5f << true << QStringList{ch4} << QStringList{"12 %LEL"};
}

void tst_SensorLeakTables::leakLayouts()
{
    QFETCH(int, readings);
    QFETCH(float, ch1);
    QFETCH(float, ch3);
    QFETCH(bool, ch3Enabled);
    QFETCH(QStringList, gasCaptions);
    QVariantMap head = leakHead();
    // Changes one flag in the head and leaves the other channels as leakHead sets them.
    setChannel(head, 3, {{GasChannelInfo::Enable, ch3Enabled}});
    QList<LeakReading> leakChecks;
    for (int k = 0; k < readings; ++k)
        leakChecks << LeakReading{.ch1 = ch1, .ch3 = ch3};
    QVERIFY(m_fixture->showLeak(leakChecks, head));
    // Five columns stand before the gases: number, user, station, mode and date.
    QCOMPARE(table().Cols(), 5 + gasCaptions.size());
    QCOMPARE(rowTexts(table(), 0).mid(5), gasCaptions);
    // With the heading in row 0, the index readings is the row of the last leak check.
    QTEST(rowTexts(table(), readings).mid(5), "gasCells");
}

// Channel 0 follows the full scale and unit stored with each leak check.
void tst_SensorLeakTables::leakFirstChannelCells_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<float>("full");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("cell");
    QTest::newRow("reading") << 12.0f << 100.0f << "%LEL"
                             << "12 %LEL";
    // The head gives channel 0 a range of 100 %LEL, but 150 is within the 1000 ppm stored with
    // this reading and is shown as it is.
    QTest::newRow("own unit and full scale") << 150.0f << 1000.0f << "ppm"
                                             << "150 ppm";
    QTest::newRow("over") << 101.0f << 100.0f << "%LEL"
                          << "OVER (100%LEL)";
    QTest::newRow("over its own range") << 1001.0f << 1000.0f << "ppm"
                                        << "OVER (1000ppm)";
    QTest::newRow("no data") << -101.0f << 100.0f << "%LEL"
                             << "-----";
    // A full scale of -101 hides even a good value of 12, unlike -1, which only switches off the
    // range check.
    QTest::newRow("no full scale") << 12.0f << -101.0f << "%LEL"
                                   << "-----";
    // The value is judged before the full scale: -121 gives "*****" although the full scale alone
    // would give "-----".
    QTest::newRow("not recorded, no full scale") << -121.0f << -101.0f << "%LEL"
                                                 << "*****";
    // Stored without a full scale (-1): never over range.
    QTest::newRow("without a full scale") << 150.0f << -1.0f << "%LEL"
                                          << "150 %LEL";
}

void tst_SensorLeakTables::leakFirstChannelCells()
{
    QFETCH(float, value);
    QFETCH(float, full);
    QFETCH(QString, unit);
    // One leak check is enough, as channel 0 is shown whatever the second reading holds. Its cell
    // is in column 5.
    QVERIFY(m_fixture->showLeak({LeakReading{.ch0 = value, .full0 = full, .unit0 = unit}}));
    QTEST(table().TextMatrix(1, 5), "cell");
}

// No leak checks leave the heading row with the five fixed columns and channel 0.
void tst_SensorLeakTables::emptyLeakTable()
{
    QVERIFY(m_fixture->showLeak({}));
    QCOMPARE(table().Rows(), 1);
    QCOMPARE(table().Cols(), 6);
}

KV_TEST_MAIN(tst_SensorLeakTables)
#include "tst_sensorleaktables.moc"
