/*
 * Tests how a stored log opens on the data view: which caption, buttons, table, graph and summary
 * appear for its kind, and how later choices on the page act. A test first writes a log to the
 * database, often through a Store built by trend(), headOnly(), snapshots() or validReadings(),
 * then opens it by number and kind through the DataViewFixture and reads the widgets of the
 * BrowsePage. Storing has to come before opening. A test that wants the opening itself to fill the
 * graph checks optBrowse[1] before it calls open().
 */
#include "DataViewFixture.h"

#include "pages/DataViewOpening.h"
#include "pages/OptionPage.h"
#include "support/TestMain.h"

#include <QFile>

#include <algorithm>
#include <functional>

using namespace browsetest;

namespace {

// The reading stored for a channel without data. It also fills the channels without an event
// beside the event codes in gasEventAndCursorBoxes().
constexpr float kNone = -101;

// Stores log `seqNo` of a kind with what its opening loads.
using Store = std::function<void(qint32 seqNo)>;

// Nothing is written until the returned function is called, so the same expression serves as a
// test-data value or runs at once, as in trend(LogType::IntervalTrend, 40)(1). `sampling` goes
// into the head's Sampling field and may disagree with `types`: 2 on an alarm trend gives it the
// caption of an interval trend.
Store trend(LogType types, int samples, const QVariant &sampling = 0)
{
    // Captured by value, because the function runs after the factory has returned and its
    // parameters are gone.
    return [=](qint32 seqNo) {
        QVariantMap head = fiveGasHead(seqNo, types);
        head.insert(QStringLiteral("Sampling"), sampling);
        storeTrend(head, trendSamples(samples));
    };
}

Store headOnly(LogType types)
{
    return [=](qint32 seqNo) { insertRow(QStringLiteral("Log_Head"), logHead(seqNo, types)); };
}

Store snapshots(LogType types)
{
    return [=](qint32 seqNo) {
        storePowerSpan();
        insertRow(QStringLiteral("Log_Head"), logHead(seqNo, types));
    };
}

// An interval trend whose channel 0 holds `valid` readings among no-data samples.
Store validReadings(int valid)
{
    return [=](qint32 seqNo) {
        QList<TrendSample> samples;
        // Ten samples whatever `valid` is, so their number cannot decide whether the graph is
        // offered. With valid = 4, samples 0 to 3 read 1.0 on channel 0 and samples 4 to 9 read
        // kNone. The fifth value is 25 throughout and, as graphRules() expects, does not help to
        // reach the five readings.
        for (int k = 0; k < 10; ++k)
            samples << TrendSample{at(10 * k), {k < valid ? 1.0f : kNone, kNone, kNone, kNone, 25}};
        storeTrend(fiveGasHead(seqNo, LogType::IntervalTrend), samples);
    };
}

} // namespace

// Lets a Store travel as a test-data column. The macro specialises a Qt template, so it stands at
// global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Store)

class tst_DataViewOpen : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and before each of its data rows, so no row
    // sees the widgets or logs of the one before.
    void init() { m_fixture = std::make_unique<DataViewFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void everyKind_data();
    void everyKind();
    void nothingSelected();
    void graphRules_data();
    void graphRules();
    void graphChosenStaysOnView();
    void refillRule();
    void gasEventAndCursorBoxes();
    void zoomChoice();
    void irRange();
    void alarmTableCentred_data();
    void alarmTableCentred();
    void trendFileGone();
    void eventOnlyAndCondensed();
    void summaryAndReturn();
    void reportOnlyKindsChangeNothing();
    void rawDataBox();
    void graphColours();

private:
    // Valid only between init() and cleanup(); outside them the pointer is null.
    DataViewFixture &fixture() { return *m_fixture; }
    BrowsePage &browse() { return fixture().browse(); }
    std::unique_ptr<DataViewFixture> m_fixture;
};

// How each stored kind opens. The test goes through every stored kind and fails on one this table
// does not know.
void tst_DataViewOpen::everyKind_data()
{
    // One expected opening. The table is searched by `type`, and `store` has to write whatever the
    // kind needs to open without a message.
    struct KnownKind
    {
        LogType type;
        const char *name;
        Store store;
        const char *caption; // none: it opens as its summary alone (reportOnlyKindsChangeNothing)
        // The two defaults describe a kind that opens as a table alone; the trends are the entries
        // that override them.
        bool graphOffered = false;
        bool filters = false;
    };
    const KnownKind known[] = {
        {LogType::IntervalTrend, "interval trend", trend(LogType::IntervalTrend, 8), "Data View(Interval Trend)", true,
         true},
        {LogType::AlarmTrend, "alarm trend", trend(LogType::AlarmTrend, 8), "Data View(Alarm Trend)", true},
        {LogType::BarHole, "bar hole", {}, nullptr},
        {LogType::CalibrationHistory, "calibration history", headOnly(LogType::CalibrationHistory),
         "Data View(Calibration History)"},
        {LogType::BumpTest, "bump test", headOnly(LogType::BumpTest), "Data View(BumpTest)"},
        {LogType::AlarmEvents, "alarm events", headOnly(LogType::AlarmEvents), "Data View(Alarm Events)"},
        {LogType::TroubleEvents, "trouble events", headOnly(LogType::TroubleEvents), "Data View(Trouble Events)"},
        {LogType::PowerEvents, "power events", headOnly(LogType::PowerEvents), "Data View(Power Events)"},
        {LogType::SettingChanges, "setting changes", headOnly(LogType::SettingChanges), "Data View(Change Settings)"},
        {LogType::SnapLog, "snap log", snapshots(LogType::SnapLog), "Data View(Snap Log)"},
        {LogType::BenzeneSelect, "benzene select", snapshots(LogType::BenzeneSelect), "Data View(Benzene Select)"},
        {LogType::LeakCheck, "leak check", snapshots(LogType::LeakCheck), "Data View(Leak Check Snap Log)"},
        {LogType::SensorChangeHistory, "sensor change history", headOnly(LogType::SensorChangeHistory),
         "Data View(Sensor Change History)"},
    };
    QTest::addColumn<LogType>("types");
    QTest::addColumn<Store>("store");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("graphOffered");
    QTest::addColumn<bool>("filters");

    // Walks the application's own list rather than the table above, so a kind added to kStored is
    // tested even when `known` has no entry for it.
    for (const LogType type : logtype::kStored) {
        const KnownKind *kind = logtype::FindRow(known, type);
        // An unknown kind gets a row with an empty Store, on which everyKind() fails. A known kind
        // with a null caption gets no row at all.
        if (!kind)
            QTest::newRow(qPrintable(QStringLiteral("code %1").arg(logtype::Code(type))))
                << type << Store() << QString() << false << false;
        else if (kind->caption)
            QTest::newRow(kind->name) << type << kind->store << QString::fromLatin1(kind->caption) << kind->graphOffered
                                      << kind->filters;
    }
    // The Sampling value decides the caption but not the filters: the log is titled as an interval
    // trend, while its Event and Outline boxes stay disabled as for other alarm trends.
    QTest::newRow("alarm trend sampled as an interval trend")
        << LogType::AlarmTrend << trend(LogType::AlarmTrend, 8, 2) << "Data View(Interval Trend)" << true << false;
}

void tst_DataViewOpen::everyKind()
{
    QFETCH(LogType, types);
    QFETCH(Store, store);
    QFETCH(QString, caption);
    QFETCH(bool, graphOffered);
    QFETCH(bool, filters);
    // An empty std::function tests as false and would throw when called, so this check comes
    // before the call.
    QVERIFY2(store, "a stored kind this test does not know: add how it opens");
    store(1);
    fixture().open(1, types);
    // Compared before the widgets, so a refused opening is reported with its own message text
    // rather than as a wrong caption.
    QCOMPARE(fixture().takeMessages(), QStringList());
    QVERIFY(browse().isVisible());
    QVERIFY(!fixture().page().isVisible());
    QCOMPARE(browse().title(), caption);
    QVERIFY(browse().optBrowse[0]->isChecked());
    QVERIFY(browse().optBrowse[0]->isEnabled());
    QCOMPARE(browse().optBrowse[1]->isEnabled(), graphOffered);
    for (int k = 0; k <= 3; ++k)
        QVERIFY(browse().cmdBrowse[std::size_t(k)]->isEnabled());
    // Enabled by the loop's check and hidden all the same: the two states are independent.
    QVERIFY(browse().cmdBrowse[1]->isHidden());
    QCOMPARE(browse().chkEvent->isEnabled(), filters);
    QCOMPARE(browse().chkOutline->isEnabled(), filters);
    QVERIFY(fixture().table().isVisible());
    QVERIFY(!fixture().graph().isVisible());
}

void tst_DataViewOpen::nothingSelected()
{
    // With no kind chosen the handler has nothing to open. It is called directly, and has to
    // answer with a message and leave the page where it was.
    fixture().window().BrowseDatas.Types.reset();
    fixture().window().dataView().cmdDetail_Click();
    QCOMPARE(fixture().takeMessages(), QStringList{"No view Data: No data selected. Select data to view."});
    QVERIFY(fixture().page().isVisible());
    QVERIFY(!browse().isVisible());
}

// The limit lies between 4 and 5 for both trends, but what is counted differs: valid readings for
// the interval trend, whose sample count is ten in both rows, and stored samples in the alarm
// trend rows.
void tst_DataViewOpen::graphRules_data()
{
    QTest::addColumn<LogType>("types");
    QTest::addColumn<Store>("store");
    QTest::addColumn<bool>("offered");
    QTest::newRow("interval trend, 4 valid readings") << LogType::IntervalTrend << validReadings(4) << false;
    QTest::newRow("interval trend, 5 valid readings") << LogType::IntervalTrend << validReadings(5) << true;
    QTest::newRow("alarm trend of 4 samples") << LogType::AlarmTrend << trend(LogType::AlarmTrend, 4) << false;
    QTest::newRow("alarm trend of 5 samples") << LogType::AlarmTrend << trend(LogType::AlarmTrend, 5) << true;
}

// Offered or not, with Graph chosen before: the graph stays on view only when it is offered.
void tst_DataViewOpen::graphRules()
{
    QFETCH(LogType, types);
    QFETCH(Store, store);
    QFETCH(bool, offered);
    store(1);
    // Chosen before the opening, so the opening itself has to keep the choice or take it back.
    // With 4 readings the button ends disabled and unchecked and the table shows; with 5 the graph
    // stays.
    browse().optBrowse[1]->setChecked(true);
    fixture().open(1, types);
    QCOMPARE(browse().optBrowse[1]->isEnabled(), offered);
    QCOMPARE(browse().optBrowse[1]->isChecked(), offered);
    QCOMPARE(fixture().graph().isVisible(), offered);
    QCOMPARE(fixture().table().isVisible(), !offered);
}

// A graph chosen before is filled with the new log and stays on view, with its gas, Event and
// Cursor boxes and the zoom list.
void tst_DataViewOpen::graphChosenStaysOnView()
{
    trend(LogType::IntervalTrend, 40)(1);
    browse().optBrowse[1]->setChecked(true);
    fixture().open(1, LogType::IntervalTrend);
    QVERIFY(fixture().graph().isVisible());
    QCOMPARE(fixture().graph().SampleCount(), 40);
    QVERIFY(fixture().graph().TitleTop().contains(QStringLiteral("LOG01")));
    for (int k = 0; k < 5; ++k)
        QVERIFY(browse().chkBrowse[std::size_t(k)]->isVisible());
    QVERIFY(browse().chkBrowse[6]->isVisible() && browse().chkBrowse[7]->isVisible());
    QVERIFY(browse().cmbBrowse->isVisible());
    // This interval trend of 40 samples gets two zoom entries; the alarm trend of 720 in
    // zoomChoice() gets seven.
    QCOMPARE(browse().cmbBrowse->count(), 2);
    QVERIFY(!browse().chkEvent->isVisible());
}

// The first choice of a view after an opening fills it; later choices only switch, and a switch to
// the graph shows the recorded channels again. A table filled for an earlier log is never shown for
// a later one.
void tst_DataViewOpen::refillRule()
{
    trend(LogType::IntervalTrend, 8)(1);
    trend(LogType::IntervalTrend, 12)(2);
    fixture().open(1, LogType::IntervalTrend);
    // Eight samples and the heading row. For log 2 below, twelve samples make 13 rows.
    QCOMPARE(fixture().table().Rows(), 9);
    fixture().chooseGraph();
    QCOMPARE(fixture().graph().SampleCount(), 8);
    // Channel 1 is hidden by hand, so that the switch to the table and back has something to
    // restore.
    fixture().click(browse().chkBrowse[1]);
    QVERIFY(!fixture().graph().SampleVisible(1));
    fixture().chooseTable();
    fixture().chooseGraph();
    QVERIFY(browse().chkBrowse[1]->isChecked());
    QVERIFY(fixture().graph().SampleVisible(1));

    // The graph is on view, so this opening fills it at once. The table may still hold the 9 rows
    // of log 1, and choosing it has to bring the 13 rows of log 2.
    fixture().open(2, LogType::IntervalTrend);
    QVERIFY(fixture().graph().isVisible());
    QCOMPARE(fixture().graph().SampleCount(), 12);
    fixture().chooseTable();
    QCOMPARE(fixture().table().Rows(), 13);
}

void tst_DataViewOpen::gasEventAndCursorBoxes()
{
    QVariantMap head = fiveGasHead(1, LogType::IntervalTrend);
    // One event at 20 s, with -103 on channel 0 and -104 on channel 1; the other channels carry no
    // data.
    storeTrend(head, trendSamples(8), {{20, {-103, -104, kNone, kNone, kNone}}});
    browse().optBrowse[1]->setChecked(true);
    fixture().open(1, LogType::IntervalTrend);
    uclTzkGraph &graph = fixture().graph();
    QCheckBox *event = browse().chkBrowse[6];
    QVERIFY(!event->isChecked());
    QVERIFY(!graph.EventVisible(0));

    fixture().click(event);
    for (int s = 0; s < 5; ++s)
        QVERIFY(graph.EventVisible(s));
    QVERIFY(graph.EventVisible(1000));

    // Switching a gas off hides its event marks along with its curve, even though the Event box is
    // still checked.
    fixture().click(browse().chkBrowse[0]);
    QVERIFY(!graph.SampleVisible(0));
    QVERIFY(!graph.EventVisible(0));
    // The Event box is cleared while the gas is off. Switching the gas on again must follow the
    // box as it is now, and bring back the curve without the marks.
    fixture().click(event);
    fixture().click(browse().chkBrowse[0]);
    QVERIFY(graph.SampleVisible(0));
    QVERIFY(!graph.EventVisible(0)); // the Event box is cleared
    QVERIFY(!graph.EventVisible(1000));

    // The starting state is read rather than assumed; the test asks only that a click reverses it.
    const bool cursor = browse().chkBrowse[7]->isChecked();
    fixture().click(browse().chkBrowse[7]);
    QCOMPARE(graph.CursorVisible(), !cursor);
}

void tst_DataViewOpen::zoomChoice()
{
    trend(LogType::AlarmTrend, 720)(1);
    browse().optBrowse[1]->setChecked(true);
    fixture().open(1, LogType::AlarmTrend);
    QComboBox &zoom = *browse().cmbBrowse;
    QCOMPARE(zoom.count(), 7);
    zoom.setCurrentIndex(3);
    // QComboBox sends activated() for a choice by the user and not for setCurrentIndex(), so the
    // signal is sent by hand.
    emit zoom.activated(3);
    QCOMPARE(fixture().graph().Zoom(), qint16(10));
}

// Another IR range refills the graph with the gas choices kept; the next log starts at %LEL.
void tst_DataViewOpen::irRange()
{
    QVariantMap head = fiveGasHead(1, LogType::AlarmTrend);
    // Changes the head, so it has to run before storeTrend() writes it.
    setDualUnitMethane(head);
    QList<TrendSample> samples = trendSamples(8);
    samples[1].values[0] = 50;
    storeTrend(head, samples);
    browse().optBrowse[1]->setChecked(true);
    fixture().open(1, LogType::AlarmTrend);
    QCOMPARE(fixture().window().dataView().unitIR(), qint16(-173));
    QCOMPARE(fixture().graph().valueY(0, 1), 50.0f);
    QVERIFY(browse().fraIr->isHidden());

    // Gas 2 is switched off before the range changes, to show that the refill keeps the choice.
    fixture().click(browse().chkBrowse[2]);
    // click() acts on an enabled button even when it is not visible, so the range can be chosen
    // while its frame is hidden.
    browse().optIr[1]->click();
    QCOMPARE(fixture().window().dataView().unitIR(), qint16(-175));
    // The same stored sample in the other unit: 50 becomes 2.5, a twentieth. The stored log itself
    // is not touched.
    QCOMPARE(fixture().graph().valueY(0, 1), 2.5f);
    QVERIFY(!fixture().graph().SampleVisible(2));
    // The range and the view are two choices: clicking the chosen one of either clears neither.
    fixture().chooseGraph();
    browse().optIr[1]->click();
    QVERIFY(browse().optBrowse[1]->isChecked() && !browse().optBrowse[0]->isChecked());
    QVERIFY(browse().optIr[1]->isChecked() && !browse().optIr[0]->isChecked());
    QCOMPARE(fixture().window().dataView().unitIR(), qint16(-175));

    // Opening the same log again is enough to return the range to its start; a different log is
    // not needed.
    fixture().open(1, LogType::AlarmTrend);
    QCOMPARE(fixture().window().dataView().unitIR(), qint16(-173));
    QVERIFY(browse().optIr[0]->isChecked());
    QCOMPARE(fixture().graph().valueY(0, 1), 50.0f);
}

void tst_DataViewOpen::alarmTableCentred_data()
{
    QTest::addColumn<QVariant>("sampling");
    QTest::addColumn<bool>("centred");
    QTest::newRow("alarm trend") << QVariant(0) << true;
    QTest::newRow("sampled as an interval trend") << QVariant(2) << false;
}

void tst_DataViewOpen::alarmTableCentred()
{
    QFETCH(QVariant, sampling);
    QFETCH(bool, centred);
    trend(LogType::AlarmTrend, 720, sampling)(1);
    fixture().open(1, LogType::AlarmTrend);
    FlexGrid &table = fixture().table();
    if (!centred) {
        // Row 0 is the heading, so a table that is not centred starts at its first sample.
        QCOMPARE(table.TopRow(), 1);
        return;
    }
    const int top = table.TopRow();
    const int shown = table.BottomRow() - top + 1;
    // The number of rows that fit depends on the window, so the expected top row is worked out
    // from the count really shown instead of being written down.
    QCOMPARE(top, dataview::AlarmTableTopRow(false, shown, table.Rows()));
    // 720 samples fill rows 1 to 720, and row 361 begins the second half. It has to lie strictly
    // inside the rows on view.
    QVERIFY(top < 361 && 361 < table.BottomRow());
}

// A trend whose trend file is gone: its reason is shown, the window stays on the Log In/Out page,
// and the data view has no log.
void tst_DataViewOpen::trendFileGone()
{
    trend(LogType::IntervalTrend, 8)(1);
    trend(LogType::IntervalTrend, 8)(2);
    // Log 1 is opened first so that the page holds a caption, rows and enabled buttons which the
    // failed opening of log 2 has to clear away.
    fixture().open(1, LogType::IntervalTrend);
    // The head row of log 2 stays in the database; only its file goes. Checking the result also
    // proves that the path names the file that was stored.
    QVERIFY(QFile::remove(trendlog::TrendDatFilePath(QStringLiteral("03/24"), QStringLiteral("LOG02"),
                                                     logtype::Code(LogType::IntervalTrend), 2)));
    fixture().open(2, LogType::IntervalTrend);
    const QStringList messages = fixture().takeMessages();
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages[0].startsWith(QStringLiteral("Data Base Error: "))
                 && messages[0].contains(QStringLiteral("LOG02")),
             qPrintable(messages[0]));
    QVERIFY(!browse().isVisible());
    QVERIFY(fixture().page().isVisible());
    QCOMPARE(browse().title(), QStringLiteral("Data View"));
    QVERIFY(browse().optBrowse[0]->isChecked());
    QVERIFY(!browse().optBrowse[1]->isEnabled());
    for (int k = 0; k <= 3; ++k)
        QVERIFY(!browse().cmdBrowse[std::size_t(k)]->isEnabled());
    QVERIFY(!browse().chkEvent->isEnabled() && !browse().chkOutline->isEnabled());
    // The heading row alone is left, and its text is empty too, so nothing of log 1 can be read
    // from the table.
    QCOMPARE(fixture().table().Rows(), 1);
    QCOMPARE(fixture().table().TextMatrix(0, 1), QString());
}

void tst_DataViewOpen::eventOnlyAndCondensed()
{
    trend(LogType::IntervalTrend, 8)(1);
    // Set before the opening, which has to leave the condensed view off and its box clear.
    Globals::CompletelyView = true;
    fixture().open(1, LogType::IntervalTrend);
    QVERIFY(!Globals::CondensedView);
    QVERIFY(!browse().chkOutline->isChecked());

    // While only events are listed there is nothing to condense, so the Outline box is disabled;
    // the second click gives it back.
    fixture().click(browse().chkEvent);
    QVERIFY(!browse().chkOutline->isEnabled());
    fixture().click(browse().chkEvent);
    QVERIFY(browse().chkOutline->isEnabled());

    fixture().click(browse().chkOutline);
    QVERIFY(Globals::CondensedView);
    QVERIFY(browse().chkOutline->isChecked());
    QCOMPARE(browse().title(), QStringLiteral("Data View(Interval Trend)"));
}

void tst_DataViewOpen::summaryAndReturn()
{
    headOnly(LogType::AlarmEvents)(1);
    fixture().open(1, LogType::AlarmEvents);
    // Whether the summary starts open is not laid down here; button 3 has to reverse whatever it
    // was.
    const bool shown = fixture().summary().isVisible();
    fixture().click(browse().cmdBrowse[3]);
    QCOMPARE(fixture().summary().isVisible(), !shown);
    fixture().click(browse().cmdBrowse[4]);
    QVERIFY(fixture().page().isVisible());
    QVERIFY(!browse().isVisible());
}

// A bar-hole log shows its summary alone, and the kinds that are reports only leave the page as it
// was.
void tst_DataViewOpen::reportOnlyKindsChangeNothing()
{
    trend(LogType::BarHole, 8, 1)(1); // a bar-hole log is sampled once
    fixture().open(1, LogType::BarHole);
    QCOMPARE(fixture().takeMessages(), QStringList());
    QCOMPARE(browse().title(), QStringLiteral("Data View(BarHole)"));
    // With neither view on offer, both option buttons are unchecked as well as disabled, unlike
    // the other kinds, which open with the table chosen.
    QVERIFY(!browse().optBrowse[0]->isChecked() && !browse().optBrowse[1]->isChecked());
    QVERIFY(!browse().optBrowse[0]->isEnabled() && !browse().optBrowse[1]->isEnabled());
    QVERIFY(!browse().cmdBrowse[3]->isEnabled());
    QVERIFY(fixture().summary().isVisible());
    QVERIFY(!fixture().table().isVisible() && !fixture().graph().isVisible());

    qint16 unitIR = -173;
    for (const LogType types : logtype::kAll) {
        // Kinds in kStored are covered by everyKind() or by the bar hole above; the rest go on to
        // the direct call below.
        if (std::find(logtype::kStored.begin(), logtype::kStored.end(), types) != logtype::kStored.end())
            continue;
        fixture().window().BrowseDatas.Types = types;
        // Called directly, past the page's own button. The bar-hole caption and the open summary
        // are left from above, so a change made by one of these kinds would show.
        dataview::OpenDataView(browse(), fixture().window().BrowseDatas, {}, unitIR, &fixture().window());
        QCOMPARE(browse().title(), QStringLiteral("Data View(BarHole)"));
        QVERIFY(fixture().summary().isVisible());
    }
}

void tst_DataViewOpen::rawDataBox()
{
    // The first click turns the export on and the second turns it off, which relies on the box
    // starting clear.
    fixture().page().chkRawData->click();
    QVERIFY(Globals::RawDataExport);
    fixture().page().chkRawData->click();
    QVERIFY(!Globals::RawDataExport);
}

// A graph colour chosen on the Option page reaches the graph on view.
void tst_DataViewOpen::graphColours()
{
    trend(LogType::AlarmTrend, 8)(1);
    browse().optBrowse[1]->setChecked(true);
    fixture().open(1, LogType::AlarmTrend);
    // The answer is queued before the click, because the colour is asked for while the click is
    // being handled.
    fixture().script().answer(QColor(10, 20, 30));
    fixture().window().cmdOptionDisp_Click(3);
    // Button 3 sets colour 2, so the two indexes differ by one. Both the graph on view and the
    // stored setting have to change.
    QCOMPARE(fixture().graph().ValueColor(2), wincolor::rgb(10, 20, 30));
    QCOMPARE(Globals::GraphColor[2], wincolor::rgb(10, 20, 30));
}

// The class with Q_OBJECT is defined in this .cpp, so its moc output is included after it; without
// that the meta-object code would be missing at link time.
KV_TEST_MAIN(tst_DataViewOpen)
#include "tst_dataview_open.moc"
