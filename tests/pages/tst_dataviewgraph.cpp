/*
 * Draws stored trends on the data view and reads the outcome back from the graph, the check boxes,
 * the zoom list and the IR option buttons. A test builds a head and samples; showInterval or
 * showAlarm then stores them, loads them into the fixture's record and calls draw, in that order,
 * because draw works on the record last loaded. The page, the fixture and m_unitIR are shared
 * through the test object and set anew before each test and each data row. DrawTrendGraph both
 * reads and changes m_unitIR, so tests check it after drawing as well.
 */
#include "logviews/BrowseFixture.h"
#include "platform/WallClock.h"

#include "core/TextIds.h"
#include "core/TextResources.h"
#include "graph/uclTzkGraph.h"
#include "pages/DataViewGraph.h"

#include "platform/wincolor.h"
#include "support/TestMain.h"
#include <QComboBox>
#include <QGroupBox>

#include <QtTest>

#include <optional>

using namespace browsetest;

namespace {

// The event value of a channel that has no event in a row of eventAndCursorBoxes.
constexpr float kNone = -101;
// What valueY returns for a channel that an interval trend did not record, in place of the stored
// reading.
constexpr float kGap = -0.01f;
// Places in chkBrowse beyond the channel boxes 0 to 4. A loop over the whole of chkBrowse reaches
// these too, as the clearing loop in gasBoxesFollowTheRecord does.
constexpr int kEventBox = 6;
constexpr int kCursorBox = 7;

// Returns the entry texts in list order, so that one comparison covers the number of entries,
// their text and their order.
QStringList comboItems(const QComboBox &list)
{
    QStringList items;
    for (int k = 0; k < list.count(); ++k)
        items << list.itemText(k);
    return items;
}

} // namespace

class tst_DataViewGraph : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Has to come first: page() dereferences the optional without a check.
        m_fixture.emplace();
        page().optBrowse[1]->setChecked(true);
        // Starts away from -173, so that a first fill has something to reset; seriesAreTheChannels
        // checks that it comes back as -173.
        m_unitIR = -175;
    }
    // Runs after a failed test too, so the next data row never meets the widgets or records of
    // this one.
    void cleanup() { m_fixture.reset(); }

    void seriesAreTheChannels();
    void gasBoxesFollowTheRecord_data();
    void gasBoxesFollowTheRecord();
    void keptChoices();
    void eventAndCursorBoxes_data();
    void eventAndCursorBoxes();
    void zoomList_data();
    void zoomList();
    void dualUnitChannelInTheIrRange_data();
    void dualUnitChannelInTheIrRange();
    void lowRangeChannelKeepsItsDecimals();
    void notATrend();
    void levelLineAcrossTheGraph_data();
    void levelLineAcrossTheGraph();
    void undrawableDatesSaySo_data();
    void undrawableDatesSaySo();

private:
    // Valid only between init and cleanup, as is graph(), which goes through it.
    BrowsePage &page() { return m_fixture->page; }
    uclTzkGraph &graph() { return *page().tzkGraph; }
    // Draws without loading, so types has to suit the record already in the fixture. With
    // keepChoices false the draw is a first fill: gas boxes are ticked by the record and m_unitIR
    // goes back to -173. With true the ticks and the range stay as they are.
    void draw(LogType types, bool keepChoices = false)
    {
        m_fixture->browse.Types = types;
        DrawTrendGraph(page(), m_fixture->browse, m_unitIR, keepChoices);
    }
    void showInterval(const QVariantMap &head, const QList<TrendSample> &samples,
                      const QList<std::pair<qint64, std::array<float, 5>>> &events = {})
    {
        m_fixture->loadInterval(storeTrend(head, samples, events));
        draw(LogType::IntervalTrend);
    }
    // Takes no events: the flag of the alarm moment appears without one being passed, as the
    // second half of eventAndCursorBoxes shows.
    void showAlarm(const QVariantMap &head, const QList<TrendSample> &samples)
    {
        m_fixture->loadAlarm(storeTrend(head, samples));
        draw(LogType::AlarmTrend);
    }

    // Optional so that it can be built and destroyed for each data row while the test object lives
    // through the whole run.
    std::optional<BrowseFixture> m_fixture;
    // The IR range given to each draw and read back after it: -173 is %LEL and -175 is vol%. init
    // overwrites this first value before a test sees it.
    qint16 m_unitIR = -173;
};

// Series c is channel c, also when channel 0 has no name; the boxes carry the channels' captions.
void tst_DataViewGraph::seriesAreTheChannels()
{
    QVariantMap head = fiveGasHead(1, LogType::AlarmTrend);
    // The nameless channel must still take up series 0. If it were skipped, O2 would move to
    // series 0 and each later value would be read one series too low.
    setChannel(head, 0, {{GasChannelInfo::Name, QString()}});
    QList<TrendSample> samples = trendSamples(6);
    // A different value in each channel, c + 1 in channel c, so that swapped or shifted series
    // cannot pass.
    samples[3].values = {1, 2, 3, 4, 5};
    showAlarm(head, samples);
    QCOMPARE(graph().SampleDataCount(), 5);
    for (int c = 0; c < 5; ++c)
        QCOMPARE(graph().valueY(c, 3), float(c + 1));
    QCOMPARE(graph().ValueName(1), QStringLiteral("O2"));
    QCOMPARE(page().chkBrowse[0]->text(), QStringLiteral("----(---)"));
    QCOMPARE(page().chkBrowse[1]->text(), QStringLiteral("O2(25.0vol%)"));
    QCOMPARE(page().chkBrowse[4]->text(), QStringLiteral("Temperature"));
    // The caption has the colour of its channel, so the boxes can be matched with the curves.
    QCOMPARE(page().chkBrowse[2]->palette().color(QPalette::WindowText), wincolor::toQColor(Globals::GraphColor[2]));
    QCOMPARE(graph().SampleCount(), 6);
    QVERIFY(graph().TitleTop().startsWith(QStringLiteral("Data Browse (LOG01) - Alarm Trend")));
    QCOMPARE(m_unitIR, qint16(-173)); // a first fill starts again at %LEL
    QVERIFY(page().optIr[0]->isChecked());
    // Uses isHidden because the page is not shown here: isVisible would be false for any child and
    // prove nothing.
    QVERIFY(page().fraIr->isHidden());
}

// Both rows switch channel 2 off and expect its box and series hidden. Only the value held behind
// the hidden series depends on the kind of trend.
void tst_DataViewGraph::gasBoxesFollowTheRecord_data()
{
    QTest::addColumn<LogType>("types");
    QTest::addColumn<QList<bool>>("shown");   // ticked and visible, channel by channel
    QTest::addColumn<float>("disabledValue"); // channel 2's drawn value
    QTest::newRow("interval trend: a channel not recorded holds gaps")
        << LogType::IntervalTrend << QList<bool>{true, true, false, true, true} << kGap;
    QTest::newRow("alarm trend: its values are drawn")
        << LogType::AlarmTrend << QList<bool>{true, true, false, true, true} << 5.0f;
}

void tst_DataViewGraph::gasBoxesFollowTheRecord()
{
    QFETCH(LogType, types);
    QFETCH(QList<bool>, shown);
    QFETCH(float, disabledValue);
    // A child of a window that is not shown is never visible, so the isVisible checks below need
    // this.
    page().show();
    // Clears the Event and Cursor boxes along with the gas boxes; the ticks found later on the gas
    // boxes must then come from the fill.
    for (QCheckBox *box : page().chkBrowse)
        box->setChecked(false);
    QVariantMap head = fiveGasHead(1, types);
    setChannel(head, 2, {{GasChannelInfo::Enable, false}});
    if (types == LogType::IntervalTrend)
        showInterval(head, trendSamples(8));
    else
        showAlarm(head, trendSamples(8));
    for (int c = 0; c < 5; ++c) {
        QCOMPARE(page().chkBrowse[std::size_t(c)]->isChecked(), shown[c]);
        QCOMPARE(page().chkBrowse[std::size_t(c)]->isVisible(), shown[c]);
        QCOMPARE(graph().SampleVisible(c), shown[c]);
    }
    // A hidden series keeps its place: index 2 still answers, and the channels after it do not
    // move down.
    QCOMPARE(graph().valueY(2, 1), disabledValue);
    QVERIFY(page().chkBrowse[kEventBox]->isVisible());
    QVERIFY(page().chkBrowse[kCursorBox]->isVisible());
}

// A refill for another IR range keeps the gases the user cleared.
void tst_DataViewGraph::keptChoices()
{
    showAlarm(fiveGasHead(1, LogType::AlarmTrend), trendSamples(8));
    page().chkBrowse[1]->setChecked(false);
    m_unitIR = -175;
    // Nothing is loaded in between; the same alarm record is drawn again, and both the cleared box
    // and -175 must survive.
    draw(LogType::AlarmTrend, true);
    QVERIFY(!page().chkBrowse[1]->isChecked());
    QVERIFY(!graph().SampleVisible(1));
    QCOMPARE(m_unitIR, qint16(-175));
    QVERIFY(page().optIr[1]->isChecked());
    // The same record as a first fill: box 1 is ticked again and the range returns from -175 to
    // -173.
    draw(LogType::AlarmTrend, false);
    QVERIFY(page().chkBrowse[1]->isChecked());
    QCOMPARE(m_unitIR, qint16(-173));
}

void tst_DataViewGraph::eventAndCursorBoxes_data()
{
    QTest::addColumn<bool>("event");
    QTest::addColumn<bool>("cursor");
    QTest::newRow("both ticked") << true << true;
    QTest::newRow("both cleared") << false << false;
}

// Interval events of gas channels 0 to 3 become marks (no IR range changes, none for the fifth
// channel), shown as the Event box says; the alarm moment's flag too; the cursor as its box says.
void tst_DataViewGraph::eventAndCursorBoxes()
{
    QFETCH(bool, event);
    QFETCH(bool, cursor);
    // Set before drawing, and the draw is a first fill. Unlike the gas boxes, these two must be
    // followed and not reset.
    page().chkBrowse[kEventBox]->setChecked(event);
    page().chkBrowse[kCursorBox]->setChecked(cursor);
    // In the first row -103 marks channel 0 and -174 marks channel 1 as ppm, while the -104 of
    // channel 4 is passed over. In the second row -173 and -175 are range changes and add nothing,
    // and -104 marks channel 3. The counts are therefore 1, 1, 1 and 0.
    showInterval(fiveGasHead(1, LogType::IntervalTrend), trendSamples(8),
                 {{10, {-103, -174, kNone, kNone, -104}}, {20, {-173, -175, kNone, -104, kNone}}});
    QCOMPARE(graph().EventCount(0), 1);
    QCOMPARE(graph().EventFlag(0, 0), QStringLiteral("WARNING"));
    QCOMPARE(graph().EventFlag(1, 0), QStringLiteral("ppm"));
    QCOMPARE(graph().EventCount(1), 1);
    QCOMPARE(graph().EventCount(3), 1);
    QCOMPARE(graph().EventCount(4), 0);
    QCOMPARE(graph().EventVisible(0), event);
    QCOMPARE(graph().CursorVisible(), cursor);

    // The 362 samples have indexes 0 to 361, so sample 360 exists. The alarm flag is read under
    // series 1000, apart from the channels' own marks, and its text is there even when the Event
    // box hides it.
    showAlarm(fiveGasHead(2, LogType::AlarmTrend), trendSamples(362));
    QCOMPARE(graph().EventFlag(1000, 360), QStringLiteral("Alarm"));
    QCOMPARE(graph().EventVisible(1000), event);
}

// The counts sit at the edges where factors appear: 30 samples offer only 1, and one sample more
// adds 3. Likewise 201 is just past 200, where 20 is offered, and 501 just past 500, where 50 is.
void tst_DataViewGraph::zoomList_data()
{
    QTest::addColumn<int>("samples");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("30") << 30 << QStringList{"1"};
    QTest::newRow("31") << 31 << QStringList{"1", "3"};
    QTest::newRow("201") << 201 << QStringList{"1", "3", "5", "10", "20"};
    QTest::newRow("501") << 501 << QStringList{"1", "3", "5", "10", "20", "30", "50"};
}

void tst_DataViewGraph::zoomList()
{
    QFETCH(int, samples);
    QFETCH(QStringList, entries);
    showAlarm(fiveGasHead(1, LogType::AlarmTrend), trendSamples(samples));
    QCOMPARE(comboItems(*page().cmbBrowse), entries);
    QCOMPARE(page().cmbBrowse->currentIndex(), 0);
    QCOMPARE(graph().Zoom(), qint16(1));
}

// In %LEL a stored 50 stays 50, and 120 is held at 100. In vol% 50 becomes 2.5, a twentieth; 120
// would become 6.0 and is held at 5.0.
void tst_DataViewGraph::dualUnitChannelInTheIrRange_data()
{
    QTest::addColumn<int>("unitIR");
    QTest::addColumn<QString>("format");
    QTest::addColumn<float>("value"); // of a stored 50
    QTest::addColumn<float>("full");  // of a stored 120
    QTest::newRow("%LEL: as stored, on the second range") << -173 << "#0" << 50.0f << 100.0f;
    QTest::newRow("vol%: converted, on its own range") << -175 << "#0.00" << 2.5f << 5.0f;
}

void tst_DataViewGraph::dualUnitChannelInTheIrRange()
{
    QFETCH(int, unitIR);
    QFETCH(QString, format);
    QFETCH(float, value);
    QFETCH(float, full);
    QVariantMap head = fiveGasHead(1, LogType::AlarmTrend);
    setDualUnitMethane(head);
    QList<TrendSample> samples = trendSamples(6);
    samples[1].values[0] = 50;
    samples[2].values[0] = 120;
    // Loads without showAlarm, which would draw a first fill and put m_unitIR back to -173. The
    // vol% row needs -175 to reach the draw with the choices kept.
    m_fixture->loadAlarm(storeTrend(head, samples));
    m_unitIR = qint16(unitIR);
    draw(LogType::AlarmTrend, true);
    QCOMPARE(graph().FormatY(0), format);
    QCOMPARE(graph().valueY(0, 1), value);
    QCOMPARE(graph().valueY(0, 2), full);
}

// The data view draws a low-range channel with its own decimals throughout.
void tst_DataViewGraph::lowRangeChannelKeepsItsDecimals()
{
    QVariantMap head = fiveGasHead(1, LogType::AlarmTrend);
    // The low range is given two decimals, but 9.876 must come out as 9.9 and not 9.88, since the
    // channel's own format has one.
    setChannel(head, 3,
               {{GasChannelInfo::Factor, 10},
                {GasChannelInfo::Full_l, 10},
                {GasChannelInfo::Point_l, 2},
                {GasChannelInfo::Unit_l, QStringLiteral("ppm")}});
    QList<TrendSample> samples = trendSamples(6);
    samples[1].values[3] = 9.876f;
    showAlarm(head, samples);
    QCOMPARE(graph().valueY(3, 1), 9.9f);
    QCOMPARE(graph().FormatY(3), QStringLiteral("#0.0"));
}

void tst_DataViewGraph::notATrend()
{
    // Fills the graph with 100 samples, enough for more zoom factors than 1, so that the next draw
    // has something to clear.
    showAlarm(fiveGasHead(1, LogType::AlarmTrend), trendSamples(100));
    draw(LogType::CalibrationHistory);
    QCOMPARE(graph().SampleCount(), 0);
    QCOMPARE(comboItems(*page().cmbBrowse), QStringList{"1"});
    QCOMPARE(graph().Zoom(), qint16(1));
}

void tst_DataViewGraph::levelLineAcrossTheGraph_data()
{
    QTest::addColumn<LogType>("types");
    QTest::newRow("interval trend") << LogType::IntervalTrend;
    QTest::newRow("alarm trend") << LogType::AlarmTrend;
}

// A steady gas of a long trend is drawn as a level line across the graph, at zoom 1 too, where
// several samples share a pixel column.
void tst_DataViewGraph::levelLineAcrossTheGraph()
{
    QFETCH(LogType, types);
    const quint32 methane = wincolor::rgb(0, 200, 0);
    // Set before drawing, because the scan below finds the curve by this exact colour.
    Globals::GraphColor[0] = methane;
    QList<TrendSample> samples;
    // More samples than the graph's 600 pixels of width, so columns have to be shared. The value
    // stays at 12, which makes the expected curve one horizontal line.
    for (int k = 0; k < 720; ++k)
        samples << sample(10 * k, 12);
    graph().resize(600, 300);
    if (types == LogType::AlarmTrend)
        showAlarm(fiveGasHead(1, types), samples);
    else
        showInterval(fiveGasHead(1, types), samples);
    const QImage picture = graph().Picture();
    int longest = 0;
    for (int y = 0; y < picture.height(); ++y) {
        int run = 0;
        for (int x = 0; x < picture.width(); ++x) {
            // The run grows only on exact matches; a gap, a blended pixel or the start of a new
            // row sets it back to 0. Scattered dots therefore cannot add up to a line.
            run = wincolor::fromQColor(picture.pixelColor(x, y)) == methane ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    QVERIFY2(longest > picture.width() / 2, qPrintable(QString::number(longest)));
}

void tst_DataViewGraph::undrawableDatesSaySo_data()
{
    QTest::addColumn<LogType>("types");
    QTest::addColumn<QList<QDateTime>>("dates");
    QTest::addColumn<int>("notice");
    QTest::addColumn<bool>("japanese");
    const QList<QDateTime> backwards = trendrecords::backwardDates(60);
    const QList<QDateTime> scattered = trendrecords::scatteredDates(60);
    QList<QDateTime> pastTheEnd = scattered;
    // The list is now both out of order and past the end of the data dates. The last row expects
    // the second notice, so that one takes precedence.
    pastTheEnd.first() = wallclock::at(QDate(8830, 1, 1), QTime(12, 0));
    QTest::newRow("interval trend dated backwards")
        << LogType::IntervalTrend << backwards << textid::TrendDatesOutOfOrder << false;
    QTest::newRow("alarm trend dated backwards, Japanese")
        << LogType::AlarmTrend << backwards << textid::TrendDatesOutOfOrder << true;
    QTest::newRow("interval trend scattered over millennia, Japanese")
        << LogType::IntervalTrend << scattered << textid::TrendDatesOutOfOrder << true;
    QTest::newRow("alarm trend scattered over millennia")
        << LogType::AlarmTrend << scattered << textid::TrendDatesOutOfOrder << false;
    QTest::newRow("scattered, the first after 2099")
        << LogType::IntervalTrend << pastTheEnd << textid::TrendDatedPastDataEnd << false;
}

// A trend file whose dates cannot be drawn shows its notice in the graph's place, in the user's
// language, instead of a blank graph; nothing is plotted and no zoom is offered.
void tst_DataViewGraph::undrawableDatesSaySo()
{
    QFETCH(LogType, types);
    QFETCH(QList<QDateTime>, dates);
    QFETCH(int, notice);
    QFETCH(bool, japanese);
    if (japanese)
        modMain::setTextLanguage(modMain::TextLanguage::Japanese);
    graph().resize(600, 300);
    if (types == LogType::AlarmTrend)
        showAlarm(fiveGasHead(1, types), samplesAt(dates));
    else
        showInterval(fiveGasHead(1, types), samplesAt(dates));
    // LoadText is called in the language the drawing used, so the Japanese rows compare Japanese
    // text.
    QCOMPARE(graph().Notice(), modMain::LoadText(notice));
    QCOMPARE(graph().SampleCount(), 0);
    QCOMPARE(comboItems(*page().cmbBrowse), QStringList{"1"});
    // Shows that the notice is painted and not merely held as text. The blank has to match the
    // picture in size and format, since QImages that differ in either compare unequal whatever
    // they show.
    QImage blank(graph().Picture().size(), QImage::Format_RGB32);
    blank.fill(Qt::white);
    QVERIFY(graph().Picture() != blank);
}

KV_TEST_MAIN(tst_DataViewGraph)
#include "tst_dataviewgraph.moc"
