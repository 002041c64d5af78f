/*
 * Checks the ten-row grid for snap logs, leak checks and benzene-select logs. The head supplies
 * the identity lines at the top, and the newest reading row of the log supplies the gas captions
 * and values in rows 8 and 9. Builder functions make a complete head and reading row, and a case
 * overrides a few columns, so a cell can be traced back to one change. Heads and readings have to
 * be stored before fill is called with the key.
 */
#include "LogDetailFixture.h"
#include "support/TestMain.h"

#include <QtTest>

#include <optional>

namespace {

QVariantMap snapHead(LogType types, const QVariantMap &changes)
{
    QVariantMap head = LogDetailFixture::sampleTrendHead();
    head.insert("Types", logtype::Code(types));
    head.insert("Names", "sn14110000_A1234");
    // Gas 6 is switched on for the whole suite, because a benzene-select log can show it. With a 0
    // here its reading would be dashes.
    head.insert("Gas6Enable", 1);
    // Applied last so that a case can override any default set above, including a Null to test a
    // missing value.
    head.insert(changes);
    return head;
}

// A snapshot or leak-check row of log 12: four gases and the temperature, as the snapshot import
// stores them (gas 6 left Null).
QVariantMap readingsRow(int seqNo, const QVariantMap &changes)
{
    // Dates is 11:00 while the head's sampling time shows as 9:00, so the dumps reveal which of
    // the two records the date line comes from.
    QVariantMap row{
        {"SeqNo", seqNo}, {"RelNo", LogDetailFixture::kSeqNo}, {"Dates", "2024-03-14 11:00:00"}, {"SerialNo", "A1234"}};
    struct Gas
    {
        const char *name;
        double full;
        int point;
        const char *unit;
        double value;
    };
    // Values lie within their full scales, so no default reading is marked as over. Full scales
    // and decimals differ between the gases, which makes a mixed-up column visible in the caption:
    // 25 with one decimal gives 25.0.
    const Gas gases[] = {{"CH4", 100, 0, "%LEL", 3},
                         {"O2", 25, 1, "vol%", 20.9},
                         {"CO", 500, 0, "ppm", 12},
                         {"H2S", 30, 1, "ppm", 0.5},
                         {"Temperature", 70, 1, "C", 23.4}};
    // Gas numbers start at 1 and the array at 0. The bound must match the five entries above.
    for (int n = 1; n <= 5; ++n) {
        // Builds the column name from number and suffix, for example Gas3val for n = 3.
        const auto column = [n](const char *suffix) { return QStringLiteral("Gas%1%2").arg(n).arg(suffix); };
        row.insert(column("Name"), gases[n - 1].name);
        row.insert(column("Full"), gases[n - 1].full);
        row.insert(column("Point"), gases[n - 1].point);
        row.insert(column("Unit"), gases[n - 1].unit);
        row.insert(column("val"), gases[n - 1].value);
        row.insert(column("Enable"), 1);
    }
    // Case values come after the loop, since the loop would otherwise overwrite them.
    row.insert(changes);
    return row;
}

// Readings of a benzene-select log whose only named gas is gas 6, C6H6: gases 1 to 5 without names,
// and gas 6's other columns as given.
QVariantMap onlyGas6Named(const QVariantMap &gas6)
{
    // The names have to be blanked explicitly because readingsRow names gases 1 to 5, and the
    // first named gas would be chosen before gas 6.
    QVariantMap readings{{"Gas1Name", ""}, {"Gas2Name", ""}, {"Gas3Name", ""},
                         {"Gas4Name", ""}, {"Gas5Name", ""}, {"Gas6Name", "C6H6"}};
    // Gas 6 columns not given here stay out of the insert and remain Null, which the case with a
    // Null value uses.
    readings.insert(gas6);
    return readings;
}

} // namespace

class tst_LogDetailSnaps : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each data row too, so the variants start without rows left by earlier ones.
    void init() { m_fixture.emplace(); }
    void cleanup() { m_fixture.reset(); }

    void snapLog();
    void leakCheck();
    void benzeneSelect();
    void variants_data();
    void variants();
    void withoutReadings_data();
    void withoutReadings();

private:
    // Empty between tests; the test functions may dereference it only because init has filled it.
    std::optional<LogDetailFixture> m_fixture;
};

void tst_LogDetailSnaps::snapLog()
{
    // The identity lines come from this head: the grid shows its 9:00 sampling time and not the
    // reading's 11:00. Five gases give six columns, and an identity value is repeated across
    // columns 1 to 5 so that the merged row shows it once. The temperature caption has no full
    // scale, although the row stores 70.
    LogDetailFixture::insertHead(snapHead(LogType::SnapLog, {}));
    LogDetailFixture::insert("SnapShot", readingsRow(1, {}));
    QVERIFY(m_fixture->fill(QStringLiteral("12 c")).isEmpty());
    COMPARE_DUMP(dumpGrid(m_fixture->grid()), R"(
10x6
 0 -M ^Property | ^Value | ^Value | ^Value | ^Value | ^
 1 -M Name | sn14110000_A1234 | sn14110000_A1234 | sn14110000_A1234 | sn14110000_A1234 | sn14110000_A1234
 2 -M Sampling Date/Time | 3/14/2024 9:00:00 AM | 3/14/2024 9:00:00 AM | 3/14/2024 9:00:00 AM | 3/14/2024 9:00:00 AM | 3/14/2024 9:00:00 AM
 3 -M Serial No. | A1234 | A1234 | A1234 | A1234 | A1234
 4 -M Station ID | ST-01 | ST-01 | ST-01 | ST-01 | ST-01
 5 -M User ID | USER1 | USER1 | USER1 | USER1 | USER1
 6 -M ----- | ----- | ----- | ----- | ----- | -----
 7 -M ----- | ----- | ----- | ----- | ----- | -----
 8 -- Gas(FullScale) | [^CH4(100%LEL)] | [^O2(25.0vol%)] | [^CO(500ppm)] | [^H2S(30.0ppm)] | [^Temperature]
 9 -- Concentration | ^3 %LEL | ^20.9 vol% | ^12 ppm | ^0.5 ppm | ^23.4 C
)");
}

void tst_LogDetailSnaps::leakCheck()
{
    LogDetailFixture::insertHead(snapHead(LogType::LeakCheck, {}));
    // Mode becomes the label of row 9. Gases 3 and 5 have readings and are enabled in the row, yet
    // only gases 1, 2 and 4 get columns, which makes four with the property column. Identity
    // values stand in column 1 alone.
    LogDetailFixture::insert("Leak", readingsRow(1, {{"Mode", "BASE"}}));
    QVERIFY(m_fixture->fill(QStringLiteral("12 d")).isEmpty());
    COMPARE_DUMP(dumpGrid(m_fixture->grid()), R"(
10x4
 0 -M ^Property | ^Value | ^ | ^
 1 -M Name | sn14110000_A1234 |  | 
 2 -M Sampling Date/Time | 3/14/2024 9:00:00 AM |  | 
 3 -M Serial No. | A1234 |  | 
 4 -M Station ID | ST-01 |  | 
 5 -M User ID | USER1 |  | 
 6 -M ----- | ----- |  | 
 7 -M ----- | ----- |  | 
 8 -- Gas(FullScale) | [^CH4(100%LEL)] | [^O2(25.0vol%)] | [^H2S(30.0ppm)]
 9 -- BASE | ^3 %LEL | ^20.9 vol% | ^0.5 ppm
)");
}

void tst_LogDetailSnaps::benzeneSelect()
{
    // LunchBreak 4 labels the reading Concentration; the cases with 5 and Null expect STEL.
    LogDetailFixture::insertHead(snapHead(LogType::BenzeneSelect, {{"LunchBreak", 4}}));
    // The empty and the all-space name both count as no name, so the search reaches gas 3. Its
    // unit stays ppm from the default row, giving C6H6(50.0ppm) and 1.2 ppm.
    LogDetailFixture::insert("SnapShot", readingsRow(1, {{"Gas1Name", ""},
                                                         {"Gas2Name", "  "},
                                                         {"Gas3Name", "C6H6"},
                                                         {"Gas3Full", 50},
                                                         {"Gas3Point", 1},
                                                         {"Gas3val", 1.2}}));
    QVERIFY(m_fixture->fill(QStringLiteral("12 e")).isEmpty());
    COMPARE_DUMP(dumpGrid(m_fixture->grid()), R"(
10x2
 0 -M ^Property | ^Value
 1 -M Name | sn14110000_A1234
 2 -M Sampling Date/Time | 3/14/2024 9:00:00 AM
 3 -M Serial No. | A1234
 4 -M Station ID | ST-01
 5 -M User ID | USER1
 6 -M ----- | -----
 7 -M ----- | -----
 8 -- Gas(FullScale) | [^C6H6(50.0ppm)]
 9 -- Concentration | ^1.2 ppm
)");
}

// Each case names the few head and reading columns it changes and the cells that must follow. The
// same column can work differently in the two records: an enable flag in the leak row decides
// whether a column exists, while the flag in the head only hides the reading.
void tst_LogDetailSnaps::variants_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariantMap>("head");
    QTest::addColumn<QVariantMap>("readings");
    QTest::addColumn<bool>("makerMode");
    QTest::addColumn<int>("cols");
    QTest::addColumn<Cells>("cells");

    // Snap log.
    QTest::newRow("snap: disabled gas keeps its caption") << "12 c" << with({{"Gas2Enable", 0}}) << with({}) << false
                                                          << 6 << Cells{{8, 2, "O2(25.0vol%)"}, {9, 2, "-----"}};
    // Outside maker mode this sensor name hides both caption and reading, but its column remains,
    // so the count is still 6.
    QTest::newRow("snap: hidden third sensor") << "12 c" << with({}) << with({{"Gas3Name", "H2_CO-H2"}}) << false << 6
                                               << Cells{{8, 3, "----(---)"}, {9, 3, "-----"}};
    // The same row with maker mode on shows the name and the stored value of 12.
    QTest::newRow("snap: third sensor in maker mode") << "12 c" << with({}) << with({{"Gas3Name", "H2_CO-H2"}}) << true
                                                      << 6 << Cells{{8, 3, "H2_CO-H2(500ppm)"}, {9, 3, "12 ppm"}};
    // The comparison is case-sensitive: lower-case co is not the hidden name.
    QTest::newRow("snap: the hidden name is exact")
        << "12 c" << with({}) << with({{"Gas3Name", "H2_co-H2"}}) << false << 6 << Cells{{9, 3, "12 ppm"}};
    // With an upper limit of 100, -11 becomes -OVER while -10 is still printed. The temperature
    // prints -12.5 as an ordinary value.
    QTest::newRow("snap: minus-over by the log's upper limit")
        << "12 c" << with({{"Gas1UpperLimit", 100}, {"Gas2UpperLimit", 100}})
        << with({{"Gas1val", -11}, {"Gas2val", -10}, {"Gas5val", -12.5}}) << false << 6
        << Cells{{9, 1, "-OVER"}, {9, 2, "-10.0 vol%"}, {9, 5, "-12.5 C"}};
    // Without a limit there is no minus-over test, so even -50 is printed.
    QTest::newRow("snap: Null upper limit") << "12 c" << with({{"Gas1UpperLimit", QVariant()}})
                                            << with({{"Gas1val", -50}}) << false << 6 << Cells{{9, 1, "-50 %LEL"}};
    // Four reasons for no number: 101 lies above the full scale of 100, -121 and -118 are marks
    // with their own text, and a full scale of -101 blanks an otherwise valid 0.5.
    QTest::newRow("snap: over, blank marks, no full scale")
        << "12 c" << with({}) << with({{"Gas1val", 101}, {"Gas2val", -121}, {"Gas3val", -118}, {"Gas4Full", -101}})
        << false << 6 << Cells{{9, 1, "OVER"}, {9, 2, "*****"}, {9, 3, "-----"}, {9, 4, "-----"}};
    // A blank identity becomes a dash line of a fixed length, 20 for the serial number and 16 for
    // the station. The reading row still holds A1234, so the serial number is not taken from
    // there.
    QTest::newRow("snap: empty identities") << "12 c" << with({{"SerialNo", " "}, {"StationID", ""}}) << with({})
                                            << false << 6 << Cells{{3, 5, QString(20, '-')}, {4, 1, QString(16, '-')}};

    // Leak check.
    QTest::newRow("leak: gas 4 alone") << "12 d" << with({}) << with({{"Gas2Enable", 0}}) << false << 3
                                       << Cells{{8, 2, "H2S(30.0ppm)"}, {9, 2, "0.5 ppm"}};
    // Null counts as disabled for gases 2 and 4. Gas 1 always has its column, which leaves two in
    // total.
    QTest::newRow("leak: Null enable flags give no columns")
        << "12 d" << with({}) << with({{"Gas2Enable", QVariant()}, {"Gas4Enable", QVariant()}}) << false << 2
        << Cells{{9, 1, "3 %LEL"}};
    // The head flag hides the reading but not the column, so the caption remains and the count
    // stays at 4.
    QTest::newRow("leak: the log keeps gas 2 from view") << "12 d" << with({{"Gas2Enable", 0}}) << with({}) << false
                                                         << 4 << Cells{{8, 2, "O2(25.0vol%)"}, {9, 2, "-----"}};
    // With both flags 0 in the leak row the columns are gone, although the head was not changed.
    QTest::newRow("leak: the leak row decides the columns")
        << "12 d" << with({}) << with({{"Gas2Enable", 0}, {"Gas4Enable", 0}}) << false << 2
        << Cells{{8, 1, "CH4(100%LEL)"}};
    // Setting the flags to 1 makes no difference for gases 3 and 5.
    QTest::newRow("leak: gases 3 and 5 are never shown")
        << "12 d" << with({}) << with({{"Gas2Enable", 0}, {"Gas4Enable", 0}, {"Gas3Enable", 1}, {"Gas5Enable", 1}})
        << false << 2 << Cells{{9, 1, "3 %LEL"}};
    // -20 would be below the minus-over point of a snap log with limit 100, but a leak check
    // prints it. The upper test still applies: 26 exceeds 25.
    QTest::newRow("leak: peak mode, readings without minus-over")
        << "12 d" << with({{"Gas1UpperLimit", 100}}) << with({{"Mode", "PEAK"}, {"Gas1val", -20}, {"Gas2val", 26}})
        << false << 4 << Cells{{9, 0, "PEAK"}, {9, 1, "-20 %LEL"}, {9, 2, "OVER"}};
    // Gas 1 follows the same rule as gas 2: caption kept, reading replaced by dashes.
    QTest::newRow("leak: gas 1 disabled by the log") << "12 d" << with({{"Gas1Enable", 0}}) << with({}) << false << 4
                                                     << Cells{{8, 1, "CH4(100%LEL)"}, {9, 1, "-----"}};
    // A missing name replaces only the caption; the reading of 3 is still shown, unlike the hidden
    // sensor of a snap log.
    QTest::newRow("leak: gas 1 without a name")
        << "12 d" << with({}) << with({{"Gas1Name", ""}}) << false << 4 << Cells{{8, 1, "----(---)"}, {9, 1, "3 %LEL"}};
    QTest::newRow("leak: no hidden sensor rule")
        << "12 d" << with({}) << with({{"Gas2Name", "H2_CO-H2"}}) << false << 4 << Cells{{8, 2, "H2_CO-H2(25.0vol%)"}};

    // Benzene select.
    QTest::newRow("benzene: the first named gas") << "12 e" << with({{"LunchBreak", 5}}) << with({}) << false << 2
                                                  << Cells{{8, 1, "CH4(100%LEL)"}, {9, 0, "STEL"}, {9, 1, "3 %LEL"}};
    // Null does not read as 4, so the label falls to STEL.
    QTest::newRow("benzene: Null mode") << "12 e" << with({{"LunchBreak", QVariant()}}) << with({}) << false << 2
                                        << Cells{{9, 0, "STEL"}};
    QTest::newRow("benzene: gas 6 alone")
        << "12 e" << with({{"LunchBreak", 4}})
        << onlyGas6Named({{"Gas6Full", 50}, {"Gas6Point", 1}, {"Gas6Unit", "ppm"}, {"Gas6val", 0.8}}) << false << 2
        << Cells{{8, 1, "C6H6(50.0ppm)"}, {9, 0, "Concentration"}, {9, 1, "0.8 ppm"}};
    // With full scale, unit and value all Null, the name is still shown and the scale part becomes
    // dashes.
    QTest::newRow("benzene: gas 6 alone, its value Null")
        << "12 e" << with({}) << onlyGas6Named({}) << false << 2 << Cells{{8, 1, "C6H6(---)"}, {9, 1, "-----"}};
    // The head flag hides 0.8 while the caption stays. No unit or decimals are stored, so the
    // scale prints as plain 50.
    QTest::newRow("benzene: gas 6 kept from view by the log")
        << "12 e" << with({{"Gas6Enable", 0}}) << onlyGas6Named({{"Gas6Full", 50}, {"Gas6val", 0.8}}) << false << 2
        << Cells{{8, 1, "C6H6(50)"}, {9, 1, "-----"}};
    // Gas 6 has no name either, so no gas is chosen and even the row labels stay empty. A Null
    // name counts like a blank one.
    QTest::newRow("benzene: no gas named")
        << "12 e" << with({})
        << with({{"Gas1Name", ""}, {"Gas2Name", " "}, {"Gas3Name", QVariant()}, {"Gas4Name", ""}, {"Gas5Name", ""}})
        << false << 2 << Cells{{8, 0, ""}, {8, 1, ""}, {9, 0, ""}, {9, 1, ""}};
    // The name that a snap log hides is an ordinary gas here, with maker mode off.
    QTest::newRow("benzene: no hidden sensor rule")
        << "12 e" << with({}) << with({{"Gas1Name", ""}, {"Gas2Name", ""}, {"Gas3Name", "H2_CO-H2"}}) << false << 2
        << Cells{{8, 1, "H2_CO-H2(500ppm)"}, {9, 1, "12 ppm"}};
    // Like the leak check, this list ignores the upper limit for negative readings.
    QTest::newRow("benzene: readings without minus-over")
        << "12 e" << with({{"Gas1UpperLimit", 100}}) << with({{"Gas1val", -20}}) << false << 2
        << Cells{{9, 1, "-20 %LEL"}};
}

void tst_LogDetailSnaps::variants()
{
    QFETCH(QString, key);
    QFETCH(QVariantMap, head);
    QFETCH(QVariantMap, readings);
    QFETCH(bool, makerMode);
    QFETCH(int, cols);
    QFETCH(Cells, cells);
    // Keys ending in neither c nor d fall through to benzene select, so a case with another letter
    // would need its own branch.
    const LogType types = key.endsWith('c')   ? LogType::SnapLog
                          : key.endsWith('d') ? LogType::LeakCheck
                                              : LogType::BenzeneSelect;
    // Snap logs and benzene-select logs read the same table.
    const QString table = key.endsWith('d') ? QStringLiteral("Leak") : QStringLiteral("SnapShot");
    // A global setting, assigned for false as well as true so that a maker-mode case does not
    // carry over into the next row. It has to be set before fill.
    Globals::MakerMode = makerMode;
    LogDetailFixture::insertHead(snapHead(types, head));
    QVariantMap newest = readingsRow(2, readings);
    // Supplies BASE when a case gives no mode; the column is then dropped again for SnapShot rows,
    // which are stored without it.
    newest.insert("Mode", readings.value("Mode", "BASE"));
    if (table == QLatin1String("SnapShot"))
        newest.remove("Mode");
    // An older row of the same log, written later, is not the one shown.
    QVariantMap older = readingsRow(3, {{"Dates", "2024-03-14 10:59:59"}, {"Gas1Name", "OLD"}, {"Gas1val", 99}});
    // Gives the older row a label of its own, so row 9 would read OLD if the wrong row were
    // picked. It is one second older yet has the higher SeqNo and is inserted second, so neither
    // number nor insertion order may decide.
    if (table == QLatin1String("Leak"))
        older.insert("Mode", "OLD");
    LogDetailFixture::insert(table, newest);
    LogDetailFixture::insert(table, older);

    QVERIFY(m_fixture->fill(key).isEmpty());
    FlexGrid &grid = m_fixture->grid();
    QCOMPARE(grid.Cols(), cols);
    QCOMPARE(grid.Rows(), 10);
    checkCells(grid, cells);
    // Rows 1 to 7 are the identity lines and must merge; the gas rows 8 and 9 must not, or equal
    // neighbouring cells would run together.
    for (int row = 1; row < grid.Rows(); ++row)
        QCOMPARE(grid.MergeRow(row), row <= 7);
}

void tst_LogDetailSnaps::withoutReadings_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("cols");
    QTest::addColumn<bool>("headStored");
    // The column counts are those of an empty layout: six for a snap log and two for the others.
    // They do not depend on whether the head exists.
    QTest::newRow("snap log") << "12 c" << 6 << true;
    QTest::newRow("leak check") << "12 d" << 2 << true;
    QTest::newRow("benzene select") << "12 e" << 2 << true;
    QTest::newRow("snap log not stored") << "12 c" << 6 << false;
    QTest::newRow("leak check not stored") << "12 d" << 2 << false;
    QTest::newRow("benzene select not stored") << "12 e" << 2 << false;
}

void tst_LogDetailSnaps::withoutReadings()
{
    QFETCH(QString, key);
    QFETCH(int, cols);
    QFETCH(bool, headStored);
    // The head is typed as a snap log for all three keys, so the key's letter selects the layout.
    if (headStored)
        LogDetailFixture::insertHead(snapHead(LogType::SnapLog, {}));
    // A reading row of log 12 under another model is no reading of this log.
    LogDetailFixture::insertHead({{"SeqNo", 13}, {"Model", "M2"}});
    // RelNo 13 ties the row to the other head. Nothing is stored in Leak, so the leak check has no
    // row at all.
    LogDetailFixture::insert("SnapShot", readingsRow(1, {{"RelNo", 13}}));
    QVERIFY(m_fixture->fill(key).isEmpty());
    FlexGrid &grid = m_fixture->grid();
    QCOMPARE(grid.Cols(), cols);
    QCOMPARE(grid.Rows(), 10);
    QCOMPARE(grid.TextMatrix(0, 1), QStringLiteral("Value"));
    // The identity lines depend on the head alone: they are filled without any readings and are
    // blank when the head is absent.
    QCOMPARE(grid.TextMatrix(1, 1), headStored ? QStringLiteral("sn14110000_A1234") : QString());
    QCOMPARE(grid.TextMatrix(7, 0), headStored ? QStringLiteral("-----") : QString());
    // Column 0 is included, so the labels of the two gas rows are missing along with the values.
    for (const int row : {8, 9})
        for (int col = 0; col < cols; ++col)
            QVERIFY(grid.TextMatrix(row, col).isEmpty());
    // Colour and alignment are set even with no reading to show. Column 0 has no colour of its
    // own, which reads back as an invalid QColor.
    QCOMPARE(grid.CellBackColor(8, 1), QColor(224, 224, 224));
    QVERIFY(!grid.CellBackColor(8, 0).isValid());
    QCOMPARE(grid.CellAlignment(9, 1), FlexGrid::flexAlignCenterCenter);
    // The identity rows merge only when the readings are shown.
    QVERIFY(grid.MergeRow(0));
    for (int row = 1; row < grid.Rows(); ++row)
        QVERIFY(!grid.MergeRow(row));
}

KV_TEST_MAIN(tst_LogDetailSnaps)
#include "tst_logdetail_snaps.moc"
