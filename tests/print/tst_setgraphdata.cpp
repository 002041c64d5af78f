/*
 * Tests how SetGraphData fills a uclTzkGraph from a stored trend, both on screen values and on a
 * printed page. Most cases take one path: storeTrend writes a Log_Head row and its trend file,
 * reloaded reads them back into a record, and a GraphPrintData job hands that record to
 * SetGraphData. The checks then read points, formats and flags back from the graph. The database
 * path and print widths are global state, so each test starts from a fresh fixture.
 */
#include "core/Globals.h"
#include "core/modTrendFile.h"
#include "graph/TrendRecords.h"
#include "graph/uclTzkGraph.h"
#include "platform/TwipsSurface.h"
#include "platform/WallClock.h"
#include "print/SetGraphData.h"
#include "records/RecordsFixture.h"
#include "records/TrendLog.h"
#include "support/FailureOf.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPrinter>
#include <QRegularExpression>
#include <QtTest>

#include <optional>

using namespace trendrecords;

namespace {

// Goes into both the FolderID column and the path of the trend file; the two must agree for a
// reload to find the samples.
const QString kFolder = QStringLiteral("03/24");

struct StoredSample
{
    QDateTime date;
    QList<float> values; // channels 0 to 4
};

// Spaces the samples ten seconds apart from kStart, so sample 2 lies at 20 seconds. The tests on
// times count on this step.
QList<StoredSample> samplesOf(const QList<QList<float>> &values)
{
    QList<StoredSample> samples;
    for (qsizetype i = 0; i < values.size(); ++i)
        samples << StoredSample{kStart.addSecs(10 * i), values[i]};
    return samples;
}

// Stores a trend log as the download leaves it: its Log_Head row with the channels, and its
// trend file.
void storeTrend(qint32 seqNo, LogType types, const QList<Channel> &channels, const QList<StoredSample> &samples)
{
    // Columns and values are two parallel lists: whatever is added to one must be added to the
    // other at the same place.
    QStringList columns{"SeqNo", "Types", "Names", "FolderID", "Model", "Dcount", "LogNo"};
    QVariantList values{seqNo,   logtype::Code(types), QStringLiteral("log%1").arg(seqNo),
                        kFolder, QStringLiteral("KV"), qint32(samples.size()),
                        0};
    // Column names count channels from 1, so channel 0 fills Gas1Name, Gas1Full and so on.
    for (int c = 0; c < channels.size(); ++c) {
        const Channel &channel = channels[c];
        const QString gas = QStringLiteral("Gas%1").arg(c + 1);
        for (const auto &[field, value] :
             std::initializer_list<std::pair<const char *, QVariant>>{{"Name", channel.name},
                                                                      {"Full", channel.full},
                                                                      {"Point", channel.point},
                                                                      {"Unit", channel.unit},
                                                                      {"Enable", channel.enable ? 1 : 0},
                                                                      {"Factor", channel.factor},
                                                                      {"Full_l", channel.fullLow},
                                                                      {"Point_l", channel.pointLow},
                                                                      {"Unit_l", channel.unitLow},
                                                                      {"Desit", channel.desit}}) {
            columns << gas + QLatin1String(field);
            values << value;
        }
    }
    dao::Database db(Globals::DatabasePath);
    // Only the column names are joined into the statement; the values are bound, one question mark
    // each. Five channels give 7 + 5 * 10 = 57 of them.
    db.execute(QStringLiteral("INSERT INTO Log_Head (%1) VALUES (%2)")
                   .arg(columns.join(','), QStringList(columns.size(), QStringLiteral("?")).join(',')),
               values);
    modTrendFile::TrendFileWriter file;
    // The writer counts rows and channels from 1. A sample with fewer than five values is filled
    // up with kNoData, and values past the fifth are not written.
    for (qint32 r = 0; r < qint32(samples.size()); ++r)
        for (qint16 c = 0; c < 5; ++c)
            file.WriteTrendValue(r + 1, qint16(c + 1), samples[r].values.value(c, kNoData), samples[r].date);
    const QString path =
        trendlog::TrendDatFilePath(kFolder, QStringLiteral("log%1").arg(seqNo), logtype::Code(types), 0);
    QDir().mkpath(QFileInfo(path).absolutePath());
    // qFatal ends the whole run, since a test without its trend file would only fail later for a
    // misleading reason.
    if (!file.commit(path))
        qFatal("cannot write the trend file");
}

// The record is cleared first and given its keys afterwards, before ReLoad uses them. The model
// name must be the "KV" that storeTrend puts in the Model column.
template <typename Record>
Record reloaded(qint32 seqNo)
{
    Record record;
    record.ClearDatas();
    record.setSeqNo(seqNo);
    record.setModelName(QStringLiteral("KV"));
    record.ReLoad();
    return record;
}

QList<Channel> printedChannels()
{
    QList<Channel> channels = plainChannels();
    channels[0] = dualUnitChannel(0.2f); // a stored Factor reloads rescaled by the two decimals: 20
    channels[1] = lowRangeChannel();
    return channels;
}

// Finds the label by its object name, so the graph must own a child QLabel called lblMsg;
// otherwise the pointer used here is null.
QString readout(const uclTzkGraph &graph)
{
    return graph.findChild<QLabel *>(QStringLiteral("lblMsg"))->text();
}

} // namespace

// Qt Test runs init and cleanup around every test function, and once per row where a _data
// function supplies rows.
class TestSetGraphData : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void dualUnitChannelInItsRange_data();
    void dualUnitChannelInItsRange();
    void lowRangeChannelKeepsItsDecimals();
    void keepFlagDecidesTheRange();
    void alarmFlagAfter361Samples_data();
    void alarmFlagAfter361Samples();
    void alarmTrendEndsAfter2099();
    void sixStoredValuesDecideTheThinning();
    void longTrendKeepsEveryChannelsMaximum();
    void missingRecordFails();
    void graphPagePrintsToPdf();

private:
    // Optional because one test object serves all tests, while the fixture has to be built and
    // torn down for each of them.
    std::optional<RecordsFixture> m_fixture;
};

void TestSetGraphData::init()
{
    m_fixture.emplace();
    // The dual unit test expects these two back as a draw line width of 2 and a scale line width
    // of 1.
    Globals::PrtWidth = {2, 1};
}

// Runs after a failed test too. The graphs and records are locals of the tests, so they are gone
// before the fixture is.
void TestSetGraphData::cleanup()
{
    m_fixture.reset();
}

void TestSetGraphData::dualUnitChannelInItsRange_data()
{
    QTest::addColumn<int>("unitIR");
    QTest::addColumn<QString>("format");
    QTest::addColumn<float>("first");
    QTest::addColumn<float>("second");
    QTest::newRow("%LEL: as stored") << -173 << "#0" << 50.0f << 100.0f;
    // The Factor divides the stored values: 50 / 20 = 2.5, while 120 / 20 = 6 is held at the full
    // scale of 5. In the row above, 120 is held at 100 in the same way.
    QTest::newRow("vol%: converted, full scale reached") << -175 << "#0.00" << 2.5f << 5.0f;
}

// Stored 50 and 120 %LEL; the Factor reloads as 20 and the resolution is 0.1 vol%.
void TestSetGraphData::dualUnitChannelInItsRange()
{
    QFETCH(int, unitIR);
    QFETCH(QString, format);
    QFETCH(float, first);
    QFETCH(float, second);
    storeTrend(1, LogType::IntervalTrend, printedChannels(), samplesOf({{50, 5, 1, 1, 1}, {120, 5, 2, 2, 2}}));
    const clsInterval trend = reloaded<clsInterval>(1);
    QCOMPARE(trend.GasListInfo(0, GasChannelInfo::Factor).toFloat(), 20.0f);
    GraphPrintData job{LogType::IntervalTrend, qint16(unitIR), &trend, nullptr};
    uclTzkGraph graph;
    graph.resize(800, 400);
    SetGraphData(graph, job, true);
    QCOMPARE(job.UnitIR, qint16(unitIR));
    QCOMPARE(graph.FormatY(0), format);
    QCOMPARE(graph.valueY(0, 0), first);
    QCOMPARE(graph.valueY(0, 1), second);
    QVERIFY(!graph.CursorVisible());
    QCOMPARE(graph.DrawLineWidth(), 2.0f);
    QCOMPARE(graph.ScaleLineWidth(), 1.0f);
    for (int c = 0; c < 5; ++c) {
        QVERIFY(graph.SampleVisible(c));
        QVERIFY(!graph.EventVisible(c));
    }
}

void TestSetGraphData::lowRangeChannelKeepsItsDecimals()
{
    storeTrend(1, LogType::AlarmTrend, printedChannels(), samplesOf({{1, 9.876f, 1, 1, 1}, {1, 12.345f, 1, 1, 1}}));
    const clsAlarm trend = reloaded<clsAlarm>(1);
    GraphPrintData job{LogType::AlarmTrend, -173, nullptr, &trend};
    uclTzkGraph graph;
    graph.resize(800, 400);
    SetGraphData(graph, job, true);
    QCOMPARE(graph.FormatY(1), QStringLiteral("#0.0"));
    // Decimals depend on the value: 9.876 keeps two and 12.345 only one, although the channel's
    // format has one. QCOMPARE allows floats a relative error of about 1 in 100,000, so an
    // unrounded value would fail.
    QCOMPARE(graph.valueY(1, 0), 9.88f);
    QCOMPARE(graph.valueY(1, 1), 12.3f);
    graph.setCursorVisible(true);
    graph.Refresh();
    // The line break in the expected text pins the end of the number, so further decimals would
    // not match.
    QVERIFY2(readout(graph).contains(QStringLiteral("H2S : 9.88\n")), qPrintable(readout(graph)));
}

void TestSetGraphData::keepFlagDecidesTheRange()
{
    storeTrend(1, LogType::IntervalTrend, printedChannels(), samplesOf({{50, 5, 1, 1, 1}, {60, 5, 2, 2, 2}}));
    const clsInterval trend = reloaded<clsInterval>(1);
    GraphPrintData job{LogType::IntervalTrend, -175, &trend, nullptr};
    uclTzkGraph graph;
    // Without the keep flag the call writes -173 back into the job, and the stored 50 stays
    // unconverted.
    SetGraphData(graph, job, false);
    QCOMPARE(job.UnitIR, qint16(-173));
    QCOMPARE(graph.valueY(0, 0), 50.0f);
    // Set again because the first call overwrote it. The same graph is then refilled, and 50 / 20
    // = 2.5 replaces the earlier 50.
    job.UnitIR = -175;
    SetGraphData(graph, job, true);
    QCOMPARE(job.UnitIR, qint16(-175));
    QCOMPARE(graph.valueY(0, 0), 2.5f);
}

void TestSetGraphData::alarmFlagAfter361Samples_data()
{
    QTest::addColumn<int>("samples");
    QTest::addColumn<QString>("flag");
    // The flag sits at index 360, the 361st sample, and appears only when another sample follows
    // it. With 361 samples, index 360 is the last one.
    QTest::newRow("362") << 362 << "Alarm";
    QTest::newRow("361") << 361 << "";
}

void TestSetGraphData::alarmFlagAfter361Samples()
{
    QFETCH(int, samples);
    QFETCH(QString, flag);
    storeTrend(1, LogType::AlarmTrend, plainChannels(), samplesOf(QList<QList<float>>(samples, QList<float>(5, 4.0f))));
    const clsAlarm trend = reloaded<clsAlarm>(1);
    GraphPrintData job{LogType::AlarmTrend, -173, nullptr, &trend};
    uclTzkGraph graph;
    SetGraphData(graph, job, true);
    // All samples hold the same values, yet none is dropped: an alarm trend is not thinned as an
    // interval trend is.
    QCOMPARE(graph.SampleCount(), samples);
    QCOMPARE(graph.EventFlag(1000, 360), flag);
    QCOMPARE(graph.EventVisible(1000), !flag.isEmpty());
}

void TestSetGraphData::alarmTrendEndsAfter2099()
{
    const QDateTime lastUsable = wallclock::at(QDate(2099, 12, 31), QTime(23, 59, 59));
    QList<StoredSample> samples;
    // Sample 499 falls exactly on the last second of 2099. The 220 samples after it lie in 2100,
    // and the changing values keep neighbours distinct.
    for (int i = 0; i < 720; ++i)
        samples << StoredSample{lastUsable.addSecs(i - 499), QList<float>(5, float(i % 9 + 1))};
    storeTrend(1, LogType::AlarmTrend, plainChannels(), samples);
    const clsAlarm trend = reloaded<clsAlarm>(1);
    // All 720 samples survive the reload, so the cut to 500 checked below happens while the graph
    // is filled.
    QCOMPARE(trend.DataCount(), qint16(720));
    GraphPrintData job{LogType::AlarmTrend, -173, nullptr, &trend};
    uclTzkGraph graph;
    SetGraphData(graph, job, true);
    QCOMPARE(graph.SampleCount(), 500);
    QCOMPARE(graph.valueX(499), lastUsable);
    QVERIFY(graph.TitleBottom().endsWith(QStringLiteral("to 31-Dec-99 23:59:59")));
    QCOMPARE(graph.EventFlag(1000, 360), QStringLiteral("Alarm"));
}

// The trend file keeps five values; the sixth the record holds in memory decides on the print.
void TestSetGraphData::sixStoredValuesDecideTheThinning()
{
    // Built in memory, without storeTrend and reloaded, because a trip through the trend file
    // would lose the sixth value.
    clsInterval trend;
    setChannels(trend, plainChannels());
    setIntervalSamples(
        trend, {{5, 5, 5, 5, 5, 1}, {5, 5, 5, 5, 5, 1}, {5, 5, 5, 5, 5, 2}, {5, 5, 5, 5, 5, 2}, {5, 5, 5, 5, 5, 2}});
    GraphPrintData job{LogType::IntervalTrend, -173, &trend, nullptr};
    uclTzkGraph graph;
    SetGraphData(graph, job, true);
    // The first five values never change, so only the sixth (1, 1, 2, 2, 2) can keep the points
    // around its step. Samples 0, 1 and 2 stay, and one of the last two goes.
    QCOMPARE(graph.SampleCount(), 4);
    QCOMPARE(graph.valueX(2), kStart.addSecs(20));
}

void TestSetGraphData::longTrendKeepsEveryChannelsMaximum()
{
    constexpr int kSamples = 54001;
    QList<StoredSample> samples;
    samples.reserve(kSamples);
    for (int i = 0; i < kSamples; ++i) {
        QList<float> values;
        // Since 397 is prime and no multiplier is a multiple of it, each channel passes through
        // all values from 1 to 397 in every 397 samples. Neighbours always differ, so dropping
        // repeated values cannot shorten this trend.
        for (int c = 0; c < 5; ++c)
            values << float((i * (29 + 6 * c) + 5 * c) % 397 + 1);
        samples << StoredSample{kStart.addSecs(10 * qint64(i)), values};
    }
    samples[47000].values[1] = 450; // a single peak far past the 16,361st sample
    storeTrend(1, LogType::IntervalTrend, plainChannels(), samples);
    const clsInterval trend = reloaded<clsInterval>(1);
    QCOMPARE(trend.DataCount(), kSamples);
    GraphPrintData job{LogType::IntervalTrend, -173, &trend, nullptr};
    uclTzkGraph graph;
    SetGraphData(graph, job, true);
    const qint32 points = graph.SampleCount();
    QVERIFY(points <= 16361);
    // Thinning must not shorten the time span: the last point is still the last sample.
    QCOMPARE(graph.valueX(points - 1), kStart.addSecs(10 * qint64(kSamples - 1)));
    for (int c = 0; c < 5; ++c) {
        float highest = 0;
        for (qint32 n = 0; n < points; ++n)
            highest = std::max(highest, graph.valueY(c, n));
        QCOMPARE(highest, c == 1 ? 450.0f : 397.0f);
    }
    // The loop above would also accept a peak moved to another time; this one wants 450 at the
    // very time of sample 47000.
    bool peakAtItsTime = false;
    for (qint32 n = 0; n < points; ++n)
        peakAtItsTime = peakAtItsTime || (graph.valueX(n) == samples[47000].date && graph.valueY(1, n) == 450.0f);
    QVERIFY(peakAtItsTime);
}

// A job without the record its type needs must end in an Invalid failure. BarHole is tried for the
// interval side and AlarmTrend for the alarm side.
void TestSetGraphData::missingRecordFails()
{
    uclTzkGraph graph;
    GraphPrintData interval{LogType::BarHole, -173, nullptr, nullptr};
    QCOMPARE(failureOf([&] { SetGraphData(graph, interval, true); }), Failure::Kind::Invalid);
    GraphPrintData alarm{LogType::AlarmTrend, -173, nullptr, nullptr};
    QCOMPARE(failureOf([&] { SetGraphData(graph, alarm, true); }), Failure::Kind::Invalid);
}

// The print run places the filled graph on a page and draws it there.
void TestSetGraphData::graphPagePrintsToPdf()
{
    storeTrend(1, LogType::AlarmTrend, printedChannels(),
               samplesOf(QList<QList<float>>(400, QList<float>{40, 3, 5, 7, 25})));
    const clsAlarm trend = reloaded<clsAlarm>(1);
    GraphPrintData job{LogType::AlarmTrend, -175, nullptr, &trend};
    uclTzkGraph graph;
    graph.resize(600, 300);
    SetGraphData(graph, job, true);
    const QString path = m_fixture->path(QStringLiteral("graph.pdf"));
    {
        // The block ends the page and then the printer, in reverse order of their creation, so
        // that the PDF is complete before it is read.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setPageOrientation(QPageLayout::Landscape);
        TwipsSurface page(printer, TwipsSurface::Kind::Printer);
        graph.setDrawObj(&page);
        graph.setSetDrawLeft(0);
        // 1440 twips are one inch. The graph starts that far down and its height is reduced by as
        // much, so its area ends at the foot of the page.
        graph.setSetDrawTop(1440);
        graph.setSetDrawWidth(page.ScaleWidth());
        graph.setSetDrawHeight(page.ScaleHeight() - 1440);
        graph.Refresh();
        QVERIFY(graph.xPos(graph.MaxX()) < page.ScaleWidth());
        QVERIFY(graph.yPos(graph.MinY()) < page.ScaleHeight());
        // The graph outlives the page, so it must let go of the pointer before the block ends.
        graph.setDrawObj(nullptr);
    }
    const QByteArray pdf = RecordsFixture::readFile(path);
    QVERIFY(pdf.startsWith("%PDF"));
    QVERIFY(pdf.size() > 2000);
    // Latin-1 maps each byte to one character, which lets the pattern search binary data. The word
    // boundary keeps "/Type /Pages", the page tree, out of the count.
    QCOMPARE(QString::fromLatin1(pdf).count(QRegularExpression(QStringLiteral("/Type\\s*/Page\\b"))), 1);
}

KV_TEST_MAIN(TestSetGraphData)
#include "tst_setgraphdata.moc"
