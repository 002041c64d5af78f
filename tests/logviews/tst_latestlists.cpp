/*
 * Checks the two lists of the latest calibration and bump test of each instrument: what each view
 * shows and colours, printing, and deleting from the menu. A test builds its own HistoryFixture,
 * stores rows in cLatestHist or cLatestBumpHist, and then checks a view option, which fills the
 * grid from the database. Dialog answers and passwords are queued before the command that asks for
 * them, and the messages shown are read back from the script. The expected views depend on the
 * fixture's clock, 24 March 2024 at 10:00.
 */
#include "HistoryFixture.h"

#include "core/DataAccess.h"
#include "core/Globals.h"
#include "core/TextResources.h"
#include "support/FileSizeLimit.h"
#include "support/OtherProgram.h"
#include "support/TestMain.h"

#include <QDir>
#include <QPushButton>
#include <QtTest>

#include <optional>

namespace {

// Table names, also used by latestRow to choose between the two sets of columns.
const QString kCalibrations = QStringLiteral("cLatestHist");
const QString kBumpTests = QStringLiteral("cLatestBumpHist");

QString gas(int channel, const char *suffix)
{
    // Gives column names such as "Gas2Point" for channel 2 and "Point".
    return QStringLiteral("Gas%1%2").arg(channel).arg(QLatin1String(suffix));
}

// One gas channel of a latest row: name, enabled, date and the values of the table.
struct Channel
{
    // The fields are QVariants because Null is a case of its own: a missing date, name or value
    // shows differently from a stored one.
    QVariant name;
    QVariant enabled;
    QVariant date;
    QVariantList values; // calibration: Before, After, AutoCal; bump test: Result, Concentration
    QVariant point;
};

QVariantMap latestRow(const QString &table, const QVariantMap &identity, const QList<Channel> &channels)
{
    // The two tables name their value and date columns differently. Anything other than the bump
    // test table is treated as calibration.
    const bool bump = table == kBumpTests;
    const QStringList valueSuffixes =
        bump ? QStringList{"Result", "Concentration"} : QStringList{"Before", "After", "AutoCal"};
    // Starting from the identity lets a caller add further columns to it, as the first calibration
    // row does with a fifth gas name.
    QVariantMap row = identity;
    for (int k = 0; k < channels.size(); ++k) {
        const Channel &channel = channels[k];
        // Columns count channels from 1, the list from 0.
        const int n = k + 1;
        row.insert(gas(n, "Name"), channel.name);
        row.insert(gas(n, "Enable"), channel.enabled);
        row.insert(gas(n, bump ? "BumpDate" : "CalDate"), channel.date);
        row.insert(gas(n, "Point"), channel.point);
        // value(v) gives an invalid QVariant past the end of the list, so a channel written with
        // {} still gets its columns, without values in them.
        for (int v = 0; v < valueSuffixes.size(); ++v)
            row.insert(gas(n, valueSuffixes[v].toLatin1().constData()), channel.values.value(v));
    }
    return row;
}

const QVariant kNull;

// Four instruments, written on 20 and 15 March 2024, 1 November 2023 and at no known time.
void storeCalibrations()
{
    // Limit of 30 days. CH4 falls due on 31 March, 7 days after the clock; O2 was due on 2 March;
    // H2S is switched off though it has a date; CO is on but has no date. The fifth gas appears in
    // none of the expected views.
    HistoryFixture::insertLatest(kCalibrations, latestRow(kCalibrations,
                                                          {{"SerialNo", "SN0001"},
                                                           {"UserID", "OP1"},
                                                           {"StationID", "ST-A"},
                                                           {"WriteDates", "2024-03-20 09:00:00"},
                                                           {"CalLimit", 30},
                                                           {"Gas5Name", "TMP"}},
                                                          {{"CH4", 1, "2024-03-01 00:00:00", {48, 50, 50}, 0},
                                                           {"O2", 1, "2024-02-01 00:00:00", {20.5, 20.9, 20.9}, 1},
                                                           {"H2S", 0, "2024-02-01 00:00:00", {24, 25, 25}, 1},
                                                           {"CO", 1, kNull, {kNull, 50, 50}, 0}}));
    // An empty user and a blank station both show as 16 dashes. -101 is a mark for no data and
    // shows as dashes. With 180 days from 1 January, CH4 has 97 days left on 24 March.
    HistoryFixture::insertLatest(kCalibrations, latestRow(kCalibrations,
                                                          {{"SerialNo", "SN0002"},
                                                           {"UserID", ""},
                                                           {"StationID", "  "},
                                                           {"WriteDates", "2024-03-15 08:30:00"},
                                                           {"CalLimit", 180}},
                                                          {{"CH4", 1, "2024-01-01 00:00:00", {-101, 50, 50}, 0},
                                                           {kNull, 0, kNull, {}, kNull},
                                                           {kNull, 0, kNull, {}, kNull},
                                                           {kNull, 0, kNull, {}, kNull}}));
    // The blanks around the serial number are not shown. HCN is dated one day after the clock and
    // counts as due now, while the 1999 date of NH3 shows as an empty cell. CO is switched off, so
    // its date and values give dashes.
    HistoryFixture::insertLatest(kCalibrations, latestRow(kCalibrations,
                                                          {{"SerialNo", " SN0003 "},
                                                           {"UserID", "OP2"},
                                                           {"StationID", "ST-B"},
                                                           {"WriteDates", "2023-11-01 12:00:00"},
                                                           {"CalLimit", 30}},
                                                          {{"HCN", 1, "2024-03-25 00:00:00", {9.5, 10, 10}, 1},
                                                           {"NH3", 1, "1999-05-01 00:00:00", {1.234, 1.5, kNull}, 2},
                                                           {"CO", 0, "2024-03-01 00:00:00", {1, 2, 3}, 0},
                                                           {"H2S", 0, kNull, {}, 1}}));
    // With no limit there is no due date: the calibration date shows without colour and the days
    // stay empty. The Null write date puts this row last.
    HistoryFixture::insertLatest(kCalibrations, latestRow(kCalibrations,
                                                          {{"SerialNo", "SN0004"},
                                                           {"UserID", "OP1"},
                                                           {"StationID", "ST-A"},
                                                           {"WriteDates", kNull},
                                                           {"CalLimit", kNull}},
                                                          {{"CH4", 1, "2024-01-01 00:00:00", {48, 50, 50}, kNull},
                                                           {"O2", 0, kNull, {}, 1},
                                                           {"H2S", 0, kNull, {}, 1},
                                                           {"CO", 0, kNull, {}, 0}}));
}

// What the lists show for an empty or Null user or station. An empty serial number gets 20 dashes.
const QString kDashes16(16, QLatin1Char('-'));

} // namespace

// There is no shared fixture member. Each test function creates its own, so it can store rows, set
// the activation flag or check options in the order its case needs.
class tst_LatestLists : public QObject
{
    Q_OBJECT

private slots:
    void calibrationViews_data();
    void calibrationViews();
    void bumpTestViews_data();
    void bumpTestViews();
    void everyColumnNull();
    void emptyTablesAndTheBumpFrame();
    void unreadableDatabaseIsReported_data();
    void unreadableDatabaseIsReported();
    void viewChoiceBeforeTheFirstActivation();
    void printHandsTheListOver();
    void listNotReadIsNotPrinted_data();
    void listNotReadIsNotPrinted();
    void fullOptionOffersNoMenu();
    void deleteRemovesTheInstrumentOfTheClickedRow_data();
    void deleteRemovesTheInstrumentOfTheClickedRow();
    void deleteAsksFirst_data();
    void deleteAsksFirst();
    void deleteOfARowGoneMeanwhile();
    void failedDeleteKeepsEveryRow_data();
    void failedDeleteKeepsEveryRow();
    void deleteWhileAnotherProgramHoldsTheDatabase_data();
    void deleteWhileAnotherProgramHoldsTheDatabase();
    void dataOpenForLookingIsNotDeleted();
};

// Rows are ordered by write date, newest first, and the gas captions are those of the first
// instrument: the third instrument's HCN stands under CH4.
void tst_LatestLists::calibrationViews_data()
{
    QTest::addColumn<int>("view");
    QTest::addColumn<QString>("golden");
    // The dump starts with rows x columns, the heading included. Time Limit keeps the rows with
    // something marked, here instruments 1 and 3, and they keep their numbers from the whole list.
    QTest::addColumn<int>("currentRow");
    QTest::addColumn<int>("currentCol");

    // The clock stands at 24 March 2024 10:00, LimitDays 7.
    QTest::newRow("Time Limit") << 0 << QStringLiteral(R"(
3x9
No. | SerialNo | UserID | StationID | CH4 | O2 | H2S | CO | Last Download
1 | SN0001 | OP1 | ST-A | 3/1/2024 | {red 2/1/2024} | ----- |  | 3/20/2024 9:00:00 AM
3 | SN0003 | OP2 | ST-B | {red 3/25/2024} |  | ----- | ----- | {pink 11/1/2023 12:00:00 PM}
)") << 2 << 8;
    // Lists all four instruments. A write date of 1 November 2023, 144 days before the clock, is
    // pink, while 15 March is not. The current cell ends on the last row and column.
    QTest::newRow("Calibration Date") << 1 << QStringLiteral(R"(
5x9
No. | SerialNo | UserID | StationID | CH4 | O2 | H2S | CO | Last Download
1 | SN0001 | OP1 | ST-A | 3/1/2024 | {red 2/1/2024} | ----- |  | 3/20/2024 9:00:00 AM
2 | SN0002 | ---------------- | ---------------- | 1/1/2024 | ----- | ----- | ----- | 3/15/2024 8:30:00 AM
3 | SN0003 | OP2 | ST-B | {red 3/25/2024} |  | ----- | ----- | {pink 11/1/2023 12:00:00 PM}
4 | SN0004 | OP1 | ST-A | 1/1/2024 | ----- | ----- | ----- | 
)") << 4 << 8;
    // 21 rows are the heading and four blocks of five: four channels and a blank line. The current
    // row is 19, the last channel, as row 20 is the closing blank line. The decimals follow each
    // channel's point: 1.234 with 2 gives 1.23, and a Null point counts as 0.
    QTest::newRow("Full Option") << 2 << QStringLiteral(R"(
21x9
No. | SerialNo | UserID | StationID | Gas | Before | After | A.Cal. | Cal.Due(Days)
1 | SN0001 | OP1 | ST-A | CH4 | 48 | 50 | 50 | Remaining 7 Day
 |  |  |  | O2 | 20.5 | 20.9 | 20.9 | {red Now}
 |  |  |  | H2S | ----- | ----- | ----- | -----
 |  |  |  | CO | ----- | 50 | 50 | 
 |  |  |  |  |  |  |  | 
2 | SN0002 | ---------------- | ---------------- | CH4 | ----- | 50 | 50 | Remaining 97 Day
 |  |  |  |  | ----- | ----- | ----- | -----
 |  |  |  |  | ----- | ----- | ----- | -----
 |  |  |  |  | ----- | ----- | ----- | -----
 |  |  |  |  |  |  |  | 
3 | SN0003 | OP2 | ST-B | HCN | 9.5 | 10.0 | 10.0 | {red Now}
 |  |  |  | NH3 | 1.23 | 1.50 | ----- | 
 |  |  |  | CO | ----- | ----- | ----- | -----
 |  |  |  | H2S | ----- | ----- | ----- | -----
 |  |  |  |  |  |  |  | 
4 | SN0004 | OP1 | ST-A | CH4 | 48 | 50 | 50 | 
 |  |  |  | O2 | ----- | ----- | ----- | -----
 |  |  |  | H2S | ----- | ----- | ----- | -----
 |  |  |  | CO | ----- | ----- | ----- | -----
 |  |  |  |  |  |  |  | 
)") << 19 << 8;
}

void tst_LatestLists::calibrationViews()
{
    QFETCH(int, view);
    QFETCH(QString, golden);
    HistoryFixture f;
    storeCalibrations();
    // Checking the option fills the list, so the rows have to be stored before it.
    f.history().optHistory[std::size_t(view)]->setChecked(true);
    FlexGrid &grid = *f.history().vfgHistory;
    COMPARE_DUMP(colourDump(grid), golden);
    QTEST(grid.Row(), "currentRow");
    QTEST(grid.Col(), "currentCol");
    QVERIFY(!grid.selectionModel()->hasSelection()); // which would hide the marks of that row
    QVERIFY(f.script.messages().isEmpty());
    // Full Option is the one view that cannot be printed.
    QCOMPARE(f.history().cmdLastCal->isEnabled(), view != 2);
}

// Same clock as the calibration views, with a limit of 30 days. 20 March leaves 26 days and stays
// plain. 29 February leaves 6 and turns orange, being under the 7 days of LimitDays; the
// calibration list leaves exactly 7 unmarked.
void tst_LatestLists::bumpTestViews_data()
{
    QTest::addColumn<int>("view");
    QTest::addColumn<QString>("golden");

    QTest::newRow("Time Limit") << 0 << QStringLiteral(R"(
2x9
No. | SerialNo | UserID | StationID | CH4 | O2 | CO | H2S | Last Download
2 | SN0002 | OP1 | ST-A | {orange 2/29/2024} | 3/20/2024 | ----- | ----- | 
)");
    // An enabled channel without a date is an empty cell, a disabled one shows dashes. The Null
    // write date leaves the last cell empty.
    QTest::newRow("Bump Test Date") << 1 << QStringLiteral(R"(
3x9
No. | SerialNo | UserID | StationID | CH4 | O2 | CO | H2S | Last Download
1 | SN0001 | OP1 | ST-A | 3/20/2024 |  | ----- | ----- | 3/20/2024 9:00:00 AM
2 | SN0002 | OP1 | ST-A | {orange 2/29/2024} | 3/20/2024 | ----- | ----- | 
)");
    // Two blocks of five and the heading make 11 rows. -102 shows as NORMAL and -104 as ALARM,
    // while 20.5 is an ordinary reading and shows as a number.
    QTest::newRow("Full Option") << 2 << QStringLiteral(R"(
11x8
No. | SerialNo | UserID | StationID | Gas | Test Result | Concentration | Bump Test Due(Days)
1 | SN0001 | OP1 | ST-A | CH4 | NORMAL | 50 | Remaining 26 Day
 |  |  |  | O2 | ----- | 20.9 | 
 |  |  |  | CO | ----- | ----- | -----
 |  |  |  | H2S | ----- | ----- | -----
 |  |  |  |  |  |  | 
2 | SN0002 | OP1 | ST-A | CH4 | ALARM | 50 | {orange Remaining 6 Day}
 |  |  |  | O2 | 20.5 | 20.9 | Remaining 26 Day
 |  |  |  | CO | ----- | ----- | -----
 |  |  |  | H2S | ----- | ----- | -----
 |  |  |  |  |  |  | 
)");
}

void tst_LatestLists::bumpTestViews()
{
    QFETCH(int, view);
    QFETCH(QString, golden);
    HistoryFixture f;
    // serial is a plain character pointer here, so the comparisons below turn it into a QString
    // first. Comparing the pointers would compare addresses and not texts.
    for (const auto &[serial, written, date] :
         {std::tuple{"SN0001", QVariant("2024-03-20 09:00:00"), QVariant("2024-03-20 00:00:00")},
          std::tuple{"SN0002", QVariant(), QVariant("2024-02-29 00:00:00")}}) {
        HistoryFixture::insertLatest(kBumpTests,
                                     latestRow(kBumpTests,
                                               {{"SerialNo", serial},
                                                {"UserID", "OP1"},
                                                {"StationID", "ST-A"},
                                                {"WriteDates", written},
                                                {"BumpLimit", 30}},
                                               {{"CH4", 1, date, {QString(serial) == "SN0001" ? -102 : -104, 50}, 0},
                                                {"O2",
                                                 1,
                                                 QString(serial) == "SN0001" ? kNull : QVariant("2024-03-20 00:00:00"),
                                                 {QString(serial) == "SN0001" ? kNull : QVariant(20.5), 20.9},
                                                 1},
                                                {"CO", 0, kNull, {}, 0},
                                                {"H2S", 0, kNull, {}, 1}}));
    }
    f.history().optBumpHistory[std::size_t(view)]->setChecked(true);
    COMPARE_DUMP(colourDump(*f.history().vfgBumpHistory), golden);
    QCOMPARE(f.history().cmdLastBump->isEnabled(), view != 2);
    // With rows in the table the page must not treat the bump test list as missing.
    QVERIFY(!f.window.historyPage().noBumpHistory());
}

void tst_LatestLists::everyColumnNull()
{
    HistoryFixture f;
    // Stores a row with no column given, to prove that Null in each place is shown and not
    // reported as an error.
    HistoryFixture::insertLatest(kCalibrations, {});
    // Time Limit drops the row, as nothing in it can be due. The date view shows it, with 20
    // dashes for the serial number and 16 for each id, and dashes for the four channels, which
    // count as switched off.
    for (const auto &[view, golden] :
         {std::pair{0, QStringLiteral("1x9\nNo. | SerialNo | UserID | StationID |  |  |  |  | Last Download")},
          {1, QStringLiteral("2x9\nNo. | SerialNo | UserID | StationID |  |  |  |  | "
                             "Last Download\n1 | --------------------")
                  + QStringLiteral(" | %1 | %1 | ----- | ----- | ----- | ----- | ").arg(kDashes16)},
          {2, QString()}}) {
        f.history().optHistory[std::size_t(view)]->setChecked(true);
        const FlexGrid &grid = *f.history().vfgHistory;
        if (view == 2) {
            // The heading and one block of five. The first channel's line is enough here: its gas
            // name is empty and the values are dashes.
            QCOMPARE(grid.Rows(), 6);
            QCOMPARE(rowLine(grid, 1),
                     QStringLiteral("1|--------------------|%1|%1||-----|-----|-----|-----").arg(kDashes16));
        } else {
            QCOMPARE(colourDump(grid), golden);
        }
    }
    QVERIFY(f.script.messages().isEmpty());
}

void tst_LatestLists::emptyTablesAndTheBumpFrame()
{
    HistoryFixture f;
    f.history().optHistory[1]->setChecked(true);
    f.history().optBumpHistory[1]->setChecked(true);
    // Checking the calibration option has already filled its list once and told of it. Those
    // messages are dropped so that the button's own can be counted.
    f.script.clear();
    f.window.cmdInst_Click(3);
    // Only the calibration list tells that it has no data, at every fill.
    QCOMPARE(f.messageTexts(), QStringList{QStringLiteral("Calibration data not found.")});
    QCOMPARE(f.script.messages().front().title, QStringLiteral("Data not found"));
    QCOMPARE(f.script.messages().front().icon, dialogs::Icon::Critical);
    // Without rows the date view loses even its captions: one row of nine empty cells.
    QCOMPARE(colourDump(*f.history().vfgHistory), QStringLiteral("1x9\n |  |  |  |  |  |  |  | "));
    // The bump test list tells of its missing data by hiding its frame and not by a message.
    QVERIFY(f.window.historyPage().noBumpHistory());
    QVERIFY(f.history().fraMenu42->isHidden());

    f.history().optHistory[2]->setChecked(true);
    // The script was not cleared since the button, so the second message is the one from this
    // fill.
    QCOMPARE(f.messageTexts().size(), 2);
    // Full Option keeps its captions when there are no rows, unlike the date view above.
    QCOMPARE(rowLine(*f.history().vfgHistory, 0),
             QStringLiteral("No.|SerialNo|UserID|StationID|Gas|Before|After|A.Cal.|Cal.Due(Days)"));
    QCOMPARE(f.history().vfgHistory->Rows(), 1);

    // Once the bump-test table has rows, its frame is back.
    HistoryFixture::insertLatest(kBumpTests, {{"SerialNo", "SN0001"}, {"WriteDates", "2024-03-20 09:00:00"}});
    // The frame follows the table at each fill, so the same button brings it back.
    f.window.cmdInst_Click(3);
    QVERIFY(!f.window.historyPage().noBumpHistory());
    QVERIFY(!f.history().fraMenu42->isHidden());
    QCOMPARE(f.history().vfgBumpHistory->Rows(), 2);
}

// The three ways a user can have the lists read again: a direct refill, another view, and the
// button of the page.
enum class ListCommand { Refill, ViewChoice, PageButton };

void tst_LatestLists::unreadableDatabaseIsReported_data()
{
    QTest::addColumn<ListCommand>("command");
    QTest::addColumn<QString>("undone"); // the first line of the one message
    QTest::newRow("refill") << ListCommand::Refill << QStringLiteral("The latest calibration list was not shown.");
    QTest::newRow("view chosen") << ListCommand::ViewChoice
                                 << QStringLiteral("The latest calibration list was not shown.");
    // The button reads both lists, so its message names both. It is still a single message.
    QTest::newRow("page button") << ListCommand::PageButton
                                 << QStringLiteral("The latest calibration and bump test lists were not shown.");
}

// A list that cannot be read says what was not shown and why, in one message, and stays as it was:
// its rows, its view option and the page on view.
void tst_LatestLists::unreadableDatabaseIsReported()
{
    QFETCH(ListCommand, command);
    QFETCH(QString, undone);
    HistoryFixture f;
    // The table is still empty at this point, so this fill leaves a message behind. The script is
    // cleared further down.
    f.history().optHistory[1]->setChecked(true);
    storeCalibrations();
    // The rows were stored after the option was checked, so they need a refill to show: the
    // heading and four instruments.
    QVERIFY(f.window.historyPage().FillLatestCalList());
    QCOMPARE(f.history().vfgHistory->Rows(), 5);
    // Taken before the table is renamed, to compare with what is left on view after the failed
    // read.
    const QString shown = colourDump(*f.history().vfgHistory);
    const bool pageHidden = f.history().isHidden();
    // Renaming the table makes the next read fail while the database file itself stays readable.
    LogDetailFixture::execute(QStringLiteral("ALTER TABLE cLatestHist RENAME TO cLatestHistGone"));
    f.script.clear();
    switch (command) {
    case ListCommand::Refill: QVERIFY(!f.window.historyPage().FillLatestCalList()); break;
    // The click has already moved the option by the time the read fails, so the page has to set it
    // back to the date view. The checks at the end look for that.
    case ListCommand::ViewChoice: f.history().optHistory[2]->setChecked(true); break;
    case ListCommand::PageButton: f.window.cmdInst_Click(3); break;
    }
    const QList<dialogs::Request> messages = f.script.messages();
    QCOMPARE(messages.size(), 1);
    // As the start names a table the database lacks.
    QVERIFY2(messages.front().text.startsWith(undone + QStringLiteral("\nThe database ")),
             qPrintable(messages.front().text));
    QVERIFY(messages.front().text.contains(QStringLiteral("cannot be used: it has no table cLatestHist.")));
    QCOMPARE(messages.front().title, QStringLiteral("Data Base Error"));
    QCOMPARE(colourDump(*f.history().vfgHistory), shown);
    QVERIFY(f.history().optHistory[1]->isChecked());
    // The button stays enabled because the view is again one that can be printed. Had Full Option
    // been kept, it would be disabled.
    QVERIFY(f.history().cmdLastCal->isEnabled());
    QCOMPARE(f.history().isHidden(), pageHidden);
}

void tst_LatestLists::viewChoiceBeforeTheFirstActivation()
{
    HistoryFixture f;
    storeCalibrations();
    // While this flag is set, choosing a view switches the print button but does not read the
    // list. The first cell stays empty in both views, where a fill would have written "No." there.
    f.window.FirstActivation = true;
    f.history().optHistory[2]->setChecked(true);
    QVERIFY(!f.history().cmdLastCal->isEnabled());
    QCOMPARE(f.history().vfgHistory->TextMatrix(0, 0), QString());
    f.history().optHistory[0]->setChecked(true);
    QVERIFY(f.history().cmdLastCal->isEnabled());
    QCOMPARE(f.history().vfgHistory->TextMatrix(0, 0), QString());
}

void tst_LatestLists::printHandsTheListOver()
{
    HistoryFixture f;
    f.history().optBumpHistory[1]->setChecked(true);
    // Fills both lists from empty tables, which leaves each grid with a heading row to print.
    f.window.cmdInst_Click(3);
    QCOMPARE(f.messageTexts(), QStringList{QStringLiteral("Calibration data not found.")});
    // The empty lists still print their heading rows.
    QTest::mouseClick(f.history().cmdLastCal, Qt::LeftButton);
    QTest::mouseClick(f.history().cmdLastBump, Qt::LeftButton);
    QCOMPARE(f.printed.size(), 2);
    // The jobs arrive in the order of the clicks. Each carries its own log type and a pointer to
    // the grid on view, not a copy of its texts.
    QCOMPARE(f.printed[0].PrintType, qint16(0));
    QCOMPARE(f.printed[0].DataType, LogType::LastCalibration);
    QCOMPARE(f.printed[0].grid, f.history().vfgHistory);
    QCOMPARE(f.printed[1].PrintType, qint16(0));
    QCOMPARE(f.printed[1].DataType, LogType::LastBumpTest);
    QCOMPARE(f.printed[1].grid, f.history().vfgBumpHistory);

    f.history().optHistory[2]->setChecked(true);
    QTest::mouseClick(f.history().cmdLastCal, Qt::LeftButton);
    // Full Option has disabled the button, so the click does nothing and the count stays at the
    // two jobs from before.
    QCOMPARE(f.printed.size(), 2);
}

void tst_LatestLists::listNotReadIsNotPrinted_data()
{
    // Whether a list was read at all before the print button is clicked. It decides between
    // silence and a message.
    QTest::addColumn<bool>("readOnce");
    QTest::addColumn<QStringList>("told");
    // A grid without rows prints nothing, as the list print always did.
    QTest::newRow("never read") << false << QStringList();
    QTest::newRow("read, then another view chosen before the first activation")
        << true << QStringList{QStringLiteral("Nothing was printed: the list shown was not read from the database.")};
}

// A list on view that was not read from the database for its view prints nothing, and says so.
void tst_LatestLists::listNotReadIsNotPrinted()
{
    QFETCH(bool, readOnce);
    HistoryFixture f;
    storeCalibrations();
    if (readOnce) {
        f.history().optHistory[1]->setChecked(true);
        // Sets up a grid that no longer fits its option: it holds the rows of the date view, and
        // with the flag set the switch to Time Limit does not read the list again. Printing it
        // would put the wrong view on paper.
        f.window.FirstActivation = true;
        f.history().optHistory[0]->setChecked(true);
    }
    // Drops what the set-up may have told, so that the messages compared are those of the print
    // click.
    f.script.clear();
    QTest::mouseClick(f.history().cmdLastCal, Qt::LeftButton);
    QCOMPARE(f.printed.size(), 0);
    QTEST(f.messageTexts(), "told");
}

void tst_LatestLists::fullOptionOffersNoMenu()
{
    HistoryFixture f;
    storeCalibrations();
    f.history().optHistory[2]->setChecked(true);
    // In Full Option one instrument spans five rows, and a right click there must not open the
    // delete menu.
    HistoryFixture::rightClick(*f.history().vfgHistory, 1, 1);
    QVERIFY(!f.history().mnuHistDels->isVisible());

    f.history().optHistory[1]->setChecked(true);
    HistoryFixture::rightClick(*f.history().vfgHistory, 2, 1);
    QVERIFY(f.history().mnuHistDels->isVisible());
    // The menu is closed by hand so that it does not stay open over the checks that follow.
    f.history().mnuHistDels->hide();
    QCOMPARE(f.history().vfgHistory->Row(), 2);
    // The row the menu acts on shows as selected.
    const QModelIndexList selected = f.history().vfgHistory->selectionModel()->selectedIndexes();
    // Nine columns, so one whole row and nothing else is selected. The current row alone would not
    // show the user which instrument is meant.
    QCOMPARE(selected.size(), 9);
    QVERIFY(std::all_of(selected.cbegin(), selected.cend(), [](const QModelIndex &index) { return index.row() == 2; }));
}

void tst_LatestLists::deleteRemovesTheInstrumentOfTheClickedRow_data()
{
    QTest::addColumn<int>("clickedRow");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QStringList>("left");

    // Rows by WriteDates: SN0001/OP1/ST-A, SN0001/OP1/ST-B, SN0001/OP2/ST-A, SN0002 with empty ids,
    // O'HARA/O'NEIL, SN0003 with Null ids.
    QTest::newRow("a user's two stations")
        << 2 << QStringLiteral("Delete History : SerialNo=SN0001")
        << QStringList{"SN0001/OP2/ST-A", "SN0002//", "O'HARA/O'NEIL/ST-A", "SN0003//"};
    // The cells show dashes, but the stored ids are empty. The deletion has to find the row by
    // what is stored, not by the text on view.
    QTest::newRow("ids shown as dashes") << 4 << QStringLiteral("Delete History : SerialNo=SN0002")
                                         << QStringList{"SN0001/OP1/ST-A", "SN0001/OP1/ST-B", "SN0001/OP2/ST-A",
                                                        "O'HARA/O'NEIL/ST-A", "SN0003//"};
    // The apostrophes are in both the serial number and the user, and would break a statement that
    // had them pasted into its text.
    QTest::newRow("apostrophes") << 5 << QStringLiteral("Delete History : SerialNo=O'HARA")
                                 << QStringList{"SN0001/OP1/ST-A", "SN0001/OP1/ST-B", "SN0001/OP2/ST-A", "SN0002//",
                                                "SN0003//"};
    // Null is not equal to anything in SQL, not even to Null, so a plain comparison of the ids
    // would delete nothing here.
    QTest::newRow("Null ids") << 6 << QStringLiteral("Delete History : SerialNo=SN0003")
                              << QStringList{"SN0001/OP1/ST-A", "SN0001/OP1/ST-B", "SN0001/OP2/ST-A", "SN0002//",
                                             "O'HARA/O'NEIL/ST-A"};
}

void tst_LatestLists::deleteRemovesTheInstrumentOfTheClickedRow()
{
    QFETCH(int, clickedRow);
    QFETCH(QStringList, left);
    HistoryFixture f;
    const QList<QVariantList> rows{{"SN0001", "OP1", "ST-A"},    {"SN0001", "OP1", "ST-B"},
                                   {"SN0001", "OP2", "ST-A"},    {"SN0002", "", ""},
                                   {"O'HARA", "O'NEIL", "ST-A"}, {"SN0003", QVariant(), QVariant()}};
    // The write dates run from 25 March for the first down to 20 March for the sixth, so list
    // entry k shows as grid row k + 1.
    for (int k = 0; k < rows.size(); ++k) {
        const QVariantMap identity{{"SerialNo", rows[k][0]},
                                   {"UserID", rows[k][1]},
                                   {"StationID", rows[k][2]},
                                   {"WriteDates", QStringLiteral("2024-03-2%1 09:00:00").arg(5 - k)}};
        HistoryFixture::insertLatest(kCalibrations, identity);
        // The bump test table gets the same identities, to prove at the end that deleting from one
        // list leaves the other alone.
        HistoryFixture::insertLatest(kBumpTests, identity);
    }
    f.history().optHistory[1]->setChecked(true);
    FlexGrid &grid = *f.history().vfgHistory;
    // The current cell is put on another row first. The deletion has to follow the right click and
    // not an earlier choice.
    grid.setCurrentCell(1, 1);
    HistoryFixture::rightClick(grid, clickedRow, 2);
    QVERIFY(f.history().mnuHistDels->isVisible());
    f.history().mnuHistDels->hide();
    f.script.clear();
    // Password and answer are queued first, because the question is asked and answered while
    // trigger is still running. The letter case of the password does not matter: deleteAsksFirst
    // gets through with a capital.
    HistoryFixture::answerPassword({QStringLiteral("secret")});
    f.script.answer(dialogs::Yes);
    f.history().mnuHistDel->trigger();

    const QList<dialogs::Request> messages = f.script.messages();
    // One message, the question itself. A successful deletion says nothing more.
    QCOMPARE(messages.size(), 1);
    QTEST(messages.front().text, "question");
    QCOMPARE(messages.front().title, QStringLiteral("Delete History"));
    QCOMPARE(messages.front().buttons, dialogs::Buttons::YesNo);
    // Builds each grid row as serial/user/station with the dashes taken out, so that empty and
    // Null ids both read as "SN0002//" does and can be compared with the expected list.
    QStringList shown;
    for (int row = 1; row < grid.Rows(); ++row)
        shown << QStringList{grid.TextMatrix(row, 1), grid.TextMatrix(row, 2), grid.TextMatrix(row, 3)}
                     .join(QLatin1Char('/'))
                     .replace(kDashes16, QString())
                     .replace(QStringLiteral("--------------------"), QString());
    QCOMPARE(shown, left);
    // The grid was right; this makes sure that the table agrees with it and the rows were not
    // merely hidden.
    QCOMPARE(HistoryFixture::rowCount(kCalibrations), left.size());
    QCOMPARE(HistoryFixture::rowCount(kBumpTests), rows.size());
}

void tst_LatestLists::deleteAsksFirst_data()
{
    // Passwords are handed over one per prompt. An empty list means that the dialog is closed
    // without an entry.
    QTest::addColumn<QStringList>("passwords");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("messages");

    const QString question = QStringLiteral("Delete Bump History : SerialNo=SN0001");
    // A wrong password is told and asked for again. The empty second entry ends it without another
    // message, and the question about deleting is not reached, so the queued Yes goes unused.
    QTest::newRow("wrong password, then none")
        << QStringList{"wrong", ""} << int(dialogs::Yes) << QStringList{"Incorrect Password Entered"};
    QTest::newRow("password dialog closed") << QStringList() << int(dialogs::Yes) << QStringList();
    // The password is accepted and the question is shown, but No must leave the row.
    QTest::newRow("answered No") << QStringList{"Secret"} << int(dialogs::No) << QStringList{question};
}

void tst_LatestLists::deleteAsksFirst()
{
    QFETCH(QStringList, passwords);
    QFETCH(int, answer);
    HistoryFixture f;
    HistoryFixture::insertLatest(kBumpTests, {{"SerialNo", "SN0001"}, {"UserID", "OP1"}});
    // setChecked acts only on a change of state. Going through the first option makes the second a
    // real change, which fills the list.
    f.history().optBumpHistory[0]->setChecked(true);
    f.history().optBumpHistory[1]->setChecked(true);
    // A click on the number column opens the menu as well.
    HistoryFixture::rightClick(*f.history().vfgBumpHistory, 1, 0);
    f.history().mnuBumpHistDels->hide();
    f.script.clear();
    HistoryFixture::answerPassword(passwords);
    f.script.answer(answer);
    f.history().mnuBumpHistDel->trigger();
    QTEST(f.messageTexts(), "messages");
    // In each of the three cases the row is still in the table and on view.
    QCOMPARE(HistoryFixture::rowCount(kBumpTests), 1);
    QCOMPARE(f.history().vfgBumpHistory->Rows(), 2);
}

void tst_LatestLists::deleteOfARowGoneMeanwhile()
{
    HistoryFixture f;
    HistoryFixture::insertLatest(kCalibrations, {{"SerialNo", "SN0001"}, {"WriteDates", "2024-03-20 09:00:00"}});
    HistoryFixture::insertLatest(kCalibrations, {{"SerialNo", "SN0002"}, {"WriteDates", "2024-03-19 09:00:00"}});
    f.history().optHistory[1]->setChecked(true);
    HistoryFixture::rightClick(*f.history().vfgHistory, 1, 1);
    f.history().mnuHistDels->hide();
    // Removes the row behind the back of the list, which still shows it and still has it chosen
    // for the menu.
    LogDetailFixture::execute(QStringLiteral("DELETE FROM cLatestHist WHERE SerialNo = 'SN0001'"));
    f.script.clear();
    HistoryFixture::answerPassword({QStringLiteral("Secret")});
    f.script.answer(dialogs::Yes);
    f.history().mnuHistDel->trigger();
    // The question is still asked, since the list cannot know. The deletion then finds no row and
    // says so.
    QCOMPARE(f.messageTexts(), (QStringList{"Delete History : SerialNo=SN0001", "Data not found."}));
    QCOMPARE(HistoryFixture::rowCount(kCalibrations), 1);
    // The list was read again after the message: the row that is gone has left it and SN0002 has
    // moved up to row 1.
    QCOMPARE(f.history().vfgHistory->Rows(), 2);
    QCOMPARE(f.history().vfgHistory->TextMatrix(1, 1), QStringLiteral("SN0002"));
}

void tst_LatestLists::failedDeleteKeepsEveryRow_data()
{
    QTest::addColumn<bool>("fullDisk");
    QTest::addColumn<QString>("cause"); // in the second line of the message
    // The cause is the text raised by the trigger in one case, and in the other the system's
    // message for a file that would pass its size limit.
    QTest::newRow("statement refused") << false << QStringLiteral("kept by test");
    QTest::newRow("full disk") << true << QStringLiteral("File too large");
}

// A deletion that fails deletes nothing, says so first and then why, and leaves the list as it was.
void tst_LatestLists::failedDeleteKeepsEveryRow()
{
    QFETCH(bool, fullDisk);
    QFETCH(QString, cause);
    HistoryFixture f;
    // Same serial number and no user in both rows, so one deletion covers the two stations.
    HistoryFixture::insertLatest(kCalibrations, {{"SerialNo", "SN0001"}, {"StationID", "ST-A"}});
    HistoryFixture::insertLatest(kCalibrations, {{"SerialNo", "SN0001"}, {"StationID", "ST-B"}});
    // The second row's delete fails after the first was deleted: the transaction keeps both.
    LogDetailFixture::execute(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON cLatestHist WHEN "
                                             "old.StationID = 'ST-B' AND %1 BEGIN SELECT RAISE(ABORT, 'kept by test'); "
                                             "END")
                                  .arg(fullDisk ? 0 : 1));
    // The trigger compares against 0 or 1. With 0 its condition is false, so in the full disk case
    // the failure comes from the file limit alone.
    f.history().optHistory[1]->setChecked(true);
    const QString shown = colourDump(*f.history().vfgHistory);
    {
        // Lives just as long as the block, so the limit is lifted again before the database is
        // read for the checks.
        std::optional<FileSizeLimit> diskFull;
        if (fullDisk)
            diskFull.emplace(64);
        f.deleteCalibrationRow(1);
    }
    const QList<dialogs::Request> messages = f.script.messages();
    // The question first, then the failure.
    QCOMPARE(messages.size(), 2);
    QVERIFY2(messages[1].text.startsWith(QStringLiteral("Nothing was deleted.\n")), qPrintable(messages[1].text));
    QVERIFY2(messages[1].text.contains(cause), qPrintable(messages[1].text));
    QCOMPARE(messages[1].title, QStringLiteral("Data Base Error"));
    // Both rows count: had the first delete been kept without the second, one would be left.
    QCOMPARE(HistoryFixture::rowCount(kCalibrations), 2);
    QCOMPARE(colourDump(*f.history().vfgHistory), shown);
}

void tst_LatestLists::deleteWhileAnotherProgramHoldsTheDatabase_data()
{
    QTest::addColumn<OtherProgram::Hold>("hold");
    // One data row for another program that is writing and one for a program that is reading.
    // Either hold keeps the deletion from being stored.
    OtherProgram::addRows({OtherProgram::Hold::Write, OtherProgram::Hold::Read});
}

// A delete while another program holds the database deletes nothing and says why; asked again once
// the other program has let go, it deletes.
void tst_LatestLists::deleteWhileAnotherProgramHoldsTheDatabase()
{
    QFETCH(OtherProgram::Hold, hold);
    HistoryFixture f;
    HistoryFixture::insertLatest(kCalibrations, {{"SerialNo", "SN0001"}});
    f.history().optHistory[1]->setChecked(true);
    const QString shown = colourDump(*f.history().vfgHistory);
    {
        // The other program holds the database until the end of this block, so the deletion inside
        // it meets the hold and the one after it does not.
        const OtherProgram other(Globals::DatabasePath, hold);
        f.deleteCalibrationRow(1);
    }
    const QList<dialogs::Request> messages = f.script.messages();
    QCOMPARE(messages.size(), 2);
    QCOMPARE(messages[1].title, QStringLiteral("Data Base Error"));
    // What was not done, then the reason with the path of the database. The path is written with
    // the separators of the platform, as the message shows it.
    QCOMPARE(messages[1].text, modMain::LoadText(5831) + QLatin1Char('\n')
                                   + modMain::LoadText(306, {QDir::toNativeSeparators(Globals::DatabasePath)}));
    QCOMPARE(HistoryFixture::rowCount(kCalibrations), 1);
    QCOMPARE(colourDump(*f.history().vfgHistory), shown);

    // Nothing is left over from the failed attempt: the same command now goes through. The second
    // message comes from the refill, which finds the table empty.
    f.deleteCalibrationRow(1);
    QCOMPARE(f.messageTexts(), (QStringList{"Delete History : SerialNo=SN0001", "Calibration data not found."}));
    QCOMPARE(HistoryFixture::rowCount(kCalibrations), 0);
}

void tst_LatestLists::dataOpenForLookingIsNotDeleted()
{
    HistoryFixture f;
    HistoryFixture::insertLatest(kCalibrations, {{"SerialNo", "SN0001"}});
    f.history().optHistory[1]->setChecked(true);
    HistoryFixture::rightClick(*f.history().vfgHistory, 1, 1);
    f.history().mnuHistDels->hide();
    f.script.clear();
    // Puts data access in the state where the database may be read but not changed, with the
    // reason that the message has to repeat.
    dataaccess::SetLookOnly(QStringLiteral("KVDorin.LCK: Read-only file system"));
    // The state is global and would stop later tests from writing. The guard resets it on each way
    // out, including the early return of a failed check.
    const auto writable = qScopeGuard([] { dataaccess::SetWritable(); });
    f.history().mnuHistDel->trigger();
    // Told why, and no password asked for.
    const QStringList told = f.messageTexts();
    // No password was queued and no question appears: the refusal comes before both.
    QCOMPARE(told.size(), 1);
    QVERIFY2(told.front().endsWith(
                 QStringLiteral("can only be looked at: KVDorin.LCK: Read-only file system\r\nNothing is stored.")),
             qPrintable(told.front()));
    QCOMPARE(HistoryFixture::rowCount(kCalibrations), 1);
    QCOMPARE(f.history().vfgHistory->Rows(), 2);
}

KV_TEST_MAIN(tst_LatestLists)
#include "tst_latestlists.moc"
