// The text export of the other logs: calibration histories and bump tests, alarm, trouble and
// power events, setting changes, the sensor change history, snap logs, benzene-select logs and
// leak checks.

#include "BrowseFixture.h"
#include "platform/WallClock.h"

#include "logviews/SensorHistoryTable.h"
#include "pages/DataExport.h"
#include "records/SettingChangeDecoder.h"
#include "support/TestMain.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QtTest>

#include <optional>

using namespace browsetest;

namespace {

// A channel value that the snap log prints as "-----". In the second leak check it also takes that
// channel's column out of the export.
constexpr float kNoReading = -118;
using Lines = QList<QStringList>;

// The format exportText uses when a test names none. Tests that cut a line with section(',')
// depend on its comma.
const dataexport::ExportFormat kComma{QStringLiteral(","), false};
// compareExport expects this format to give the same text as kComma, so for the kinds compared
// there it has to bring the same separator and add no column.
const dataexport::ExportFormat kUnitsApart = dataexport::FileTypeFormat(dataexport::kUnitColumnsFileType);

// Joins the cells as they are, without quoting, so an expected cell must not hold the separator.
// The last line ends in a line break too, as the export's does.
QString textOf(const Lines &lines, const QString &separator = QStringLiteral(","))
{
    QString text;
    for (const QStringList &cells : lines)
        text += cells.join(separator) + QStringLiteral("\r\n");
    return text;
}

// The head of the exports read from the database: title, identity, last download, empty line.
Lines storedHead(const QString &title)
{
    // The dates are written year first, unlike those in the data view; settingChanges therefore
    // builds its own head. The closing line of one empty cell becomes a bare line break, the mark
    // tableLines searches for.
    return {{"KV-Dorin Data Sample (" + title + ")"},
            {"Serial No.", "A1234"},
            {"Station ID", "ST01"},
            {"User ID", "USER01"},
            {"Last Download", "2024/03/14 09:05:07"},
            {""}};
}

// The head of the snapshot exports: the power-on span of storePowerSpan and the serial number.
Lines snapshotHead(const QString &title)
{
    // The span runs from at(0) to one hour later. There are no station, user or download lines
    // here: in the snapshot exports user and station stand in each reading's own line.
    return {{"KV-Dorin Data Sample (" + title + ")"},
            {"Property", "Value"},
            {"Sampling Date/Time", "2024/03/14 09:05:07 - 2024/03/14 10:05:07"},
            {"Serial No.", "A1234"},
            {""}};
}

} // namespace

// Most tests store rows, open the log through the fixture and compare its export with a text built
// from Lines. The class is declared in a .cpp file, so its moc output has to be included at the
// end.
class tst_LogExports : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again before each of its data rows, so no
    // rows or messages carry over from one case to the next.
    void init() { m_fixture.emplace(); }
    void cleanup() { m_fixture.reset(); }

    void calibrationHistory();
    void bumpTest();
    void emptyHistories_data();
    void emptyHistories();
    void gasEvents_data();
    void gasEvents();
    void powerEvents();
    void eventLogWithoutRows();
    void headRowGone_data();
    void headRowGone();
    void beyond16Bits();
    void settingChanges();
    void sensorHistory();
    void sensorHistoryWithoutItsTable();
    void snapLog();
    void emptySnapshotLogs_data();
    void emptySnapshotLogs();
    void benzeneSelect();
    void benzeneChannel_data();
    void benzeneChannel();
    void leakCheck();
    void leakColumns_data();
    void leakColumns();
    void noExportForOtherKinds_data();
    void noExportForOtherKinds();

private:
    // A QVERIFY that fails in a helper returns from the helper only. The test is marked as failed,
    // but by default its remaining lines still run.
    void show(LogType types, qint32 seqNo = 1) { QVERIFY(m_fixture->show(types, seqNo)); }
    // Call it before show with the same SeqNo: the identity lines of the export are read from this
    // row.
    void storeHead(LogType types, qint32 seqNo = 1) { insertRow(QStringLiteral("Log_Head"), logHead(seqNo, types)); }
    QString exportText(const dataexport::ExportFormat &format = kComma) { return m_fixture->exportText(format); }
    // The export compared line by line, then whole; the units apart change nothing of these kinds.
    void compareExport(const QString &expected)
    {
        // Comparing the lists first makes a failure name the first line that differs; the whole
        // text would be hard to read in a report.
        const QString text = exportText();
        QCOMPARE(text.split(QStringLiteral("\r\n")), expected.split(QStringLiteral("\r\n")));
        QCOMPARE(text, expected);
        QCOMPARE(exportText(kUnitsApart), text);
        // Covers opening the log as well as both exports: a message box from either fails the
        // test.
        QVERIFY(m_fixture->messages().isEmpty());
    }
    // The lines after the first empty line.
    QStringList tableLines()
    {
        // Index 0 is the column heading and index 1 the first row. The text ends in a line break,
        // so the last element is empty. If there were no empty line, indexOf would give -1 and
        // mid(0) the whole text.
        const QStringList lines = exportText().split(QStringLiteral("\r\n"));
        return lines.mid(lines.indexOf(QString()) + 1);
    }

    // Optional so that init and cleanup can build and destroy the fixture around each case, and a
    // test can replace it halfway.
    std::optional<BrowseFixture> m_fixture;
};

// ---------------------------------------------------------------- histories

void tst_LogExports::calibrationHistory()
{
    // Gas1LoFlag turns the Before cell of channel 1 from "2 %LEL" into "2.00 ppm" and leaves its
    // After cell in %LEL. An After value of 26 is above the 25.0 full scale of channel 2 and reads
    // "OVER".
    QVariantMap newer = historyEntry(9, wallclock::at(QDate(2024, 4, 2)));
    newer.insert(QStringLiteral("Gas1LoFlag"), 1);
    newer.insert(QStringLiteral("Gas2After"), 26);
    // The older entry is passed first and must come out second. Each entry takes three lines, of
    // which only the first carries the number and the date.
    QVERIFY(m_fixture->showHistory(LogType::CalibrationHistory, {historyEntry(7, at(0)), newer}));
    const QStringList gases{"CH4(100%LEL)", "O2(25.0vol%)", "CO(500ppm)", "H2S(100.0ppm)"};
    compareExport(textOf(storedHead("Cal. History")
                         + Lines{
                             {"No", "Date/Time", "", "Ch1", "Ch2", "Ch3", "Ch4"},
                             QStringList{"1", "2024/04/02 00:00:00", "Gas"} + gases,
                             {"", "", "Before", "2.00 ppm", "20.9 vol%", "1 ppm", "0.0 ppm"},
                             {"", "", "After", "50 %LEL", "OVER", "250 ppm", "25.0 ppm"},
                             QStringList{"2", "2024/03/14 09:05:07", "Gas"} + gases,
                             {"", "", "Before", "2 %LEL", "20.9 vol%", "1 ppm", "0.0 ppm"},
                             {"", "", "After", "50 %LEL", "20.8 vol%", "250 ppm", "25.0 ppm"},
                         }));
}

// A bump test's results carry their unit; a bare number (a gas stored without a unit) gets " %LEL"
// when the gas has a ratio, else a blank.
void tst_LogExports::bumpTest()
{
    // Judge 2 prints "PASS", 1 "FAIL" and 0 "-----".
    QVariantMap row = historyEntry(4, at(0));
    row.insert(QStringLiteral("Gas1Judge"), 2);
    row.insert(QStringLiteral("Gas2Judge"), 1);
    row.insert(QStringLiteral("Gas3Judge"), 0);
    // Gases 2 and 3 differ in their ratio. A bare number already ends in a blank, so "20.9 " plus
    // " %LEL" shows two blanks and "1 " plus a blank ends in two. The concentrations get no such
    // addition and keep one blank, so the blanks in the expected cells count.
    row.insert(QStringLiteral("Gas2Unit"), QStringLiteral(""));
    row.insert(QStringLiteral("Gas2Ratio"), 1);
    row.insert(QStringLiteral("Gas3Unit"), QStringLiteral(""));
    row.insert(QStringLiteral("Gas3Ratio"), 0);
    // This value prints as "*****" in the result line; the concentration of the same gas is still
    // shown.
    row.insert(QStringLiteral("Gas4Before"), -121);
    QVERIFY(m_fixture->showHistory(LogType::BumpTest, {row}));
    compareExport(
        textOf(storedHead("Bump Test")
               + Lines{
                   {"No", "Date/Time", "", "Ch1", "Ch2", "Ch3", "Ch4"},
                   {"1", "2024/03/14 09:05:07", "Gas", "CH4(100%LEL)", "O2(25.0)", "CO(500)", "H2S(100.0ppm)"},
                   {"", "", "Test Result", "2 %LEL", "20.9  %LEL", "1  ", "*****"},
                   {"", "", "Concentration", "50 %LEL", "20.8 ", "250 ", "25.0 ppm"},
                   {"", "", "Judge", "PASS", "FAIL", "-----", "-----"},
               }));
}

void tst_LogExports::emptyHistories_data()
{
    QTest::addColumn<LogType>("types");
    QTest::addColumn<QString>("title");
    QTest::newRow("calibration history") << LogType::CalibrationHistory << "Cal. History";
    QTest::newRow("bump test") << LogType::BumpTest << "Bump Test";
}

// With no entries the export still succeeds and ends at its heading, which keeps all four channel
// columns.
void tst_LogExports::emptyHistories()
{
    QFETCH(LogType, types);
    QFETCH(QString, title);
    QVERIFY(m_fixture->showHistory(types, {}));
    compareExport(textOf(storedHead(title) + Lines{{"No", "Date/Time", "", "Ch1", "Ch2", "Ch3", "Ch4"}}));
}

// ---------------------------------------------------------------- events

void tst_LogExports::gasEvents_data()
{
    // Both kinds are filled by the same helpers, so one test body serves them. They differ in
    // table, title and the heading of the gas column, which for troubles also covers events of the
    // body.
    QTest::addColumn<LogType>("types");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("gasHeading");
    QTest::newRow("alarm events") << LogType::AlarmEvents << "Alarm_Event"
                                  << "Alarm Events"
                                  << "Gas";
    QTest::newRow("trouble events") << LogType::TroubleEvents << "Trouble_Event"
                                    << "Trouble Events"
                                    << "Gas/Body";
}

// Newest first, of equal dates the row stored last first; events by their short names ("CALON"); a
// code without a short name leaves the last cell empty; null fields give empty cells.
void tst_LogExports::gasEvents()
{
    QFETCH(LogType, types);
    QFETCH(QString, table);
    QFETCH(QString, title);
    QFETCH(QString, gasHeading);
    storeHead(types);
    storeGasEvents(table);
    // Stored after the rows of storeGasEvents but dated 45 seconds after 09:05:07, it must land
    // second, between 09:06:07 and 09:05:37. That shows the order comes from the date and not from
    // the order of storing.
    insertGasEvent(table, 6, 1, at(45), 3, QStringLiteral("H2S"), -170);
    // A row without a date sorts last and is still counted, as number 6.
    insertGasEvent(table, 7, 1, QVariant(), QVariant(), QVariant(), QVariant());
    show(types);
    compareExport(textOf(storedHead(title)
                         + Lines{
                             {"No", "Date/Time", gasHeading, "Event"},
                             {"1", "2024/03/14 09:06:07", "Body", "Fail(ALK.)"},
                             {"2", "2024/03/14 09:05:52", "H2S", "CALON"},
                             {"3", "2024/03/14 09:05:37", "O2", "ALARM"},
                             {"4", "2024/03/14 09:05:37", "CO", ""},
                             {"5", "2024/03/14 09:05:07", "CH4", "WARNING"},
                             {"6", "", "", ""},
                         }));
}

// The dates are stored out of order: 0, 600 and 60 seconds give 09:05:07, 09:15:07 and 09:06:07,
// and the export sorts them newest first. A null power state reads "OFF", the same as false.
void tst_LogExports::powerEvents()
{
    storeHead(LogType::PowerEvents);
    insertPowerEvent(1, at(0), true);
    insertPowerEvent(2, at(600), false);
    insertPowerEvent(3, at(60), QVariant());
    show(LogType::PowerEvents);
    compareExport(textOf(storedHead("Power Events")
                         + Lines{
                             {"No", "Date/Time", "Power"},
                             {"1", "2024/03/14 09:15:07", "OFF"},
                             {"2", "2024/03/14 09:06:07", "OFF"},
                             {"3", "2024/03/14 09:05:07", "ON"},
                         }));
}

// The Log_Head row alone is enough for an export: the identity lines and the column heading are
// written, and no message appears.
void tst_LogExports::eventLogWithoutRows()
{
    storeHead(LogType::AlarmEvents);
    show(LogType::AlarmEvents);
    compareExport(textOf(storedHead("Alarm Events") + Lines{{"No", "Date/Time", "Gas", "Event"}}));
}

// A log whose Log_Head row was removed since it was opened: "Data not found", nothing exported.
void tst_LogExports::headRowGone_data()
{
    // Setting changes are not among these kinds, since their export copies what the grids already
    // hold.
    QTest::addColumn<LogType>("types");
    QTest::newRow("alarm events") << LogType::AlarmEvents;
    QTest::newRow("trouble events") << LogType::TroubleEvents;
    QTest::newRow("power events") << LogType::PowerEvents;
    QTest::newRow("sensor history") << LogType::SensorChangeHistory;
}

void tst_LogExports::headRowGone()
{
    QFETCH(LogType, types);
    // Made for each kind, though only the sensor history reads it, so that a missing table cannot
    // be the cause of the failure tested here.
    createSensorHistoryTable();
    storeHead(types);
    // Gives the power log an event of its own: even with rows left to print, the missing head
    // stops the export.
    insertPowerEvent(1, at(0), true);
    show(types);
    {
        // The head is deleted only after show, so the log is open and its type known when the
        // export looks for the row. The block ends the life of this database object before the
        // export runs.
        dao::Database db(Globals::DatabasePath);
        db.execute(QStringLiteral("DELETE FROM Log_Head"));
    }
    // Drops what was recorded while opening, so that the count of messages below concerns the
    // export commands alone.
    m_fixture->script.clear();
    // The export only reports; the Copy command shows it and leaves the clipboard as it was.
    QCOMPARE(exportText(), QStringLiteral("<failed> Data not found"));
    QVERIFY(m_fixture->script.messages().isEmpty());
    // A known text on the clipboard makes a change visible: a failed copy must neither empty nor
    // replace it.
    QGuiApplication::clipboard()->setText(QStringLiteral("copied before"));
    QVERIFY(!dataexport::CopyExport(m_fixture->browse, m_fixture->page, kComma));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("copied before"));
    const QList<dialogs::Request> messages = m_fixture->script.messages();
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.first().text, QStringLiteral("Nothing was exported.\nData not found"));
    QCOMPARE(messages.first().icon, dialogs::Icon::Critical);
    // A failed export must also end its operation, or the program would still count as busy.
    QCOMPARE(Globals::OperationState, Operation::None);
}

// Logs whose SeqNo needs more than 16 bits export as any other.
void tst_LogExports::beyond16Bits()
{
    // 40000 is above 32767, the largest signed 16-bit number, and would wrap to -25536 if it were
    // narrowed on the way. The head or the events would then not be found.
    storeHead(LogType::AlarmEvents, 40000);
    insertGasEvent(QStringLiteral("Alarm_Event"), 1, 40000, at(0), 0, QStringLiteral("CH4"), -103);
    show(LogType::AlarmEvents, 40000);
    QCOMPARE(tableLines().at(1), QStringLiteral("1,2024/03/14 09:05:07,CH4,WARNING"));

    // emplace destroys the first fixture and builds a new one, so the second half starts without
    // the alarm log that used the same SeqNo.
    m_fixture.emplace();
    createSensorHistoryTable();
    storeHead(LogType::SensorChangeHistory, 40000);
    insertSensorChange(1, 40000, at(0), 1, QStringLiteral("CH4"), 100);
    show(LogType::SensorChangeHistory, 40000);
    QCOMPARE(tableLines().at(1), QStringLiteral("1,2024/03/14 09:05:07,1,CH4,100"));
}

// Setting changes are copied from the data view's grids: the summary's four rows, then the table
// with its heading, newest change first, dates as the page shows them.
void tst_LogExports::settingChanges()
{
    storeHead(LogType::SettingChanges);
    // Blocks a and c differ only by the argument {199, 200}, so the newer change lists what that
    // argument alters and the older one what a holds.
    const QString a = settingBlock();
    const QString c = settingBlock({199, 200});
    insertSettingChange(1, at(0), a);
    insertSettingChange(2, at(120), c);
    m_fixture->load(m_fixture->browse.Setting(), 1);
    show(LogType::SettingChanges);

    Lines table{{"No", "Date/Time", "Setting", "Value"}};
    // A change line is a name, a tab and a value. The first section gives the name, and all after
    // the first tab is the value. The heading is already in the table when the size is read, so
    // the first change gets number 1 and the numbering runs on across both dates.
    const auto addChanges = [&table](const QString &date, const QStringList &changeLines) {
        for (const QString &line : changeLines) {
            table << QStringList{QString::number(table.size()), date, line.section(QLatin1Char('\t'), 0, 0),
                                 line.section(QLatin1Char('\t'), 1)};
        }
    };
    addChanges(QStringLiteral("3/14/2024 9:07:07 AM"), settingchange::ChangeLines(a, c));
    // The oldest block has no earlier one to compare with, so its changes are taken against a
    // block of 496 letters F.
    addChanges(QStringLiteral("3/14/2024 9:05:07 AM"), settingchange::ChangeLines(QString(496, QLatin1Char('F')), a));
    // Guards against a comparison that proves little: there must be at least three changes below
    // the heading.
    QVERIFY(table.size() > 3);
    // The same lines as storedHead, but with the download date in the form the page shows, as it
    // is copied from the summary grid.
    const Lines head{{"KV-Dorin Data Sample (Change Setting Events)"},
                     {"Serial No.", "A1234"},
                     {"Station ID", "ST01"},
                     {"User ID", "USER01"},
                     {"Last Download", "3/14/2024 9:05:07 AM"},
                     {""}};
    // textOf does not quote, so this comparison needs a separator that no cell holds.
    const QString tab = QStringLiteral("\t");
    QCOMPARE(exportText({tab, false}), textOf(head + table, tab));

    // A cell that holds the separator is quoted.
    m_fixture->table().setTextMatrix(1, 3, QStringLiteral("1,5"));
    // section from index 3 keeps the rest of the line, including the comma inside the quotes. The
    // value was written into the grid only, so finding it here also shows that the export reads
    // the grid and not the database.
    QCOMPARE(tableLines().at(1).section(QLatin1Char(','), 3), QStringLiteral("\"1,5\""));
}

// ---------------------------------------------------------------- sensor history

void tst_LogExports::sensorHistory()
{
    createSensorHistoryTable();
    storeHead(LogType::SensorChangeHistory);
    // The three changes are stored in the order 2005, 2007, 2006 and must come out newest first.
    insertSensorChange(1, 1, wallclock::at(QDate(2005, 6, 1), QTime(8, 0)), 1, QStringLiteral("CH4"), 100);
    insertSensorChange(2, 1, wallclock::at(QDate(2007, 6, 1), QTime(8, 0)), 2, QStringLiteral("O2"), 25);
    insertSensorChange(3, 1, wallclock::at(QDate(2006, 6, 1)), 3, QStringLiteral("H2"), 0.5);
    insertSensorChange(4, 2, at(0), 4, QStringLiteral("CO"), 500); // another log's
    const QDateTime early = wallclock::at(QDate(2004, 1, 1));
    // This row names neither gas nor full scale, and both cells come out empty. Its date is the
    // earliest, so it stands last.
    insertRow(QStringLiteral("SensorHistory"), {{QStringLiteral("SeqNo"), 5},
                                                {QStringLiteral("RelNo"), 1},
                                                {QStringLiteral("Dates"), early},
                                                {QStringLiteral("SensorNo"), 5}});
    show(LogType::SensorChangeHistory);
    // A date at midnight keeps its time here, "2006/06/01 00:00:00", while the data view shows the
    // bare date.
    compareExport(textOf(storedHead("Sensor History")
                         + Lines{
                             {"No", "Date/Time", "SensorNO", "Gas", "FullScale"},
                             {"1", "2007/06/01 08:00:00", "2", "O2", "25"},
                             {"2", "2006/06/01 00:00:00", "3", "H2", "0.5"},
                             {"3", "2005/06/01 08:00:00", "1", "CH4", "100"},
                             {"4", "2004/01/01 00:00:00", "5", "", ""},
                         }));
}

// The program never creates the SensorHistory table: without it the export ends at its heading.
void tst_LogExports::sensorHistoryWithoutItsTable()
{
    // The head row is present, so unlike in headRowGone the export succeeds and gives no message.
    storeHead(LogType::SensorChangeHistory);
    show(LogType::SensorChangeHistory);
    compareExport(textOf(storedHead("Sensor History") + Lines{{"No", "Date/Time", "SensorNO", "Gas", "FullScale"}}));
}

// ---------------------------------------------------------------- snapshots

void tst_LogExports::snapLog()
{
    // 1200 seconds move the time to 09:25:07. The statuses belong to the four gas channels and the
    // temperature: 2 reads "ALARM", 0 "-----", and 8 | 1 prints the single word "STEL".
    SnapReading second{.seconds = 1200, .statuses = {2, 0, 8 | 1, 0, 2}, .name = QStringLiteral("C3H8")};
    // -6 on channel 0 reads "-OVER" with the reading's own gas name, though the column is still
    // headed CH4. The same -6 is a plain "-6 C" for the temperature. 501 is above 500 and reads
    // "OVER".
    second.values = {-6, 20.9f, 501, kNoReading, -6};
    // Each reading takes two lines, the values and below them the statuses, with the first four
    // cells left empty.
    QVERIFY(m_fixture->showSnapshot(snapHead(1, LogType::SnapLog), {SnapReading{}, second}));
    compareExport(
        textOf(snapshotHead("Snap Log")
               + Lines{
                   {"No", "User ID", "Station ID", "Date/Time", "CH4(100%LEL)", "O2(25.0vol%)", "CO(500ppm)",
                    "H2S(100.0ppm)", "Temperature"},
                   {"1", "U1", "S1", "2024/03/14 09:05:07", "12 %LEL", "20.9 vol%", "5 ppm", "0.5 ppm", "5 C"},
                   {"", "", "", "", "-----", "-----", "-----", "-----", "-----"},
                   {"2", "U2", "S2", "2024/03/14 09:25:07", "-OVER (C3H8)", "20.9 vol%", "OVER", "-----", "-6 C"},
                   {"", "", "", "", "ALARM", "-----", "STEL", "-----", "ALARM"},
               }));
}

// The three kinds share the head and differ in their columns. With no readings the leak check
// shows only channel 0, because its further columns depend on the second reading.
void tst_LogExports::emptySnapshotLogs_data()
{
    QTest::addColumn<LogType>("types");
    QTest::addColumn<QString>("expected");
    QTest::newRow("snap log") << LogType::SnapLog
                              << textOf(snapshotHead("Snap Log")
                                        + Lines{{"No", "User ID", "Station ID", "Date/Time", "CH4(100%LEL)",
                                                 "O2(25.0vol%)", "CO(500ppm)", "H2S(100.0ppm)", "Temperature"}});
    QTest::newRow("benzene select") << LogType::BenzeneSelect
                                    << textOf(snapshotHead("Benzene Select")
                                              + Lines{{"No", "User ID", "Station ID", "Date/Time", "Data",
                                                       "CH4(100%LEL)"}});
    QTest::newRow("leak check") << LogType::LeakCheck
                                << textOf(snapshotHead("Leak Check Snap Log")
                                          + Lines{{"No", "User ID", "Station ID", "", "Date/Time", "CH4(100%LEL)"}});
}

void tst_LogExports::emptySnapshotLogs()
{
    QFETCH(LogType, types);
    QFETCH(QString, expected);
    // Leak checks are stored by a helper of their own; the other two kinds share showSnapshot and
    // differ only in the type given to the head.
    if (types == LogType::LeakCheck)
        QVERIFY(m_fixture->showLeak({}));
    else
        QVERIFY(m_fixture->showSnapshot(snapHead(1, types), {}));
    compareExport(expected);
}

// A benzene-select row reads "Concentration" in mode 4, "STEL" in any other.
void tst_LogExports::benzeneSelect()
{
    // Log 1 is the one opened, yet the reading of log 2 appears as well, and its mode 5 decides
    // the text of its own row. Both of its rows must be stored before showSnapshot opens the log.
    insertRow(QStringLiteral("Log_Head"), snapHead(2, LogType::BenzeneSelect, 5));
    // 120 is above the full scale of 100, so the cell reads "OVER".
    insertSnapReading(11, 2, SnapReading{.seconds = 1200, .values = {120, 0, 0, 0, 0}});
    QVERIFY(m_fixture->showSnapshot(snapHead(1, LogType::BenzeneSelect, 4), {SnapReading{}}));
    compareExport(textOf(snapshotHead("Benzene Select")
                         + Lines{
                             {"No", "User ID", "Station ID", "Date/Time", "Data", "CH4(100%LEL)"},
                             {"1", "U1", "S1", "2024/03/14 09:05:07", "Concentration", "12 %LEL"},
                             {"2", "U11", "S11", "2024/03/14 09:25:07", "STEL", "OVER"},
                         }));
}

// The benzene channel is the first enabled of channels 0 to 3, else the temperature channel.
void tst_LogExports::benzeneChannel_data()
{
    QTest::addColumn<QList<bool>>("enabled"); // channels 0 to 3
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("cell");
    QTest::newRow("first channel") << QList<bool>{true, true, false, false} << "CH4(100%LEL)"
                                   << "12 %LEL";
    // Channel 3 is enabled too, so this row shows that the lowest enabled channel wins.
    QTest::newRow("third channel") << QList<bool>{false, false, true, true} << "CO(500ppm)"
                                   << "5 ppm";
    QTest::newRow("none enabled") << QList<bool>{false, false, false, false} << "Temperature"
                                  << "5 C";
}

void tst_LogExports::benzeneChannel()
{
    QFETCH(QList<bool>, enabled);
    QVariantMap head = snapHead(1, LogType::BenzeneSelect, 4);
    // Sets all four flags, so the result does not depend on which channels snapHead enables.
    for (int channel = 0; channel < 4; ++channel)
        setChannel(head, channel, {{GasChannelInfo::Enable, enabled[channel]}});
    QVERIFY(m_fixture->showSnapshot(head, {SnapReading{}}));
    const QStringList lines = tableLines();
    // Five columns stand before the gas, so section 5 is its caption in the heading and its value
    // in the first row.
    QTEST(lines.at(0).section(QLatin1Char(','), 5), "caption");
    QTEST(lines.at(1).section(QLatin1Char(','), 5), "cell");
}

// ---------------------------------------------------------------- leak checks

void tst_LogExports::leakCheck()
{
    // Channel 0 over the range stored with the reading; a reading stored without a full scale is
    // never over range.
    QVERIFY(m_fixture->showLeak({LeakReading{},
                                 LeakReading{.mode = QStringLiteral("PEAK"), .ch0 = 101, .ch1 = 26, .ch3 = kNoReading},
                                 LeakReading{.ch0 = 150, .full0 = -1}}));
    // The second reading has no value on channel 3, which removes the H2S column for all three.
    // 101 on channel 0 is over 100 and names the range; 26 on channel 1 is over 25.0 and reads
    // just "OVER". The third keeps 150, having no full scale to exceed.
    compareExport(textOf(snapshotHead("Leak Check Snap Log")
                         + Lines{
                             {"No", "User ID", "Station ID", "", "Date/Time", "CH4(100%LEL)", "O2(25.0vol%)"},
                             {"1", "U1", "S1", "BASE", "2024/03/14 09:06:07", "12 %LEL", "20.9 vol%"},
                             {"2", "U2", "S2", "PEAK", "2024/03/14 09:07:07", "OVER (100%LEL)", "OVER"},
                             {"3", "U3", "S3", "BASE", "2024/03/14 09:08:07", "150 %LEL", "20.9 vol%"},
                         }));
}

// The columns after channel 0 by the channel code of the second reading: 0 to 3.
void tst_LogExports::leakColumns_data()
{
    // The code adds 1 for a reading on channel 3 and 2 for one on channel 1, so 3 means both
    // columns, channel 1 first.
    QTest::addColumn<int>("readings");
    QTest::addColumn<float>("ch1");
    QTest::addColumn<float>("ch3");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("line");
    const QString head = QStringLiteral("No,User ID,Station ID,,Date/Time,CH4(100%LEL)");
    const QString line = QStringLiteral("2,U2,S2,BASE,2024/03/14 09:07:07,12 %LEL");
    // Both channels have values, but there is no second reading to take the code from, so it stays
    // 0.
    QTest::newRow("code 0, one reading") << 1 << 20.9f << 1.5f << head
                                         << QStringLiteral("1,U1,S1,BASE,"
                                                           "2024/03/14 09:06:07,12 %LEL");
    QTest::newRow("code 0") << 2 << kNoReading << kNoReading << head << line;
    QTest::newRow("code 1: channel 3") << 2 << kNoReading << 1.5f << head + ",H2S(100.0ppm)" << line + ",1.5 ppm";
    QTest::newRow("code 2: channel 1") << 2 << 20.9f << kNoReading << head + ",O2(25.0vol%)" << line + ",20.9 vol%";
    QTest::newRow("code 3: both") << 2 << 20.9f << 1.5f << head + ",O2(25.0vol%),H2S(100.0ppm)"
                                  << line + ",20.9 vol%,1.5 ppm";
}

void tst_LogExports::leakColumns()
{
    QFETCH(int, readings);
    QFETCH(float, ch1);
    QFETCH(float, ch3);
    QList<LeakReading> leakChecks;
    for (int k = 0; k < readings; ++k)
        leakChecks << LeakReading{.ch1 = ch1, .ch3 = ch3};
    QVERIFY(m_fixture->showLeak(leakChecks));
    const QStringList lines = tableLines();
    QTEST(lines.at(0), "heading");
    QTEST(lines.at(readings), "line");
}

// ---------------------------------------------------------------- other kinds

void tst_LogExports::noExportForOtherKinds_data()
{
    // The column is optional because "nothing selected" is a state of the browser and not a log
    // type.
    QTest::addColumn<std::optional<LogType>>("types");
    QTest::newRow("nothing selected") << std::optional<LogType>();
    QTest::newRow("latest calibrations") << std::optional(LogType::LastCalibration);
    QTest::newRow("latest bump tests") << std::optional(LogType::LastBumpTest);
    QTest::newRow("calibration report") << std::optional(LogType::CalibrationReport);
}

void tst_LogExports::noExportForOtherKinds()
{
    QFETCH(std::optional<LogType>, types);
    // Set directly, without storing or opening a log, so the kind alone decides the outcome.
    m_fixture->browse.Types = types;
    // An empty text, not a "<failed>" one: a kind without an export is no error and shows no
    // message.
    QCOMPARE(exportText(), QString());
    QVERIFY(m_fixture->messages().isEmpty());
}

KV_TEST_MAIN(tst_LogExports)
#include "tst_logexports.moc"
