/*
 * Checks two calculations for opening a log in the data view: how many valid samples an interval
 * trend has, and which row an alarm trend's table shows first. The count is taken from a
 * clsInterval filled in memory, channels before samples; the row is worked out from plain numbers.
 * Neither needs a page or a database.
 */
#include "graph/TrendRecords.h"
#include "pages/DataViewOpening.h"
#include "support/TestMain.h"

#include <QtTest>

using namespace trendrecords;

class tst_DataViewOpening : public QObject
{
    Q_OBJECT

private slots:
    void countValidSamples_data();
    void countValidSamples();
    void alarmTableTopRow_data();
    void alarmTableTopRow();
};

void tst_DataViewOpening::countValidSamples_data()
{
    QTest::addColumn<QList<QList<float>>>("samples");
    QTest::addColumn<QList<bool>>("recorded"); // channels 0 to 4
    QTest::addColumn<qint32>("count");
    const QList<bool> all(5, true);
    QTest::newRow("readings, zero and OVER count") << QList<QList<float>>{{5, -1}, {0, -1}, {-107, -1}} << all << 3;
    QTest::newRow("no data and other codes do not") << QList<QList<float>>{{-101}, {-104}, {-0.5f}, {1}} << all << 1;
    // Samples are counted per channel and the largest count wins, not the sum: channel 0 has one
    // valid reading and channel 1 has three, giving 3. The next row switches channel 1 off, which
    // leaves 1.
    QTest::newRow("the largest channel") << QList<QList<float>>{{1, 1}, {-101, 2}, {-101, 3}} << all << 3;
    QTest::newRow("a channel not recorded does not count")
        << QList<QList<float>>{{1, 1}, {-101, 2}, {-101, 3}} << QList<bool>{true, false, true, true, true} << 1;
    QTest::newRow("the temperature channel never counts")
        << QList<QList<float>>{{-101, -101, -101, -101, 25}, {-101, -101, -101, -101, 25}} << all << 0;
    QTest::newRow("no channel recorded") << QList<QList<float>>{{1, 1, 1, 1}} << QList<bool>(5, false) << 0;
}

void tst_DataViewOpening::countValidSamples()
{
    QFETCH(QList<QList<float>>, samples);
    QFETCH(QList<bool>, recorded);
    QList<Channel> channels = plainChannels();
    for (int c = 0; c < 5; ++c)
        channels[c].enable = recorded[c];
    clsInterval trend;
    setChannels(trend, channels);
    setIntervalSamples(trend, samples);
    QTEST(dataview::CountValidSamples(trend), "count");
}

void tst_DataViewOpening::alarmTableTopRow_data()
{
    QTest::addColumn<bool>("sampledAsInterval");
    QTest::addColumn<int>("bottomRow");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("topRow");
    // Half of 21 and half of 20 are both 10 in whole numbers, and 362 - 10 gives 352 twice. With
    // 800 rows in view the result would be negative and is held at 1; a table of 101 rows ends at
    // index 100.
    QTest::newRow("21 rows in view: row 361 in the middle") << false << 21 << 721 << 352;
    QTest::newRow("20 rows in view") << false << 20 << 721 << 352;
    QTest::newRow("sampled as an interval trend: from the top") << true << 21 << 721 << 1;
    QTest::newRow("a short table: clamped to its last row") << false << 21 << 101 << 100;
    QTest::newRow("more rows in view than the alarm moment") << false << 800 << 721 << 1;
}

void tst_DataViewOpening::alarmTableTopRow()
{
    QFETCH(bool, sampledAsInterval);
    QFETCH(int, bottomRow);
    QFETCH(int, rows);
    QTEST(dataview::AlarmTableTopRow(sampledAsInterval, bottomRow, rows), "topRow");
}

KV_TEST_MAIN(tst_DataViewOpening)
#include "tst_dataviewopening.moc"
