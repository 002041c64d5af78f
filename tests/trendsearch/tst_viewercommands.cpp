// The linked-trend viewer's commands as the user works them: Export to a text file or a bitmap
// (the file offered, the overwrite question, a target that cannot be written), Print of the table
// or the graph, Summary; and the table the viewer opens with.

#include "ViewerFixture.h"
#include "support/PdfFile.h"
#include "support/TestMain.h"

#include "core/TextResources.h"
#include "graph/uclTzkGraph.h"
#include "platform/ControlPlace.h"
#include "platform/FlexGrid.h"
#include "platform/Printers.h"
#include "platform/locale.h"
#include "platform/wincolor.h"
#include "trendsearch/ExportFileName.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

using namespace viewertest;

namespace {

// These are indexes into the viewer's cmdBrowse buttons.
constexpr int kPrint = 0;
constexpr int kExport = 2;
constexpr int kSummary = 3;

// A file that cannot be opened gives the same empty result as an empty file, so a test that needs
// to tell them apart has to check for the file itself.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed QVERIFY leaves only this helper: the test is marked as failed, but its caller goes on.
// The file is closed on return, so the bytes are on disk before the viewer looks at the target.
void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A QRect's right() and bottom() are the last pixel inside, so a control that starts exactly where
// another ends has a top() greater than the other's bottom().
QRect placeOf(const QWidget *control)
{
    return QRect(place::Left(control), place::Top(control), place::Width(control), place::Height(control));
}

} // namespace

// The tests queue the dialog answers in the fixture's script first, then open the viewer and click
// inside the callback, and afterwards check the recorded requests, the files written and the last
// path. An answer queued after the click would come too late for its dialog.
class TestViewerCommands : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void offeredPath_data();
    void offeredPath();
    void exportsTheTable_data();
    void exportsTheTable();
    void exportsTheGraphAsABitmap();
    void offersTheLastFileInTheOtherView();
    void overwriteIsAsked_data();
    void overwriteIsAsked();
    void unwritableTargetIsTold();
    void cancelWritesNothing();
    void printsTheViewOnShow_data();
    void printsTheViewOnShow();
    void summaryTogglesTheLayout_data();
    void summaryTogglesTheLayout();
    void tableMarksTheAlarmMoment_data();
    void tableMarksTheAlarmMoment();
    void chosenViewStaysChosen_data();
    void chosenViewStaysChosen();

private:
    // Opens the viewer on a stored 720-sample trend and clicks command `command` while it is shown.
    void clickOnOpenViewer(const LinkedTrendPageState &page, int command);

    // Held as optionals so that init() can build both anew and cleanup() can end them for each
    // data row; no file or scripted answer carries over.
    std::optional<ViewerFixture> m_fixture;
    std::optional<QTemporaryDir> m_folder;
    qint32 m_seqNo = 0;
};

// StartFolder has to be set before a viewer opens: with no last file, Export offers Sample.csv or
// Sample.bmp in that folder.
void TestViewerCommands::init()
{
    m_fixture.emplace();
    m_folder.emplace();
    Globals::StartFolder = m_folder->path();
    m_seqNo = storeAlarmTrend(AlarmTrend{});
}

// The fixture goes first, while the folder still exists; QTemporaryDir deletes its files when it
// is destroyed.
void TestViewerCommands::cleanup()
{
    m_fixture.reset();
    m_folder.reset();
}

// The QVERIFY ends only this helper when the opening fails. The calling test still runs its own
// checks, so later failures there may just follow from this one.
void TestViewerCommands::clickOnOpenViewer(const LinkedTrendPageState &page, int command)
{
    QVERIFY(
        m_fixture->open(m_seqNo, page, [command](frmIntermittence &viewer) { viewer.cmdBrowse[command]->click(); }));
}

void TestViewerCommands::offeredPath_data()
{
    QTest::addColumn<QString>("lastSavePath");
    QTest::addColumn<QString>("startFolder");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("offered");
    QTest::newRow("first export") << ""
                                  << "/data"
                                  << "csv"
                                  << "/data/Sample.csv";
    // The slash at the end of the folder is not doubled.
    QTest::newRow("first export, folder with slash") << ""
                                                     << "/data/"
                                                     << "csv"
                                                     << "/data/Sample.csv";
    // The root folder is itself only a slash, and the result must not start with two.
    QTest::newRow("first bitmap") << ""
                                  << "/"
                                  << "bmp"
                                  << "/Sample.bmp";
    QTest::newRow("text file to csv") << "/out/run1.txt"
                                      << "/data"
                                      << "csv"
                                      << "/out/run1.csv";
    QTest::newRow("text file to bitmap") << "/out/run1.txt"
                                         << "/data"
                                         << "bmp"
                                         << "/out/run1.bmp";
    // The suffix is compared without regard to case and then left as the user wrote it, not
    // rewritten to csv.
    QTest::newRow("same suffix, other case") << "/out/run1.CSV"
                                             << "/data"
                                             << "csv"
                                             << "/out/run1.CSV";
    QTest::newRow("no suffix") << "/out/data"
                               << "/data"
                               << "csv"
                               << "/out/data.csv";
    // The dot has to be looked for after the last slash; a search over the whole path would cut
    // /out.d/data down to /out.csv.
    QTest::newRow("dot in the folder only") << "/out.d/data"
                                            << "/data"
                                            << "csv"
                                            << "/out.d/data.csv";
    // Only what follows the last dot is replaced, so the .1 stays part of the name.
    QTest::newRow("last of two dots") << "/out/run.1.txt"
                                      << "/data"
                                      << "bmp"
                                      << "/out/run.1.bmp";
}

void TestViewerCommands::offeredPath()
{
    QFETCH(QString, lastSavePath);
    QFETCH(QString, startFolder);
    QFETCH(QString, suffix);
    QFETCH(QString, offered);
    QCOMPARE(OfferedExportPath(lastSavePath, startFolder, suffix), offered);
}

// The file type chosen in the save dialog gives the separator and the layout; the text is
// written whole, UTF-8, with one empty line after it.
void TestViewerCommands::exportsTheTable_data()
{
    // The number of the file type in the save dialog, counted from 1. It is handed over with the
    // path as the dialog's answer.
    QTest::addColumn<int>("filter");
    QTest::addColumn<QByteArray>("heading");
    QTest::newRow("Comma csv") << 1 << QByteArray("No,Date/Time,G0(500ppm),G1(500ppm)");
    QTest::newRow("Tab csv") << 2 << QByteArray("No\tDate/Time\tG0(500ppm)\tG1(500ppm)");
    QTest::newRow("Text Comma") << 3 << QByteArray("No,Date/Time,G0(500ppm),G1(500ppm)");
    // The same separator as filter 3 but another layout: an empty field follows G0's heading, so
    // G1 starts one field further on.
    QTest::newRow("unit fields") << 4 << QByteArray("No,Date/Time,G0(500ppm),,G1(500ppm)");
}

void TestViewerCommands::exportsTheTable()
{
    QFETCH(int, filter);
    QFETCH(QByteArray, heading);
    const QString path = m_folder->filePath(QStringLiteral("trend.csv"));
    m_fixture->script.answer(QVariantList{path, filter});
    clickOnOpenViewer(tablePage(), kExport);

    // The save dialog has to be the first request of the run, since constFirst() needs a list that
    // is not empty.
    const dialogs::Request request = m_fixture->script.requests().constFirst();
    QCOMPARE(request.kind, dialogs::Request::Kind::SaveFile);
    QCOMPARE(request.text, m_folder->filePath(QStringLiteral("Sample.csv")));
    QCOMPARE(request.filter, modMain::LoadText(5704));
    QCOMPARE(m_fixture->messages(), QStringList());
    const QByteArray text = contents(path);
    QVERIFY(text.startsWith("KV-Dorin Data Sample (Alarm Trend)\r\n"));
    // The line break in front makes sure that the heading starts a line. Only its beginning is
    // compared, up to the second gas.
    QVERIFY(text.contains("\r\n" + heading));
    QVERIFY(text.endsWith(" ppm\r\n\r\n"));
    // 738 lines: the title, the summary's 8 property and 6 level rows, two more lines with the
    // table heading among them, 720 samples and the empty line at the end. The count is the same
    // for the four filters.
    QCOMPARE(text.count("\r\n"), 1 + 8 + 6 + 1 + 1 + 720 + 1);
    QCOMPARE(m_fixture->lastViewer->LastSavePath(), path);
}

void TestViewerCommands::exportsTheGraphAsABitmap()
{
    const QString path = m_folder->filePath(QStringLiteral("graph.bmp"));
    m_fixture->script.answer(path);
    // Taken inside the callback before the click, so that the saved bitmap can be compared with
    // the picture the viewer had on show.
    QSize graphSize;
    QVERIFY(m_fixture->open(m_seqNo, graphPage(), [&](frmIntermittence &viewer) {
        graphSize = viewer.tzkGraph->Picture().size();
        viewer.cmdBrowse[kExport]->click();
    }));
    const dialogs::Request request = m_fixture->script.requests().constFirst();
    QCOMPARE(request.text, m_folder->filePath(QStringLiteral("Sample.bmp")));
    QCOMPARE(request.filter, modMain::LoadText(5712));
    QCOMPARE(m_fixture->messages(), QStringList());
    // A BMP file starts with these two letters, so the format is proved by the content and not by
    // the file's suffix.
    QVERIFY(contents(path).startsWith("BM"));
    const QImage bitmap(path, "BMP");
    QVERIFY(!bitmap.isNull());
    QCOMPARE(bitmap.size(), graphSize);
}

// One last file serves both views and outlives the window.
void TestViewerCommands::offersTheLastFileInTheOtherView()
{
    const QString text = m_folder->filePath(QStringLiteral("run1.txt"));
    m_fixture->script.answer(QVariantList{text, 3});
    clickOnOpenViewer(tablePage(), kExport);
    // Clearing drops the earlier request, so constFirst() below is the new dialog. No answer is
    // queued from here on: the two later dialogs are cancelled, and the last path stays run1.txt
    // while the offers change to run1.bmp and run1.csv.
    m_fixture->script.clear();
    clickOnOpenViewer(graphPage(), kExport);
    QCOMPARE(m_fixture->script.requests().constFirst().text, m_folder->filePath(QStringLiteral("run1.bmp")));
    m_fixture->script.clear();
    clickOnOpenViewer(tablePage(), kExport);
    QCOMPARE(m_fixture->script.requests().constFirst().text, m_folder->filePath(QStringLiteral("run1.csv")));
    QCOMPARE(m_fixture->lastViewer->LastSavePath(), text);
}

void TestViewerCommands::overwriteIsAsked_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("Yes replaces") << int(dialogs::Yes);
    QTest::newRow("No keeps the file") << int(dialogs::No);
}

void TestViewerCommands::overwriteIsAsked()
{
    QFETCH(int, answer);
    // A first export gives the viewer a known last path. After No, the check can then tell a path
    // that was kept from one that was emptied or replaced.
    const QString earlier = m_folder->filePath(QStringLiteral("earlier.csv"));
    m_fixture->script.answer(earlier);
    clickOnOpenViewer(tablePage(), kExport);

    const QString path = m_folder->filePath(QStringLiteral("kept.csv"));
    write(path, "old");
    m_fixture->script.clear();
    // Answers are used in the order they are queued: the path goes to the save dialog, the next
    // one to the overwrite question.
    m_fixture->script.answer(path);
    m_fixture->script.answer(answer);
    clickOnOpenViewer(tablePage(), kExport);
    QCOMPARE(m_fixture->messages(), QStringList{"Override: File Found. Over Write OK?"});
    const bool replaced = answer == dialogs::Yes;
    // Yes has to change the content and No has to leave it; comparing both sides as bool covers
    // the two rows with one check.
    QCOMPARE(contents(path) == "old", !replaced);
    QCOMPARE(m_fixture->lastViewer->LastSavePath(), replaced ? path : earlier);
}

// The message names the file and the reason; the earlier file and the last path stay.
void TestViewerCommands::unwritableTargetIsTold()
{
    const QString earlier = m_folder->filePath(QStringLiteral("earlier.csv"));
    m_fixture->script.answer(earlier);
    clickOnOpenViewer(tablePage(), kExport);

    // The folder does not exist, so the file cannot be created, whatever rights the test runs
    // with.
    const QString path = m_folder->filePath(QStringLiteral("missing folder/trend.csv"));
    m_fixture->script.clear();
    m_fixture->script.answer(path);
    clickOnOpenViewer(tablePage(), kExport);
    const QList<dialogs::Request> shown = m_fixture->script.messages();
    // Exactly one message: the target does not exist, so no overwrite question comes before the
    // error.
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].title, modMain::LoadText(5001));
    QCOMPARE(shown[0].icon, dialogs::Icon::Critical);
    QVERIFY2(shown[0].text.startsWith(modMain::LoadText(5337)), qPrintable(shown[0].text));
    QVERIFY2(shown[0].text.contains(path), qPrintable(shown[0].text));
    QVERIFY(!QFile::exists(path));
    QVERIFY(!contents(earlier).isEmpty());
    QCOMPARE(m_fixture->lastViewer->LastSavePath(), earlier);
}

void TestViewerCommands::cancelWritesNothing()
{
    // With no answer queued the save dialog counts as cancelled. The single request below shows
    // that neither a question nor an error follows it.
    clickOnOpenViewer(tablePage(), kExport);
    QCOMPARE(m_fixture->script.requests().size(), 1);
    QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files), QStringList());
    QCOMPARE(m_fixture->lastViewer->LastSavePath(), QString());
}

// The table view prints the table report, its rows read from the viewer's table; the graph view
// prints the summary and the graph.
void TestViewerCommands::printsTheViewOnShow_data()
{
    QTest::addColumn<bool>("table");
    QTest::newRow("table") << true;
    QTest::newRow("graph") << false;
}

void TestViewerCommands::printsTheViewOnShow()
{
    QFETCH(bool, table);
    const printers::StandIns pdf({{QStringLiteral("PDF"), m_folder->path()}}, QStringLiteral("PDF"));
    m_fixture->script.answer(0);
    clickOnOpenViewer(table ? tablePage() : graphPage(), kPrint);
    QCOMPARE(m_fixture->messages(), QStringList());
    const QStringList files = QDir(m_folder->path()).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    // The folder is new for each row, so the one file found is this print.
    QCOMPARE(files.size(), 1);
    const QString text = pdffile::words(pdffile::text(m_folder->filePath(files[0])));
    QVERIFY2(text.contains(QStringLiteral("al14090507_A1234")), qPrintable(text.left(400)));
    QCOMPARE(text.contains(QStringLiteral("No Date/Time")), table);
    // Rows are numbered from 1 and sampleDate() counts from 0, so row 720 carries the date of
    // sample 719. Finding it shows that the report reaches the table's end.
    const QString lastRow = QStringLiteral("720 ") + userlocale::generalDateText(sampleDate(AlarmTrend{}, 719));
    QVERIFY2(text.contains(lastRow) == table, qPrintable(lastRow));
}

void TestViewerCommands::summaryTogglesTheLayout_data()
{
    QTest::addColumn<bool>("summaryShown");
    QTest::newRow("page shows the summary") << true;
    QTest::newRow("page hides it") << false;
}

// Summary hides or shows the grid and gives the table its room; pressed twice it gives the first
// layout back.
void TestViewerCommands::summaryTogglesTheLayout()
{
    QFETCH(bool, summaryShown);
    LinkedTrendPageState page = tablePage();
    page.summaryVisible = summaryShown;
    QVERIFY(m_fixture->open(m_seqNo, page, [&](frmIntermittence &viewer) {
        const QRect table = placeOf(viewer.vfgBrowse);
        QCOMPARE(viewer.vfgSummary->isVisible(), summaryShown);
        // With the summary shown the table starts below it; with the summary hidden the table's
        // top has moved up into that room.
        QCOMPARE(table.top() > placeOf(viewer.vfgSummary).bottom(), summaryShown);
        viewer.cmdBrowse[kSummary]->click();
        QCOMPARE(viewer.vfgSummary->isVisible(), !summaryShown);
        const QRect toggled = placeOf(viewer.vfgBrowse);
        // Only the top edge moves: up when the summary goes, down when it comes. The bottom edge
        // and the width stay.
        QCOMPARE(toggled.bottom(), table.bottom());
        QCOMPARE(toggled.top() < table.top(), summaryShown);
        QCOMPARE(toggled.width(), table.width());
        viewer.cmdBrowse[kSummary]->click();
        QCOMPARE(placeOf(viewer.vfgBrowse), table);
        QVERIFY(placeOf(viewer.vfgBrowse).right() < place::Width(viewer.fraMenu));
    }));
}

// The alarm moment, sample 361, is red from the date column on and in the middle of the view; a trend of 360
// samples has no red row; a sample dated after 2099 ends the filling and leaves its row empty.
void TestViewerCommands::tableMarksTheAlarmMoment_data()
{
    QTest::addColumn<int>("samples");
    QTest::addColumn<int>("lastFilled"); // the last row with a date, 0 for none
    QTest::addColumn<bool>("red");
    QTest::newRow("720 samples") << 720 << 720 << true;
    QTest::newRow("361 samples") << 361 << 361 << true;
    QTest::newRow("360 samples") << 360 << 360 << false;
    QTest::newRow("no samples") << 0 << 0 << false;
    // The alarm row 361 lies before the end of the filling at row 500, so it is still marked.
    QTest::newRow("after 2099 from sample 501") << 720 << 500 << true;
}

void TestViewerCommands::tableMarksTheAlarmMoment()
{
    QFETCH(int, samples);
    QFETCH(int, lastFilled);
    QFETCH(bool, red);
    AlarmTrend trend;
    trend.samples = QList<QList<float>>(samples, QList<float>(5, 3.0f));
    // The samples are 10 seconds apart. For 500 filled rows the start is 5000 seconds before 2100,
    // at 22:36:40 on 31 December 2099: sample 500 falls on 23:59:50 and sample 501 on midnight,
    // the first moment of 2100.
    if (lastFilled < samples)
        trend.firstSample = QDateTime(QDate(2100, 1, 1), QTime(0, 0)).addSecs(-10 * qint64(lastFilled));
    const qint32 seqNo = storeAlarmTrend(trend);
    QVERIFY(m_fixture->open(seqNo, tablePage(), [&](frmIntermittence &viewer) {
        const FlexGrid &table = *viewer.vfgBrowse;
        // The row count follows the number of samples even when the filling stops early, so the
        // rows after the stop exist and are empty.
        QCOMPARE(table.Rows(), samples + 1);
        QCOMPARE(table.Cols(), 7);
        QCOMPARE(table.TextMatrix(0, 2), QStringLiteral("G0(500ppm)"));
        QCOMPARE(table.TextMatrix(0, 6), QStringLiteral("Temperature"));
        if (lastFilled > 0)
            QVERIFY(!table.TextMatrix(lastFilled, 1).isEmpty());
        if (lastFilled < samples)
            QCOMPARE(table.TextMatrix(lastFilled + 1, 1), QString());
        if (red) {
            // The number column stays without colour; the marking starts at column 1.
            QCOMPARE(table.CellBackColor(361, 0), QColor());
            for (int col = 1; col < 7; ++col)
                QCOMPARE(table.CellBackColor(361, col), QColor(Qt::red));
            QVERIFY(table.TopRow() <= 361 && 361 <= table.BottomRow());
            // In the middle means that top and bottom row add up to 722, give or take 2: rows 350
            // to 373 add up to 723 and pass. With 361 samples the alarm row is the last one and
            // cannot be centred, so there it only has to be in view.
            if (samples > 400)
                QVERIFY2(std::abs(table.TopRow() + table.BottomRow() - 2 * 361) <= 2,
                         qPrintable(QStringLiteral("rows %1 to %2").arg(table.TopRow()).arg(table.BottomRow())));
        }
        // Column 3 stands for the readings here. With 360 samples or none no row is skipped, which
        // proves that nothing is red.
        for (int row = 0; row < table.Rows(); ++row)
            if (row != 361)
                QCOMPARE(table.CellBackColor(row, 3), QColor());
    }));
}

void TestViewerCommands::chosenViewStaysChosen_data()
{
    QTest::addColumn<bool>("pageTable"); // the view the data view page hands over
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<int>("chosen");
    // The same numbers as the indexes of the optBrowse buttons, so a click entry names the button
    // directly.
    constexpr int table = 0;
    constexpr int graph = 1;
    QTest::newRow("table, table again") << true << QList<int>{table} << table;
    QTest::newRow("graph, graph again") << false << QList<int>{graph} << graph;
    // The first click changes the view; the second is the one under test, on a button that is
    // already chosen.
    QTest::newRow("table, graph, graph again") << true << QList<int>{graph, graph} << graph;
    QTest::newRow("graph, table, table again") << false << QList<int>{table, table} << table;
}

// Clicking the chosen view keeps it, whatever the IR range options beside the graph hold: one view
// is always chosen and on show, and Print and Export act on it.
void TestViewerCommands::chosenViewStaysChosen()
{
    QFETCH(bool, pageTable);
    QFETCH(QList<int>, clicks);
    QFETCH(int, chosen);
    const printers::StandIns pdf({{QStringLiteral("PDF"), m_folder->path()}}, QStringLiteral("PDF"));
    const QString path = m_folder->filePath(QStringLiteral("view.csv"));
    // Queued in the order of the clicks below: the first answer is for Print, the second for
    // Export.
    m_fixture->script.answer(0);
    // The path ends in csv for both views on purpose of the check at the end: the view decides the
    // format written, not the suffix.
    m_fixture->script.answer(QVariantList{path, 1});
    const bool table = chosen == 0;
    QVERIFY(m_fixture->open(m_seqNo, pageTable ? tablePage() : graphPage(), [&](frmIntermittence &viewer) {
        // Real mouse clicks go through the button's own hit test. The point near the left edge is
        // given because the default, the middle of the widget, can miss a radio button's circle
        // and text.
        for (int view : clicks)
            QTest::mouseClick(viewer.optBrowse[std::size_t(view)], Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(viewer.optBrowse[0]->isChecked(), table);
        QCOMPARE(viewer.optBrowse[1]->isChecked(), !table);
        QCOMPARE(viewer.vfgBrowse->isVisible(), table);
        QCOMPARE(viewer.tzkGraph->isVisible(), !table);
        // Radio buttons in one exclusive group clear each other, so a view click that reached the
        // IR range options would show here as a lost choice.
        QVERIFY(viewer.optIr[0]->isChecked() && !viewer.optIr[1]->isChecked());
        viewer.cmdBrowse[kPrint]->click();
        viewer.cmdBrowse[kExport]->click();
    }));
    QCOMPARE(m_fixture->messages(), QStringList());
    const QStringList files = QDir(m_folder->path()).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    QCOMPARE(files.size(), 1);
    const QString printed = pdffile::words(pdffile::text(m_folder->filePath(files[0])));
    QCOMPARE(printed.contains(QStringLiteral("No Date/Time")), table);
    const QByteArray saved = contents(path);
    // Print and Export are checked apart: the PDF shows what was printed, and the start of the
    // saved file tells a bitmap from the table's text.
    QCOMPARE(saved.startsWith("BM"), !table);
    QCOMPARE(saved.contains("No,Date/Time,"), table);
}

KV_TEST_MAIN(TestViewerCommands)
#include "tst_viewercommands.moc"
