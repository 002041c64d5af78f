/*
 * Qt Test cases that build interval and alarm trend records in memory, fill a graph widget from
 * them and read back its points, formats, titles, event marks and notices. Most cases are table
 * driven: a _data function lists the rows and its partner fetches one row, sets up channels before
 * samples, fills, then compares. Samples lie 10 seconds apart from kStart unless a test sets its
 * own dates. Rounding, scale choice and the decimation to a point limit are also tested directly,
 * without a widget. The decimation is checked twice, against hand-worked tables and against a slow
 * point-by-point reference.
 */
#include "GraphTestSupport.h"
#include "TrendRecords.h"
#include "core/TextIds.h"
#include "core/TextResources.h"
#include "graph/PeakDecimation.h"
#include "graph/TrendGraphFill.h"
#include "platform/WallClock.h"
#include "support/TestMain.h"

#include <QLabel>
#include <QLocale>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numeric>
#include <optional>
#include <set>

using namespace trendrecords;
using trendgraph::ChannelScale;
using trendgraph::FillOptions;

namespace {

// What the graph holds where a channel has no reading. Some tests look for it with == and !=, so
// it has to be the very float that the fill writes, not merely a close one.
constexpr float kGap = -0.01f;

// Differs from default-made options in the extra decimal for low ranges and in letting the sixth
// value of a sample count when equal samples are thinned out.
FillOptions printOptions(qint16 unitIR = trendgraph::kUnitLel)
{
    FillOptions options;
    options.lowRangeDecimals = true;
    options.unitIR = unitIR;
    options.compareSpareValue = true;
    options.cursorVisible = false;
    return options;
}

// The dates of the graph's time points in use.
QList<QDateTime> pointDates(const uclTzkGraph &graph)
{
    // Asks the graph, not the record, so the list shows which samples survived thinning or a cut
    // at the data's end.
    QList<QDateTime> dates;
    for (qint32 t = 0; t < graph.SampleCount(); ++t)
        dates << graph.valueX(t);
    return dates;
}

// Turns sample numbers into the dates those samples carry: sample 4 is kStart plus 40 seconds.
// Comparing such a list with pointDates tells which samples were drawn, not just how many.
QList<QDateTime> sampleDates(const QList<int> &samples)
{
    QList<QDateTime> dates;
    for (int i : samples)
        dates << kStart.addSecs(10 * i);
    return dates;
}

// Puts the channel alone into a throwaway interval record, because the scale is worked out from a
// record and a channel number. The channel is therefore number 0 there, whatever place it has in
// the calling test.
ChannelScale scaleOf(const Channel &channel)
{
    clsInterval record;
    setChannels(record, {channel});
    return trendgraph::channelScale(record, 0);
}

} // namespace

// Lets a Channel travel as a column of the alarmTrendUnitIR table. The macro has to stand outside
// any namespace, hence the full name.
Q_DECLARE_METATYPE(trendrecords::Channel)

class TestTrendGraphFill : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds these slots through the meta-object: init runs before each test and each table
    // row, and a slot ending in _data supplies the rows of the slot with the same name.
    void init();

    void channelKinds();
    void pointValue_data();
    void pointValue();
    void intervalThinning_data();
    void intervalThinning();
    void spareValueCountsOnlyWhenAsked_data();
    void spareValueCountsOnlyWhenAsked();
    void seriesFollowTheChannels();
    void seriesFormatsFollowTheRanges_data();
    void seriesFormatsFollowTheRanges();
    void channelNotRecorded();
    void titles();
    void intervalEvents();
    void eventsBeyondTheSlotsAreCounted();
    void alarmFlag_data();
    void alarmFlag();
    void alarmFlagNeedsTheAlarmMoment_data();
    void alarmFlagNeedsTheAlarmMoment();
    void alarmTrendUnitIR_data();
    void alarmTrendUnitIR();
    void dataEndsAfter2099_data();
    void dataEndsAfter2099();
    void undrawableDates_data();
    void undrawableDates();
    void longTrendKeepsItsPeaks();
    void decimationBuckets_data();
    void decimationBuckets();
    void decimationKeepsWhatPlainBucketsKeep_data();
    void decimationKeepsWhatPlainBucketsKeep();
    void viewOptions();
};

void TestTrendGraphFill::init()
{
    // The expected texts, such as 14-Mar-24 or 9.88, need English month names and a decimal point,
    // so they must not depend on the locale of the machine that runs the tests.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestTrendGraphFill::channelKinds()
{
    Channel plain;
    QCOMPARE(scaleOf(plain).kind, ChannelScale::Kind::Plain);
    QCOMPARE(scaleOf(dualUnitChannel()).kind, ChannelScale::Kind::DualUnit);
    QCOMPARE(scaleOf(lowRangeChannel()).kind, ChannelScale::Kind::LowRange);
    // A factor of zero or below cannot convert between the two units, so the channel gets a kind
    // of its own instead of counting as a dual-unit one.
    QCOMPARE(scaleOf(dualUnitChannel(0)).kind, ChannelScale::Kind::Unconvertible);
    QCOMPARE(scaleOf(dualUnitChannel(-2)).kind, ChannelScale::Kind::Unconvertible);
    const ChannelScale dual = scaleOf(dualUnitChannel());
    // The factor is %LEL per vol%: a vol% range of 5.00 times 20 gives the %LEL range of 100. The
    // step of 0.1 is the vol% resolution used in the conversion rows of pointValue.
    QCOMPARE(dual.factor, 20.0f);
    QCOMPARE(dual.desit, 0.1f);
    QCOMPARE(dual.unitLow, QStringLiteral("%LEL"));
    QVERIFY(dual.enabled);
}

void TestTrendGraphFill::pointValue_data()
{
    // 0 plain (full 50, 2 decimals), 1 dual-unit, 2 low-range, 3 dual-unit with Factor 0, 4 plain
    // with the full scale of no data
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("lowRangeDecimals");
    QTest::addColumn<int>("unitIR");
    QTest::addColumn<float>("reading");
    QTest::addColumn<float>("value");
    QTest::newRow("rounded as shown") << 0 << false << -173 << 12.3456f << 12.35f;
    // The float nearest to 2.675 lies slightly below it, at about 2.67499995. Rounding that stored
    // number to two decimals would give 2.67, while the row expects 2.68, as a reader rounds the
    // digits shown.
    QTest::newRow("halfway of the shown digits") << 0 << false << -173 << 2.675f << 2.68f;
    QTest::newRow("at full scale") << 0 << false << -173 << 50.0f << 50.0f;
    // A reading over the full scale of 50 is drawn at 50, so the curve stays inside the axis.
    QTest::newRow("above full scale") << 0 << false << -173 << 73.0f << 50.0f;
    QTest::newRow("no data") << 0 << false << -173 << -101.0f << kGap;
    QTest::newRow("status code") << 0 << false << -173 << -104.0f << kGap;
    // Marks the border of the codes: -101 and the lower codes tested become gaps, while -100.5
    // still counts as a reading and is drawn.
    QTest::newRow("just above no data") << 0 << false << -173 << -100.5f << -100.5f;
    // Both blank marks lie far above the full scale of 50. They must be recognised before the
    // value is limited to the scale, or a blank would be drawn as a full-scale reading.
    QTest::newRow("blank mark 56797") << 0 << false << -173 << 56797.0f << kGap;
    QTest::newRow("blank mark 65535") << 0 << false << -173 << 65535.0f << kGap;
    QTest::newRow("data view: dual-unit in %LEL as stored") << 1 << false << -173 << 50.4f << 50.0f;
    // The unit alone decides on the conversion: 50 %LEL / 20 = 2.5 vol% although the low-range
    // decimals are off.
    QTest::newRow("data view: dual-unit never on the vol% scale as stored") << 1 << false << -175 << 50.0f << 2.5f;
    QTest::newRow("%LEL: as stored, low decimals") << 1 << true << -173 << 50.4f << 50.0f;
    QTest::newRow("%LEL: at its full scale") << 1 << true << -173 << 120.0f << 100.0f;
    QTest::newRow("vol%: converted on the resolution") << 1 << true << -175 << 50.0f << 2.5f;
    // 53 / 20 = 2.65, which first goes onto the 0.1 resolution and becomes 2.6. The two decimals
    // of the vol% format come after that and cannot bring the 5 back.
    QTest::newRow("vol%: resolution before decimals") << 1 << true << -175 << 53.0f << 2.6f;
    QTest::newRow("vol%: reaches full scale") << 1 << true << -175 << 100.0f << 5.0f;
    // A code must be caught before the division: -101 / 20 is about -5, which would pass for a
    // reading.
    QTest::newRow("vol%: no data stays a gap") << 1 << true << -175 << -101.0f << kGap;
    // With low-range decimals on, a reading below the low range's full scale gets two decimals and
    // one at or above it gets one: 9.876 gives 9.88, 12.345 gives 12.3. With them off, as two rows
    // further down, 9.876 gives 9.9.
    QTest::newRow("low range below its full scale") << 2 << true << -173 << 9.876f << 9.88f;
    QTest::newRow("low range at its full scale") << 2 << true << -173 << 12.345f << 12.3f;
    QTest::newRow("screen: low range in one format") << 2 << false << -173 << 9.876f << 9.9f;
    // A channel that cannot be converted gives gaps in either unit, even in %LEL, where a valid
    // dual-unit channel is taken as stored.
    QTest::newRow("Factor 0: no points in %LEL") << 3 << true << -173 << 50.0f << kGap;
    QTest::newRow("Factor 0: no points in vol%") << 3 << true << -175 << 50.0f << kGap;
    QTest::newRow("data view: Factor 0, no points either") << 3 << false << -173 << 2.0f << kGap;
    // Here the full scale is itself the no-data value. Codes and blank marks must still come out
    // as gaps, so finding them cannot rest on a usable full scale.
    QTest::newRow("code at an unset full scale") << 4 << false << -173 << -101.0f << kGap;
    QTest::newRow("blank mark at an unset full scale") << 4 << false << -173 << 65287.0f << kGap;
    QTest::newRow("failure code at an unset full scale") << 4 << true << -173 << -130.0f << kGap;
}

void TestTrendGraphFill::pointValue()
{
    QFETCH(int, kind);
    QFETCH(bool, lowRangeDecimals);
    QFETCH(int, unitIR);
    QFETCH(float, reading);
    QFETCH(float, value);
    Channel plain;
    plain.full = 50;
    plain.point = 2;
    Channel unsetFull;
    unsetFull.full = kNoData;
    // The order is the meaning of the kind column, so a new channel goes at the end; inserting one
    // would shift the rows that follow it.
    const QList<Channel> channels{plain, dualUnitChannel(), lowRangeChannel(), dualUnitChannel(0), unsetFull};
    const Channel channel = channels[kind];
    FillOptions options;
    options.lowRangeDecimals = lowRangeDecimals;
    options.unitIR = qint16(unitIR);
    // QCOMPARE allows floats a tiny relative difference, which absorbs the error of decimal
    // rounding but still tells 2.67 from 2.68.
    QCOMPARE(trendgraph::PointValue(reading, scaleOf(channel), options, true), value);
}

void TestTrendGraphFill::intervalThinning_data()
{
    QTest::addColumn<QList<float>>("levels");
    QTest::addColumn<QList<int>>("drawn");
    // Of a run of equal samples the first and the last are drawn, which gives the same flat line
    // with fewer points. Here samples 1 and 2 lie inside the run and go; 0 and 3 stay.
    QTest::newRow("never changes") << QList<float>{5, 5, 5, 5} << QList<int>{0, 3};
    QTest::newRow("run inside") << QList<float>{1, 5, 5, 5, 5, 2} << QList<int>{0, 1, 4, 5};
    QTest::newRow("run of two") << QList<float>{1, 5, 5, 2} << QList<int>{0, 1, 2, 3};
    // Sample 1 equals the point drawn before it, yet it has to be kept once sample 2 differs.
    // Without it the line would climb slowly from sample 0 to 2 instead of staying level until
    // sample 1.
    QTest::newRow("back to the last drawn") << QList<float>{5, 5, 7} << QList<int>{0, 1, 2};
    // The single sample is first and last at once and must give one point, not two.
    QTest::newRow("one sample") << QList<float>{5} << QList<int>{0};
}

void TestTrendGraphFill::intervalThinning()
{
    QFETCH(QList<float>, levels);
    QFETCH(QList<int>, drawn);
    clsInterval trend;
    setChannels(trend, plainChannels());
    // The fetched variable hides the helper of the same name inside this function, so the call
    // needs its namespace.
    setIntervalSamples(trend, trendrecords::levels(levels));
    auto graph = graphtest::makeGraph();
    trendgraph::FillIntervalTrend(*graph, trend, FillOptions());
    // Has to come before the loop: QCOMPARE leaves the test when it fails, so the loop reads only
    // points that are known to exist.
    QCOMPARE(pointDates(*graph), sampleDates(drawn));
    for (int n = 0; n < drawn.size(); ++n)
        QCOMPARE(graph->valueY(3, n), levels[drawn[n]]);
}

void TestTrendGraphFill::spareValueCountsOnlyWhenAsked_data()
{
    QTest::addColumn<bool>("compareSpare");
    QTest::addColumn<QList<int>>("drawn");
    // The five channel values are equal throughout and the sixth changes between samples 1 and 2.
    // Ignoring it leaves one run, 0 to 4; counting it gives two runs, 0 to 1 and 2 to 4, with both
    // ends of each drawn.
    QTest::newRow("screen: five values") << false << QList<int>{0, 4};
    QTest::newRow("print: six values") << true << QList<int>{0, 1, 2, 4};
}

void TestTrendGraphFill::spareValueCountsOnlyWhenAsked()
{
    QFETCH(bool, compareSpare);
    QFETCH(QList<int>, drawn);
    clsInterval trend;
    setChannels(trend, plainChannels());
    setIntervalSamples(
        trend, {{5, 5, 5, 5, 5, 1}, {5, 5, 5, 5, 5, 1}, {5, 5, 5, 5, 5, 2}, {5, 5, 5, 5, 5, 2}, {5, 5, 5, 5, 5, 2}});
    FillOptions options;
    options.compareSpareValue = compareSpare;
    auto graph = graphtest::makeGraph();
    trendgraph::FillIntervalTrend(*graph, trend, options);
    QCOMPARE(pointDates(*graph), sampleDates(drawn));
}

// Five series in channel order, also where channel 0 has no name.
void TestTrendGraphFill::seriesFollowTheChannels()
{
    QList<Channel> channels = plainChannels();
    // An empty name must not make the fill skip the channel: series 0 stays, unnamed, and G1 is
    // still series 1. Were it skipped, the later series would move down by one.
    channels[0].name.clear();
    channels[4].name = QStringLiteral("Temperature");
    clsAlarm trend;
    setChannels(trend, channels);
    setAlarmSamples(trend, {{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}});
    auto graph = graphtest::makeGraph();
    trendgraph::FillAlarmTrend(*graph, trend, FillOptions());
    QCOMPARE(graph->SampleDataCount(), 5);
    QCOMPARE(graph->ValueName(0), QString());
    QCOMPARE(graph->ValueName(1), QStringLiteral("G1"));
    // The series takes a shortened form of the channel name Temperature.
    QCOMPARE(graph->ValueName(4), QStringLiteral("Temp."));
    // Point 1 is the second sample, 6 to 10, so a series that took another channel's values would
    // show up here.
    for (int c = 0; c < 5; ++c)
        QCOMPARE(graph->valueY(c, 1), float(6 + c));
    QVERIFY(graph->Font().bold());
    QCOMPARE(graph->Zoom(), qint16(1));
    // The time axis counts seconds from the first point, so two samples 10 seconds apart span 0 to
    // 10.
    QCOMPARE(graph->MinX(), 0.0);
    QCOMPARE(graph->MaxX(), 10.0); // refreshed over the whole range
}

void TestTrendGraphFill::seriesFormatsFollowTheRanges_data()
{
    QTest::addColumn<bool>("lowRangeDecimals");
    QTest::addColumn<int>("unitIR");
    QTest::addColumn<QString>("dualFormat");
    QTest::addColumn<QString>("lowReadout"); // the low-range channel's readout of 9.876
    // The dual-unit format follows the unit, from whole numbers in %LEL to two decimals in vol%.
    // The low-range readout follows the decimals option instead, which is why it is the same in
    // both print rows.
    QTest::newRow("data view") << false << -173 << "#0"
                               << "9.9";
    QTest::newRow("print in %LEL") << true << -173 << "#0"
                                   << "9.88";
    QTest::newRow("print in vol%") << true << -175 << "#0.00"
                                   << "9.88";
}

void TestTrendGraphFill::seriesFormatsFollowTheRanges()
{
    QFETCH(bool, lowRangeDecimals);
    QFETCH(int, unitIR);
    QFETCH(QString, dualFormat);
    QFETCH(QString, lowReadout);
    QList<Channel> channels = plainChannels();
    channels[0] = dualUnitChannel();
    channels[1] = lowRangeChannel();
    clsAlarm trend;
    setChannels(trend, channels);
    // Both samples give the low-range channel 9.876, so the readout is the same whichever of the
    // two points it is taken from.
    setAlarmSamples(trend, {{10, 9.876f, 1, 1, 1}, {20, 9.876f, 1, 1, 1}});
    FillOptions options;
    options.lowRangeDecimals = lowRangeDecimals;
    options.unitIR = qint16(unitIR);
    auto graph = graphtest::makeGraph();
    trendgraph::FillAlarmTrend(*graph, trend, options);
    QCOMPARE(graph->FormatY(0), dualFormat);
    // The low-range series keeps one axis format in all rows. The second decimal of a small
    // reading appears in the readout without changing this format.
    QCOMPARE(graph->FormatY(1), QStringLiteral("#0.0"));
    const QString readout = graph->findChild<QLabel *>(QStringLiteral("lblMsg"))->text();
    // The line break after the number keeps a longer one from matching: without it, an expected
    // 9.9 would also be found in 9.90.
    QVERIFY2(readout.contains(QStringLiteral("H2S : ") + lowReadout + QLatin1Char('\n')), qPrintable(readout));
}

// A channel not recorded holds only gaps on an interval trend, its values on an alarm trend.
void TestTrendGraphFill::channelNotRecorded()
{
    QList<Channel> channels = plainChannels();
    channels[2].enable = false;
    clsInterval interval;
    setChannels(interval, channels);
    setIntervalSamples(interval, {{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}});
    clsAlarm alarm;
    setChannels(alarm, channels);
    setAlarmSamples(alarm, {{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}});
    // Both fills use the same graph, so the alarm fill must also replace the gaps that the
    // interval fill left in series 2.
    auto graph = graphtest::makeGraph();
    trendgraph::FillIntervalTrend(*graph, interval, FillOptions());
    QCOMPARE(graph->valueY(2, 0), kGap);
    QCOMPARE(graph->valueY(2, 1), kGap);
    QCOMPARE(graph->valueY(3, 1), 9.0f);
    // The series is still switched on; it shows nothing because its points are gaps.
    QVERIFY(graph->SampleVisible(2));
    trendgraph::FillAlarmTrend(*graph, alarm, FillOptions());
    QCOMPARE(graph->valueY(2, 1), 8.0f);
}

void TestTrendGraphFill::titles()
{
    clsInterval interval;
    setChannels(interval, plainChannels());
    // The levels all differ, so thinning drops none. The fourth sample lies 30 seconds after the
    // first, which gives the end time 09:05:37 below.
    setIntervalSamples(interval, trendrecords::levels({1, 2, 3, 4}));
    auto graph = graphtest::makeGraph();
    trendgraph::FillIntervalTrend(*graph, interval, FillOptions());
    QCOMPARE(graph->TitleTop(), QStringLiteral("Data Browse (log) - Interval Trend"));
    QCOMPARE(graph->TitleBottom(), QStringLiteral("Sampling Date/Time: 14-Mar-24 09:05:07 to 14-Mar-24 09:05:37"));
    clsAlarm alarm;
    setChannels(alarm, plainChannels());
    setAlarmSamples(alarm, trendrecords::levels({1, 2}));
    // Filling the same graph again must replace both titles. Two samples end 10 seconds after the
    // start, at 09:05:17.
    trendgraph::FillAlarmTrend(*graph, alarm, FillOptions());
    QCOMPARE(graph->TitleTop(), QStringLiteral("Data Browse (log) - Alarm Trend"));
    QCOMPARE(graph->TitleBottom(), QStringLiteral("Sampling Date/Time: 14-Mar-24 09:05:07 to 14-Mar-24 09:05:17"));
}

void TestTrendGraphFill::intervalEvents()
{
    clsInterval trend;
    QList<Channel> channels = plainChannels();
    channels[1].point = 1;
    setChannels(trend, channels);
    setIntervalSamples(trend, trendrecords::levels({1, 2, 3, 4, 5, 6}));
    // Places an event a number of seconds after kStart. The one event dated after 2099 is added by
    // a direct call, since its date is not given as such an offset.
    const auto event = [&](qint16 channel, qint64 seconds, qint32 code) {
        trend.AddEvents(channel, kStart.addSecs(seconds), code, kStart, QString());
    };
    event(0, 10, -104);
    // Of the three events on channel 0 just the -104 becomes a mark. The codes -173 and -175,
    // which as unitIR select %LEL and vol%, leave none, so the count expected below is 1.
    event(0, 20, -173);
    event(0, 30, -175);
    // On channel 1 the code -174 does make a mark, with the text ppm, so unit codes cannot be
    // dropped as a group.
    event(1, 20, -174);
    event(1, 30, -103);
    event(4, 40, -104);
    // Another code that leaves no mark: channel 3 is expected to stay at 0 although the event lies
    // within the trend's time span.
    event(3, 50, -101);
    trend.AddEvents(2, wallclock::at(QDate(2100, 1, 1)), -104, kStart, QString());
    FillOptions options;
    options.eventMarksVisible = true;
    auto graph = graphtest::makeGraph();
    trendgraph::FillIntervalTrend(*graph, trend, options);
    QCOMPARE(graph->EventCount(0), 1);
    QCOMPARE(graph->EventFlag(0, 0), QStringLiteral("ALARM"));
    QCOMPARE(graph->EventX(0, 0), kStart.addSecs(10));
    QCOMPARE(graph->EventCount(1), 2);
    QCOMPARE(graph->EventFlag(1, 0), QStringLiteral("ppm"));
    QCOMPARE(graph->EventFlag(1, 1), QStringLiteral("WARNING"));
    QCOMPARE(graph->EventCount(2), 0); // dated after 2099
    QCOMPARE(graph->EventCount(3), 0);
    QCOMPARE(graph->EventCount(4), 0); // the temperature channel has none
    // Visibility follows the option and not the number of marks: channel 4 is visible with none.
    QVERIFY(graph->EventVisible(0) && graph->EventVisible(4));
}

void TestTrendGraphFill::eventsBeyondTheSlotsAreCounted()
{
    clsInterval trend;
    setChannels(trend, plainChannels());
    setIntervalSamples(trend, trendrecords::levels({1, 2}));
    for (qint32 e = 0; e < clsInterval::kEventCapacity; ++e)
        trend.AddEvents(0, kStart.addSecs(e), -103, kStart, QString());
    auto graph = graphtest::makeGraph();
    trendgraph::FillIntervalTrend(*graph, trend, FillOptions());
    // Marks with a text fill slots 0 to 2047, which makes 2048. The count comes to 2049, one past
    // them, and the flag read at index 2048 is empty, so code that loops up to the count has to
    // expect an empty text.
    QCOMPARE(graph->EventCount(0), 2049);
    QCOMPARE(graph->EventFlag(0, 2047), QStringLiteral("WARNING"));
    QCOMPARE(graph->EventFlag(0, 2048), QString());
}

void TestTrendGraphFill::alarmFlag_data()
{
    QTest::addColumn<int>("samples");
    QTest::addColumn<bool>("flagVisible");
    QTest::addColumn<QString>("flag");
    // The flag needs a sample with index 361, hence at least 362 samples. With 361 the last index
    // is 360 and no flag is set.
    QTest::newRow("362 samples") << 362 << true << "Alarm";
    QTest::newRow("361 samples") << 361 << true << "";
    // Hiding the flag affects visibility alone; its text is still put into the graph.
    QTest::newRow("720 samples, flag hidden") << 720 << false << "Alarm";
}

// A trend cut by the 2099 end before its alarm moment has no flag: the graph holds no point there.
void TestTrendGraphFill::alarmFlagNeedsTheAlarmMoment_data()
{
    QTest::addColumn<int>("firstAfter2099");
    QTest::addColumn<QString>("flag");
    // The record holds 720 samples in both rows, so the sample count alone would allow the flag.
    // Cut at 360, the graph ends with point 359 and the flag's place, point 360, is missing; cut
    // at 361, it is the last point.
    QTest::newRow("cut at 360") << 360 << "";
    QTest::newRow("cut at 361") << 361 << "Alarm";
}

void TestTrendGraphFill::alarmFlagNeedsTheAlarmMoment()
{
    QFETCH(int, firstAfter2099);
    QFETCH(QString, flag);
    clsAlarm trend;
    setChannels(trend, plainChannels());
    setAlarmSamples(trend, QList<QList<float>>(720, QList<float>(5, 3.0f)));
    const QDateTime lastUsable = wallclock::at(QDate(2099, 12, 31), QTime(23, 59, 59));
    // One second per sample, placed so that sample firstAfter2099 - 1 falls on the last second of
    // 2099. For 360 that is sample 359, and sample 360 is midnight of 1 January 2100.
    for (qint16 i = 0; i < 720; ++i)
        trend.setDateTimes(i, lastUsable.addSecs(i - firstAfter2099 + 1));
    auto graph = graphtest::makeGraph();
    trendgraph::FillAlarmTrend(*graph, trend, printOptions());
    // The readings are all 3.0, and still every sample before the cut is a point: alarm trends are
    // not thinned as interval trends are, which keeps point numbers equal to sample numbers for
    // the flag.
    QCOMPARE(graph->SampleCount(), firstAfter2099);
    // The alarm flag lives in event series 1000, apart from the channel series 0 to 4, at index
    // 360.
    QCOMPARE(graph->EventFlag(1000, 360), flag);
}

void TestTrendGraphFill::alarmTrendUnitIR_data()
{
    QTest::addColumn<Channel>("channel");
    QTest::addColumn<int>("samples");
    QTest::addColumn<float>("reading"); // at sample 361
    QTest::addColumn<int>("unitIR");
    const Channel dual = dualUnitChannel(); // vol% 0 to 5.00, %LEL 0 to 100
    Channel disabled = dual;
    disabled.enable = false;
    Channel noFactor = dual;
    // The choice of unit compares the reading with the vol% full scale and needs no conversion, so
    // a missing factor does not prevent vol%.
    noFactor.factor = kNoData;
    Channel sameUnits = lowRangeChannel();
    // vol% is chosen when sample 361 of an enabled dual-unit channel lies above its full scale:
    // 5.5 is over 5.00. Exactly 5.0 is not above it and leaves %LEL.
    QTest::newRow("above the full scale") << dual << 720 << 5.5f << int(trendgraph::kUnitVol);
    QTest::newRow("at the full scale") << dual << 720 << 5.0f << int(trendgraph::kUnitLel);
    QTest::newRow("without a Factor") << noFactor << 720 << 6.0f << int(trendgraph::kUnitVol);
    QTest::newRow("disabled") << disabled << 720 << 6.0f << int(trendgraph::kUnitLel);
    // With one unit there is nothing to switch to, so even 500 leaves %LEL.
    QTest::newRow("one unit") << sameUnits << 720 << 500.0f << int(trendgraph::kUnitLel);
    QTest::newRow("a code") << dual << 720 << -104.0f << int(trendgraph::kUnitLel);
    // 65535 is far above 5.00 but is a blank, so it must be sorted out before the comparison with
    // the full scale.
    QTest::newRow("a blank mark") << dual << 720 << 65535.0f << int(trendgraph::kUnitLel);
    QTest::newRow("362 samples") << dual << 362 << 6.0f << int(trendgraph::kUnitVol);
    QTest::newRow("361 samples: no sample 361") << dual << 361 << 6.0f << int(trendgraph::kUnitLel);
}

void TestTrendGraphFill::alarmTrendUnitIR()
{
    QFETCH(Channel, channel);
    QFETCH(int, samples);
    QFETCH(float, reading);
    QFETCH(int, unitIR);
    QList<Channel> channels = plainChannels();
    channels[3] = channel;
    clsAlarm trend;
    setChannels(trend, channels);
    // The other samples hold 1.0, below the dual-unit full scale of 5.00, so sample 361 alone
    // decides the result.
    setAlarmSamples(trend, QList<QList<float>>(samples, QList<float>(5, 1.0f)));
    // The store holds sample 361 even beyond the count: the test must not read it then.
    trend.setValue(3, 361, reading);
    QCOMPARE(trendgraph::AlarmTrendUnitIR(trend), qint16(unitIR));
}

void TestTrendGraphFill::alarmFlag()
{
    QFETCH(int, samples);
    QFETCH(bool, flagVisible);
    QFETCH(QString, flag);
    clsAlarm trend;
    setChannels(trend, plainChannels());
    setAlarmSamples(trend, QList<QList<float>>(samples, QList<float>(5, 3.0f)));
    FillOptions options;
    options.alarmFlagVisible = flagVisible;
    auto graph = graphtest::makeGraph();
    trendgraph::FillAlarmTrend(*graph, trend, options);
    QCOMPARE(graph->EventFlag(1000, 360), flag);
    // Two conditions meet here: with 361 samples the option asks for the flag but there is none to
    // show, and with 720 the flag exists but the option hides it.
    QCOMPARE(graph->EventVisible(1000), !flag.isEmpty() && flagVisible);
    QCOMPARE(graph->SampleCount(), samples);
}

void TestTrendGraphFill::dataEndsAfter2099_data()
{
    QTest::addColumn<bool>("alarm");
    QTest::newRow("alarm trend") << true;
    QTest::newRow("interval trend") << false;
}

void TestTrendGraphFill::dataEndsAfter2099()
{
    QFETCH(bool, alarm);
    const QDateTime lastUsable = wallclock::at(QDate(2099, 12, 31), QTime(23, 59, 59));
    QList<QList<float>> samples;
    // Neighbouring samples differ in the cycle 0 to 6, so the interval trend loses none to
    // thinning and both kinds of trend are expected to give the same 500 points.
    for (int i = 0; i < 720; ++i)
        samples << QList<float>(5, float(i % 7));
    clsAlarm alarmTrend;
    clsInterval intervalTrend;
    // Setting up the channels works on the common base, so one reference serves both kinds. The
    // cast gives the two branches of the conditional a common type, which it cannot find between
    // two sibling classes by itself.
    GasChannelRecord &record = alarm ? static_cast<GasChannelRecord &>(alarmTrend) : intervalTrend;
    setChannels(record, plainChannels());
    if (alarm)
        setAlarmSamples(alarmTrend, samples);
    else
        setIntervalSamples(intervalTrend, samples);
    for (qint16 i = 0; i < 720; ++i) {
        // Sample 499 gets the last second of 2099 and 500 the first second of 2100, which leaves
        // samples 0 to 499.
        const QDateTime date = lastUsable.addSecs(i - 499); // sample 500 on: after 2099
        if (alarm)
            alarmTrend.setDateTimes(i, date);
        else
            intervalTrend.setDateTimes(i, date);
    }
    auto graph = graphtest::makeGraph();
    if (alarm)
        trendgraph::FillAlarmTrend(*graph, alarmTrend, printOptions());
    else
        trendgraph::FillIntervalTrend(*graph, intervalTrend, printOptions());
    QCOMPARE(graph->SampleCount(), 500);
    QCOMPARE(graph->valueX(499), lastUsable);
    // The title names the last sample drawn, not the last one stored, and the axis likewise ends
    // at 499 seconds.
    QVERIFY(graph->TitleBottom().endsWith(QStringLiteral("31-Dec-99 23:59:59")));
    QCOMPARE(graph->MaxX(), double(499));
}

void TestTrendGraphFill::undrawableDates_data()
{
    QTest::addColumn<QList<QDateTime>>("dates");
    QTest::addColumn<int>("notice"); // the text that says why they cannot be drawn; 0 when they can
    // The same day and time in each of the given years, in the order given, so a row can go
    // backwards simply by its list.
    const auto inYears = [](std::initializer_list<int> years) {
        QList<QDateTime> dates;
        for (int year : years)
            dates << wallclock::at(QDate(year, 3, 14), QTime(9, 5, 7));
        return dates;
    };
    const QDateTime afterEnd = wallclock::at(QDate(2100, 1, 1));
    // The longest span that counts as drawable, 2,147,483,647 seconds. Added to kStart it ends in
    // 2092, still before 2100, so the two rows that use it test the span and not the data's end.
    const qint64 longest = std::numeric_limits<qint32>::max(); // seconds, about 68 years
    QTest::newRow("in order") << sampleDates({0, 1, 2, 3, 4, 5}) << 0;
    QTest::newRow("backwards") << sampleDates({5, 4, 3, 2, 1, 0}) << textid::TrendDatesOutOfOrder;
    QTest::newRow("one second back") << QList<QDateTime>{kStart, kStart.addSecs(10), kStart.addSecs(9),
                                                         kStart.addSecs(20)}
                                     << textid::TrendDatesOutOfOrder;
    // The year 8830 ends the data, so 1987, 412 and 1066 count. They go backwards and also lie too
    // far apart; the order is the reason expected in the notice.
    QTest::newRow("scattered over millennia")
        << inYears({1987, 412, 1066, 8830, 2003, 1200}) << textid::TrendDatesOutOfOrder;
    // The first sample is already past the end, so none are left to judge and the notice gives
    // that reason, although the later dates are out of order too.
    QTest::newRow("scattered, the first after 2099")
        << inYears({8830, 1987, 412, 2003}) << textid::TrendDatedPastDataEnd;
    QTest::newRow("in order over a century") << inYears({1950, 1990, 2030, 2060}) << textid::TrendDatesTooFarApart;
    QTest::newRow("68 years apart") << QList<QDateTime>{kStart, kStart.addSecs(longest)} << 0;
    // One second over the longest span is enough for the notice.
    QTest::newRow("a second more") << QList<QDateTime>{kStart, kStart.addSecs(longest + 1)}
                                   << textid::TrendDatesTooFarApart;
    // Several samples at one moment give an axis without length. The single sample in the next row
    // has no length either but is drawn.
    QTest::newRow("all alike") << QList<QDateTime>(4, kStart) << textid::TrendDatesAllAlike;
    QTest::newRow("one sample") << QList<QDateTime>{kStart} << 0;
    // Three samples count here, at 0, 10 and 20 seconds. The backward step comes after the one
    // dated 2100 and must not raise a notice.
    QTest::newRow("backwards after the data's end")
        << QList<QDateTime>{kStart, kStart.addSecs(10), kStart.addSecs(20), afterEnd, kStart, kStart.addSecs(-10)} << 0;
}

// Dates that make no time axis: the trend gives the graph no point, no event mark and no flag, and
// a notice that says why. Only the samples before the data's end count.
void TestTrendGraphFill::undrawableDates()
{
    QFETCH(QList<QDateTime>, dates);
    QFETCH(int, notice);
    // Zero means that the dates can be drawn. It is not a text number and must not be looked up;
    // the graph's notice is then expected to be empty.
    const QString said = notice ? modMain::LoadText(notice) : QString();
    QList<QList<float>> samples;
    for (qsizetype i = 0; i < dates.size(); ++i)
        samples << QList<float>(5, float(i % 3 + 1));
    clsInterval interval;
    setChannels(interval, plainChannels());
    setIntervalSamples(interval, samples);
    clsAlarm alarm;
    setChannels(alarm, plainChannels());
    setAlarmSamples(alarm, samples);
    for (qint16 i = 0; i < qint16(dates.size()); ++i) {
        interval.setDateTimes(i, dates[i]);
        alarm.setDateTimes(i, dates[i]);
    }
    // An event with a code that normally makes a mark, dated at the first sample. It shows that
    // refused dates also keep the marks out.
    interval.AddEvents(0, dates.first(), -104, dates.first(), QString());
    auto graph = graphtest::makeGraph();
    FillOptions options;
    options.eventMarksVisible = true;
    trendgraph::FillIntervalTrend(*graph, interval, options);
    QCOMPARE(graph->Notice(), said);
    // Points and a notice exclude each other: either the graph has points and no notice, or a
    // notice and no points.
    QCOMPARE(graph->SampleCount() == 0, notice != 0);
    QCOMPARE(graph->EventCount(0), notice ? 0 : 1);
    trendgraph::FillAlarmTrend(*graph, alarm, options);
    QCOMPARE(graph->Notice(), said);
    QCOMPARE(graph->SampleCount() == 0, notice != 0);
}

// 54,001 samples, all different: at most 16,361 points over the whole trend, every channel's
// highest and lowest reading at its own time, no value that the trend does not hold there.
void TestTrendGraphFill::longTrendKeepsItsPeaks()
{
    constexpr int kSamples = 54001;
    QList<QList<float>> samples;
    samples.reserve(kSamples);
    for (int i = 0; i < kSamples; ++i) {
        QList<float> values;
        // 401 is prime and divides none of the factors 37 to 81, so each channel runs through all
        // of 0 to 400 in every 401 samples and neighbours differ. Thinning therefore removes
        // nothing, and the decimation alone has to bring the number of points down.
        for (int c = 0; c < 5; ++c)
            values << float((i * (37 + 11 * c) + 13 * c) % 401);
        samples << values;
    }
    samples[40000][2] = 480; // one peak and one dip far past the point limit
    // A lone gap counts as something to keep, just like the peak: losing it would join the curve
    // across a missing reading.
    samples[52000][3] = kNoData;
    clsInterval trend;
    setChannels(trend, plainChannels());
    setIntervalSamples(trend, samples);
    auto graph = graphtest::makeGraph();
    trendgraph::FillIntervalTrend(*graph, trend, printOptions());
    const qint32 points = graph->SampleCount();
    QVERIFY(points <= 16361);
    // A lower bound as well, so that a decimation which meets the limit by throwing away far too
    // much does not pass.
    QVERIFY(points > 10000);
    QCOMPARE(graph->valueX(0), kStart);
    // The last sample must survive, or the axis would end early. It lies 540,000 seconds after
    // kStart, that is 6 days and 6 hours, which gives the end time in the title below.
    QCOMPARE(graph->valueX(points - 1), kStart.addSecs(10 * qint64(kSamples - 1)));
    QVERIFY(graph->TitleBottom().endsWith(QStringLiteral("to 20-Mar-24 15:05:07")));
    bool peakSeen = false;
    bool gapSeen = false;
    for (qint32 n = 0; n < points; ++n) {
        // Works the sample number back from the point's time, so each point is compared with the
        // reading stored for that moment. A peak moved to a neighbouring time would fail.
        const qint64 sample = kStart.secsTo(graph->valueX(n)) / 10;
        for (int c = 0; c < 5; ++c) {
            const float stored = samples[sample][c];
            QCOMPARE(graph->valueY(c, n), stored == kNoData ? kGap : stored);
        }
        // Finding the sample is enough: the comparison just above has already shown that the point
        // carries its stored values, 480 included.
        peakSeen = peakSeen || (sample == 40000);
        gapSeen = gapSeen || (sample == 52000);
    }
    QVERIFY(peakSeen);
    QVERIFY(gapSeen);
    for (int c = 0; c < 5; ++c) {
        float highest = 0;
        float lowest = 1000;
        for (qint32 n = 0; n < points; ++n) {
            // Gaps are left out, as -0.01 would otherwise become the lowest value of channel 3 in
            // place of 0.
            if (graph->valueY(c, n) != kGap) {
                highest = std::max(highest, graph->valueY(c, n));
                lowest = std::min(lowest, graph->valueY(c, n));
            }
        }
        QCOMPARE(highest, c == 2 ? 480.0f : 400.0f);
        QCOMPARE(lowest, 0.0f);
    }
}

void TestTrendGraphFill::decimationBuckets_data()
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    const QList<float> ties{3, 7, 7, 1, 1, 2, 4, 4, 4, 0, 0, 5, 5, 5};
    QTest::addColumn<QList<QList<float>>>("channels");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QList<int>>("kept");
    // A trend within the limit is returned whole, which is the same as buckets of one point.
    QTest::newRow("fits already") << QList<QList<float>>{{1, 2, 3}} << 3 << QList<int>{0, 1, 2};
    // Buckets of 3 would keep 8 points; of 4: 0 to 3 keep 0, 2 (highest) and 3; 4 to 7 keep 4
    // (lowest), 5 (highest) and 7; 8 stays alone.
    QTest::newRow("peaks of each bucket")
        << QList<QList<float>>{{5, 5, 9, 5, 1, 7, 6, 5, 5}} << 7 << QList<int>{0, 2, 3, 4, 5, 7, 8};
    // Needs buckets of 5, as smaller ones keep at least 5 points. Points 0 to 4 keep both ends and
    // 1, the first gap; 5 stays alone.
    QTest::newRow("first gap of a bucket")
        << QList<QList<float>>{{5, kGap, kGap, 5, 5, 5}} << 4 << QList<int>{0, 1, 4, 5};
    // Buckets of 6: the first of equal highest (1) and lowest (3, 9) values; 12 and 13 last.
    QTest::newRow("ties keep their first point")
        << QList<QList<float>>{ties} << 9 << QList<int>{0, 1, 3, 5, 6, 9, 11, 12, 13};
    // Buckets of 4. No number is a peak; an infinity is the highest or the lowest at its own end
    // only: 8 to 11 hold no reading above minus infinity and keep 9, the first lowest.
    QTest::newRow("no numbers and infinities")
        << QList<QList<float>>{{1, nan, 2, inf, -inf, 3, nan, nan, nan, -inf, -inf, nan, 4, kGap, 5, inf}} << 11
        << QList<int>{0, 3, 4, 5, 7, 8, 9, 11, 12, 13, 15};
    // A point that serves both channels counts once, so doubling the channel changes neither the
    // bucket size nor the result.
    QTest::newRow("peaks of two channels on the same points")
        << QList<QList<float>>{ties, ties} << 9 << QList<int>{0, 1, 3, 5, 6, 9, 11, 12, 13};
    // Buckets of 5: the second channel's peaks are kept beside the first's.
    QTest::newRow("peaks of each channel") << QList<QList<float>>{ties, {0, 9, 0, 9, 0, 9, 0, 9, 0, 9, 0, 9, 0, 9}}
                                           << 10 << QList<int>{0, 1, 3, 4, 5, 6, 9, 10, 11, 13};
    // Buckets of 5 would keep 11 points, so they grow to 6. Points 0 to 5 keep 0, 1, 3, 4 and 5,
    // where 4 is there for the second channel's highest value; 6 to 11 keep 6, 9 and 11; 12 and 13
    // are the ends of the last bucket.
    QTest::newRow("gaps of a second channel")
        << QList<QList<float>>{ties, {2, kGap, kGap, 1, 3, kGap, 0, 0, 0, 0, 0, 0, kGap, 0}} << 10
        << QList<int>{0, 1, 3, 4, 5, 6, 9, 11, 12, 13};
}

void TestTrendGraphFill::decimationBuckets()
{
    QFETCH(QList<QList<float>>, channels);
    QFETCH(int, limit);
    QFETCH(QList<int>, kept);
    std::vector<std::vector<float>> values;
    for (const QList<float> &channel : channels)
        values.emplace_back(channel.begin(), channel.end());
    const std::vector<qint32> result = peakdecimation::KeptPoints(values, limit, kGap);
    QCOMPARE(QList<int>(result.begin(), result.end()), kept);
}

namespace {

// The points that buckets of `size` keep, each bucket read point by point: its ends and, of each
// channel, the first point of its highest and of its lowest reading and its first gap.
std::vector<qint32> plainBuckets(const std::vector<std::vector<float>> &channels, qint32 size)
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    // Takes the length from the first channel, so there must be at least one channel and none may
    // be shorter than the first.
    const qint32 count = qint32(channels.front().size());
    std::vector<qint32> kept;
    for (qint32 first = 0; first < count; first += size) {
        // The last bucket is cut at the end of the data and can hold fewer points, down to one.
        const qint32 end = std::min(count, first + size);
        // The set drops points chosen for several reasons and keeps the rest in ascending order.
        // In a bucket of one point both ends are the same entry.
        std::set<qint32> bucket{first, end - 1};
        for (const std::vector<float> &values : channels) {
            // Stays empty when the bucket holds nothing of the kind, for example no gap, or no
            // number at all; then just the bucket's ends and the other channels' points are kept.
            std::optional<qint32> highest;
            std::optional<qint32> lowest;
            std::optional<qint32> gap;
            for (qint32 i = first; i < end; ++i) {
                const float value = values[std::size_t(i)];
                if (value == kGap && !gap)
                    gap = i;
                // A gap is a small negative number and would pass for the lowest of readings from
                // 0 up, so it is left out here together with values that are no number.
                if (value == kGap || std::isnan(value))
                    continue;
                // The strict comparison lets the first of equal readings stand. Minus infinity is
                // not accepted as a highest, nor plus infinity as a lowest, so a bucket of nothing
                // but one infinity has a peak at one end only.
                if (value != -inf && (!highest || value > values[std::size_t(*highest)]))
                    highest = i;
                if (value != inf && (!lowest || value < values[std::size_t(*lowest)]))
                    lowest = i;
            }
            for (const std::optional<qint32> &point : {highest, lowest, gap}) {
                if (point)
                    bucket.insert(*point);
            }
        }
        // Buckets are handled from left to right and do not overlap, so appending keeps the whole
        // list ascending, as the comparison with KeptPoints needs.
        kept.insert(kept.end(), bucket.begin(), bucket.end());
    }
    return kept;
}

// `count` points of `channels` channels, each reading made by `reading(point, channel)`.
QList<QList<float>> madeChannels(int channels, int count, const std::function<float(int, int)> &reading)
{
    // One inner list per channel, although the reading function takes the point first and the
    // channel second.
    QList<QList<float>> made(channels);
    for (int c = 0; c < channels; ++c) {
        for (int i = 0; i < count; ++i)
            made[c] << reading(i, c);
    }
    return made;
}

} // namespace

void TestTrendGraphFill::decimationKeepsWhatPlainBucketsKeep_data()
{
    QTest::addColumn<QList<QList<float>>>("channels");
    QTest::addColumn<int>("limit");
    // Four channels repeat the fast pattern of the long-trend test; the fifth climbs slowly from
    // 20.0 to 29.9 every 100 points, so fast and slow channels have to share the same buckets.
    QTest::newRow("noise over five channels, a long trend") << madeChannels(5, 54001, [](int i, int c) {
        return c < 4 ? float((i * (37 + 11 * c) + 13 * c) % 401) : float(20 + (i % 100) * 0.1);
    }) << 16361;
    // Levels last 7 points and gaps 50, shifted from channel to channel. Channel 0 starts with its
    // gap, so its first points hold no reading, while the ties test that the first of equal values
    // is kept.
    QTest::newRow("levels held for long, with gaps")
        << madeChannels(3, 5003, [](int i, int c) { return (i / 50 + c) % 9 == 0 ? kGap : float((i / 7 + c) % 4); })
        << 300;
    QTest::newRow("no numbers and infinities") << madeChannels(2, 3001, [](int i, int c) {
        constexpr float special[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                     -std::numeric_limits<float>::infinity(), kGap};
        // Spreads 29 draws over the points: 0 to 3 pick a special value and the rest become
        // readings from 0 to 5, so about one point in seven is not an ordinary reading.
        const int draw = (i * 7919 + c * 104729) % 29;
        return draw < 4 ? special[draw] : float(draw % 6);
    }) << 200;
    // Buckets of one and of two points both still keep all 1001. With 3, each bucket's peaks fall
    // on its own ends, which leaves 668 points.
    QTest::newRow("a point over the limit") << madeChannels(1, 1001, [](int i, int) { return float(i % 3); }) << 1000;
    // Even one bucket over all 50 points keeps its two ends, so no size fits a limit of 1 and the
    // expected result is the first point alone.
    QTest::newRow("a limit below what one bucket keeps")
        << madeChannels(2, 50, [](int i, int c) { return float((i * 31 + c) % 17); }) << 1;
}

// Whatever the readings, the kept points are those of the smallest buckets read point by point
// that fit the limit.
void TestTrendGraphFill::decimationKeepsWhatPlainBucketsKeep()
{
    QFETCH(QList<QList<float>>, channels);
    QFETCH(int, limit);
    std::vector<std::vector<float>> values;
    for (const QList<float> &channel : channels)
        values.emplace_back(channel.begin(), channel.end());
    std::vector<qint32> expected(static_cast<std::size_t>(limit)); // the first points, unless buckets fit
    std::iota(expected.begin(), expected.end(), 0);
    // Sizes are tried upwards, so the first fit is the smallest bucket. The last size puts the
    // whole trend into one bucket; anything larger would keep the same points.
    for (qint32 size = 1; size <= qint32(values.front().size()); ++size) {
        if (std::vector<qint32> kept = plainBuckets(values, size); qint32(kept.size()) <= limit) {
            expected = kept;
            break;
        }
    }
    QCOMPARE(peakdecimation::KeptPoints(values, limit, kGap), expected);
}

void TestTrendGraphFill::viewOptions()
{
    clsAlarm trend;
    setChannels(trend, plainChannels());
    setAlarmSamples(trend, trendrecords::levels({1, 2, 3}));
    FillOptions options;
    // Off and on alternate, so a visibility shifted by one series would be noticed.
    options.seriesVisible = {true, false, true, false, true};
    options.cursorVisible = false;
    // The first width is for the curves and the second for the scale; they differ so that swapping
    // them fails the test.
    options.lineWidths = std::array<float, 2>{3, 2};
    auto graph = graphtest::makeGraph();
    trendgraph::FillAlarmTrend(*graph, trend, options);
    QVERIFY(!graph->SampleVisible(1));
    QVERIFY(graph->SampleVisible(2));
    QVERIFY(!graph->CursorVisible());
    QCOMPARE(graph->DrawLineWidth(), 3.0f);
    QCOMPARE(graph->ScaleLineWidth(), 2.0f);
    // This test leaves eventMarksVisible as it is by default, and the marks are then expected to
    // be hidden.
    QVERIFY(!graph->EventVisible(0));
}

// The class uses Q_OBJECT inside a source file, so the generated moc code has to be included here,
// below the class definition.
KV_TEST_MAIN(TestTrendGraphFill)
#include "tst_trendgraphfill.moc"
