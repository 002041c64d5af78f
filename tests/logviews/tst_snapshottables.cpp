/*
 * Stores snapshot readings through a fixture, has it show one log, and compares the cells,
 * captions, colours and alignment of the grid that results. A snap log takes two rows for a
 * reading, values above statuses, with its five channels in columns 4 to 8. A benzene log takes
 * one row for a reading and a single gas column. The readings have to be handed over with
 * showSnapshot, and its result checked, before a test looks at the grid.
 */
#include "BrowseFixture.h"
#include "support/TestMain.h"

#include <QtTest>

#include <optional>

using namespace browsetest;

class tst_SnapshotTables : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init and cleanup around each data row, not just around each function, so every
    // case works on a fixture of its own.
    void init() { m_fixture.emplace(); }
    void cleanup() { m_fixture.reset(); }

    void snapTable();
    void nameNote_data();
    void nameNote();
    void valueCells_data();
    void valueCells();
    void statusCells_data();
    void statusCells();
    void emptySnapTable();
    void benzeneTable();
    void benzeneChannel_data();
    void benzeneChannel();

private:
    FlexGrid &table() { return m_fixture->table(); }

    // Empty outside init and cleanup. table() dereferences it without a check, so it may be called
    // only while a test is running.
    std::optional<BrowseFixture> m_fixture;
};

void tst_SnapshotTables::snapTable()
{
    SnapReading second;
    second.seconds = 1200;
    // One status per channel: the 2s belong to channels 0 and 4, which puts ALARM in columns 4 and
    // 8 of the status row.
    second.statuses = {2, 0, 0, 0, 2};
    QVERIFY(
        m_fixture->showSnapshot(snapHead(1, LogType::SnapLog), {SnapReading{}, second, SnapReading{.seconds = 1800}}));
    QCOMPARE(table().Cols(), 9);
    // One caption row and two rows for each of three readings: 1 + 3 * 2 = 7. Reading n has its
    // values in row 2n - 1 and its statuses in row 2n, so the second reading is checked in rows 3
    // and 4.
    QCOMPARE(table().Rows(), 7);
    QCOMPARE(rowTexts(table(), 0), (QStringList{"No", "User ID", "Station ID", "Date/Time", "CH4(100%LEL)",
                                                "O2(25.0vol%)", "CO(500ppm)", "H2S(100.0ppm)", "Temparatue"}));
    QCOMPARE(columnTexts(table(), 0), (QStringList{"1", "", "2", "", "3", ""}));
    QCOMPARE(rowTexts(table(), 3),
             (QStringList{"2", "U2", "S2", "3/14/2024 9:25:07 AM", "12 %LEL", "20.9 vol%", "5 ppm", "0.5 ppm", "5 C"}));
    QCOMPARE(rowTexts(table(), 4), (QStringList{"", "", "", "", "ALARM", "-----", "-----", "-----", "ALARM"}));
    QCOMPARE(backColor(table(), 4, 4), wincolor::rgb(255, 0, 0));
    QCOMPARE(backColor(table(), 4, 5), 0u);
    QCOMPARE(backColor(table(), 4, 8), 0u); // the temperature's status is never coloured
    QCOMPARE(backColor(table(), 3, 4), 0u);
    QCOMPARE(table().RowData(3).toDateTime(), at(1200));
    QCOMPARE(table().RowData(4).toDateTime(), at(1200));
    for (int row = 0; row < table().Rows(); ++row)
        for (int col = 0; col < table().Cols(); ++col)
            QCOMPARE(table().CellAlignment(row, col), FlexGrid::flexAlignCenterCenter);
}

void tst_SnapshotTables::nameNote_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("cell");
    QTest::newRow("the log's name") << "CH4"
                                    << "12 %LEL";
    // A name that differs from the log's is put after the value in brackets. An empty name counts
    // as different too, hence the empty brackets in the next case.
    QTest::newRow("another name") << "HC"
                                  << "12 %LEL (HC)";
    QTest::newRow("no name") << ""
                             << "12 %LEL ()";
}

void tst_SnapshotTables::nameNote()
{
    QFETCH(QString, name);
    SnapReading reading;
    reading.name = name;
    QVERIFY(m_fixture->showSnapshot(snapHead(1, LogType::SnapLog), {reading}));
    QTEST(table().TextMatrix(1, 4), "cell");
}

void tst_SnapshotTables::valueCells_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("cell");
    QTest::newRow("over the full scale") << 2 << 501.0f << "OVER";
    QTest::newRow("below the upper limit") << 0 << -6.0f << "-OVER";
    // Channel 0 turns -6 into "-OVER" while channel 1 prints -60 as a number: the lower mark
    // depends on the channel, not just on the sign.
    QTest::newRow("no upper limit") << 1 << -60.0f << "-60.0 vol%";
    QTest::newRow("temperature never minus over") << 4 << -15.0f << "-15 C";
    QTest::newRow("no data") << 3 << -101.0f << "-----";
    QTest::newRow("blank mark") << 3 << -118.0f << "-----";
    QTest::newRow("not recorded") << 3 << -121.0f << "*****";
    QTest::newRow("status code") << 1 << -104.0f << "ALARM";
}

void tst_SnapshotTables::valueCells()
{
    QFETCH(int, channel);
    QFETCH(float, value);
    SnapReading reading;
    reading.values[std::size_t(channel)] = value;
    QVERIFY(m_fixture->showSnapshot(snapHead(1, LogType::SnapLog), {reading}));
    QTEST(table().TextMatrix(1, 4 + channel), "cell");
}

void tst_SnapshotTables::statusCells_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<quint32>("colour");
    // 0x0A is 8 + 2. In snapTable 2 alone gives ALARM, so 8 wins when both bits are set.
    QTest::newRow("STEL before ALARM") << 0x0A << "STEL" << wincolor::rgb(255, 192, 192);
    QTest::newRow("A-1H") << 0x40 << "A-1H" << wincolor::rgb(192, 128, 192);
    QTest::newRow("warning") << 0x01 << "WARNING" << wincolor::rgb(255, 128, 0);
    QTest::newRow("none") << 0 << "-----" << 0u;
    // 255 contains every bit tested above and still gives the blank mark without a colour, so it
    // has to be told apart before single bits are looked at.
    QTest::newRow("all bits") << 255 << "-----" << 0u;
}

void tst_SnapshotTables::statusCells()
{
    QFETCH(int, flags);
    SnapReading reading;
    reading.statuses[3] = flags;
    QVERIFY(m_fixture->showSnapshot(snapHead(1, LogType::SnapLog), {reading}));
    QTEST(table().TextMatrix(2, 7), "cell");
    QTEST(backColor(table(), 2, 7), "colour");
}

void tst_SnapshotTables::emptySnapTable()
{
    QVERIFY(m_fixture->showSnapshot(snapHead(1, LogType::SnapLog), {}));
    QCOMPARE(table().Rows(), 1);
    QCOMPARE(table().TextMatrix(0, 8), QStringLiteral("Temparatue"));
    QCOMPARE(table().CellAlignment(0, 1), FlexGrid::flexAlignCenterCenter);
}

// Readings of a concentration log (mode 4), of a STEL log (5) and of a snap log (0) in one span.
void tst_SnapshotTables::benzeneTable()
{
    // The readings at 300 and 900 seconds lie between the shown log's own at 0 and 1200, so the
    // table has to merge three logs by time: S1, S11, S12, S2.
    insertRow(QStringLiteral("Log_Head"), snapHead(2, LogType::BenzeneSelect, 5));
    insertRow(QStringLiteral("Log_Head"), snapHead(3, LogType::SnapLog, 0));
    insertSnapReading(11, 2, SnapReading{.seconds = 300});
    insertSnapReading(12, 3, SnapReading{.seconds = 900});
    QVariantMap head = snapHead(1, LogType::BenzeneSelect, 4);
    // With a full scale of 10 the default reading of 12 is over it, hence OVER in the first three
    // rows.
    setChannel(head, 0, {{GasChannelInfo::Full, 10}, {GasChannelInfo::Point, 1}});
    SnapReading over;
    over.seconds = 1200;
    over.values[0] = -60; // below the upper limit, and still no "-OVER"
    QVERIFY(m_fixture->showSnapshot(head, {SnapReading{}, over}));
    QCOMPARE(table().Cols(), 6);
    QCOMPARE(table().Rows(), 5);
    QCOMPARE(rowTexts(table(), 0), (QStringList{"No", "User ID", "Station ID", "Date/Time", "Data", "CH4(10.0%LEL)"}));
    QCOMPARE(columnTexts(table(), 4), (QStringList{"Concentration", "STEL", "STEL", "Concentration"}));
    QCOMPARE(columnTexts(table(), 5), (QStringList{"OVER", "OVER", "OVER", "-60.0 %LEL"}));
    QCOMPARE(columnTexts(table(), 2), (QStringList{"S1", "S11", "S12", "S2"}));
    QCOMPARE(table().RowData(2).toDateTime(), at(300));
}

void tst_SnapshotTables::benzeneChannel_data()
{
    QTest::addColumn<QStringList>("names"); // channels 0 to 4
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("cell");
    // The gas column takes its name, unit and full scale from the first channel with a name, here
    // channel 0 although channel 1 has one too.
    QTest::newRow("first channel") << QStringList{"C6H6", "O2", "", "", ""} << "C6H6(100%LEL)"
                                   << "12 %LEL";
    QTest::newRow("third channel") << QStringList{"", "", "C6H6", "", ""} << "C6H6(500ppm)"
                                   << "5 ppm";
    QTest::newRow("no named channel") << QStringList{"", "", "", "", ""} << "----(---)"
                                      << "-----";
}

void tst_SnapshotTables::benzeneChannel()
{
    QFETCH(QStringList, names);
    QVariantMap head = snapHead(1, LogType::BenzeneSelect, 4);
    // The default head names its channels, so all five are overwritten, the unnamed ones with an
    // empty text.
    for (int channel = 0; channel < 5; ++channel)
        setChannel(head, channel, {{GasChannelInfo::Name, names[channel]}});
    QVERIFY(m_fixture->showSnapshot(head, {SnapReading{}}));
    QTEST(table().TextMatrix(0, 5), "caption");
    QTEST(table().TextMatrix(1, 5), "cell");
}

KV_TEST_MAIN(tst_SnapshotTables)
#include "tst_snapshottables.moc"
