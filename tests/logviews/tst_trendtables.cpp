/*
 * Checks the data table of a trend log: which samples and events become rows, in what order, and
 * with which texts, colours, fonts and alignment. Tests build a head with fiveGasHead, store it
 * with samples and events through showInterval() or showAlarm(), and read the table and the
 * summary's Data Count back. Interval trends merge samples and events by time, while the alarm
 * table is filled from samples alone. Options such as chkEvent, DebugView and CondensedView are
 * set before the log is shown, since they change what is shown.
 */
#include "BrowseFixture.h"
#include "platform/WallClock.h"
#include "support/TestMain.h"

#include <QtTest>

#include <optional>

using namespace browsetest;

namespace {

// Marks a channel without a code in an event and a channel without data in a sample; both show as
// "-----". Codes holds one value per channel, in channel order.
constexpr float kNone = -101;
using Codes = std::array<float, 5>;

// What the values of an unchanged sample() read in columns 2 to 6 under fiveGasHead.
const QStringList kSampleTexts{"10 %LEL", "20.9 vol%", "5 ppm", "0.5 ppm", "25 C"};

} // namespace

// Row 0 is the header, column 0 the running number and column 1 the date and time, so channel n is
// in column n + 2. Each data row also carries its date in RowData, which the tests use to tell
// rows apart.
class tst_TrendTables : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_fixture.emplace(); }
    void cleanup() { m_fixture.reset(); }

    void intervalTable();
    void eventOnly();
    void eventCells_data();
    void eventCells();
    void stationChange();
    void sampleCells_data();
    void sampleCells();
    void boldPass_data();
    void boldPass();
    void endsAfter2099_data();
    void endsAfter2099();
    void alarmTable();
    void alarmTableEndsAfter2099();
    void shortAlarmTableStaysInView();

private:
    // Stores an interval trend with its samples and events (one per entry of `events`, at the given
    // second), loads it and fills the page.
    void showInterval(const QVariantMap &head, const QList<TrendSample> &trend,
                      const QList<std::pair<qint64, Codes>> &events = {}, const QString &common = QString())
    {
        // The sequence number that storeTrend() returns ties the steps together: the log is
        // stored, loaded and shown under it.
        const qint32 seqNo = storeTrend(head, trend, events, common);
        m_fixture->loadInterval(seqNo);
        QVERIFY(m_fixture->show(LogType::IntervalTrend, seqNo));
    }
    // Works like showInterval(), but without events and through loadAlarm().
    void showAlarm(const QVariantMap &head, const QList<TrendSample> &trend)
    {
        const qint32 seqNo = storeTrend(head, trend);
        m_fixture->loadAlarm(seqNo);
        QVERIFY(m_fixture->show(LogType::AlarmTrend, seqNo));
    }
    FlexGrid &table() { return m_fixture->table(); }
    // Row 6 of the summary is Data Count. It counts the samples and events held, which can be more
    // than the rows the table shows.
    QString dataCount() { return m_fixture->summary().TextMatrix(6, 1); }

    std::optional<BrowseFixture> m_fixture;
};

void tst_TrendTables::intervalTable()
{
    // Samples at 0, 10 and 20 seconds and events at 10 and 15 make five rows. Second 10 occurs in
    // both lists, which tests the order of a tie.
    showInterval(fiveGasHead(1, LogType::IntervalTrend), {sample(0), sample(10), sample(20)},
                 {{10, {kNone, -103, kNone, kNone, kNone}}, {15, {-104, kNone, kNone, kNone, kNone}}});
    QCOMPARE(table().Cols(), 7);
    QCOMPARE(table().Rows(), 6);
    QCOMPARE(rowTexts(table(), 0), (QStringList{"No", "Date/Time", "CH4(100%LEL)", "O2(25.0vol%)", "CO(500ppm)",
                                                "H2S(100.0ppm)", "Temperature"}));
    // The sample and the event of the same second: the sample first.
    QCOMPARE(rowTexts(table(), 2), (QStringList{"2", "3/14/2024 9:05:17 AM"} + kSampleTexts));
    QCOMPARE(rowTexts(table(), 3),
             (QStringList{"3", "3/14/2024 9:05:17 AM", "-----", "WARNING", "-----", "-----", "-----"}));
    QCOMPARE(rowTexts(table(), 4),
             (QStringList{"4", "3/14/2024 9:05:22 AM", "ALARM", "-----", "-----", "-----", "-----"}));
    QCOMPARE(columnTexts(table(), 0), (QStringList{"1", "2", "3", "4", "5"}));
    // at(10) appears twice, once for the sample and once for the event of that second.
    const QList<QDateTime> rowDates{at(0), at(10), at(10), at(15), at(20)};
    for (int row = 1; row < table().Rows(); ++row)
        QCOMPARE(table().RowData(row).toDateTime(), rowDates[row - 1]);

    // Code -103 is a warning in orange and -104 an alarm in red. Only the cell of the channel with
    // the code is coloured and bold; its neighbours and the sample row above stay plain.
    QCOMPARE(backColor(table(), 3, 3), wincolor::rgb(255, 128, 0));
    QVERIFY(table().CellFontBold(3, 3));
    QCOMPARE(backColor(table(), 4, 2), wincolor::rgb(255, 0, 0));
    QVERIFY(table().CellFontBold(4, 2));
    QCOMPARE(backColor(table(), 3, 2), 0u);
    QVERIFY(!table().CellFontBold(3, 2));
    QVERIFY(!table().CellFontBold(2, 3));
    // Three samples and two events.
    QCOMPARE(dataCount(), QStringLiteral("5"));

    // The header is centred even over the date column, whose data cells are left-aligned.
    QCOMPARE(table().CellAlignment(0, 1), FlexGrid::flexAlignCenterCenter);
    QCOMPARE(table().CellAlignment(2, 1), FlexGrid::flexAlignLeftCenter);
    QCOMPARE(table().CellAlignment(2, 4), FlexGrid::flexAlignCenterCenter);
}

void tst_TrendTables::eventOnly()
{
    // With this box checked the four samples are left out of the table, and the events are
    // numbered from 1. Data Count still covers all 4 + 2 = 6 entries.
    m_fixture->page.chkEvent->setChecked(true);
    showInterval(fiveGasHead(1, LogType::IntervalTrend), trendSamples(4),
                 {{5, {-103, kNone, kNone, kNone, kNone}}, {25, {kNone, -104, kNone, kNone, kNone}}});
    QCOMPARE(table().Rows(), 3);
    QCOMPARE(columnTexts(table(), 0), (QStringList{"1", "2"}));
    QCOMPARE(columnTexts(table(), 2), (QStringList{"WARNING", "-----"}));
    QCOMPARE(table().RowData(2).toDateTime(), at(25));
    QCOMPARE(dataCount(), QStringLiteral("6"));
}

// One event among two samples: whether it is shown, the texts and back colours of its channel
// cells (coloured cells are bold) and the summary's Data Count.
void tst_TrendTables::eventCells_data()
{
    using Colours = QList<quint32>;
    QTest::addColumn<Codes>("codes");
    QTest::addColumn<bool>("debugView");
    QTest::addColumn<QStringList>("texts"); // empty: the event is left out
    QTest::addColumn<Colours>("colours");
    QTest::addColumn<QString>("dataCount");
    const Colours none{0, 0, 0, 0, 0};
    const QString noCode = QStringLiteral("-----");

    // An event whose only codes are IR ranges gets no row and isn't counted, which leaves the two
    // samples.
    QTest::newRow("IR range alone is left out")
        << Codes{-173, kNone, kNone, kNone, kNone} << false << QStringList() << none << "2";
    // Debug view brings the event back, with the range as text but without colour, and counts it.
    QTest::newRow("IR range in debug view") << Codes{-173, kNone, kNone, kNone, kNone} << true
                                            << QStringList{"LEL", noCode, noCode, noCode, noCode} << none << "3";
    // A code of another kind on any channel keeps the event. The IR range itself still shows as
    // dashes.
    QTest::newRow("IR range with a warning")
        << Codes{-174, -103, kNone, kNone, kNone} << false << QStringList{noCode, "WARNING", noCode, noCode, noCode}
        << Colours{0, wincolor::rgb(255, 128, 0), 0, 0, 0} << "3";
    QTest::newRow("two IR ranges") << Codes{-175, kNone, kNone, -174, kNone} << false << QStringList() << none << "2";
    QTest::newRow("temperature event only")
        << Codes{kNone, kNone, kNone, kNone, -113} << false << QStringList{noCode, noCode, noCode, noCode, "Temp WARN"}
        << Colours{0, 0, 0, 0, wincolor::rgb(200, 200, 200)} << "3";
    // On the temperature channel an IR range doesn't drop the event. The row is shown and counted
    // although all its cells are dashes.
    QTest::newRow("IR range on the temperature channel")
        << Codes{kNone, kNone, kNone, kNone, -173} << false << QStringList{noCode, noCode, noCode, noCode, noCode}
        << none << "3";
    QTest::newRow("failure") << Codes{kNone, kNone, -132, kNone, kNone} << false
                             << QStringList{noCode, noCode, "Fail(Sen.)", noCode, noCode}
                             << Colours{0, 0, wincolor::rgb(128, 128, 128), 0, 0} << "3";
    // Bold goes with colour, so a result text without a back colour stays in the normal font.
    QTest::newRow("OK result keeps no colour") << Codes{kNone, -164, kNone, kNone, kNone} << false
                                               << QStringList{noCode, "OK(ACC)", noCode, noCode, noCode} << none << "3";
}

void tst_TrendTables::eventCells()
{
    using Colours = QList<quint32>;
    QFETCH(Codes, codes);
    QFETCH(bool, debugView);
    QFETCH(QStringList, texts);
    QFETCH(Colours, colours);
    // Set before the log is loaded and shown, because it decides whether an IR range event is
    // kept.
    Globals::DebugView = debugView;
    showInterval(fiveGasHead(1, LogType::IntervalTrend), {sample(0), sample(20)}, {{10, codes}});
    QTEST(dataCount(), "dataCount");
    // No texts means that the event is left out: the header and the two samples remain, recognised
    // by their times.
    if (texts.isEmpty()) {
        QCOMPARE(table().Rows(), 3);
        QCOMPARE(columnTexts(table(), 1), (QStringList{"3/14/2024 9:05:07 AM", "3/14/2024 9:05:27 AM"}));
        return;
    }
    QCOMPARE(table().Rows(), 4);
    // mid(2) skips the number and the date, leaving the five channel cells.
    QCOMPARE(rowTexts(table(), 2).mid(2), texts);
    // The sample after the event is numbered 3, so events take part in the numbering.
    QCOMPARE(table().TextMatrix(3, 0), QStringLiteral("3"));
    for (int channel = 0; channel < 5; ++channel) {
        QCOMPARE(backColor(table(), 2, channel + 2), colours[channel]);
        QCOMPARE(table().CellFontBold(2, channel + 2), colours[channel] != 0);
    }
}

// The text of code -182 ends with the string stored along with the events, with the spaces around
// it trimmed.
void tst_TrendTables::stationChange()
{
    showInterval(fiveGasHead(1, LogType::IntervalTrend), {sample(0)}, {{10, {kNone, kNone, -182, kNone, kNone}}},
                 QStringLiteral("  ST02  "));
    QCOMPARE(rowTexts(table(), 2).mid(2), (QStringList{"-----", "-----", "S ID Change:ST02", "-----", "-----"}));
}

// One sample value of one channel, by the channel's settings.
void tst_TrendTables::sampleCells_data()
{
    using Fields = QList<std::pair<qint32, QVariant>>;
    QTest::addColumn<int>("channel");
    QTest::addColumn<Fields>("fields");
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("expected");
    // The stored value is divided by Factor when the two units differ and Factor is above zero:
    // 100 / 20 reads "5.0 %LEL". The cases below take away one condition at a time. With
    // UpperLimit at -101 there is no lower cut-off to interfere.
    const Fields dualUnit{{GasChannelInfo::Full, 100},     {GasChannelInfo::Point, 1},
                          {GasChannelInfo::Unit, "%LEL"},  {GasChannelInfo::Factor, 20},
                          {GasChannelInfo::Point_l, 1},    {GasChannelInfo::Full_l, 5000},
                          {GasChannelInfo::Unit_l, "ppm"}, {GasChannelInfo::UpperLimit, -101}};
    // Later entries win, as sampleCells() applies the fields in order. An added Unit_l of "%LEL"
    // thus replaces "ppm".
    const auto dualUnitWith = [&dualUnit](const Fields &more) { return dualUnit + more; };

    QTest::newRow("no data") << 0 << Fields{} << -101.0f << "-----";
    QTest::newRow("blank mark") << 0 << Fields{} << -118.0f << "-----";
    QTest::newRow("not recorded") << 0 << Fields{} << -121.0f << "*****";
    // 65535 counts as a blank mark as well, here on channel 1.
    QTest::newRow("image blank mark") << 1 << Fields{} << 65535.0f << "-----";
    QTest::newRow("below the upper limit") << 0 << Fields{} << -6.0f << "-OVER";
    // The same -6 that gives "-OVER" on channel 0 stays a number on the temperature channel, even
    // with an upper limit set.
    QTest::newRow("temperature never minus over") << 4 << Fields{{GasChannelInfo::UpperLimit, 50}} << -6.0f << "-6 C";
    QTest::newRow("over the full scale") << 2 << Fields{} << 501.0f << "OVER";
    QTest::newRow("status code as a reading") << 0 << Fields{} << -103.0f << "WARNING";
    QTest::newRow("dual unit divided") << 0 << dualUnit << 100.0f << "5.0 %LEL";
    // Codes have to be recognised before the division: -104 / 20 would be -5.2, an ordinary
    // reading.
    QTest::newRow("dual unit code not divided") << 0 << dualUnit << -104.0f << "ALARM";
    QTest::newRow("dual unit no data") << 0 << dualUnit << -101.0f << "-----";
    QTest::newRow("same unit not divided")
        << 0 << dualUnitWith({{GasChannelInfo::Unit_l, "%LEL"}}) << 100.0f << "100.0 %LEL";
    QTest::newRow("factor zero not divided")
        << 0 << dualUnitWith({{GasChannelInfo::Factor, 0}}) << 100.0f << "100.0 %LEL";
    QTest::newRow("no factor not divided")
        << 0 << dualUnitWith({{GasChannelInfo::Factor, -101}}) << 100.0f << "100.0 %LEL";
    QTest::newRow("negative factor not divided")
        << 0 << dualUnitWith({{GasChannelInfo::Factor, -20}}) << 100.0f << "100.0 %LEL";
    // 40 would be a normal reading here, but a channel with this gas name shows dashes for it.
    QTest::newRow("blanked channel") << 2
                                     << Fields{{GasChannelInfo::Name, "H2_CO-H2"},
                                               {GasChannelInfo::Factor, 20},
                                               {GasChannelInfo::Unit_l, "%"},
                                               {GasChannelInfo::Point_l, 0}}
                                     << 40.0f << "-----";
}

void tst_TrendTables::sampleCells()
{
    using Fields = QList<std::pair<qint32, QVariant>>;
    QFETCH(int, channel);
    QFETCH(Fields, fields);
    QFETCH(float, value);
    QVariantMap head = fiveGasHead(1, LogType::IntervalTrend);
    for (const auto &[field, fieldValue] : fields)
        setChannel(head, channel, {{field, fieldValue}});
    TrendSample stored = sample(0);
    // Only the channel under test changes, and its cell is the only one read.
    stored.values[std::size_t(channel)] = value;
    showInterval(head, {stored});
    QTEST(table().TextMatrix(1, channel + 2), "expected");

    // The alarm table writes its samples by the same rule.
    m_fixture.emplace();
    // The same head is stored again with only its type changed. It keeps its sequence number, so
    // the fixture is rebuilt first to start without the interval trend.
    head.insert(QStringLiteral("Types"), logtype::Code(LogType::AlarmTrend));
    showAlarm(head, {stored});
    QTEST(table().TextMatrix(1, channel + 2), "expected");
}

void tst_TrendTables::boldPass_data()
{
    // Up to 5,400 rows, header included, coloured cells are made bold; from 5,401 on they aren't,
    // unless the condensed view is on. The back colour is set in all three cases.
    QTest::addColumn<int>("sampleCount");
    QTest::addColumn<bool>("condensed");
    QTest::addColumn<bool>("bold");
    // The event and the header row make the table two rows longer than its samples.
    QTest::newRow("5,400 rows") << 5398 << false << true;
    QTest::newRow("5,401 rows") << 5399 << false << false;
    QTest::newRow("5,401 rows condensed") << 5399 << true << true;
}

void tst_TrendTables::boldPass()
{
    QFETCH(int, sampleCount);
    QFETCH(bool, condensed);
    Globals::CondensedView = condensed;
    showInterval(fiveGasHead(1, LogType::IntervalTrend), trendSamples(sampleCount),
                 {{5, {-103, kNone, kNone, kNone, kNone}}});
    // The event at 5 seconds falls between the first two samples, which are 10 seconds apart, and
    // so lands in row 2.
    QCOMPARE(table().Rows(), sampleCount + 2);
    QCOMPARE(table().TextMatrix(2, 2), QStringLiteral("WARNING"));
    QCOMPARE(backColor(table(), 2, 2), wincolor::rgb(255, 128, 0));
    QTEST(table().CellFontBold(2, 2), "bold");
}

// A sample dated after 2099 ends the table at the last row written; the summary's period ends at
// that row's date when the log has an end date.
void tst_TrendTables::endsAfter2099_data()
{
    QTest::addColumn<QVariant>("last");
    QTest::addColumn<QString>("period");
    // The stored end, at(3600), would read 10:05:07 AM. The period shows 9:05:27 AM instead, the
    // date of the last row written, at(20).
    QTest::newRow("with an end date") << QVariant(at(3600)) << "3/14/2024 9:05:07 AM to 3/14/2024 9:05:27 AM";
    QTest::newRow("without an end date") << QVariant() << "3/14/2024 9:05:07 AM to ";
}

void tst_TrendTables::endsAfter2099()
{
    QFETCH(QVariant, last);
    QVariantMap head = fiveGasHead(1, LogType::IntervalTrend);
    head.insert(QStringLiteral("Last"), last);
    QList<TrendSample> trend{sample(0), sample(20)};
    // The sample at 30 seconds has a valid date but comes after the one from 2100, so it isn't
    // written either.
    trend << TrendSample{wallclock::at(QDate(2100, 1, 1)), {1, 2, 3, 4, 5}} << sample(30);
    showInterval(head, trend, {{15, {-103, kNone, kNone, kNone, kNone}}});
    // The header and the rows for 0, 15 and 20 seconds. The rows not written are gone from the
    // table, but Data Count still has all four samples and the event.
    QCOMPARE(table().Rows(), 4);
    QCOMPARE(table().RowData(3).toDateTime(), at(20));
    QCOMPARE(dataCount(), QStringLiteral("5")); // the samples and events held
    QTEST(m_fixture->summary().TextMatrix(2, 1), "period");
}

void tst_TrendTables::alarmTable()
{
    // The page is shown because the test reads the scroll position through TopRow and BottomRow.
    m_fixture->page.show();
    QList<TrendSample> trend = trendSamples(720);
    // 720 samples, 10 seconds apart, cover two hours. Sample 360 is at 3600 seconds and goes to
    // row 361, as the header takes row 0.
    trend[360].values[0] = 55;
    showAlarm(fiveGasHead(1, LogType::AlarmTrend), trend);
    QCOMPARE(table().Rows(), 721);
    QCOMPARE(table().Cols(), 7);
    QCOMPARE(table().TextMatrix(0, 6), QStringLiteral("Temperature"));
    QCOMPARE(table().TextMatrix(361, 0), QStringLiteral("361"));
    QCOMPARE(table().TextMatrix(361, 2), QStringLiteral("55 %LEL"));
    QCOMPARE(table().TextMatrix(720, 1), QStringLiteral("3/14/2024 11:04:57 AM"));
    QCOMPARE(table().RowData(361).toDateTime(), at(3600));
    // Row 361 is marked in red across its date and channel cells; the number cell and the row
    // above keep their colour.
    QCOMPARE(backColor(table(), 361, 0), 0u);
    for (int col = 1; col < 7; ++col)
        QCOMPARE(backColor(table(), 361, col), wincolor::rgb(255, 0, 0));
    QCOMPARE(backColor(table(), 360, 1), 0u);
    // The marked row is scrolled into view, and a top row beyond 300 shows that the table really
    // moved from its start.
    QVERIFY(table().TopRow() <= 361 && table().BottomRow() >= 361);
    QVERIFY(table().TopRow() > 300);
    QCOMPARE(m_fixture->summary().TextMatrix(6, 1), QStringLiteral("720"));
}

void tst_TrendTables::alarmTableEndsAfter2099()
{
    QList<TrendSample> trend = trendSamples(720);
    // Sample 500 would fill row 501. Writing stops there, but unlike the interval table this one
    // keeps its 721 rows and leaves 501 to 720 empty.
    trend[500].date = wallclock::at(QDate(2100, 1, 1));
    QVariantMap head = fiveGasHead(1, LogType::AlarmTrend);
    setChannel(head, 4, {{GasChannelInfo::Name, QString()}});
    showAlarm(head, trend);
    QCOMPARE(table().TextMatrix(0, 6), QStringLiteral("----(---)"));
    QCOMPARE(table().Rows(), 721);
    QCOMPARE(table().TextMatrix(500, 0), QStringLiteral("500"));
    QCOMPARE(rowTexts(table(), 501), QStringList(7, QString()));
    QCOMPARE(rowTexts(table(), 720), QStringList(7, QString()));
    // No sample value was raised here, so the red row comes from its position and not from a high
    // reading.
    QCOMPARE(backColor(table(), 361, 6), wincolor::rgb(255, 0, 0));
}

// Ten samples don't reach row 361. The test makes sure that marking and scrolling cope with that:
// the top row stays within 1 to 10 and the last row isn't coloured.
void tst_TrendTables::shortAlarmTableStaysInView()
{
    m_fixture->page.show();
    showAlarm(fiveGasHead(1, LogType::AlarmTrend), trendSamples(10));
    QCOMPARE(table().Rows(), 11);
    QVERIFY(table().TopRow() >= 1 && table().TopRow() <= 10);
    QCOMPARE(backColor(table(), 10, 1), 0u);
}

KV_TEST_MAIN(tst_TrendTables)
#include "tst_trendtables.moc"
