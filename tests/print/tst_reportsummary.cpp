/*
 * Checks the property block that log kinds print above their data. A test fills a record, points
 * the matching member of a PrintJob at it, runs the summary function that printkinds::Of gives for
 * the job's kind, and compares the lines and rules recorded. The job holds plain pointers, so the
 * record has to outlive the printing. For the trend tests init builds one interval and one alarm
 * record with the same channels; several tests then change a field or two and watch which cells
 * turn into "-----" or "*****".
 */
#include "PrintRecords.h"
#include "RecordingSurface.h"
#include "platform/WallClock.h"

#include "core/Globals.h"
#include "core/TextResources.h"
#include "core/modTrendFile.h"
#include "platform/dao.h"
#include "platform/locale.h"
#include "print/PrintJob.h"
#include "print/PrintKinds.h"
#include "print/ReportPage.h"
#include "print/ReportSummary.h"
#include "records/LogStore.h"
#include "records/RecordsFixture.h"
#include "records/TrendLog.h"
#include "records/clsAlarm.h"
#include "records/clsHistory.h"
#include "records/clsInterval.h"
#include "records/clsLeak.h"
#include "records/clsSettingEvent.h"
#include "records/clsSnapShot.h"
#include "support/FailureOf.h"
#include "support/SavedProgramState.h"
#include "support/TestMain.h"

#include <QtTest>

#include <optional>

using namespace printrecords;

namespace {

const QDateTime kMaxAt = wallclock::at(QDate(2024, 3, 14), QTime(9, 30, 0));
const QDateTime kMinAt = wallclock::at(QDate(2024, 3, 14), QTime(9, 45, 15));

// Four gases and the temperature, with statistics and alarm levels: CO in ppm, H2S with a low
// range below 10 ppm holding its average there, "H2_CO-H2" as channel 2, O2 in vol%.
void setTrendChannels(GasChannelRecord &record)
{
    trendrecords::setChannels(record, {gas(QStringLiteral("CO"), 500, 0, QStringLiteral("ppm")),
                                       trendrecords::lowRangeChannel(),
                                       gas(QStringLiteral("H2_CO-H2"), 2000, 0, QStringLiteral("ppm")),
                                       gas(QStringLiteral("O2"), 25, 1, QStringLiteral("vol%")),
                                       gas(QStringLiteral("TEMP"), 60, 0, QStringLiteral("C"))});
    // LoFlag 16 marks the average of channel 1 as a low-range value: it prints with two decimals
    // as "2.23 ppm", while the maximum prints as "12.5 ppm".
    for (qint16 c = 0; c < 5; ++c)
        setChannel(record, c, {{GasChannelInfo::LoFlag, c == 1 ? 16 : 0}});
    // One row per channel, its columns in the order Warning, Alarm, Third, Stel, Twa. Third is the
    // level printed as "AlarmH".
    const float levels[4][5] = {
        {25, 50, 100, 200, 25}, {5, 10, 15, 15, 1}, {100, 200, 300, 400, 50}, {19.5f, 18, 23.5f, 0, 0}};
    const float maxima[4] = {120, 12.5f, 122, 20.9f};
    // The averages 1.234, 2.234, 3.234 and 4.234 bring out the decimals of each channel: they
    // print as 1, 2.23, 3 and 4.2.
    for (qint16 c = 0; c < 4; ++c)
        setChannel(record, c,
                   {{GasChannelInfo::Avr, 1.234 + c},
                    {GasChannelInfo::Max, maxima[c]},
                    {GasChannelInfo::Min, c},
                    {GasChannelInfo::MaxDate, kMaxAt},
                    {GasChannelInfo::MinDate, kMinAt},
                    {GasChannelInfo::Warning, levels[c][0]},
                    {GasChannelInfo::Alarm, levels[c][1]},
                    {GasChannelInfo::Third, levels[c][2]},
                    {GasChannelInfo::Stel, levels[c][3]},
                    {GasChannelInfo::Twa, levels[c][4]}});
    // The temperature is given a maximum time but no minimum time, which is why kMax shows a time
    // in its fifth cell and kMin ends in "*****".
    setChannel(record, 4, {{GasChannelInfo::Max, 31}, {GasChannelInfo::MaxDate, kMaxAt}});
}

QString time(const QDateTime &date)
{
    return date.toString(QStringLiteral("MM/dd HH:mm:ss"));
}

struct Printed
{
    QStringList lines;
    QList<RecordingSurface::Rule> rules;
};

// The summary of the job's kind, as a table job prints it below the title.
void printSummary(ReportPage &page)
{
    // summary can be unset for a kind, so the page's job must be of a kind that has one;
    // missingRecordFails tests for that first.
    printkinds::Of(page.job().DataType).summary(page);
}

Printed summaryOf(const PrintJob &job)
{
    RecordingSurface surface;
    ReportPage page(surface, job, printkinds::KindTitle(job));
    printSummary(page);
    return {surface.lines(), surface.rules};
}

// Reduces the rules to their pens in printing order: 1 for a thin rule, 4 for the closing one.
QList<int> pens(const QList<RecordingSurface::Rule> &rules)
{
    QList<int> result;
    for (const RecordingSurface::Rule &rule : rules)
        result << rule.pen;
    return result;
}

// Both texts are built at program start from kMaxAt and kMinAt, which must therefore stay defined
// above them. A single arg() fills all the %1 places with the same time.
const QString kMax = QStringLiteral("Max Date/Time|%1|%1|%1|%1|%1").arg(time(kMaxAt));
const QString kMin = QStringLiteral("Min Date/Time|%1|%1|%1|%1|*****").arg(time(kMinAt));

} // namespace

class TestReportSummary : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void intervalTrend();
    void intervalTrendUntilItsEnd();
    void barHoleLog();
    void alarmTrend_data();
    void alarmTrend();
    void makerOnlyGasIsMasked_data();
    void makerOnlyGasIsMasked();
    void disabledChannelHidesItsTimesOnly();
    void lowRangeAlarmBitCoversTheHighAlarm();
    void extremesWithoutATime();
    void storedLogs_data();
    void storedLogs();
    void snapshotLogs_data();
    void snapshotLogs();
    void blockStartsAndPlacesItsCells();
    void missingRecordFails();

private:
    // Constructed first in init and destroyed in cleanup, so its lifetime encloses the changes a
    // test makes to the language, the locale and MakerMode.
    std::optional<SavedProgramState> m_saved;
    // Made anew by init for each test and data row, so a channel changed by one does not reach the
    // next. Jobs borrow the records through get().
    std::unique_ptr<clsInterval> m_interval;
    std::unique_ptr<clsAlarm> m_alarm;
};

void TestReportSummary::init()
{
    m_saved.emplace();
    modMain::setTextLanguage(modMain::TextLanguage::English);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    Globals::MakerMode = false;
    m_interval = std::make_unique<clsInterval>();
    m_alarm = std::make_unique<clsAlarm>();
    for (GasChannelRecord *record :
         {static_cast<GasChannelRecord *>(m_interval.get()), static_cast<GasChannelRecord *>(m_alarm.get())}) {
        setTrendChannels(*record);
        setIdentity(*record);
        record->setGasBaseInfo(LogBaseInfo::Names, QStringLiteral("iv14090005_A1234"));
        record->setGasBaseInfo(LogBaseInfo::Interval, 10);
    }
    // Data Count in the block is the sum of both numbers, 40000 + 2 = 40002.
    m_interval->setDataCount(40000);
    m_interval->setEventCount(2);
    m_alarm->setDataCount(720);
}

void TestReportSummary::cleanup()
{
    m_saved.reset();
}

// Compares the full block in order. MakerMode is on because channel 2 would otherwise show "-----"
// in its times and levels; the temperature prints "*****" for all but the time of its maximum.
// Other interval tests address the lines by index: 2 is the sampling time, 11 and 13 are the times
// of the extremes, 14 is the first level. Nothing follows "to" for this record;
// intervalTrendUntilItsEnd covers one that has an end.
void TestReportSummary::intervalTrend()
{
    Globals::MakerMode = true;
    PrintJob job(LogType::IntervalTrend);
    job.IntervalData = m_interval.get();
    const Printed printed = summaryOf(job);
    const QStringList expected{
        QStringLiteral("Property|Value"),
        QStringLiteral("Name|iv14090005_A1234"),
        QStringLiteral("Sampling Date/Time|") + userlocale::generalDateText(kStart) + QStringLiteral(" to "),
        QStringLiteral("Serial No.|A1234"),
        QStringLiteral("Station ID|ST-01"),
        QStringLiteral("User ID|USER1"),
        QStringLiteral("Data Count|40002"),
        QStringLiteral("Interval Time (sec)|10"),
        QStringLiteral("Gas(FullScale)|CO(500ppm)|H2S(100.0ppm)|H2_CO-H2(2000ppm)|O2(25.0vol%)|Temperature"),
        QStringLiteral("Avg|1 ppm|2.23 ppm|3 ppm|4.2 vol%|*****"),
        QStringLiteral("Max|120 ppm|12.5 ppm|122 ppm|20.9 vol%|*****"),
        kMax,
        QStringLiteral("Min|0 ppm|1.0 ppm|2 ppm|3.0 vol%|*****"),
        kMin,
        QStringLiteral("Warning|25 ppm|5.0 ppm|100 ppm|19.5 vol%|*****"),
        QStringLiteral("Alarm|50 ppm|10.0 ppm|200 ppm|18.0 vol%|*****"),
        QStringLiteral("AlarmH|100 ppm|15.0 ppm|300 ppm|23.5 vol%|*****"),
        QStringLiteral("STEL|200 ppm|15.0 ppm|400 ppm|0.0 vol%|*****"),
        QStringLiteral("TWA |25 ppm|1.0 ppm|50 ppm|0.0 vol%|*****"),
    };
    QCOMPARE(printed.lines, expected);
    QCOMPARE(pens(printed.rules), (QList<int>{1, 1, 4}));
}

// The end of sampling is taken from a stored log, so the test needs a head row in the database, a
// trend file at the path built from the same values, and a record loaded from them.
void TestReportSummary::intervalTrendUntilItsEnd()
{
    RecordsFixture data;
    const QVariantMap head{{"SeqNo", 40001},
                           {"Model", "KV-5"},
                           {"Types", logtype::Code(LogType::IntervalTrend)},
                           {"LogNo", 3},
                           {"FolderID", "03/24"},
                           {"Names", "iv14090005_A1234"},
                           {"SerialNo", "A1234"},
                           {"Interval", 10},
                           {"Dates", "2024-03-14 09:00:05"},
                           {"Last", "2024-03-15 00:00:00"}};
    {
        dao::Database db(Globals::DatabasePath);
        // A QVariantMap returns keys() and values() in the same order, which keeps each value with
        // its column. The braces end the Database object before the record is loaded.
        db.execute(logstore::InsertStatement(QStringLiteral("Log_Head"), head.keys()), head.values());
    }
    const QString path = trendlog::TrendDatFilePath(QStringLiteral("03/24"), QStringLiteral("iv14090005_A1234"),
                                                    logtype::Code(LogType::IntervalTrend), 3);
    QDir().mkpath(QFileInfo(path).absolutePath());
    modTrendFile::TrendFileWriter file;
    file.WriteTrendValue(1, 1, 5, kStart);
    QVERIFY(file.commit(path));
    clsInterval stored;
    // Number and model have to be set before ReLoad, which takes no arguments to find the log by.
    stored.setSeqNo(40001);
    stored.setModelName(QStringLiteral("KV-5"));
    stored.ReLoad();

    PrintJob job(LogType::IntervalTrend);
    job.IntervalData = &stored;
    // The end at midnight prints as the date alone.
    QCOMPARE(summaryOf(job).lines.at(2), QStringLiteral("Sampling Date/Time|") + userlocale::generalDateText(kStart)
                                             + QStringLiteral(" to 3/15/2024"));
}

void TestReportSummary::barHoleLog()
{
    PrintJob job(LogType::BarHole);
    job.IntervalData = m_interval.get();
    const QStringList lines = summaryOf(job).lines;
    // Where an interval trend prints its Data Count, this kind prints dashes for both label and
    // value.
    QCOMPARE(lines.at(6), QStringLiteral("-----|-----"));
    QCOMPARE(lines.mid(8),
             (QStringList{
                 QStringLiteral("Gas(FullScale)|CO(500ppm)|H2S(100.0ppm)|H2_CO-H2(2000ppm)|O2(25.0vol%)|Temperature"),
                 QStringLiteral("Max|120 ppm|12.5 ppm|122 ppm|20.9 vol%|*****"),
                 // Channel 2 is maker-only: its times are not shown.
                 QStringLiteral("Max Date/Time|%1|%1|-----|%1|%1").arg(time(kMaxAt)),
                 QStringLiteral("Min|0 ppm|1.0 ppm|2 ppm|3.0 vol%|*****"),
                 QStringLiteral("Min Date/Time|%1|%1|-----|%1|*****").arg(time(kMinAt)),
             }));
}

// Sampling 2 changes the label of the date line and AH1 1 the label of the TWA line; the values
// beside them stay the same.
void TestReportSummary::alarmTrend_data()
{
    QTest::addColumn<int>("sampling");
    QTest::addColumn<int>("ah1");
    QTest::addColumn<QString>("dateLabel");
    QTest::addColumn<QString>("twaLabel");
    QTest::newRow("alarm") << 0 << 0 << "Alarm Date/Time"
                           << "TWA ";
    QTest::newRow("sampled as an interval trend") << 2 << 0 << "Sampling Date/Time"
                                                  << "TWA ";
    QTest::newRow("A-1H") << 0 << 1 << "Alarm Date/Time"
                          << "TWA (A-1H)";
}

// The alarm record carries averages and extremes from init as well, so their absence here shows
// that this kind leaves them out. The date line holds the start alone, without the "to" of an
// interval trend.
void TestReportSummary::alarmTrend()
{
    QFETCH(int, sampling);
    QFETCH(int, ah1);
    QFETCH(QString, dateLabel);
    QFETCH(QString, twaLabel);
    m_alarm->setGasBaseInfo(LogBaseInfo::Sampling, sampling);
    m_alarm->setGasBaseInfo(LogBaseInfo::AH1, ah1);
    PrintJob job(LogType::AlarmTrend);
    job.AlarmData = m_alarm.get();
    const Printed printed = summaryOf(job);
    QCOMPARE(printed.lines.mid(1),
             (QStringList{
                 QStringLiteral("Name|iv14090005_A1234"),
                 dateLabel + QLatin1Char('|') + userlocale::generalDateText(kStart),
                 QStringLiteral("Serial No.|A1234"),
                 QStringLiteral("Station ID|ST-01"),
                 QStringLiteral("User ID|USER1"),
                 QStringLiteral("Data Count|720"),
                 QStringLiteral("Interval Time (sec)|10"),
                 QStringLiteral("Gas(FullScale)|CO(500ppm)|H2S(100.0ppm)|H2_CO-H2(2000ppm)|O2(25.0vol%)|Temperature"),
                 QStringLiteral("Warning|25 ppm|5.0 ppm|-----|19.5 vol%|*****"),
                 QStringLiteral("Alarm|50 ppm|10.0 ppm|-----|18.0 vol%|*****"),
                 QStringLiteral("AlarmH|100 ppm|15.0 ppm|-----|23.5 vol%|*****"),
                 QStringLiteral("STEL|200 ppm|15.0 ppm|-----|0.0 vol%|*****"),
                 twaLabel + QStringLiteral("|25 ppm|1.0 ppm|-----|0.0 vol%|*****"),
             }));
    QCOMPARE(pens(printed.rules), (QList<int>{1, 1, 4}));
}

// Masking needs both the gas name "H2_CO-H2" and MakerMode off. The last row keeps the channel
// number and changes the name, so it shows that the number alone does not decide.
void TestReportSummary::makerOnlyGasIsMasked_data()
{
    QTest::addColumn<QString>("gas2");
    QTest::addColumn<bool>("makerMode");
    QTest::addColumn<bool>("masked");
    QTest::newRow("maker-only gas") << "H2_CO-H2" << false << true;
    QTest::newRow("maker-only gas in maker mode") << "H2_CO-H2" << true << false;
    QTest::newRow("another gas") << "H2" << false << false;
}

// Channel 2: its levels and times are "-----" unless shown; its statistics always print.
void TestReportSummary::makerOnlyGasIsMasked()
{
    QFETCH(QString, gas2);
    QFETCH(bool, makerMode);
    QFETCH(bool, masked);
    Globals::MakerMode = makerMode;
    m_interval->setGasListInfo(2, GasChannelInfo::Name, gas2);
    PrintJob job(LogType::IntervalTrend);
    job.IntervalData = m_interval.get();
    const QStringList lines = summaryOf(job).lines;
    // The separator is part of the search, so "Max" does not find "Max Date/Time", nor "Alarm" the
    // "AlarmH" line. Cell 3 is channel 2, after the label and channels 0 and 1.
    const auto channel2 = [&](const QString &label) {
        for (const QString &line : lines)
            if (line.startsWith(label + QLatin1Char('|')))
                return line.split(QLatin1Char('|')).at(3);
        return QString();
    };
    for (const QString &label : {QStringLiteral("Avg"), QStringLiteral("Max"), QStringLiteral("Min")})
        QVERIFY2(channel2(label) != QStringLiteral("-----"), qPrintable(label));
    // Comparing with masked checks both ways: dashes when masked, anything else when shown. "TWA "
    // keeps the trailing blank that the block prints.
    for (const QString &label :
         {QStringLiteral("Max Date/Time"), QStringLiteral("Min Date/Time"), QStringLiteral("Warning"),
          QStringLiteral("Alarm"), QStringLiteral("AlarmH"), QStringLiteral("STEL"), QStringLiteral("TWA ")})
        QVERIFY2((channel2(label) == QStringLiteral("-----")) == masked, qPrintable(label));
}

// MakerMode is on so that the masking of channel 2 adds no dashes to those of the disabled
// channels 1 and 4. The temperature has a maximum time, which turns into "-----", but no minimum
// time, and there the "*****" of a missing time wins over the dashes. The levels of a disabled
// channel still print.
void TestReportSummary::disabledChannelHidesItsTimesOnly()
{
    Globals::MakerMode = true;
    m_interval->setGasListInfo(1, GasChannelInfo::Enable, false);
    m_interval->setGasListInfo(4, GasChannelInfo::Enable, false);
    PrintJob job(LogType::IntervalTrend);
    job.IntervalData = m_interval.get();
    const QStringList lines = summaryOf(job).lines;
    QCOMPARE(lines.at(11), QStringLiteral("Max Date/Time|%1|-----|%1|%1|-----").arg(time(kMaxAt)));
    QCOMPARE(lines.at(13), QStringLiteral("Min Date/Time|%1|-----|%1|%1|*****").arg(time(kMinAt)));
    QCOMPARE(lines.at(14), QStringLiteral("Warning|25 ppm|5.0 ppm|100 ppm|19.5 vol%|*****"));
}

// LoFlag 2 moves Alarm and AlarmH of H2S to the low range, which has two decimals and ends at 10.
// Alarm 10 still fits and prints as "10.00 ppm", while AlarmH 15 does not. The warning stays in
// the main range with one decimal.
void TestReportSummary::lowRangeAlarmBitCoversTheHighAlarm()
{
    m_alarm->setGasListInfo(1, GasChannelInfo::LoFlag, 2);
    PrintJob job(LogType::AlarmTrend);
    job.AlarmData = m_alarm.get();
    const QStringList lines = summaryOf(job).lines;
    const auto h2s = [&](int line) { return lines.at(line).split(QLatin1Char('|')).at(2); };
    QCOMPARE(h2s(9), QStringLiteral("5.0 ppm"));    // Warning in the main range
    QCOMPARE(h2s(10), QStringLiteral("10.00 ppm")); // Alarm in the low range
    QCOMPARE(h2s(11), QStringLiteral("over"));      // AlarmH 15 is over the low range's 10
}

// Two marks stand in for a time: "-----" when the maximum is -118, even though its date is still
// set, and "*****" when the date is empty. The minimum line still shows the time of channel 0, so
// the -118 touches the maximum alone.
void TestReportSummary::extremesWithoutATime()
{
    Globals::MakerMode = true;
    m_interval->setGasListInfo(0, GasChannelInfo::Max, -118);
    m_interval->setGasListInfo(1, GasChannelInfo::MaxDate, logfields::EmptyDate());
    m_interval->setGasListInfo(3, GasChannelInfo::MinDate, logfields::EmptyDate());
    PrintJob job(LogType::IntervalTrend);
    job.IntervalData = m_interval.get();
    const QStringList lines = summaryOf(job).lines;
    QCOMPARE(lines.at(11), QStringLiteral("Max Date/Time|-----|*****|%1|%1|%1").arg(time(kMaxAt)));
    QCOMPARE(lines.at(13), QStringLiteral("Min Date/Time|%1|%1|%1|*****|*****").arg(time(kMinAt)));
}

void TestReportSummary::storedLogs_data()
{
    QTest::addColumn<LogType>("dataType");
    QTest::newRow("calibration history") << LogType::CalibrationHistory;
    QTest::newRow("bump test") << LogType::BumpTest;
    QTest::newRow("setting changes") << LogType::SettingChanges;
}

void TestReportSummary::storedLogs()
{
    QFETCH(LogType, dataType);
    clsHistory history;
    clsSettingEvent settings;
    // The cast gives both branches the base type, which the conditional needs. The job points at
    // both records but just the one of the tested kind gets its identity, so reading the wrong one
    // would show in the lines.
    LogRecordBase &record = dataType == LogType::SettingChanges ? static_cast<LogRecordBase &>(settings) : history;
    setIdentity(record);
    PrintJob job(dataType);
    job.HistData = &history;
    job.SettingData = &settings;
    const Printed printed = summaryOf(job);
    QCOMPARE(printed.lines, (QStringList{QStringLiteral("Property|Value"), QStringLiteral("Serial No.|A1234"),
                                         QStringLiteral("Station ID|ST-01"), QStringLiteral("User ID|USER1"),
                                         QStringLiteral("Last Download|") + userlocale::generalDateText(kStart)}));
    QCOMPARE(pens(printed.rules), (QList<int>{1, 4}));
}

void TestReportSummary::snapshotLogs_data()
{
    QTest::addColumn<LogType>("dataType");
    QTest::newRow("snap log") << LogType::SnapLog;
    QTest::newRow("benzene select") << LogType::BenzeneSelect;
    QTest::newRow("leak check") << LogType::LeakCheck;
}

void TestReportSummary::snapshotLogs()
{
    QFETCH(LogType, dataType);
    clsSnapShot snap;
    clsLeak leak;
    // As in storedLogs, the identity and the times go to the record of the tested kind alone.
    LogRecordBase &record = dataType == LogType::LeakCheck ? static_cast<LogRecordBase &>(leak) : snap;
    setIdentity(record);
    const QDateTime end = kStart.addSecs(3600);
    record.setGasBaseInfo(LogBaseInfo::PowerOnStart, kStart);
    record.setGasBaseInfo(LogBaseInfo::PowerOnEnd, end);
    PrintJob job(dataType);
    job.SnapData = &snap;
    job.LeakData = &leak;
    const Printed printed = summaryOf(job);
    // These kinds join start and end with " - " where an interval trend has " to ", and print no
    // name, station or user.
    QCOMPARE(printed.lines, (QStringList{QStringLiteral("Property|Value"),
                                         QStringLiteral("Sampling Date/Time|") + userlocale::generalDateText(kStart)
                                             + QStringLiteral(" - ") + userlocale::generalDateText(end),
                                         QStringLiteral("Serial No.|A1234")}));
    QCOMPARE(pens(printed.rules), (QList<int>{1, 1, 4}));
    // 30 is the step of a single rule, so no row lies between the second thin rule and the closing
    // one.
    QCOMPARE(printed.rules.at(2).y1 - printed.rules.at(1).y1, 30.0);
}

// The block starts a twentieth of the page height down. Labels begin at 0.02 of the width, values
// and the first gas column at 0.25. Expected edges are rounded to float so that they can be
// compared exactly.
void TestReportSummary::blockStartsAndPlacesItsCells()
{
    PrintJob job(LogType::IntervalTrend);
    job.IntervalData = m_interval.get();
    RecordingSurface surface;
    ReportPage page(surface, job, printkinds::KindTitle(job));
    printSummary(page);
    const double width = surface.ScaleWidth();
    const RecordingSurface::Text heading = surface.find(QStringLiteral("Property"));
    QCOMPARE(heading.y, surface.ScaleHeight() / 20);
    QCOMPARE(heading.x, double(float(0.02 * width)));
    QCOMPARE(surface.find(QStringLiteral("A1234")).x, double(float(0.25 * width)));
    // Gas cells are centred in their columns, labels stay at the left.
    const RecordingSurface::Text caption = surface.find(QStringLiteral("CO(500ppm)"));
    // The first gas column runs from 0.25 to 0.37 of the width; the middle of the caption has to
    // fall on the middle of that span.
    const double middle = (float(0.25 * width) + float(0.37 * width)) / 2;
    QVERIFY(qAbs(caption.x + surface.TextWidth(caption.text) / 2 - middle) < 0.01);
    QCOMPARE(surface.find(QStringLiteral("Avg")).x, double(float(0.02 * width)));
    // What is printed after the block starts from colour 0 and pen 1, with the cursor at the right
    // end, where a rule leaves it.
    QCOMPARE(surface.ForeColor(), 0u);
    QCOMPARE(surface.DrawWidth(), 1);
    QCOMPARE(surface.CurrentX(), width);
}

// Runs each kind that has a summary with a job whose record was not set, and expects a failure of
// kind Invalid instead of a printed block.
void TestReportSummary::missingRecordFails()
{
    int summaries = 0;
    for (const LogType dataType : logtype::kAll) {
        if (!printkinds::Of(dataType).summary)
            continue;
        ++summaries;
        PrintJob job(dataType);
        RecordingSurface surface;
        ReportPage page(surface, job, printkinds::KindTitle(job));
        QVERIFY2(failureOf([&] { printSummary(page); }) == Failure::Kind::Invalid,
                 qPrintable(QStringLiteral("the summary of kind %1").arg(logtype::Code(dataType))));
    }
    // Without this check the test would pass even if the loop had skipped all kinds.
    QVERIFY(summaries > 0);
}

KV_TEST_MAIN(TestReportSummary)
#include "tst_reportsummary.moc"
