// The summary grid and the table of an alarm trend as the viewer and the data view show them:
// texts, merges and colours of the summary, and the reading cells of the table.

#include "core/TextResources.h"
#include "graph/TrendRecords.h"
#include "platform/FlexGrid.h"
#include "records/LogFields.h"
#include "records/clsAlarm.h"
#include "support/GridTexts.h"
#include "support/TestMain.h"
#include "trendsearch/AlarmTrendSummary.h"
#include "trendsearch/AlarmTrendTable.h"

#include <QLocale>
#include <QtTest>

namespace {

using trendrecords::singleUnitChannel;

// Channels 0-2 named and enabled, channel 3 without a name and not enabled; channel 1's Warning
// held in its low range (0 to 3.0 ppm, one decimal).
void makeSummaryTrend(clsAlarm &record)
{
    // The 30 is the full scale and the 1 the number of decimals: the caption reads H2S(30.0ppm)
    // and the Alarm level 10 reads 10.0 ppm.
    trendrecords::Channel h2s = singleUnitChannel("H2S", 30, 1, "ppm");
    h2s.fullLow = 3;
    h2s.pointLow = 1;
    trendrecords::Channel unnamed = singleUnitChannel("", 100, 0, "ppm");
    unnamed.enable = false;
    trendrecords::setChannels(record,
                              {singleUnitChannel("CH4", 100, 0, "%LEL"), h2s, singleUnitChannel("CO", 150, 0, "ppm"),
                               unnamed, singleUnitChannel("T", 100, 0, "C")});
    // One inner list per channel, its values in the order of the fields below. Channel 2's STEL of
    // 200 lies above its full scale of 150, which makes the OVER cell. The 1 to 5 of channels 3
    // and 4 must not show: their level cells read ----- and *****.
    const QList<QList<float>> levels{
        {10, 50, 50, 25, 10}, {0.5f, 10, 15, 5, 1}, {25, 50, 50, 200, 25}, {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}};
    // The order pairs with the columns of the levels above, so both have to change together.
    const std::array<qint32, 5> fields{GasChannelInfo::Warning, GasChannelInfo::Alarm, GasChannelInfo::Third,
                                       GasChannelInfo::Stel, GasChannelInfo::Twa};
    for (qint16 c = 0; c < 5; ++c)
        for (int k = 0; k < 5; ++k)
            record.setGasListInfo(c, fields[std::size_t(k)], levels[c][k]);
    record.setGasListInfo(1, GasChannelInfo::LoFlag, 1);
    record.setGasBaseInfo(LogBaseInfo::Names, QStringLiteral("al24031409_A1234"));
    record.setGasBaseInfo(LogBaseInfo::Dates, QDateTime(QDate(2024, 3, 14), QTime(9, 5, 7)));
    record.setGasBaseInfo(LogBaseInfo::SerialNo, QStringLiteral("A1234"));
    record.setGasBaseInfo(LogBaseInfo::Interval, 10);
    // Three samples of five readings; the summary's Data Count of 3 comes from here.
    trendrecords::setAlarmSamples(record, QList<QList<float>>(3, QList<float>(5, 1)));
}

} // namespace

class TestAlarmTrendGrids : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void summaryRows_data();
    void summaryRows();
    void summaryMergesAndColours();
    void summaryTwaLabel_data();
    void summaryTwaLabel();
    void summaryFilledTwiceIsFilledOnce();
    void tableCells_data();
    void tableCells();
};

// Qt Test runs this before each data row. The expected texts are English, and the US locale gives
// the date its form 3/14/2024 9:05:07 AM.
void TestAlarmTrendGrids::init()
{
    modMain::setTextLanguage(modMain::TextLanguage::English);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestAlarmTrendGrids::summaryRows_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("texts");
    // A property row holds its text in each of the five value columns, not just the first; the
    // merge test checks that they show as one cell.
    const auto value = [](const QString &label, const QString &text) {
        return QStringList{label, text, text, text, text, text};
    };
    QTest::newRow("heading") << 0 << value("Property", "Value");
    QTest::newRow("name") << 1 << value("Name", "al24031409_A1234");
    QTest::newRow("alarm moment") << 2 << value("Alarm Date/Time", "3/14/2024 9:05:07 AM");
    QTest::newRow("data count") << 6 << value("Data Count", "3");
    // Full scale and unit stand in the caption with the channel's own decimals. Channel 3, without
    // a name, gets dashes, and channel 4 is captioned Temperature without a full scale.
    QTest::newRow("channels") << 8 << QStringList{"Gas(FullScale)", "CH4(100%LEL)", "H2S(30.0ppm)",
                                                  "CO(150ppm)",     "----(---)",    "Temperature"};
    QTest::newRow("warning, low range on channel 1")
        << 9 << QStringList{"Warning", "10 %LEL", "0.5 ppm", "25 ppm", "-----", "*****"};
    QTest::newRow("alarm") << 10 << QStringList{"Alarm", "50 %LEL", "10.0 ppm", "50 ppm", "-----", "*****"};
    // 200 ppm on a full scale of 150 ppm reads OVER, while the 25 and 5.0 beside it keep their
    // numbers.
    QTest::newRow("STEL above the full scale")
        << 12 << QStringList{"STEL", "25 %LEL", "5.0 ppm", "OVER", "-----", "*****"};
}

void TestAlarmTrendGrids::summaryRows()
{
    QFETCH(int, row);
    QFETCH(QStringList, texts);
    clsAlarm record;
    makeSummaryTrend(record);
    FlexGrid grid;
    FillAlarmSummary(grid, record);
    // Rows 0 to 7 are the properties, row 8 the channel captions, and rows 9 to 13 the five
    // levels; column 0 holds the labels.
    QCOMPARE(grid.Rows(), 14);
    QCOMPARE(grid.Cols(), 6);
    QCOMPARE(rowTexts(grid, row), texts);
}

// Property rows show one value cell; the level rows one cell per column, equal texts or not. The
// channel captions are on light grey.
void TestAlarmTrendGrids::summaryMergesAndColours()
{
    clsAlarm record;
    makeSummaryTrend(record);
    FlexGrid grid;
    grid.resize(800, 400);
    FillAlarmSummary(grid, record);
    for (int row = 0; row < 8; ++row)
        QCOMPARE(grid.columnSpan(row, 1), 5);
    // With channel 2 off as well, columns 3 and 4 of the level rows hold equal neighbouring texts.
    // Without such a pair the span check below could pass although equal cells were being merged.
    record.setGasListInfo(2, GasChannelInfo::Enable, false);
    FillAlarmSummary(grid, record);
    // Confirms that the pair is there: mid(3, 2) takes columns 3 and 4, the cells of channels 2
    // and 3.
    QCOMPARE(rowTexts(grid, 9).mid(3, 2), (QStringList{"-----", "-----"}));
    for (int row = 8; row < 14; ++row)
        for (int col = 0; col < 6; ++col)
            QCOMPARE(grid.columnSpan(row, col), 1);
    // An invalid QColor means that the cell has no colour of its own. The grey starts at column 1,
    // beside the label.
    QCOMPARE(grid.CellBackColor(8, 0), QColor());
    for (int col = 1; col < 6; ++col)
        QCOMPARE(grid.CellBackColor(8, col), QColor(224, 224, 224));
    QCOMPARE(grid.CellBackColor(9, 1), QColor());
}

void TestAlarmTrendGrids::summaryTwaLabel_data()
{
    QTest::addColumn<QVariant>("ah1");
    QTest::addColumn<QString>("label");
    QTest::newRow("AH1 set") << QVariant(1) << "TWA (A-1H)";
    QTest::newRow("AH1 clear") << QVariant(0) << "TWA ";
    // An invalid QVariant stands for a record without the field; it must give the same label as 0,
    // trailing space included.
    QTest::newRow("AH1 missing") << QVariant() << "TWA ";
}

void TestAlarmTrendGrids::summaryTwaLabel()
{
    QFETCH(QVariant, ah1);
    QFETCH(QString, label);
    clsAlarm record;
    makeSummaryTrend(record);
    record.setGasBaseInfo(LogBaseInfo::AH1, ah1);
    FlexGrid grid;
    FillAlarmSummary(grid, record);
    QCOMPARE(grid.TextMatrix(13, 0), label);
}

// Filling a grid that already holds a summary must replace it: texts, colours and alignments have
// to equal those of a grid filled once, with nothing added or left behind.
void TestAlarmTrendGrids::summaryFilledTwiceIsFilledOnce()
{
    clsAlarm record;
    makeSummaryTrend(record);
    FlexGrid once;
    FillAlarmSummary(once, record);
    FlexGrid twice;
    FillAlarmSummary(twice, record);
    FillAlarmSummary(twice, record);
    for (int row = 0; row < 14; ++row) {
        QCOMPARE(rowTexts(twice, row), rowTexts(once, row));
        for (int col = 0; col < 6; ++col) {
            QCOMPARE(twice.CellBackColor(row, col), once.CellBackColor(row, col));
            QCOMPARE(twice.CellAlignment(row, col), once.CellAlignment(row, col));
        }
    }
}

// A reading of the table by channel kind: codes are never divided nor given a unit; a dual-unit
// channel divides by a Factor above 0 only.
void TestAlarmTrendGrids::tableCells_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<float>("factor"); // of channel 0, the dual-unit one
    QTest::addColumn<float>("reading");
    QTest::addColumn<QString>("text");
    // Fills the factor column in rows about other channels. It still goes to channel 0, but those
    // rows compare only their own channel's cell.
    const float none = trendrecords::kNoData;
    // 50 / 20 = 2.5, shown with two decimals.
    QTest::newRow("dual unit, divided") << 0 << 20.0f << 50.0f << "2.50 vol%";
    QTest::newRow("dual unit, Factor 0 keeps the reading") << 0 << 0.0f << 3.0f << "3.00 vol%";
    QTest::newRow("dual unit, negative Factor keeps it") << 0 << -2.0f << 3.0f << "3.00 vol%";
    // Divided, -101 would become -5.05 and no longer be known as a code, so codes have to be
    // sorted out before the division.
    QTest::newRow("dual unit, no data not divided") << 0 << 20.0f << -101.0f << "-----";
    QTest::newRow("dual unit, fault not divided") << 0 << 20.0f << -121.0f << "*****";
    // The large marks need the same care: 65535 / 20 = 3276.75 would no longer match the mark.
    QTest::newRow("dual unit, mark 65535") << 0 << 20.0f << 65535.0f << "-----";
    QTest::newRow("dual unit, mark 56797") << 0 << 20.0f << 56797.0f << "*****";
    QTest::newRow("plain -118") << 1 << none << -118.0f << "-----";
    QTest::newRow("plain above full scale") << 1 << none << 600.0f << "OVER";
    // A negative number is not a code by its sign alone: -20 is a plain reading here, while -118
    // above gives dashes.
    QTest::newRow("temperature") << 4 << none << -20.0f << "-20 C";
}

void TestAlarmTrendGrids::tableCells()
{
    QFETCH(int, channel);
    QFETCH(float, factor);
    QFETCH(float, reading);
    QFETCH(QString, text);
    clsAlarm record;
    QList<trendrecords::Channel> channels = trendrecords::plainChannels();
    channels[0] = trendrecords::dualUnitChannel(factor);
    channels[4].unit = QStringLiteral("C");
    trendrecords::setChannels(record, channels);
    // The other channels read 1.0, so the text under test can only come from the chosen channel's
    // reading.
    QList<float> sample(5, 1.0f);
    sample[channel] = reading;
    trendrecords::setAlarmSamples(record, {sample});
    FlexGrid grid;
    FillAlarmTable(grid, record);
    // Row 0 is the heading, so the single sample is in row 1. Two columns stand before the
    // readings, which puts channel 4, for example, in column 6.
    QCOMPARE(grid.TextMatrix(1, 2 + channel), text);
}

KV_TEST_MAIN(TestAlarmTrendGrids)
#include "tst_alarmtrendgrids.moc"
