/*
 * Tests what starts from a place picked on an open log: the search for an alarm trend near an
 * event, and the calibration report from the table's menu. For the search, storeTrends() writes an
 * interval trend with one event and alarm trends around it, and a click on the graph or table
 * either hands over a log number through Globals and a hook or ends in a message. Most tests let
 * the hook record the hand-over in m_handOvers; the last one removes it, opens the real viewer and
 * watches it print or export against a slow disk and a clock moved by hand.
 */
#include "DataViewFixture.h"

#include "pages/frmUpload.h"
#include "platform/Printers.h"
#include "platform/SteadyClock.h"
#include "platform/twips.h"
#include "print/CalibrationReportEntry.h"
#include "support/OnWindowThread.h"
#include "support/PdfFile.h"
#include "support/SlowSync.h"
#include "support/TestMain.h"
#include "trendsearch/LinkedTrend.h"
#include "trendsearch/frmIntermittence.h"

#include <QLabel>
#include <QMenu>
#include <QScopeGuard>
#include <QThread>

#include <cmath>
#include <optional>

using namespace browsetest;

namespace {

constexpr float kNone = -101;
constexpr qint64 kEventSecond = 40; // the WARNING of channel 0

// What the viewer would have been given, copied at the moment of the call so that it can be
// checked after the click has ended.
struct HandOver
{
    QString model;
    qint16 unitIR = 0;
    LinkedTrendPageState page;
    // Starts at -1, which neither the busy pointer (11) nor the normal one (0) equals.
    qint16 graphPointer = -1; // the graph's pointer while the viewer shows
};

} // namespace

class tst_DataViewSearch : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void graphEvent();
    void graphEventWithoutTheEventBox();
    void graphPointer();
    void tableEvent();
    void tablePointer();
    void nothingFound();
    void calibrationReportMenu_data();
    void calibrationReportMenu();
    void reportOfTheChosenRecordIsStoredAndPrinted();
    void viewerWaitingForTheDiskShowsThatItWorks_data();
    void viewerWaitingForTheDiskShowsThatItWorks();

private:
    DataViewFixture &fixture() { return *m_fixture; }
    BrowsePage &browse() { return fixture().browse(); }
    // An interval trend of 12 samples with a WARNING on channel 0 and an ALARM on channel 1 at
    // kEventSecond, and alarm trends of the same instrument `seconds` from it.
    void storeTrends(const QList<qint64> &alarmSeconds);
    // Where the graph's picture shows the mark of the event at `seconds`.
    QPoint eventMark(qint64 seconds);
    QWidget &picture() { return *fixture().graph().findChild<QWidget *>(QStringLiteral("picGraph")); }

    std::unique_ptr<DataViewFixture> m_fixture;
    QList<HandOver> m_handOvers;
};

void tst_DataViewSearch::init()
{
    m_fixture = std::make_unique<DataViewFixture>();
    m_handOvers.clear();
    // Stands in for the viewer, so no modal window opens. The graph is looked up when the hook
    // runs, which picks up the pointer as it is during the hand-over.
    setLinkedTrendHook([this](const QString &model, qint16 unitIR, const LinkedTrendPageState &page) {
        m_handOvers << HandOver{model, unitIR, page, fixture().graph().MousePointer()};
    });
    // Globals outlive the fixture; clearing them keeps a result of an earlier test from passing
    // for one of this test.
    Globals::LinkedSeqNo = Globals::LinkedTypes = 0;
}

void tst_DataViewSearch::cleanup()
{
    // The hooks go before the fixture: one of them reads the graph through it, and the report hook
    // may refer to a local of a test that has ended.
    setLinkedTrendHook({});
    setCalibrationReportHook({});
    m_fixture.reset();
}

void tst_DataViewSearch::storeTrends(const QList<qint64> &alarmSeconds)
{
    storeTrend(fiveGasHead(1, LogType::IntervalTrend), trendSamples(12),
               {{kEventSecond, {-103, -104, kNone, kNone, kNone}}});
    // The logs are numbered from 10 in the order of the list and dated from the event: -20, 5 and
    // 60 make log 10 at 20 s, log 11 at 45 s and log 12 at 100 s. Only head rows are written,
    // which is enough to be found while the hook stands in for the viewer.
    for (qsizetype k = 0; k < alarmSeconds.size(); ++k) {
        QVariantMap head = logHead(qint32(10 + k), LogType::AlarmTrend);
        head.insert(QStringLiteral("Dates"), at(kEventSecond + alarmSeconds[k]));
        insertRow(QStringLiteral("Log_Head"), head);
    }
}

QPoint tst_DataViewSearch::eventMark(qint64 seconds)
{
    uclTzkGraph &graph = fixture().graph();
    const int x = twips::toPixelsX(graph.xPos(double(seconds)));
    // Asks the graph itself at each pixel row in the event's column, from the top down, and takes
    // the first that reports an event. Pixels are converted to twips for the question. `flag` is
    // new in each round, so an earlier answer cannot count.
    for (int y = 0; y < picture().height(); ++y) {
        QDateTime date;
        QString flag;
        graph.SearchEvent(double(seconds), qint32(std::lround(twips::fromPixelsY(y))), date, flag);
        if (!flag.isEmpty())
            return {x, y};
    }
    // Ends the whole program, since a click without a mark would make the caller's checks
    // meaningless.
    qFatal("tst_DataViewSearch: no event mark at %lld s", seconds);
}

// A WARNING picked in the graph hands the nearest alarm trend around it to the viewer.
void tst_DataViewSearch::graphEvent()
{
    storeTrends({-20, 5, 60});
    browse().optBrowse[1]->setChecked(true);
    fixture().open(1, LogType::IntervalTrend);
    // Event marks start hidden, so the Event box has to be checked before a mark can be looked
    // for.
    fixture().click(browse().chkBrowse[6]);
    QTest::mouseClick(&picture(), Qt::LeftButton, {}, eventMark(kEventSecond));
    QCOMPARE(fixture().takeMessages(), QStringList());
    QCOMPARE(m_handOvers.size(), 1);
    const HandOver &handOver = m_handOvers[0];
    // Log 11 lies 5 s from the event, nearer than log 10 at 20 s and log 12 at 60 s.
    QCOMPARE(Globals::LinkedSeqNo, 11);
    QCOMPARE(Globals::LinkedTypes, logtype::Code(LogType::AlarmTrend));
    // The date handed over is that of the event, not that of the trend found.
    QCOMPARE(Globals::LinkedBaseDate, at(kEventSecond));
    QCOMPARE(handOver.model, kModel);
    QCOMPARE(handOver.unitIR, qint16(-173));
    // The pointer was 11 while the hand-over ran, and has to be back at 0 once the click is done.
    QCOMPARE(handOver.graphPointer, qint16(11));
    QCOMPARE(handOver.page.outerSize, fixture().window().frameGeometry().size());
    QCOMPARE(handOver.page.optBrowse, (std::array<bool, 2>{false, true}));
    QVERIFY(handOver.page.chkBrowse[6]);
    QVERIFY(!handOver.page.alarm0.isNull() && !handOver.page.intervalG.isNull());
    QCOMPARE(fixture().graph().MousePointer(), qint16(0));
}

void tst_DataViewSearch::graphEventWithoutTheEventBox()
{
    storeTrends({5});
    browse().optBrowse[1]->setChecked(true);
    fixture().open(1, LogType::IntervalTrend);
    fixture().click(browse().chkBrowse[6]);
    // The place is found while the marks are shown; then the box is cleared and the same place is
    // clicked. An alarm trend 5 s away is stored, so the lack of a hand-over comes from the box
    // and not from an empty search.
    const QPoint mark = eventMark(kEventSecond);
    fixture().click(browse().chkBrowse[6]);
    QTest::mouseClick(&picture(), Qt::LeftButton, {}, mark);
    QVERIFY(m_handOvers.isEmpty());
    QCOMPARE(fixture().takeMessages(), QStringList());
    QCOMPARE(fixture().graph().MousePointer(), qint16(0));
}

// Over an event that can be picked the pointer is the picture that says so.
void tst_DataViewSearch::graphPointer()
{
    storeTrends({});
    browse().optBrowse[1]->setChecked(true);
    fixture().open(1, LogType::IntervalTrend);
    fixture().click(browse().chkBrowse[6]);
    DataViewFixture::moveMouse(&picture(), eventMark(kEventSecond));
    // The graph's own pointer number and the cursor really set on the picture are both checked,
    // since the first alone would not show what the user sees.
    QCOMPARE(fixture().graph().MousePointer(), qint16(99));
    QCOMPARE(picture().cursor().shape(), Qt::BitmapCursor);
    DataViewFixture::moveMouse(&picture(), QPoint(2, 2));
    QCOMPARE(fixture().graph().MousePointer(), qint16(0));
}

// An event cell of the table picks its row's date-time, whatever the cell's text says.
void tst_DataViewSearch::tableEvent()
{
    // Log 10 starts 30 s before the event and log 11 starts 46 s after it, so log 10 is expected.
    // nothingFound() moves the first to 31 s before and finds nothing.
    storeTrends({-30, 46});
    fixture().open(1, LogType::IntervalTrend);
    FlexGrid &table = fixture().table();
    int eventRow = -1;
    for (int row = 1; row < table.Rows(); ++row)
        if (table.TextMatrix(row, 2) == QLatin1String("WARNING"))
            eventRow = row;
    QVERIFY(eventRow > 0);
    // Spoils the date on screen, so the event's time can be right only if it does not come from
    // the cell.
    table.setTextMatrix(eventRow, 1, QStringLiteral("no date here"));
    // visualRect() gives a place that can be clicked only for a cell inside the viewport, so the
    // row is scrolled into view first.
    table.scrollTo(table.model()->index(eventRow, 2));
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {},
                      table.visualRect(table.model()->index(eventRow, 3)).center());
    QCOMPARE(m_handOvers.size(), 1);
    QCOMPARE(Globals::LinkedSeqNo, 10);
    QCOMPARE(Globals::LinkedBaseDate, at(kEventSecond));
    QCOMPARE(m_handOvers[0].page.optBrowse, (std::array<bool, 2>{true, false}));

    // A sample cell starts nothing.
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, table.visualRect(table.model()->index(1, 2)).center());
    QCOMPARE(m_handOvers.size(), 1);
}

void tst_DataViewSearch::tablePointer()
{
    storeTrends({});
    fixture().open(1, LogType::IntervalTrend);
    FlexGrid &table = fixture().table();
    int eventRow = 1;
    while (table.TextMatrix(eventRow, 2) != QLatin1String("WARNING"))
        ++eventRow;
    table.scrollTo(table.model()->index(eventRow, 2));
    DataViewFixture::moveMouse(table.viewport(), table.visualRect(table.model()->index(eventRow, 2)).center());
    QCOMPARE(table.viewport()->cursor().shape(), Qt::BitmapCursor);
    // The date cell of the same row shows the plain arrow: the pointer depends on the cell, not
    // only on the row.
    DataViewFixture::moveMouse(table.viewport(), table.visualRect(table.model()->index(eventRow, 1)).center());
    QCOMPARE(table.viewport()->cursor().shape(), Qt::ArrowCursor);
}

void tst_DataViewSearch::nothingFound()
{
    // Two logs that must not be taken: one of the same instrument 31 s before the event, and one
    // with another serial number.
    storeTrends({-31});
    QVariantMap other = logHead(20, LogType::AlarmTrend);
    other.insert(QStringLiteral("SerialNo"), QStringLiteral("B9"));
    insertRow(QStringLiteral("Log_Head"), other);
    browse().optBrowse[1]->setChecked(true);
    fixture().open(1, LogType::IntervalTrend);
    fixture().click(browse().chkBrowse[6]);
    QTest::mouseClick(&picture(), Qt::LeftButton, {}, eventMark(kEventSecond));
    QVERIFY(m_handOvers.isEmpty());
    QCOMPARE(fixture().takeMessages(), QStringList{"Trend search: Trend data not found"});
    // The pointer has to return to normal when the search fails, too.
    QCOMPARE(fixture().graph().MousePointer(), qint16(0));
}

void tst_DataViewSearch::calibrationReportMenu_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("japanese");
    QTest::addColumn<bool>("debugMode");
    QTest::addColumn<bool>("afterMissing");
    // The middle row of the entry clicked, whichever of its three rows was hit. Entries take rows
    // 1 to 3 and 4 to 6, so a click on 4, 5 or 6 gives 5 and a click on 1 gives 2.
    QTest::addColumn<int>("certificateRow"); // 0: no menu
    QTest::newRow("names row") << 4 << false << false << false << 5;
    QTest::newRow("Before row") << 5 << false << false << false << 5;
    QTest::newRow("After row") << 6 << false << false << false << 5;
    QTest::newRow("first entry") << 1 << false << false << false << 2;
    QTest::newRow("an After reading missing") << 5 << false << false << true << 0;
    QTest::newRow("Japanese texts") << 5 << true << false << false << 0;
    QTest::newRow("Japanese texts in debug mode") << 5 << true << true << false << 5;
}

void tst_DataViewSearch::calibrationReportMenu()
{
    QFETCH(int, row);
    QFETCH(bool, japanese);
    QFETCH(bool, debugMode);
    QFETCH(bool, afterMissing);
    QFETCH(int, certificateRow);
    insertRow(QStringLiteral("Log_Head"), logHead(1, LogType::CalibrationHistory));
    insertRow(QStringLiteral("cHistory"), historyEntry(1, at(0)));
    insertRow(QStringLiteral("cHistory"), historyEntry(2, at(100)));
    fixture().open(1, LogType::CalibrationHistory);
    FlexGrid &table = fixture().table();
    QCOMPARE(table.Rows(), 7);
    // Row 6 is the After row of the second entry. The cell is overwritten in the table, not in the
    // database, so the menu is expected to go by what the table shows.
    if (afterMissing)
        table.setTextMatrix(6, 4, QStringLiteral("-----"));
    // Switched after the opening, so the table was filled with the former texts.
    if (japanese)
        modMain::setTextLanguage(modMain::TextLanguage::Japanese);
    Globals::DebugMode = debugMode;
    int reports = 0;
    setCalibrationReportHook([&reports] { ++reports; });
    // Cleared before the click, so that a refused click leaves 0 and not a row chosen earlier.
    Globals::CertificateRow = 0;

    QTest::mouseClick(table.viewport(), Qt::RightButton, {}, table.visualRect(table.model()->index(row, 3)).center());
    QCOMPARE(Globals::CertificateRow, certificateRow);
    QMenu &menu = *browse().mnuCertificate;
    QCOMPARE(menu.isVisible(), certificateRow != 0);
    // The menu does not block, so the test goes on while it is up, triggers the entry itself and
    // then hides the menu.
    if (menu.isVisible()) {
        browse().btnCertificate->trigger();
        menu.hide();
        QCOMPARE(reports, 1);
    }
}

void tst_DataViewSearch::reportOfTheChosenRecordIsStoredAndPrinted()
{
    insertRow(QStringLiteral("Log_Head"), logHead(1, LogType::CalibrationHistory));
    insertRow(QStringLiteral("cHistory"), historyEntry(11, at(0)));
    insertRow(QStringLiteral("cHistory"), historyEntry(12, at(100)));
    fixture().open(1, LogType::CalibrationHistory);
    FlexGrid &table = fixture().table();
    QTemporaryDir folder;
    printers::StandIns printer({{QStringLiteral("PDF"), folder.path()}}, QStringLiteral("PDF"));
    Globals::DatabaseId = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");
    fixture().script().clear();
    // Answers are taken in the order they are asked for: first the report's form, filled in and
    // closed with its Print button, then the printer. The quotes in the laboratory's name have to
    // come through the database and the print unchanged.
    fixture().script().answer(QVariantMap{{"txtLABO_NAME", "Lab 'A'"}, {"press", "cmdPrint"}});
    fixture().script().answer(0);

    // The newer entry stands first, in rows 1 to 3.
    QTest::mouseClick(table.viewport(), Qt::RightButton, {}, table.visualRect(table.model()->index(2, 3)).center());
    browse().btnCertificate->trigger();
    browse().mnuCertificate->hide();

    QCOMPARE(fixture().takeMessages(), QStringList());
    dao::Database db(Globals::DatabasePath);
    dao::Recordset stored = db.openRecordset(QStringLiteral("SELECT * FROM T_CERTIFICATE"));
    QCOMPARE(stored.recordCount(), 1);
    QCOMPARE(stored.integer(QStringLiteral("RELNO")), 1);
    // The click was on row 2, within the newer entry 12; a mix-up of the order would store 11.
    QCOMPARE(stored.integer(QStringLiteral("SEQNO")), 12);
    QCOMPARE(stored.text(QStringLiteral("LABO_NAME")), QStringLiteral("Lab 'A'"));
    const QStringList files = QDir(folder.path()).entryList(QDir::Files);
    QCOMPARE(files.size(), 1);
    const QString text = pdffile::words(pdffile::text(QDir(folder.path()).filePath(files.first())));
    for (const QString &expected :
         {QStringLiteral("LABORATORY NAME Lab 'A'"), QStringLiteral("Model KV-Dorin"),
          QStringLiteral("Serial ") + fixture().summary().TextMatrix(1, 1),
          QStringLiteral("-") + stored.text(QStringLiteral("C_NUMBER")), QStringLiteral("Result PASS PASS PASS PASS")})
        QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" in ") + text));
}

void tst_DataViewSearch::viewerWaitingForTheDiskShowsThatItWorks_data()
{
    QTest::addColumn<int>("command"); // the viewer's button: Print or Export
    QTest::addColumn<int>("openMs");  // how long the viewer was open before the click, in milliseconds
    QTest::addColumn<int>("askedMs"); // how long its dialog (the file, the printer) was up
    // The window is due one second after the click. Half a second in the dialog and half a second
    // of sync reach it; the sync alone does not, and the minute the viewer stood open does not
    // count.
    QTest::addColumn<bool>("shown");  // whether the progress window shows in the sync of half a second
    constexpr int print = 0;
    constexpr int exportFile = 2;
    QTest::newRow("export, half a second in the file dialog") << exportFile << 0 << 500 << true;
    QTest::newRow("export at once") << exportFile << 0 << 0 << false;
    QTest::newRow("export at once, the viewer open a minute") << exportFile << 60000 << 0 << false;
    QTest::newRow("print, half a second in the printer list") << print << 0 << 500 << true;
    QTest::newRow("print at once") << print << 0 << 0 << false;
}

// The linked-trend viewer, opened from an event of the table, prints or exports, and each sync of
// the file it writes lasts half a second, the time let pass at once while it waits. Once its
// command has run a second since the click (its dialog's time included, not the time the viewer
// stood open before) and waits for the disk, the progress window stands over the viewer, modal as
// it is, saying that the program writes; it goes as the command ends.
void tst_DataViewSearch::viewerWaitingForTheDiskShowsThatItWorks()
{
    QFETCH(int, command);
    QFETCH(int, openMs);
    QFETCH(int, askedMs);
    QFETCH(bool, shown);
    // Removes the hook set by init(), so the real viewer opens.
    setLinkedTrendHook({});
    storeTrend(fiveGasHead(1, LogType::IntervalTrend), trendSamples(12),
               {{kEventSecond, {-103, -104, kNone, kNone, kNone}}});
    // The real viewer reads its log, so this one is stored with samples as well as a head, 5 s
    // after the event.
    QVariantMap alarm = fiveGasHead(10, LogType::AlarmTrend);
    alarm.insert(QStringLiteral("Dates"), at(kEventSecond + 5));
    storeTrend(alarm, trendSamples(12));
    fixture().open(1, LogType::IntervalTrend);
    FlexGrid &table = fixture().table();
    int eventRow = 1;
    while (eventRow < table.Rows() && table.TextMatrix(eventRow, 2) != QLatin1String("WARNING"))
        ++eventRow;
    QVERIFY(eventRow < table.Rows());
    table.scrollTo(table.model()->index(eventRow, 2));

    QTemporaryDir folder;
    const printers::StandIns printer({{QStringLiteral("PDF"), folder.path()}}, QStringLiteral("PDF"));
    const QString exported = folder.filePath(QStringLiteral("Trend.csv"));
    fixture().script().clear();
    // The print command asks for a printer and takes an index; the export asks for a file and
    // takes a path.
    fixture().script().answer(command == 0 ? QVariant(0) : QVariant(exported));
    steadyclock::PassingTime passing;
    // The time the dialog is up passes in one step, while the question is being answered.
    fixture().script().whileAsked([&](const dialogs::Request &) { passing.pass(askedMs); });
    // The look holds this function's values: it goes with them, before the fixture's own questions.
    const auto lookNoMore = qScopeGuard([this] { fixture().script().whileAsked({}); });

    struct Look
    {
        bool viewerUp = false;
        bool overTheViewer = false; // the progress window shown, a window of the viewer's
        QString label;
        bool goneAfter = false;
    };
    // Stays empty if the viewer never comes up, which QVERIFY(look) then reports.
    std::optional<Look> look;
    QTimer commands;
    // The click that opens the viewer returns only after the viewer has closed, so the viewer has
    // to be driven from inside its own event loop. A timer with interval 0 fires there as soon as
    // events are handled.
    commands.setInterval(0);
    QObject::connect(&commands, &QTimer::timeout, [&] {
        auto *viewer = qobject_cast<frmIntermittence *>(QApplication::activeModalWidget());
        if (!viewer)
            return;
        // Stopped before the button is clicked, since the command handles events while it waits
        // and the timer would start it again.
        commands.stop();
        look.emplace();
        look->viewerUp = true;
        const QThread *windowThread = QThread::currentThread();
        // Runs inside each sync of the file being written, on the thread that writes. It lets half
        // a second pass and then has the window's thread look for the progress window, because
        // widgets may be used only there.
        slowsync::onSync = [&, viewer, windowThread](const std::string &) {
            if (QThread::currentThread() == windowThread) // not beside the window: no wait to look into
                return;
            passing.pass(500);
            // Shown in the next step of the wait, before its events pass.
            onWindowThread(*viewer, [&, viewer] {
                for (const frmUpload *progress : viewer->findChildren<frmUpload *>()) {
                    if (progress->isVisible() && progress->parentWidget() == viewer) {
                        look->overTheViewer = true;
                        look->label = progress->lblUpload()->text();
                    }
                }
            });
        };
        // Passes before the click, so it belongs to the time the viewer stood open and not to the
        // command.
        passing.pass(openMs);
        viewer->cmdBrowse[std::size_t(command)]->click();
        // Taken away as soon as the command ends, because it refers to locals of this function.
        slowsync::onSync = nullptr;
        // Looked at before the viewer closes, as closing it could remove the progress window for
        // another reason.
        look->goneAfter = viewer->findChildren<frmUpload *>().isEmpty();
        viewer->close();
    });
    commands.start();
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {},
                      table.visualRect(table.model()->index(eventRow, 3)).center());
    // Still running if no viewer appeared; stopped so that it cannot act on a later window.
    commands.stop();

    QVERIFY(look);
    QCOMPARE(fixture().takeMessages(), QStringList());
    QCOMPARE(look->overTheViewer, shown);
    if (shown)
        QCOMPARE(look->label, modMain::LoadText(textid::NowWriting));
    QVERIFY(look->goneAfter);
    // Whether printed or exported, the command has to leave exactly one file in the folder.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files).size(), 1);
}

KV_TEST_MAIN(tst_DataViewSearch)
#include "tst_dataview_search.moc"
