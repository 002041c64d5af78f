/*
 * Fills a database with logs of several kinds and instruments, lets the time page merge them into
 * one table in time order, and checks that table, its CSV export and the messages shown when
 * reading or saving fails. The tests of the page build a HistoryFixture first, then store heads
 * and detail rows, and only then fill the page by FillSerialList or by its button, because the
 * page shows what it read at that moment. Filling lists the serial numbers and reads the events of
 * the first; another one is read when the list's activated signal arrives. Dialogs are answered
 * and recorded by the fixture's script, which the tests inspect afterwards. Detail rows of all
 * tables draw their SeqNo from one shared counter.
 */
#include "HistoryFixture.h"
#include "platform/WallClock.h"

#include "logviews/TimeTable.h"
#include "platform/WholeFile.h"
#include "platform/locale.h"
#include "support/FileSizeLimit.h"
#include "support/ReadOnlyFolder.h"
#include "support/TestMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {

// The apostrophe is deliberate test data: in a query built by pasting the serial number between
// single quotes it would end the text early.
const QString kSerial = QStringLiteral("SN'01");

void head(qint32 seqNo, LogType types, const QVariantMap &more = {}, const QString &serial = kSerial)
{
    // The three fixed columns are inserted after the copy, so they replace entries of the same
    // name in more.
    QVariantMap columns = more;
    columns.insert(QStringLiteral("SeqNo"), seqNo);
    columns.insert(QStringLiteral("SerialNo"), serial);
    columns.insert(QStringLiteral("Types"), logtype::Code(types));
    LogDetailFixture::insertHead(columns);
}

// Runs on through all detail tables, so a higher number means stored later. init sets it back,
// which keeps the numbers of a test independent of the tests run before it.
qint32 g_detailSeqNo = 0;

// relNo has to be the SeqNo of the head the row belongs to; this link, not the time, ties an event
// to its log.
void detail(const QString &table, qint32 relNo, QVariantMap columns)
{
    columns.insert(QStringLiteral("SeqNo"), ++g_detailSeqNo);
    columns.insert(QStringLiteral("RelNo"), relNo);
    LogDetailFixture::insert(table, columns);
}

// Gives the text form in which the dates are stored, such as "2024-03-14 09:00:00".
QString at(const char *time, const char *day = "2024-03-14")
{
    return QStringLiteral("%1 %2").arg(QLatin1String(day), QLatin1String(time));
}

// Logs of every kind the page shows, and of some it does not, for kSerial and another instrument.
void storeEvents()
{
    // Power events: only the first header's; ON and OFF at one second stored ON first.
    head(10, LogType::PowerEvents);
    // The event of this second head, at 09:10:00, is missing from the expected table, which shows
    // that one power log is read for a serial number.
    head(11, LogType::PowerEvents);
    for (const auto &[time, on] : {std::pair{"08:59:59", 1}, {"09:00:00", 1}, {"10:05:00", 1}, {"10:05:00", 0}})
        detail(QStringLiteral("Power_Event"), 10, {{"Dates", at(time)}, {"Power_Type", on}, {"LogCnt", 1}});
    detail(QStringLiteral("Power_Event"), 11, {{"Dates", at("09:10:00")}, {"Power_Type", 1}});
    // Setting changes, dated by their change; one without a readable date.
    head(20, LogType::SettingChanges);
    // The two dates differ so that the test can tell which one is used: the row appears at
    // 09:05:00 on the 14th, not on the 20th.
    detail(QStringLiteral("Setting_Event"), 20,
           {{"ChangeDate", at("09:05:00")}, {"Dates", at("12:00:00", "2024-03-20")}});
    // Without a ChangeDate the event is kept, with an empty date, and sorts ahead of all dated
    // ones as row 1. Its Dates value is not used instead.
    detail(QStringLiteral("Setting_Event"), 20, {{"ChangeDate", QVariant()}, {"Dates", at("12:00:00", "2024-03-20")}});
    // Trouble events: gas 15 is the instrument's body.
    head(30, LogType::TroubleEvents);
    // The stored name "X" must not appear: for gas 15 the cell reads "Body Fail(PUMP)".
    detail(QStringLiteral("Trouble_Event"), 30,
           {{"GasNo", 15}, {"GasName", "X"}, {"Alarm_Type", -166}, {"Dates", at("09:15:00")}});
    // The letter outside ASCII shows whether the export is written as UTF-8.
    detail(QStringLiteral("Trouble_Event"), 30,
           {{"GasNo", 2}, {"GasName", "Ö2"}, {"Alarm_Type", -131}, {"Dates", at("09:16:00")}});
    // Interval trends: every header, with its start, its end and its events.
    QVariantMap gases{{"Dates", at("09:00:00")}, {"Last", at("10:00:00")}};
    // The fifth name is a single blank, which has to count as no name when the events are put into
    // words.
    const char *names[] = {"CH4", "O2", "CO", "H2S", " "};
    const char *units[] = {"%LEL", "vol%", "ppm", "ppm", "C"};
    for (int n = 1; n <= 5; ++n) {
        gases.insert(QStringLiteral("Gas%1Name").arg(n), names[n - 1]);
        gases.insert(QStringLiteral("Gas%1Unit").arg(n), units[n - 1]);
    }
    head(40, LogType::IntervalTrend, gases);
    // An end in 1900 stands for no end: this trend yields a Start row on the 15th and no End row.
    head(41, LogType::IntervalTrend, {{"Dates", at("08:00:00", "2024-03-15")}, {"Last", "1900-01-01 00:00:00"}});
    // Every event stored here belongs to log 40, so its gas names and units come from that head.
    const auto intervalEvent = [](const char *time, const QVariantMap &events) {
        QVariantMap columns = events;
        columns.insert(QStringLiteral("Datetimes"), at(time));
        detail(QStringLiteral("Interval_Event"), 40, columns);
    };
    intervalEvent("09:20:00", {{"Gas1Event", -104}, {"Gas2Event", -103}});                      // the last gas's colour
    // An instrument code such as -170 replaces the whole text: the ALARM already found for gas 1
    // is dropped, gas 4 is not reached, and the cell reads just "CALON".
    intervalEvent("09:21:00", {{"Gas1Event", -104}, {"Gas3Event", -170}, {"Gas4Event", -104}}); // CAL ON stops
    intervalEvent("09:22:00", {{"Gas2Event", -181}});                                           // no name
    intervalEvent("09:23:00", {{"Gas5Event", -104}, {"Gas6Event", -104}}); // gas 5 has no name, 6 never looked at
    // Like the two events before it, this one gives an empty cell, but the row with its time stays
    // in the table.
    intervalEvent("09:24:00", {{"Gas1Event", -101}});
    // Alarm events: gas 15 shows its stored name.
    head(50, LogType::AlarmEvents);
    // Gas 15 again, but an alarm event reads "CO ALARM" where a trouble event would read "Body".
    detail(QStringLiteral("Alarm_Event"), 50,
           {{"GasNo", 15}, {"GasName", "CO"}, {"Alarm_Type", -104}, {"Dates", at("09:25:00")}});
    // Alarm trends: every header; one at midnight.
    head(60, LogType::AlarmTrend, {{"Dates", at("09:30:00")}});
    // At midnight the general date format leaves the time out, so the expected row holds the date
    // alone.
    head(61, LogType::AlarmTrend, {{"Dates", at("00:00:00", "2024-03-15")}});
    // Calibration and bump test: the gases with a first result.
    head(70, LogType::CalibrationHistory);
    // A first result of 0 counts as a result while -101 does not, so the cell lists CH4 and CO and
    // skips O2.
    detail(QStringLiteral("cHistory"), 70,
           {{"Dates", at("09:50:00")},
            {"Gas1Name", "CH4"},
            {"Gas1Unit", "%LEL"},
            {"Gas1Before", 0},
            {"Gas2Name", "O2"},
            {"Gas2Unit", "vol%"},
            {"Gas2Before", -101},
            {"Gas3Name", "CO"},
            {"Gas3Unit", "ppm"},
            {"Gas3Before", 5}});
    head(80, LogType::BumpTest);
    detail(QStringLiteral("Bump"), 80,
           {{"Dates", at("09:55:00")}, {"Gas2Name", "O2"}, {"Gas2Unit", "vol%"}, {"Gas2Before", 20.9}});
    // Snapshots: the first row of every snap log that has one.
    for (const qint32 seqNo : {90, 91, 92})
        head(seqNo, LogType::SnapLog);
    // Stored before the 11:00:00 snapshot of the same log but later in time. The table shows the
    // one of 11:00:00, so "first" goes by the date and not by the order of storing.
    detail(QStringLiteral("SnapShot"), 90,
           {{"Dates", at("11:30:00")}, {"Gas1Name", "CH4"}, {"Gas1Unit", "%LEL"}, {"Gas1Enable", 1}, {"Gas1val", 99}});
    // Gas 3 is left out because it is not enabled. Gas 2 is enabled and its -101 is printed as a
    // plain number, unlike in the calibration column.
    detail(QStringLiteral("SnapShot"), 90,
           {{"Dates", at("11:00:00")},
            {"Gas1Name", "CH4"},
            {"Gas1Unit", "%LEL"},
            {"Gas1Enable", 1},
            {"Gas1val", 12.5},
            {"Gas2Name", "O2"},
            {"Gas2Unit", "vol%"},
            {"Gas2Enable", 1},
            {"Gas2val", -101},
            {"Gas3Name", "CO"},
            {"Gas3Unit", "ppm"},
            {"Gas3Enable", 0},
            {"Gas3val", 3}});
    // The comma in the gas name forces quotes around the field in the CSV file. Log 91 gets no
    // snapshot and must yield no row.
    detail(
        QStringLiteral("SnapShot"), 92,
        {{"Dates", at("12:00:00")}, {"Gas1Name", "H2,S"}, {"Gas1Unit", "ppm"}, {"Gas1Enable", 1}, {"Gas1val", 0.25}});
    // Kinds the page does not show, and another instrument.
    head(95, LogType::BarHole);
    head(96, LogType::SensorChangeHistory);
    head(99, LogType::PowerEvents, {}, QStringLiteral("SN02"));
    detail(QStringLiteral("Power_Event"), 99, {{"Dates", at("09:00:00")}, {"Power_Type", 1}});
}

// Interval trends and snap logs of two instruments, stored out of the order of their SeqNo, their
// events and snapshots stored interleaved from log to log; a trend without events, one without an
// end, a snap log without a snapshot and one with two, and an event whose log is not stored.
void storeManyTrends()
{
    // Gas 1 differs from trend to trend, so an event put under the wrong log shows a wrong name.
    // Gas 2 is H2S in all of them.
    const auto trend = [](qint32 seqNo, const char *start, const QVariant &last, const char *gas1, const char *unit1,
                          const QString &serial) {
        head(seqNo, LogType::IntervalTrend,
             {{"Dates", at(start)},
              {"Last", last},
              {"Gas1Name", gas1},
              {"Gas1Unit", unit1},
              {"Gas2Name", "H2S"},
              {"Gas2Unit", "ppm"}},
             serial);
    };
    trend(203, "10:00:00", at("10:30:00"), "CO", "ppm", kSerial);
    trend(201, "09:00:00", at("09:30:00"), "CH4", "%LEL", kSerial);
    // Runs from 09:10 to 09:20, inside trend 201 of the other instrument (09:00 to 09:30). Its
    // event at 09:12 would land in the wrong table if events were matched by time.
    trend(204, "09:10:00", at("09:20:00"), "NH3", "ppm", QStringLiteral("SN02"));
    trend(202, "09:40:00", "1900-01-01 00:00:00", "O2", "vol%", kSerial);
    const auto event = [](qint32 relNo, const char *time, const QVariantMap &codes) {
        QVariantMap columns = codes;
        columns.insert(QStringLiteral("Datetimes"), at(time));
        detail(QStringLiteral("Interval_Event"), relNo, columns);
    };
    event(203, "10:10:00", {{"Gas1Event", -104}});
    event(201, "09:05:00", {{"Gas1Event", -104}});
    event(204, "09:12:00", {{"Gas1Event", -104}});
    // Stored after the 10:10 event of the same log, with a row of another log between them, so
    // neither the order nor the grouping of the stored rows can be relied on.
    event(203, "10:05:00", {{"Gas2Event", -103}});
    event(201, "09:05:00", {{"Gas1Event", -103}}); // the same time: WARNING before ALARM
    event(999, "09:06:00", {{"Gas1Event", -104}}); // no log of it is stored
    event(201, "09:01:00", {{"Gas1Event", -104}, {"Gas2Event", -103}});
    const auto snapshot = [](qint32 relNo, const char *time, double value) {
        detail(QStringLiteral("SnapShot"), relNo,
               {{"Dates", at(time)}, {"Gas1Name", "CH4"}, {"Gas1Unit", "%LEL"}, {"Gas1Enable", 1}, {"Gas1val", value}});
    };
    // Log 302 gets no snapshot and yields no row. Log 301 gets two, the later one stored first, so
    // the value 1 of 12:00 is expected and the 2 of 12:30 is not.
    for (const qint32 seqNo : {301, 302, 300})
        head(seqNo, LogType::SnapLog);
    head(303, LogType::SnapLog, {}, QStringLiteral("SN02"));
    snapshot(301, "12:30:00", 2);
    snapshot(303, "12:10:00", 4);
    snapshot(300, "13:00:00", 3);
    snapshot(301, "12:00:00", 1);
}

} // namespace

class tst_TimePage : public QObject
{
    Q_OBJECT

private slots:
    void init() { g_detailSeqNo = 0; }
    void instrumentEventCodes_data();
    void instrumentEventCodes();
    void goldenTimeCsv_data();
    void goldenTimeCsv();
    void cellColours();
    void eventsOfManyTrendsAndSnapLogs_data();
    void eventsOfManyTrendsAndSnapLogs();
    void manyEventsFillInSteps();
    void serialListOnEveryOpening();
    void hiddenColumnsStayAcrossRefills();
    void noStoredLog();
    void unreadableDatabaseIsReported();
    void tableNotReadIsNotExported();
    void exportAsksForTheFile_data();
    void exportAsksForTheFile();
    void failedSaveKeepsTheOldFile_data();
    void failedSaveKeepsTheOldFile();
};

void tst_TimePage::instrumentEventCodes_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("instrument");
    // The codes form short runs and single values: -182 to -180, -172 to -170, -109 and -108, and
    // -168, -158 and -150 alone. The false cases below include the neighbours just outside, such
    // as -183 and -179, so a range drawn one too wide is caught.
    for (const int code : {-182, -181, -180, -172, -171, -170, -168, -158, -150, -109, -108})
        QTest::addRow("%d", code) << code << true;
    for (const int code : {-183, -179, -173, -169, -149, -110, -107, -104, -101, 0})
        QTest::addRow("%d", code) << code << false;
}

void tst_TimePage::instrumentEventCodes()
{
    QFETCH(int, code);
    QTEST(timetable::IsInstrumentEventCode(code), "instrument");
}

void tst_TimePage::goldenTimeCsv_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("golden");
    // Both texts describe the same 23 events. Rows with equal times are part of the expectation:
    // at 10:05:00 OFF comes before ON although ON was stored first, and at 9:00:00 Start comes
    // before ON.
    QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates) << QStringLiteral(R"csv(
No,Date Time,Power Event,Trouble Event,Interval Trend,Alarm Event,Alarm Trend,Calibration,Bump Test,Setting Event,Snap
1,,,,,,,,,Change,
2,3/14/2024 8:59:59 AM,ON,,,,,,,,
3,3/14/2024 9:00:00 AM,,,Start,,,,,,
4,3/14/2024 9:00:00 AM,ON,,,,,,,,
5,3/14/2024 9:05:00 AM,,,,,,,,Change,
6,3/14/2024 9:15:00 AM,,Body Fail(PUMP),,,,,,,
7,3/14/2024 9:16:00 AM,,Ö2 Fail(Span),,,,,,,
8,3/14/2024 9:20:00 AM,,,CH4(%LEL) ALARM;O2(vol%) WARNING,,,,,,
9,3/14/2024 9:21:00 AM,,,CALON,,,,,,
10,3/14/2024 9:22:00 AM,,,,,,,,,
11,3/14/2024 9:23:00 AM,,,,,,,,,
12,3/14/2024 9:24:00 AM,,,,,,,,,
13,3/14/2024 9:25:00 AM,,,,CO ALARM,,,,,
14,3/14/2024 9:30:00 AM,,,,,Trend,,,,
15,3/14/2024 9:50:00 AM,,,,,,CH4(%LEL);CO(ppm),,,
16,3/14/2024 9:55:00 AM,,,,,,,O2(vol%),,
17,3/14/2024 10:00:00 AM,,,End,,,,,,
18,3/14/2024 10:05:00 AM,OFF,,,,,,,,
19,3/14/2024 10:05:00 AM,ON,,,,,,,,
20,3/14/2024 11:00:00 AM,,,,,,,,,CH4(12.5%LEL);O2(-101vol%)
21,3/14/2024 12:00:00 PM,,,,,,,,,"H2,S(0.25ppm)"
22,3/15/2024,,,,,Trend,,,,
23,3/15/2024 8:00:00 AM,,,Start,,,,,,
)csv");
    // The separator stays a comma in German as well, so a value with a decimal comma, such as
    // 12,5, makes the field need quotes that the English text does without.
    QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany) << QStringLiteral(R"csv(
No,Date Time,Power Event,Trouble Event,Interval Trend,Alarm Event,Alarm Trend,Calibration,Bump Test,Setting Event,Snap
1,,,,,,,,,Change,
2,14.03.2024 08:59:59,ON,,,,,,,,
3,14.03.2024 09:00:00,,,Start,,,,,,
4,14.03.2024 09:00:00,ON,,,,,,,,
5,14.03.2024 09:05:00,,,,,,,,Change,
6,14.03.2024 09:15:00,,Body Fail(PUMP),,,,,,,
7,14.03.2024 09:16:00,,Ö2 Fail(Span),,,,,,,
8,14.03.2024 09:20:00,,,CH4(%LEL) ALARM;O2(vol%) WARNING,,,,,,
9,14.03.2024 09:21:00,,,CALON,,,,,,
10,14.03.2024 09:22:00,,,,,,,,,
11,14.03.2024 09:23:00,,,,,,,,,
12,14.03.2024 09:24:00,,,,,,,,,
13,14.03.2024 09:25:00,,,,CO ALARM,,,,,
14,14.03.2024 09:30:00,,,,,Trend,,,,
15,14.03.2024 09:50:00,,,,,,CH4(%LEL);CO(ppm),,,
16,14.03.2024 09:55:00,,,,,,,O2(vol%),,
17,14.03.2024 10:00:00,,,End,,,,,,
18,14.03.2024 10:05:00,OFF,,,,,,,,
19,14.03.2024 10:05:00,ON,,,,,,,,
20,14.03.2024 11:00:00,,,,,,,,,"CH4(12,5%LEL);O2(-101vol%)"
21,14.03.2024 12:00:00,,,,,,,,,"H2,S(0,25ppm)"
22,15.03.2024,,,,,Trend,,,,
23,15.03.2024 08:00:00,,,Start,,,,,,
)csv");
}

// Saves the filled table and compares the file byte for byte with the golden text of the locale.
void tst_TimePage::goldenTimeCsv()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, golden);
    HistoryFixture f;
    // Has to come before the fill, since the dates and numbers in the cells follow the default
    // locale of that moment.
    QLocale::setDefault(locale);
    storeEvents();
    // A column hidden before the first fill is hidden in the table, and saved all the same.
    QTest::mouseClick(f.time().chkItem[8], Qt::LeftButton);
    // Lists the serial numbers and also reads the events of the first one, so no choice in the
    // list is needed before saving.
    f.window.timePage().FillSerialList();
    QCOMPARE(f.time().cmbSerial->currentText(), kSerial);
    QVERIFY(f.time().vfgTimeSummary->ColHidden(timetable::SnapColumn));
    const QString path = f.records.path(QStringLiteral("Time.csv"));
    QVERIFY(f.window.timePage().SaveData(path));
    // The golden text has the line ends of a C++ string, so the expected bytes are rebuilt with
    // CRLF, one after the last line included.
    const QByteArray expected = (goldenLines(golden).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
    const QByteArray written = RecordsFixture::readFile(path);
    const QList<QByteArray> writtenLines = written.split('\n');
    const QList<QByteArray> expectedLines = expected.split('\n');
    // Comparing line by line first makes a failure show the line that differs. The loop stops at
    // the shorter text, so the comparison of the whole below is still needed to catch missing or
    // extra lines.
    for (qsizetype line = 0; line < qMin(writtenLines.size(), expectedLines.size()); ++line)
        QCOMPARE(writtenLines[line], expectedLines[line]);
    QCOMPARE(written, expected);
    QVERIFY(f.script.messages().isEmpty());
}

// Checks colours in the table of storeEvents, whose row numbers are those of the golden CSV text.
// An invalid QColor() means that the cell has no colour of its own.
void tst_TimePage::cellColours()
{
    HistoryFixture f;
    storeEvents();
    f.window.timePage().FillSerialList();
    const FlexGrid &grid = *f.time().vfgTimeSummary;
    const QStringList lines = colourDump(grid).split(QLatin1Char('\n'));
    // Power on: green from Date Time to Snap.
    QCOMPARE(lines[1 + 2], QStringLiteral("2 | {green 3/14/2024 8:59:59 AM} | {green ON} | {green } | {green } | "
                                          "{green } | {green } | {green } | {green } | {green } | {green }"));
    const QList<std::tuple<int, int, QColor>> cells{
        {6, timetable::TroubleColumn, QColor(128, 128, 128)}, // Fail(PUMP)
        {8, timetable::IntervalColumn, QColor(255, 128, 0)},  // the warning of the last gas
        {9, timetable::IntervalColumn, QColor()},             // CAL ON: no colour of its own
        {13, timetable::AlarmEventColumn, QColor(255, 0, 0)}, // ALARM
        {17, timetable::IntervalColumn, QColor()},            // End
        {18, timetable::PowerColumn, QColor()},               // OFF
        {18, timetable::DateTimeColumn, QColor()},
        {2, timetable::NoColumn, QColor()},
    };
    // The message carries row and column, without which a failure inside the loop would not tell
    // which cell it was.
    for (const auto &[row, col, colour] : cells)
        QVERIFY2(grid.CellBackColor(row, col) == colour, qPrintable(QStringLiteral("(%1, %2)").arg(row).arg(col)));
}

void tst_TimePage::eventsOfManyTrendsAndSnapLogs_data()
{
    // Position in the sorted list of serial numbers: the apostrophe sorts before "0", so SN'01 is
    // 0 and SN02 is 1.
    QTest::addColumn<int>("serialIndex");
    QTest::addColumn<QStringList>("rows");
    // Each text is one table row with its eleven cells joined by "|". Trend 202 has no end and
    // yields a Start alone, and the event of log 999 appears under neither serial number.
    QTest::newRow("SN'01") << 0
                           << QStringList{
                                  "1|3/14/2024 9:00:00 AM|||Start||||||",
                                  "2|3/14/2024 9:01:00 AM|||CH4(%LEL) ALARM;H2S(ppm) WARNING||||||",
                                  "3|3/14/2024 9:05:00 AM|||CH4(%LEL) WARNING||||||",
                                  "4|3/14/2024 9:05:00 AM|||CH4(%LEL) ALARM||||||",
                                  "5|3/14/2024 9:30:00 AM|||End||||||",
                                  "6|3/14/2024 9:40:00 AM|||Start||||||",
                                  "7|3/14/2024 10:00:00 AM|||Start||||||",
                                  "8|3/14/2024 10:05:00 AM|||H2S(ppm) WARNING||||||",
                                  "9|3/14/2024 10:10:00 AM|||CO(ppm) ALARM||||||",
                                  "10|3/14/2024 10:30:00 AM|||End||||||",
                                  "11|3/14/2024 12:00:00 PM|||||||||CH4(1%LEL)",
                                  "12|3/14/2024 1:00:00 PM|||||||||CH4(3%LEL)",
                              };
    QTest::newRow("SN02") << 1
                          << QStringList{
                                 "1|3/14/2024 9:10:00 AM|||Start||||||",
                                 "2|3/14/2024 9:12:00 AM|||NH3(ppm) ALARM||||||",
                                 "3|3/14/2024 9:20:00 AM|||End||||||",
                                 "4|3/14/2024 12:10:00 PM|||||||||CH4(4%LEL)",
                             };
}

// Each trend's events under its own gas names, each snap log's first snapshot, of the serial number
// chosen only, however the logs and their rows lie in the database.
void tst_TimePage::eventsOfManyTrendsAndSnapLogs()
{
    QFETCH(int, serialIndex);
    QFETCH(QStringList, rows);
    HistoryFixture f;
    storeManyTrends();
    f.window.timePage().FillSerialList();
    QComboBox &serials = *f.time().cmbSerial;
    // QComboBox sends activated only for a choice made by the user, so setting the index does not
    // refill the table; the signal is sent by hand to play the user's part.
    serials.setCurrentIndex(serialIndex);
    emit serials.activated(serialIndex);
    const FlexGrid &grid = *f.time().vfgTimeSummary;
    QStringList shown;
    for (int row = 1; row < grid.Rows(); ++row)
        shown << rowLine(grid, row);
    QCOMPARE(shown, rows);
    QVERIFY(f.script.messages().isEmpty());
}

// A serial number of more events than a step of the window reads or writes: the page's button reads
// them and fills the table in steps, the window's events passing between them, and the table holds
// every event once, in time order, those stored twice twice.
void tst_TimePage::manyEventsFillInSteps()
{
    // Every hundredth of the 2500 events is stored twice, which makes 25 extra rows and 2525 in
    // all.
    constexpr int kEvents = 2500;
    constexpr int kStoredTwiceEvery = 100;
    HistoryFixture f;
    head(1, LogType::PowerEvents);
    // The events follow at one-minute steps and run past two midnights, so the order has to hold
    // across days.
    const QDateTime first = wallclock::at(QDate(2024, 3, 14), QTime(9, 0, 30));
    QStringList expected;
    const userlocale::GeneralDateFormat dates;
    {
        dao::Database db(Globals::DatabasePath);
        dao::Transaction transaction(db);
        // The values passed to run below must keep this order. RelNo is 1, the SeqNo of the head
        // stored above, and an even k means power on.
        const QStringList columns{"SeqNo", "RelNo", "Dates", "Power_Type"};
        dao::Statement insert = db.prepare(logstore::InsertStatement(QStringLiteral("Power_Event"), columns));
        // Stored from the last to the first, so that the table's order is the page's own.
        for (int k = kEvents - 1; k >= 0; --k) {
            const int times = k % kStoredTwiceEvery == 0 ? 2 : 1;
            for (int copy = 0; copy < times; ++copy)
                insert.run({++g_detailSeqNo, 1, first.addSecs(qint64(k) * 60), k % 2 == 0});
        }
        // Nothing counts as stored until this commit, and the block ends before the page's button
        // is pressed, so the page finds the complete set of rows.
        transaction.commit();
    }
    // Builds the expected rows in ascending time, the reverse of the storing order, with a row
    // repeated wherever k was stored twice.
    for (int k = 0; k < kEvents; ++k) {
        const QString row = dates.text(first.addSecs(qint64(k) * 60))
                            + (k % 2 == 0 ? QStringLiteral("|ON") : QStringLiteral("|OFF"))
                            + QStringLiteral("||||||||");
        expected << row;
        if (k % kStoredTwiceEvery == 0)
            expected << row;
    }
    // Numbers are added last because No counts rows and not events: k = 0 takes numbers 1 and 2, k
    // = 1 takes 3, and k = 100 takes 102 and 103.
    for (qsizetype n = 0; n < expected.size(); ++n)
        expected[n] = QString::number(n + 1) + QLatin1Char('|') + expected[n];

    int passes = 0;
    // A timer with interval 0 fires whenever the event loop gets a turn. The click below is a
    // plain call, so passes can grow only if the page lets events through while it reads and
    // fills.
    QTimer everyPass;
    everyPass.setInterval(0);
    connect(&everyPass, &QTimer::timeout, this, [&passes] { ++passes; });
    everyPass.start();
    f.window.cmdInst_Click(6);
    everyPass.stop();

    // The lower bound leaves the exact size and number of the steps open; it just rules out a fill
    // in one go.
    QVERIFY2(passes >= 4, qPrintable(QStringLiteral("%1 passes").arg(passes)));
    const FlexGrid &grid = *f.time().vfgTimeSummary;
    QStringList shown;
    for (int row = 1; row < grid.Rows(); ++row)
        shown << rowLine(grid, row);
    QCOMPARE(shown, expected);
}

void tst_TimePage::serialListOnEveryOpening()
{
    HistoryFixture f;
    storeEvents();
    // Stored last but first in the list, which is therefore sorted. It has a head and no events,
    // so the table opened with it holds the caption row alone.
    head(100, LogType::PowerEvents, {}, QStringLiteral("AB9"));
    f.window.cmdInst_Click(6);
    QComboBox &serials = *f.time().cmbSerial;
    QCOMPARE(serials.count(), 3);
    QCOMPARE((QStringList{serials.itemText(0), serials.itemText(1), serials.itemText(2)}),
             (QStringList{"AB9", "SN'01", "SN02"}));
    QCOMPARE(f.time().vfgTimeSummary->Rows(), 1);

    // The user's choice fills the table of that serial number.
    serials.setCurrentIndex(2);
    emit serials.activated(2);
    QCOMPARE(rowLine(*f.time().vfgTimeSummary, 1), QStringLiteral("1|3/14/2024 9:00:00 AM|ON||||||||"));
    serials.setCurrentIndex(1);
    emit serials.activated(1);
    // The 23 events of storeEvents and the caption row.
    QCOMPARE(f.time().vfgTimeSummary->Rows(), 24);

    // Opening the page again shows the first serial number again.
    f.window.cmdInst_Click(6);
    // The earlier choice of index 1 is not kept. The count of 3 shows that the list was replaced
    // and not appended to.
    QCOMPARE(serials.currentIndex(), 0);
    QCOMPARE(serials.count(), 3);
    QCOMPARE(f.time().vfgTimeSummary->Rows(), 1);
    QVERIFY(!f.time().isHidden());
}

void tst_TimePage::hiddenColumnsStayAcrossRefills()
{
    HistoryFixture f;
    storeEvents();
    f.window.timePage().FillSerialList();
    FlexGrid &grid = *f.time().vfgTimeSummary;
    // The boxes do not follow the order of the columns: box 0 governs the setting column and box 2
    // the trouble column.
    QTest::mouseClick(f.time().chkItem[0], Qt::LeftButton);
    QTest::mouseClick(f.time().chkItem[2], Qt::LeftButton);
    QVERIFY(grid.ColHidden(timetable::SettingColumn));
    QVERIFY(grid.ColHidden(timetable::TroubleColumn));
    // Row 6 is the trouble event of 9:15, whose text sits in a column hidden just now, so the
    // comparison after the refills also covers hidden text.
    const QString before = rowLine(grid, 6);

    QComboBox &serials = *f.time().cmbSerial;
    // Going to the other serial number and back refills the table twice; the hidden state has to
    // come through both.
    serials.setCurrentIndex(1);
    emit serials.activated(1);
    serials.setCurrentIndex(0);
    emit serials.activated(0);
    QVERIFY(!f.time().chkItem[0]->isChecked());
    QVERIFY(grid.ColHidden(timetable::SettingColumn));
    QVERIFY(grid.ColHidden(timetable::TroubleColumn));
    // Rows, order and numbers are those of the table with every column shown.
    QCOMPARE(rowLine(grid, 6), before);
    QCOMPARE(grid.Rows(), 24);

    QTest::mouseClick(f.time().chkItem[2], Qt::LeftButton);
    QVERIFY(!grid.ColHidden(timetable::TroubleColumn));
    QVERIFY(grid.ColHidden(timetable::SettingColumn));
    // Looks at every column, so one hidden by mistake during the refills is noticed as well.
    for (int col = 0; col < grid.Cols(); ++col)
        QCOMPARE(grid.ColHidden(col), col == timetable::SettingColumn);
}

// An empty database is not an error: the fill counts as read, the export succeeds without a
// message, and the file holds the caption line only.
void tst_TimePage::noStoredLog()
{
    HistoryFixture f;
    f.window.timePage().FillSerialList();
    QCOMPARE(f.time().cmbSerial->count(), 0);
    QCOMPARE(f.time().vfgTimeSummary->Rows(), 1);
    QCOMPARE(f.time().vfgTimeSummary->Cols(), 11);
    const QString path = f.records.path(QStringLiteral("Time.csv"));
    QVERIFY(f.window.timePage().SaveData(path));
    QCOMPARE(RecordsFixture::readFile(path),
             QByteArray("No,Date Time,Power Event,Trouble Event,Interval Trend,Alarm Event,Alarm Trend,Calibration,"
                        "Bump Test,Setting Event,Snap\r\n"));
    QVERIFY(f.script.messages().isEmpty());
}

// A read that fails says what was not shown and why, in one message, and the page stays as it was:
// a serial number chosen goes back to the one whose events the table shows, the table stays, and
// the page button neither changes the list nor shows the page.
void tst_TimePage::unreadableDatabaseIsReported()
{
    HistoryFixture f;
    storeEvents();
    QVERIFY(f.window.timePage().FillSerialList());
    QComboBox &serials = *f.time().cmbSerial;
    serials.setCurrentIndex(1);
    emit serials.activated(1);
    QCOMPARE(serials.currentText(), QStringLiteral("SN02"));
    const FlexGrid &grid = *f.time().vfgTimeSummary;
    // Taken with texts and colours while SN02 is shown; the failed reads below must leave the
    // table equal to it.
    const QString shown = colourDump(grid);
    QCOMPARE(grid.Rows(), 2);
    const bool pageHidden = f.time().isHidden();

    // With this one table renamed the serial numbers can still be listed, but the events of a
    // serial number can no longer be read, so the failure comes in the second stage.
    LogDetailFixture::execute(QStringLiteral("ALTER TABLE Interval_Event RENAME TO Interval_Gone"));
    f.script.clear();
    serials.setCurrentIndex(0);
    emit serials.activated(0);
    QCOMPARE(f.script.messages().size(), 1);
    // As the start names a table the database lacks.
    QVERIFY(f.script.messages().front().text.startsWith(
        QStringLiteral("The events of serial number SN'01 were not shown.\nThe database ")));
    QVERIFY(
        f.script.messages().front().text.contains(QStringLiteral("cannot be used: it has no table Interval_Event.")));
    QCOMPARE(f.script.messages().front().title, QStringLiteral("Data Base Error"));
    // The index had already moved to 0 when the read failed, so the page itself has to put the
    // choice back to match the table.
    QCOMPARE(serials.currentText(), QStringLiteral("SN02"));
    QCOMPARE(colourDump(grid), shown);

    // Opened again, the first serial number's events cannot be read: nothing changes.
    f.script.clear();
    f.window.cmdInst_Click(6);
    QCOMPARE(f.script.messages().size(), 1);
    QVERIFY(f.script.messages().front().text.startsWith(
        QStringLiteral("The events of serial number SN'01 were not shown.\n")));

    // Now the first stage fails too. The message names the serial numbers instead of the events,
    // and the attempt must not create a new, empty database at the old path.
    QFile::remove(Globals::DatabasePath);
    f.script.clear();
    f.window.cmdInst_Click(6);
    QCOMPARE(f.script.messages().size(), 1);
    QVERIFY(f.script.messages().front().text.startsWith(QStringLiteral("The serial numbers were not listed.\n")));
    QVERIFY(!QFile::exists(Globals::DatabasePath));
    QCOMPARE(serials.count(), 2);
    QCOMPARE(serials.currentText(), QStringLiteral("SN02"));
    QCOMPARE(colourDump(grid), shown);
    // The page was filled without its button in this test, so the failed clicks may not have
    // changed whether it is shown.
    QCOMPARE(f.time().isHidden(), pageHidden);
}

// The table on view that was never read from the database is not exported: no file is asked
// for nor written, and the message says so.
void tst_TimePage::tableNotReadIsNotExported()
{
    // The fixture alone does not fill the page; leaving out FillSerialList is what makes this
    // case.
    HistoryFixture f;
    storeEvents();
    Globals::StartFolder = f.records.path(QStringLiteral("Start"));
    QTest::mouseClick(f.time().cmdSave, Qt::LeftButton);
    // requests() covers file dialogs as well as messages, so a single entry of kind Message proves
    // that no file was asked for.
    const QList<dialogs::Request> requests = f.script.requests();
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.front().kind, dialogs::Request::Kind::Message);
    QCOMPARE(requests.front().text,
             QStringLiteral("Nothing was exported: the table shown was not read from the database."));
    QVERIFY(!QFile::exists(Globals::StartFolder + QStringLiteral("/Time.csv")));
}

void tst_TimePage::exportAsksForTheFile_data()
{
    QTest::addColumn<QString>("startFolderEnd");
    QTest::addColumn<QString>("name"); // the file chosen in the start folder; empty: cancelled
    QTest::addColumn<int>("entry");    // the file type chosen; 0: the one offered
    QTest::addColumn<bool>("oldFile"); // the file exists already
    QTest::addColumn<int>("replace");  // the answer to the replace question; 0: not asked
    QTest::addColumn<int>("filterIndex");
    QTest::addColumn<bool>("table"); // the table was written

    QTest::newRow("new file") << ""
                              << "Time.csv" << 0 << false << 0 << 1 << true;
    // The offered path must hold one separator whether or not the start folder ends with one. This
    // case also picks the second file type, which has to show up in FilterIndex.
    QTest::newRow("folder given with its separator") << "/"
                                                     << "Time.csv" << 2 << false << 0 << 2 << true;
    // The file is expected under the very name typed, with no extension added.
    QTest::newRow("name typed without extension") << ""
                                                  << "Events" << 0 << false << 0 << 1 << true;
    QTest::newRow("replace answered Yes") << ""
                                          << "Time.csv" << 0 << true << int(dialogs::Yes) << 1 << true;
    QTest::newRow("replace answered No") << ""
                                         << "Time.csv" << 0 << true << int(dialogs::No) << 1 << false;
    // An old file is there, yet the replace question may not come, since cancelling ends the
    // export first. FilterIndex ends as 0.
    QTest::newRow("cancelled") << ""
                               << "" << 0 << true << 0 << 0 << false;
}

void tst_TimePage::exportAsksForTheFile()
{
    QFETCH(QString, startFolderEnd);
    QFETCH(QString, name);
    QFETCH(int, entry);
    QFETCH(bool, oldFile);
    QFETCH(int, replace);
    QFETCH(bool, table);
    HistoryFixture f;
    // The export is refused for a table that was not read, so the page is filled first; an empty
    // database is enough for that.
    f.window.timePage().FillSerialList();
    const QString folder = f.records.path(QStringLiteral("Start"));
    Globals::StartFolder = folder + startFolderEnd;
    // When cancelled, the path still points to Time.csv, where the old file lies, while the answer
    // given to the dialog is empty.
    const QString path = folder + QLatin1Char('/') + (name.isEmpty() ? QStringLiteral("Time.csv") : name);
    if (oldFile)
        QVERIFY(wholefile::replace(path, "old"));
    f.script.clear();
    const QString answer = name.isEmpty() ? QString() : path;
    // Answers are queued in the order of the questions, the file first and the replacement second.
    // A file type is passed only when the case picks one; otherwise the answer is just the path.
    f.script.answer(entry == 0 ? QVariant(answer) : QVariant(QVariantList{answer, entry}));
    if (replace != 0)
        f.script.answer(replace);
    QTest::mouseClick(f.time().cmdSave, Qt::LeftButton);

    const QList<dialogs::Request> requests = f.script.requests();
    QCOMPARE(requests.size(), replace != 0 ? 2 : 1);
    QCOMPARE(requests.front().kind, dialogs::Request::Kind::SaveFile);
    QCOMPARE(requests.front().text, folder + QStringLiteral("/Time.csv"));
    QCOMPARE(requests.front().filter, QStringLiteral("csv file|*.csv|All|*.*"));
    QCOMPARE(requests.front().filterIndex, 1);
    if (replace != 0) {
        QCOMPARE(requests[1].text, QStringLiteral("File Found. Over Write OK?"));
        QCOMPARE(requests[1].title, QStringLiteral("Override"));
    }
    QTEST(f.window.FilterIndex, "filterIndex");
    const QByteArray contents = RecordsFixture::readFile(path);
    // Both cases that write no table have an old file, and it has to be found with its contents
    // unchanged.
    if (table)
        QVERIFY(contents.startsWith("No,Date Time,"));
    else
        QCOMPARE(contents, QByteArray(oldFile ? "old" : ""));
}

void tst_TimePage::failedSaveKeepsTheOldFile_data()
{
    QTest::addColumn<int>("cause");
    QTest::newRow("full disk") << 0;
    QTest::newRow("read-only folder") << 1;
    QTest::newRow("missing folder") << 2;
}

// Makes SaveData fail in three ways and checks that it returns false, reports once, and leaves a
// file already there as it was.
void tst_TimePage::failedSaveKeepsTheOldFile()
{
    QFETCH(int, cause);
    HistoryFixture f;
    storeEvents();
    f.window.timePage().FillSerialList();
    const QString folder = f.records.path(QStringLiteral("Out"));
    QVERIFY(QDir().mkpath(folder));
    const QString path =
        cause == 2 ? folder + QStringLiteral("/missing/Time.csv") : folder + QStringLiteral("/Time.csv");
    if (cause != 2)
        QVERIFY(wholefile::replace(path, "old"));
    // Starts as true, so the check below can pass only if SaveData itself returned false.
    bool saved = true;
    if (cause == 0) {
        // The caption line alone is longer than 64 bytes, so the write cannot be completed. The
        // limit is set up inside the block, apart from the checks that follow.
        const FileSizeLimit diskFull(64);
        saved = f.window.timePage().SaveData(path);
    } else if (cause == 1) {
        const ReadOnlyFolder readOnly(folder);
        saved = f.window.timePage().SaveData(path);
    } else {
        saved = f.window.timePage().SaveData(path);
    }
    QVERIFY(!saved);
    const QList<dialogs::Request> messages = f.script.messages();
    QCOMPARE(messages.size(), 1);
    QVERIFY(messages.front().text.startsWith(QStringLiteral("Export Failed.\n") + path + QLatin1Char('\n')));
    // The text has to go on after the path and its line end, so a reason for the failure must be
    // given, whatever its wording.
    QVERIFY(messages.front().text.size() > QStringLiteral("Export Failed.\n").size() + path.size() + 1);
    QCOMPARE(messages.front().title, QStringLiteral("Export"));
    // For the missing folder no file was written beforehand, so there is nothing to compare.
    if (cause != 2)
        QCOMPARE(RecordsFixture::readFile(path), QByteArray("old"));
}

KV_TEST_MAIN(tst_TimePage)
#include "tst_timepage.moc"
