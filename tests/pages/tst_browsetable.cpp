/*
 * Checks how the data view page fills its table and summary grids from stored logs, and what it
 * leaves in them when a fill is skipped or fails. The helpers at the top write a log's rows, and
 * its trend file where it has one, into the fixture's database; a load then reads the log into its
 * record in the browsed log, and show() fills the page, whose grids the tests read back. Store,
 * load and show have to come in that order. Alarm-event logs are the exception in several tests:
 * they are shown straight after being stored. All state lives in one fixture, built anew for each
 * data row.
 */
#include "logviews/BrowseFixture.h"
#include "platform/WallClock.h"

#include "core/TextResources.h"
#include "logviews/DataViewKinds.h"
#include "logviews/IntervalTrendSummary.h"
#include "records/LogKinds.h"
#include "shell/frmMain.h"
#include "support/TestMain.h"
#include "trendsearch/AlarmTrendSummary.h"

#include <QGuiApplication>
#include <QtTest>

#include <optional>

using namespace browsetest;

namespace {

// A trend log of `types` with CH4 0-100 %LEL on channel 0 and `samples` samples 10 s apart.
void storeTrend(qint32 seqNo, LogType types, int samples)
{
    // Sample k is dated 10k seconds after kStart and has the value k on channel 0: three samples
    // give 0, 1 and 2 at 0, 10 and 20 s. Tests rely on the count, which shows up as the text "3"
    // in trend summaries.
    QVariantMap head = logHead(seqNo, types);
    head.insert(QStringLiteral("Sampling"), types == LogType::BarHole ? 1 : 0);
    setGas(head, 0, QStringLiteral("CH4"), 100, 0, QStringLiteral("%LEL"));
    insertRow(QStringLiteral("Log_Head"), head);
    QList<TrendSample> trend;
    for (int k = 0; k < samples; ++k)
        trend << TrendSample{at(10 * k), {float(k), 0, 0, 0, 0}};
    // The file's path is built from FolderID, Names, Types and LogNo of this same head, so the row
    // inserted above and the file agree only while both use it unchanged.
    writeTrendFile(head, trend);
}

// RelNo ties the detail row to its head's SeqNo; the detail row's own SeqNo is numbered
// separately, from 1.
void storeCalibration(qint32 seqNo)
{
    insertRow(QStringLiteral("Log_Head"), logHead(seqNo, LogType::CalibrationHistory));
    insertRow(QStringLiteral("cHistory"), {{QStringLiteral("SeqNo"), 1},
                                           {QStringLiteral("RelNo"), seqNo},
                                           {QStringLiteral("Dates"), at(0)},
                                           {QStringLiteral("Gas1Name"), "CH4"}});
}

// One event with the code -103, which the table shows as "WARNING" in column 4;
// graphViewKeepsTheTable looks for that text.
void storeAlarmEvents(qint32 seqNo)
{
    insertRow(QStringLiteral("Log_Head"), logHead(seqNo, LogType::AlarmEvents));
    insertRow(QStringLiteral("Alarm_Event"), {{QStringLiteral("SeqNo"), 1},
                                              {QStringLiteral("RelNo"), seqNo},
                                              {QStringLiteral("Dates"), at(0)},
                                              {QStringLiteral("GasNo"), 0},
                                              {QStringLiteral("Alarm_Type"), -103}});
}

// The instrument's power-on span, an hour from kStart, and a snapshot log of `types` within it with
// one reading (leak checks: two, so that channels 1 and 3 get their columns).
void storeSnapshot(qint32 seqNo, LogType types)
{
    // This inserts a head with SeqNo 900 and two power events with fixed numbers, so `seqNo` must
    // not be 900, and a second call on the same database would insert the same numbers again.
    storePowerSpan();
    QVariantMap head = logHead(seqNo, types);
    // Ten minutes after power-on, so the log's own date differs from both ends of the span that
    // the summary is expected to show.
    head.insert(QStringLiteral("Dates"), at(600));
    for (int channel = 0; channel < 5; ++channel)
        setGas(head, channel, QStringLiteral("G%1").arg(channel), 100, 0, QStringLiteral("ppm"));
    insertRow(QStringLiteral("Log_Head"), head);
    const bool leakCheck = types == LogType::LeakCheck;
    // Readings are dated 60 and 120 s after kStart, well inside the 3600 s span; one outside it
    // would not be loaded.
    for (int k = 1; k <= (leakCheck ? 2 : 1); ++k) {
        // Column names count from 1 and channels from 0: Gas2val is channel 1 and Gas4val channel
        // 3. Gas3val and Gas5val are left out, so channels 2 and 4 have names but no reading.
        QVariantMap reading{{QStringLiteral("SeqNo"), k},          {QStringLiteral("RelNo"), seqNo},
                            {QStringLiteral("SerialNo"), kSerial}, {QStringLiteral("Dates"), at(60 * k)},
                            {QStringLiteral("Gas1val"), 1},        {QStringLiteral("Gas2val"), 2},
                            {QStringLiteral("Gas4val"), 4}};
        if (leakCheck)
            reading.insert(QStringLiteral("Mode"), QStringLiteral("PEAK"));
        insertRow(leakCheck ? QStringLiteral("Leak") : QStringLiteral("SnapShot"), reading);
    }
}

// A log of any stored kind, with what its data view reads: a trend file, the power-on span of a
// snapshot.
void storeLog(qint32 seqNo, LogType types)
{
    // The result of Of() is used without a null test, so `types` must be a kind it knows. Kinds in
    // neither of the first two branches get a bare head row, without detail rows.
    if (logkinds::Of(types)->trendFiles)
        storeTrend(seqNo, types, 3);
    else if (types == LogType::SnapLog || types == LogType::BenzeneSelect || types == LogType::LeakCheck)
        storeSnapshot(seqNo, types);
    else
        insertRow(QStringLiteral("Log_Head"), logHead(seqNo, types));
}

} // namespace

// Qt Test runs the private slots as tests and pairs each with the slot of the same name ending in
// _data, running it once per row. init() and cleanup() surround every such run, so no grid
// content, hidden column or recorded message passes from one row to the next.
class tst_BrowseTable : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_fixture.emplace(); }
    void cleanup() { m_fixture.reset(); }

    void commonSummary_data();
    void commonSummary();
    void snapshotSummary_data();
    void snapshotSummary();
    void noViewableLog();
    void graphViewKeepsTheTable();
    void barHoleLogEmptiesTheTable_data();
    void barHoleLogEmptiesTheTable();
    void summaryOfEveryKind_data();
    void summaryOfEveryKind();
    void everyFillShowsItsWholeGrid_data();
    void everyFillShowsItsWholeGrid();
    void failures_data();
    void failures();
    void mainWindowEntries();

private:
    // These accessors reach through the optional, so they are valid only between init() and
    // cleanup().
    FlexGrid &table() { return m_fixture->table(); }
    FlexGrid &summary() { return m_fixture->summary(); }
    BrowseDatasType &browse() { return m_fixture->browse; }
    // Loads log `seqNo` of `types` into its record as the data view's opening does.
    void load(LogType types, qint32 seqNo)
    {
        // Interval trends and bar-hole logs share one record, so loading one replaces the other.
        // Kinds that are not listed load nothing and raise no error: a test of power or alarm
        // events that needs its record must load it itself, as commonSummary does.
        switch (types) {
        case LogType::IntervalTrend:
        case LogType::BarHole: m_fixture->loadInterval(seqNo); break;
        case LogType::AlarmTrend: m_fixture->loadAlarm(seqNo); break;
        case LogType::CalibrationHistory: m_fixture->load(browse().History(), seqNo); break;
        case LogType::SnapLog: m_fixture->load(browse().Snap(), seqNo); break;
        case LogType::LeakCheck: m_fixture->load(browse().Leak(), seqNo); break;
        case LogType::BenzeneSelect: m_fixture->load(browse().Benzene(), seqNo); break;
        default: break;
        }
    }

    // Optional so that init() can build the page and its database afresh and cleanup() can destroy
    // them, while the test object itself lives through the whole run.
    std::optional<BrowseFixture> m_fixture;
};

void tst_BrowseTable::commonSummary_data()
{
    QTest::addColumn<LogType>("types");
    QTest::newRow("power events") << LogType::PowerEvents;
    QTest::newRow("alarm events") << LogType::AlarmEvents;
    QTest::newRow("calibration history") << LogType::CalibrationHistory;
}

// The identity of an event or history log; an empty station shows as dashes.
void tst_BrowseTable::commonSummary()
{
    QFETCH(LogType, types);
    QVariantMap head = logHead(1, types);
    head.insert(QStringLiteral("StationID"), QString());
    // A day later than the date logHead sets, so the expected "3/15/2024" shows that this row's
    // date was read.
    head.insert(QStringLiteral("Dates"), wallclock::at(QDate(2024, 3, 15)));
    insertRow(QStringLiteral("Log_Head"), head);
    switch (types) {
    case LogType::PowerEvents: m_fixture->load(browse().Power(), 1); break;
    case LogType::AlarmEvents: m_fixture->load(browse().AlarmEvent(), 1); break;
    default: m_fixture->load(browse().History(), 1); break;
    }
    // Hidden explicitly, since the page is never shown here: isHidden() tells this state apart
    // from a grid that is merely invisible because its parent is.
    summary().hide();
    QVERIFY(m_fixture->show(types));
    QCOMPARE(summary().Cols(), 2);
    // The header row and four properties.
    QCOMPARE(summary().Rows(), 5);
    QCOMPARE(summary().MergeCells(), FlexGrid::flexMergeRestrictRows);
    QCOMPARE(rowTexts(summary(), 0), (QStringList{"Property", "Value"}));
    QCOMPARE(rowTexts(summary(), 1), (QStringList{"Serial No.", "A1234"}));
    QCOMPARE(rowTexts(summary(), 2), (QStringList{"Station ID", QString(16, '-')}));
    QCOMPARE(rowTexts(summary(), 3), (QStringList{"User ID", "USER01"}));
    QCOMPARE(rowTexts(summary(), 4), (QStringList{"Last Download", "3/15/2024"}));
    QCOMPARE(summary().CellAlignment(0, 0), FlexGrid::flexAlignCenterCenter);
    QCOMPARE(summary().CellAlignment(3, 1), FlexGrid::flexAlignLeftCenter);
    QCOMPARE(summary().CellAlignment(4, 1), summary().ColAlignment(1));
    QVERIFY(summary().isHidden()); // showing the grid is the opening's part
}

void tst_BrowseTable::snapshotSummary_data()
{
    QTest::addColumn<LogType>("types");
    QTest::newRow("snap log") << LogType::SnapLog;
    QTest::newRow("benzene select") << LogType::BenzeneSelect;
    QTest::newRow("leak check") << LogType::LeakCheck;
}

// The expected range is the power-on span, kStart to kStart plus 3600 s, thus 9:05:07 to 10:05:07.
// Neither the log's own date (9:15:07) nor those of its readings appear in it.
void tst_BrowseTable::snapshotSummary()
{
    QFETCH(LogType, types);
    storeSnapshot(1, types);
    load(types, 1);
    QVERIFY(m_fixture->show(types));
    QCOMPARE(summary().Rows(), 3);
    QCOMPARE(rowTexts(summary(), 1),
             (QStringList{"Sampling Date/Time", "3/14/2024 9:05:07 AM - 3/14/2024 10:05:07 AM"}));
    QCOMPARE(rowTexts(summary(), 2), (QStringList{"Serial No.", "A1234"}));
    QCOMPARE(summary().CellAlignment(2, 0), FlexGrid::flexAlignLeftCenter);
    QCOMPARE(table().MergeCells(),
             types == LogType::LeakCheck ? FlexGrid::flexMergeRestrictRows : FlexGrid::flexMergeNever);
}

void tst_BrowseTable::noViewableLog()
{
    storeCalibration(1);
    load(LogType::CalibrationHistory, 1);
    QVERIFY(m_fixture->show(LogType::CalibrationHistory));
    // Clears any hidden state first; otherwise the isHidden() check below could pass without the
    // fill having hidden the grid.
    summary().show();
    const QStringList tableRow = rowTexts(table(), 1);
    // With no log to view, the summary shrinks to one empty cell and is hidden, but the table
    // keeps its rows, compared with the copy taken just before.
    QVERIFY(m_fixture->show(std::nullopt));
    QCOMPARE(summary().Rows(), 1);
    QCOMPARE(summary().Cols(), 1);
    QCOMPARE(summary().TextMatrix(0, 0), QString());
    QVERIFY(summary().isHidden());
    QCOMPARE(rowTexts(table(), 1), tableRow);
}

void tst_BrowseTable::graphViewKeepsTheTable()
{
    storeAlarmEvents(1);
    QVERIFY(m_fixture->show(LogType::AlarmEvents));
    // The alarm table hides column 2. The later fill in the Graph view must show it again although
    // it leaves the table's contents alone.
    QVERIFY(table().ColHidden(2));
    storeTrend(2, LogType::IntervalTrend, 3);
    load(LogType::IntervalTrend, 2);
    m_fixture->page.optBrowse[1]->setChecked(true);
    QVERIFY(m_fixture->show(LogType::IntervalTrend, 2));
    // Still the alarm log's header and single event, not the four rows that three trend samples
    // would need.
    QCOMPARE(table().Rows(), 2);
    QCOMPARE(table().TextMatrix(1, 4), QStringLiteral("WARNING"));
    QVERIFY(!table().ColHidden(2));
    QVERIFY(table().Redraw());
    // The summary is filled even in the Graph view. Its "3" is the number of samples in the trend
    // file; storeTrend sets no Dcount in the head.
    QCOMPARE(summary().Rows(), 19);
    QCOMPARE(summary().TextMatrix(6, 1), QStringLiteral("3"));
}

void tst_BrowseTable::barHoleLogEmptiesTheTable_data()
{
    QTest::addColumn<bool>("tableView");
    QTest::newRow("table view") << true;
    QTest::newRow("graph view") << false;
}

void tst_BrowseTable::barHoleLogEmptiesTheTable()
{
    QFETCH(bool, tableView);
    // Fills the table first, so that finding it empty later proves the bar-hole log cleared it.
    storeTrend(1, LogType::IntervalTrend, 3);
    load(LogType::IntervalTrend, 1);
    QVERIFY(m_fixture->show(LogType::IntervalTrend));
    storeTrend(2, LogType::BarHole, 3);
    load(LogType::BarHole, 2);
    m_fixture->page.optBrowse[tableView ? 0 : 1]->setChecked(true);
    QVERIFY(m_fixture->show(LogType::BarHole, 2));
    // Either no row or only a header may remain, and the loop requires the header's texts to be
    // blank too.
    QVERIFY(table().Rows() <= 1);
    for (int col = 0; col < table().Cols(); ++col)
        QCOMPARE(table().TextMatrix(0, col), QString());
    QCOMPARE(summary().Rows(), 19);
    // Bar-hole summaries keep the 19 rows of an interval trend and hide row 9 instead of dropping
    // it.
    QVERIFY(summary().RowHidden(9));
}

void tst_BrowseTable::summaryOfEveryKind_data()
{
    QTest::addColumn<LogType>("types");
    // Rows come from the program's own list of kinds, so a kind added there is tested without a
    // change here. It then needs a row in the data view's table and a log that storeLog can store.
    for (const logkinds::LogKind &kind : logkinds::All())
        QTest::addRow("%s", qPrintable(modMain::LoadText(kind.captionText))) << kind.type;
}

// Each kind of the data view's table of kinds writes the summary grid in the Table view: by its
// summary's filler, or by its table's where its row says so (tableWritesSummary). In the Graph view
// only a summary's filler runs: the summary of a kind whose table writes it stays as it was.
void tst_BrowseTable::summaryOfEveryKind()
{
    QFETCH(LogType, types);
    const QString earlier = QStringLiteral("earlier");
    storeLog(2, types);
    const bool tableWritesSummary = dataview::RowOf(types).tableWritesSummary;
    for (const bool tableView : {true, false}) {
        m_fixture->page.optBrowse[tableView ? 0 : 1]->setChecked(true);
        // Reset before each pass to a single cell with a known text; without this the Graph view
        // pass would start from the summary the Table view pass had filled.
        summary().ClearAll();
        summary().setRows(1);
        summary().setCols(1);
        summary().setTextMatrix(0, 0, earlier);
        browse().Types = types;
        browse().SeqNo = 2;
        // Uses the kind's own loader from the data view's table, because load() above skips some
        // kinds. The loader gets only the browsed log, so Types and SeqNo are set first.
        QVERIFY(dataview::RowOf(types).load(browse()));
        QVERIFY(m_fixture->show(types, 2));
        const bool left = summary().Rows() == 1 && summary().TextMatrix(0, 0) == earlier;
        // In the Table view the marker must be gone for every kind. In the Graph view it must
        // survive exactly when tableWritesSummary is set.
        QVERIFY2(left == (!tableView && tableWritesSummary), tableView ? "in the Table view" : "in the Graph view");
    }
}

// A table after one that hid some of its columns or rows shows all of its own.
void tst_BrowseTable::everyFillShowsItsWholeGrid_data()
{
    QTest::addColumn<LogType>("types");
    QTest::addColumn<int>("columns");
    // The calibration table shown first hides columns 7 and 8. Eight columns reuse index 7, nine
    // reuse both, and seven (0 to 6) reuse neither.
    QTest::newRow("leak check of eight columns") << LogType::LeakCheck << 8;
    QTest::newRow("snap log") << LogType::SnapLog << 9;
    QTest::newRow("alarm trend") << LogType::AlarmTrend << 7;
}

void tst_BrowseTable::everyFillShowsItsWholeGrid()
{
    QFETCH(LogType, types);
    QFETCH(int, columns);
    storeCalibration(1);
    load(LogType::CalibrationHistory, 1);
    QVERIFY(m_fixture->show(LogType::CalibrationHistory));
    // Guards the premise: if the calibration table hid nothing, the checks below would pass
    // without testing anything.
    QVERIFY(table().ColHidden(7) && table().ColHidden(8));
    if (types == LogType::AlarmTrend)
        storeTrend(2, LogType::AlarmTrend, 3);
    else
        storeSnapshot(2, types);
    load(types, 2);
    QVERIFY(m_fixture->show(types, 2));
    QCOMPARE(table().Cols(), columns);
    for (int col = 0; col < columns; ++col)
        QVERIFY2(!table().ColHidden(col), qPrintable(QString::number(col)));
    for (int row = 0; row < table().Rows(); ++row)
        QVERIFY(!table().RowHidden(row));
}

// A failure leaves the table at its header row, is shown under "Data Base Error" with its reason (a
// table the database lacks as the start names it), and gives the cursor and the grid's drawing
// back.
void tst_BrowseTable::failures_data()
{
    QTest::addColumn<LogType>("types");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("message"); // a part of the message
    // The second column picks the branch in failures(): "missing" and "no table" are compared by
    // text, and anything else, here "mode", takes the last branch.
    QTest::newRow("database missing") << LogType::AlarmEvents << "missing"
                                      << "KVDorin.mdb";
    QTest::newRow("failed statement") << LogType::AlarmEvents << "no table"
                                      << "cannot be used: it has no table Alarm_Event.";
    QTest::newRow("record that cannot be read") << LogType::BenzeneSelect << "mode"
                                                << "Overflow";
}

void tst_BrowseTable::failures()
{
    QFETCH(LogType, types);
    QFETCH(QString, failure);
    storeAlarmEvents(1);
    QVERIFY(m_fixture->show(LogType::AlarmEvents));
    // Two rows now, so that at most one after the failure shows that the old event was removed.
    QCOMPARE(table().Rows(), 2);
    if (failure == QStringLiteral("missing")) {
        Globals::DatabasePath = m_fixture->path(QStringLiteral("gone/KVDorin.mdb"));
    } else if (failure == QStringLiteral("no table")) {
        dao::Database(Globals::DatabasePath).execute(QStringLiteral("DROP TABLE Alarm_Event"));
    } else {
        storeSnapshot(2, LogType::BenzeneSelect);
        load(LogType::BenzeneSelect, 2);
        // 70000 is beyond what 16 bits can hold (65535 at most), and "Overflow" is the reason
        // expected. Without a WHERE clause the update changes every Log_Head row, which does no
        // harm because only log 2 is read afterwards.
        dao::Database(Globals::DatabasePath).execute(QStringLiteral("UPDATE Log_Head SET LunchBreak = 70000"));
        load(LogType::BenzeneSelect, 2);
    }

    QVERIFY(!m_fixture->show(types, types == LogType::BenzeneSelect ? 2 : 1));
    const QStringList messages = m_fixture->messages();
    // Exactly one box: a failure reported twice, or not at all, fails here.
    QCOMPARE(messages.size(), 1);
    QVERIFY(messages.first().startsWith(QStringLiteral("Data Base Error: ")));
    QFETCH(QString, message);
    QVERIFY2(messages.first().contains(message), qPrintable(messages.first()));
    QVERIFY(table().Rows() <= 1);
    QVERIFY(table().Redraw());
    // Qt returns null when no override cursor is active, so a wait cursor left behind would be
    // caught.
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

// The table and the summaries fill the main window's own data view page.
void tst_BrowseTable::mainWindowEntries()
{
    storeTrend(1, LogType::AlarmTrend, 3);
    frmMain window;
    BrowsePage &page = *window.pages.browse;
    page.optBrowse[0]->setChecked(true);
    window.BrowseDatas.setModelName(kModel);
    window.BrowseDatas.Types = LogType::AlarmTrend;
    window.BrowseDatas.SeqNo = 1;
    // The window has its own browsed log, so the fixture's page and browsed log stay unused; the
    // fixture supplies the database and this loading helper.
    m_fixture->load(window.BrowseDatas.Alarm(), 1);
    QVERIFY(ShowBrowseTable(page, window.BrowseDatas));
    // A header and three samples.
    QCOMPARE(page.vfgBrowse->Rows(), 4);
    QCOMPARE(page.vfgSummary->Rows(), 14);

    window.BrowseDatas.Types = LogType::BarHole;
    // Calls the summary fillers directly, on an interval record this test has not loaded: the row
    // count and the hidden row 9 are expected even so.
    FillIntervalSummary(*page.vfgSummary, window.BrowseDatas.Interval(), LogType::BarHole);
    QCOMPARE(page.vfgSummary->Rows(), 19);
    QVERIFY(page.vfgSummary->RowHidden(9));
    // Filling the alarm summary over the 19-row one must bring back 14 rows and the sample count.
    FillAlarmSummary(*page.vfgSummary, window.BrowseDatas.Alarm());
    QCOMPARE(page.vfgSummary->Rows(), 14);
    QCOMPARE(page.vfgSummary->TextMatrix(6, 1), QStringLiteral("3"));
}

// The moc include that follows is needed because the Q_OBJECT class is declared in this source
// file, not in a header.
KV_TEST_MAIN(tst_BrowseTable)
#include "tst_browsetable.moc"
