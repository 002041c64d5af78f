// Every text the main window and its windows show can be read whole: the pages, the detail grid
// and the data view (table and graph) of every stored log, the linked-trend viewer and the
// calibration report window are looked at at the window's least size, at the size it takes on a
// first start and maximised, after a complete download of the emulator's sample image and again
// with the stored texts made as long as they come (20-character serial numbers, 16-character
// station and user IDs, station changes naming such an ID). The pages are looked at once more with
// the connected instrument's serial number made of 20 of the widest letters. A label, button, frame
// title, list or grid cell whose text is wider than the room it is painted in fails the surface it
// belongs to.
//
// The pages' pop-up menus and the windows that take the display font (the detail settings, the
// password, the printer list and the progress window) are looked at too. The window whose least size the screen cannot hold
// scrolls: its texts are looked at in the scrolled area, and its page buttons must come into view.
//
// Each of these windows is also looked at for its place: its frame lies within the part of the
// screen that windows may take, at opening and, for the main window, after the power-off reset has
// laid it out for a font of the other end of the sizes offered (and the windows opened after it).
//
// The screen, the language of the texts and the display font's size are given on the command line,
// so that one run looks at one screen in one language at one size: "-screen 1920x1080" (1366x768
// when not given), "-language ja" (English when not given) and "-font 12" (points, as the settings
// file gives them, or "least" or "most", the least and the largest size the font dialog offers; 9,
// the design's size, when not given).

#include "DownloadFixture.h"

#include "core/DisplayFont.h"
#include "core/MakerName.h"
#include "core/frmPassword.h"
#include "logviews/LogList.h"
#include "logviews/LogTree.h"
#include "pages/BrowsePage.h"
#include "pages/DownloadPage.h"
#include "pages/HistoryPage.h"
#include "pages/InstrumentsPage.h"
#include "pages/LogPage.h"
#include "pages/MainPages.h"
#include "pages/OptionPage.h"
#include "pages/frmUpload.h"
#include "platform/ControlPlace.h"
#include "platform/FlexGrid.h"
#include "platform/ScreenRule.h"
#include "print/CertificateFill.h"
#include "print/frmCertificate.h"
#include "print/frmSetPrinter.h"
#include "records/LogKinds.h"
#include "records/TrendLog.h"
#include "support/CutTexts.h"
#include "support/EventLoop.h"
#include "support/SavedProgramState.h"
#include "support/TestMain.h"
#include "trendsearch/LinkedTrend.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryFile>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <cstdio>
#include <memory>

namespace {

// The screen and the language of this run (from the command line).
QSize screenSize(1366, 768);
modMain::TextLanguage language = modMain::TextLanguage::English;
double fontSize = 9;

enum class WindowSize { Least, FirstStart, Maximised };
enum class Texts { Sample, Long, WidestSerialNo };

// As long as the instrument keeps them: 20 characters of serial number, 16 of station and user ID.
const QString kLongSerial = QStringLiteral("KVD20240315A0001234W");
const QString kLongStation = QStringLiteral("BOILER ROOM WEST");
const QString kLongUser = QStringLiteral("MAINTENANCE TEAM");
const QString kNoon = QStringLiteral("2024-03-01 12:00:00");
// The page button that ends the program rather than showing a page.
constexpr int kExitButton = 5;
// The widest serial number an instrument can have, in the display font.
const QByteArray kWidestSerialNo = "WWWWWWWWWWMMMMMMMMM8";

// Makes every stored identity as long as it comes, and every station change name such a station.
void lengthenStoredTexts()
{
    dao::Database db(Globals::DatabasePath);
    for (const char *table : {"Log_head", "SnapShot", "Leak", "Bump", "cHistory", "cLatestHist", "cLatestBumpHist"}) {
        db.execute(QStringLiteral("UPDATE %1 SET SerialNo = ?, StationID = ?, UserID = ?").arg(QLatin1String(table)),
                   {kLongSerial, kLongStation, kLongUser});
    }
    db.execute(
        QStringLiteral("UPDATE Interval_Event SET CommonData = ? WHERE CommonData IS NOT NULL AND CommonData <> ''"),
        {kLongStation});
    // The latest calibrations and bump tests at noon, the sample instrument's clock time.
    for (int gas = 1; gas <= 4; ++gas) {
        db.execute(QStringLiteral("UPDATE cLatestHist SET Gas%1CalDate = ?").arg(gas), {kNoon});
        db.execute(QStringLiteral("UPDATE cLatestBumpHist SET Gas%1BumpDate = ?").arg(gas), {kNoon});
    }
}

} // namespace

class tst_ReadableTexts : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DownloadFixture> m_fixture;
    QSize m_firstStart;
    bool m_longTexts = false;
    bool m_widestSerialNo = false;

    frmMain &window() { return *m_fixture->window; }

    void sizeWindow(WindowSize size)
    {
        if (size == WindowSize::Maximised) {
            window().showMaximized();
        } else {
            window().showNormal();
            // The window takes no size below its least.
            place::SetOuterSizeWithinScreen(&window(), size == WindowSize::Least ? QSize(1, 1) : m_firstStart);
        }
        eventloop::letRun();
    }

    void useTexts(Texts texts)
    {
        if (texts == Texts::Long && !m_longTexts) {
            lengthenStoredTexts();
            m_longTexts = true;
            window().storedLogs().send(StoredLogsNotice::Change::Stored);
        }
        if (texts == Texts::WidestSerialNo && !m_widestSerialNo) {
            // The instrument read again, now answering with the widest serial number.
            InstrumentIdentity identity = InstrumentIdentity::sampleRunningNow();
            identity.serialNo = kWidestSerialNo;
            m_fixture->emulator.setIdentity(identity);
            m_fixture->command(1)->click();
            m_widestSerialNo = true;
        }
    }

    // `shown` with its frame outside the part of the screen that windows may take (its title bar or
    // a scroll bar out of reach), led by the surface's name; nothing when it lies within.
    static QStringList offTheScreen(const QWidget &shown, const QString &surface)
    {
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        const QRect frame = shown.frameGeometry();
        if (area.contains(frame))
            return {};
        return {QStringLiteral("%1: its frame (%2, %3, %4 x %5) stands out of the screen (%6 x %7)")
                    .arg(surface)
                    .arg(frame.x())
                    .arg(frame.y())
                    .arg(frame.width())
                    .arg(frame.height())
                    .arg(area.width())
                    .arg(area.height())};
    }

    // The cut texts of `shown`, each led by the surface's name. A window whose inside scrolls is
    // looked at in its scrolled area: what lies out of view is reached by scrolling, not cut.
    static QStringList cutTexts(const QWidget &shown, const QString &surface)
    {
        const auto *client = shown.findChild<const QWidget *>(QStringLiteral("client"));
        QStringList found;
        for (const QString &line : cuttexts::find(client ? *client : shown))
            found << surface + QStringLiteral(": ") + line;
        return found;
    }

    // The page buttons shown lie inside the scrolled area and come into view when scrolled to.
    QStringList unreachablePageButtons()
    {
        QStringList found;
        auto *scroller = window().findChild<QScrollArea *>(QStringLiteral("clientScroller"));
        for (QPushButton *button : window().cmdInst) {
            if (!button->isVisible())
                continue;
            scroller->ensureWidgetVisible(button, 0, 0);
            const QRect shown(button->mapTo(scroller->viewport(), QPoint()), button->size());
            if (!scroller->viewport()->rect().contains(shown))
                found << QStringLiteral("page button %1 out of reach").arg(button->text());
        }
        scroller->ensureVisible(0, 0, 0, 0);
        return found;
    }

    QStringList pages()
    {
        QStringList found;
        for (int page = 0; page < MainPages::count; ++page) {
            // cmdInst(5) is Exit, which would close the window.
            if (page == kExitButton)
                continue;
            window().cmdInst_Click(page);
            eventloop::letRun();
            found << cutTexts(window(), QStringLiteral("page %1").arg(page));
        }
        found << unreachablePageButtons();
        found << offTheScreen(window(), QStringLiteral("main window"));
        found << menuEntries();
        return found;
    }

    // The pages' pop-up menus, popped up over the window as the user opens them: each entry painted
    // whole.
    QStringList menuEntries()
    {
        QStringList found;
        for (QMenu *menu : window().findChildren<QMenu *>()) {
            QStringList entries;
            for (const QAction *action : menu->actions())
                entries << action->text();
            menu->popup(window().mapToGlobal(window().rect().center()));
            eventloop::letRun();
            const QStringList painted = cuttexts::paintedTexts(*menu);
            menu->close();
            if (painted != entries) {
                found << QStringLiteral("menu %1: \"%2\" is painted as \"%3\"")
                             .arg(menu->objectName(), entries.join(QStringLiteral(", ")),
                                  painted.join(QStringLiteral(", ")));
            }
        }
        return found;
    }

    // A window that takes the display font, over the main window: shown, looked at and closed.
    static QStringList dialogTexts(QWidget &dialog, const QString &surface)
    {
        dialog.show();
        eventloop::letRun();
        QStringList found = cutTexts(dialog, surface) + offTheScreen(dialog, surface);
        dialog.close();
        return found;
    }

    QStringList windows()
    {
        QStringList found;
        window().cmdInst_Click(4);
        eventloop::letRun();
        // The detail settings, opened as the user opens them.
        QTimer::singleShot(0, this, [&found] {
            QWidget *dialog = QApplication::activeModalWidget();
            if (!dialog) {
                found << QStringLiteral("detail settings: not shown");
                return;
            }
            found << dialogTexts(*dialog, QStringLiteral("detail settings"));
        });
        window().pages.option->cmdOptionDisp[7]->click();
        frmPassword password(&window());
        found << dialogTexts(password, QStringLiteral("password"));
        frmSetPrinter printers({QStringLiteral("PDF"), QStringLiteral("Office printer on the second floor")}, 0,
                               &window());
        found << dialogTexts(printers, QStringLiteral("printer list"));
        // The progress window of a download, with its cancel button, as the download opens it.
        SavedProgramState saved;
        Globals::OperationState = Operation::Download;
        frmUpload progress(frmUpload::Cancel::Offered, &window());
        found << dialogTexts(progress, QStringLiteral("progress"));
        return found;
    }

    // The tree's folders of the kind whose item letter is `letter`.
    QList<QTreeWidgetItem *> kindFolders(QChar letter)
    {
        QList<QTreeWidgetItem *> folders;
        const logkinds::LogKind *kind = logkinds::ByItemLetter(letter);
        for (QTreeWidgetItemIterator it(window().pages.log->tvwLog); *it; ++it) {
            if (logtree::NodeKey(**it).endsWith(kind->folderLetter))
                folders << *it;
        }
        return folders;
    }

    // The detail grid of every listed log of the kind, and its data view as table and as graph.
    QStringList logsOfKind(QChar letter)
    {
        QStringList found;
        window().cmdInst_Click(2);
        eventloop::letRun();
        for (QTreeWidgetItem *folder : kindFolders(letter)) {
            window().logPage().tvwLog_NodeClick(folder);
            QTreeWidget &list = *window().pages.log->lvwLog;
            for (int i = 0; i < list.topLevelItemCount(); ++i) {
                window().cmdInst_Click(2);
                window().logPage().lvwLog_ItemClick(list.topLevelItem(i));
                eventloop::letRun();
                const QString log = QStringLiteral("log %1").arg(loglist::ItemKey(*list.topLevelItem(i)));
                found << cutTexts(window(), log + QStringLiteral(" detail"));
                if (!window().pages.log->cmdDetail->isEnabled())
                    continue;
                window().pages.log->cmdDetail->click();
                eventloop::letRun();
                BrowsePage &browse = *window().pages.browse;
                if (browse.isHidden())
                    continue;
                for (int view = 0; view < 2; ++view) {
                    if (!browse.optBrowse[std::size_t(view)]->isVisible())
                        continue;
                    browse.optBrowse[std::size_t(view)]->click();
                    eventloop::letRun();
                    found << cutTexts(window(),
                                      log + (view == 0 ? QStringLiteral(" table") : QStringLiteral(" graph")));
                }
            }
        }
        return found;
    }

    // The viewer on the first stored alarm trend, as table and as graph.
    QStringList linkedTrendViewer()
    {
        dao::Database db(Globals::DatabasePath);
        dao::Recordset trend =
            db.openRecordset(QStringLiteral("SELECT SeqNo, Dates FROM Log_Head WHERE Types = ? ORDER BY SeqNo"),
                             {logtype::Code(LogType::AlarmTrend)});
        if (trend.atEnd())
            return {QStringLiteral("viewer: no alarm trend stored")};
        Globals::LinkedSeqNo = trend.integer("SeqNo");
        Globals::LinkedTypes = logtype::Code(LogType::AlarmTrend);
        Globals::LinkedBaseDate = trend.field("Dates").toDateTime();
        LinkedTrendPageState state;
        state.outerSize = window().frameGeometry().size();
        state.summaryVisible = true;
        state.optBrowse = {true, false};
        state.chkBrowse.fill(true);
        QStringList found;
        QTimer::singleShot(0, this, [&found] {
            QWidget *viewer = QApplication::activeModalWidget();
            if (!viewer) {
                found << QStringLiteral("viewer: not shown");
                return;
            }
            eventloop::letRun();
            found << offTheScreen(*viewer, QStringLiteral("viewer"));
            for (int view = 0; view < 2; ++view) {
                auto *option = viewer->findChild<QRadioButton *>(QStringLiteral("optBrowse_%1").arg(view));
                if (option)
                    option->click();
                eventloop::letRun();
                found << cutTexts(*viewer, view == 0 ? QStringLiteral("viewer table") : QStringLiteral("viewer graph"));
            }
            viewer->close();
        });
        ShowLinkedTrend(browsetestModel(), -173, state, &window(), {});
        return found;
    }

    static QString browsetestModel() { return QStringLiteral("KV-Dorin"); }

    // The report window of the first calibration record of the first stored calibration history.
    QStringList calibrationReportWindow()
    {
        const QChar letter = calibrationItemLetter();
        window().cmdInst_Click(2);
        eventloop::letRun();
        const QList<QTreeWidgetItem *> folders = kindFolders(letter);
        if (folders.isEmpty())
            return {QStringLiteral("report: no calibration history stored")};
        window().logPage().tvwLog_NodeClick(folders.first());
        QTreeWidget &list = *window().pages.log->lvwLog;
        if (list.topLevelItemCount() == 0)
            return {QStringLiteral("report: no calibration history listed")};
        window().logPage().lvwLog_ItemClick(list.topLevelItem(0));
        window().pages.log->cmdDetail->click();
        eventloop::letRun();
        BrowsePage &browse = *window().pages.browse;
        browse.optBrowse[0]->click();
        eventloop::letRun();
        for (int row = 1; row < browse.vfgBrowse->Rows(); ++row) {
            std::optional<certificate::RecordReport> record = certificate::FillFromTable(
                *browse.vfgBrowse, row, *browse.vfgSummary, modMain::kMakerName, browsetestModel());
            if (!record)
                continue;
            frmCertificate report(&window());
            report.Fill(record->sheet);
            report.show();
            eventloop::letRun();
            return cutTexts(report, QStringLiteral("report")) + offTheScreen(report, QStringLiteral("report"));
        }
        return {QStringLiteral("report: no calibration record in the table")};
    }

    static QChar calibrationItemLetter()
    {
        for (const logkinds::LogKind &kind : logkinds::All()) {
            if (QLatin1String(kind.image) == QLatin1String("History"))
                return kind.itemLetter;
        }
        return QLatin1Char('h');
    }

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::primaryScreen()->size(), screenSize);
        m_fixture = std::make_unique<DownloadFixture>(
            QStringList{QStringLiteral("Font\t'Arial'\t%1\tFalse\tFalse\tFalse").arg(fontSize)});
        modMain::setTextLanguage(language);
        Globals::DebugMode = Globals::DebugView = true; // the Time page and the debug controls shown
        QVERIFY(m_fixture->openConnected());
        QCOMPARE(Globals::DisplayFont.pointSizeF(), fontSize);
        m_firstStart = window().frameGeometry().size();
        QVERIFY(window().cmdInst[6]->isVisible());
        m_fixture->command(0)->click();
        QVERIFY(DownloadFixture::rows(QStringLiteral("Log_Head")) > 0);
    }
    void cleanupTestCase() { m_fixture.reset(); }

    void firstStartFitsTheScreen()
    {
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY(m_firstStart.width() <= area.width());
        QVERIFY(m_firstStart.height() <= area.height());
    }

    // The latest calibration and bump-test lists open at their first column, and their headings
    // start where their columns start in the rows below them.
    void historyHeadingsStandOverTheirColumns_data()
    {
        QTest::addColumn<WindowSize>("size");
        QTest::newRow("first start") << WindowSize::FirstStart;
        QTest::newRow("maximised") << WindowSize::Maximised;
    }
    void historyHeadingsStandOverTheirColumns()
    {
        QFETCH(WindowSize, size);
        sizeWindow(size);
        window().cmdInst_Click(3);
        eventloop::letRun();
        HistoryPage &page = *window().pages.history;
        for (const FlexGrid *grid : {page.vfgHistory, page.vfgBumpHistory}) {
            QVERIFY2(grid->isVisible() && grid->Rows() > grid->FixedRows(), qPrintable(grid->objectName()));
            const auto *headings = grid->findChild<QTableView *>(QStringLiteral("frozenRows"));
            QVERIFY(headings && headings->isVisible());
            QCOMPARE(grid->horizontalScrollBar()->value(), 0);
            for (int col = 0; col < grid->Cols(); ++col) {
                const QRect heading = headings->visualRect(headings->model()->index(0, col));
                const QRect body = grid->visualRect(grid->model()->index(grid->FixedRows(), col));
                const int headingLeft = headings->viewport()->mapTo(&window(), heading.topLeft()).x();
                const int bodyLeft = grid->viewport()->mapTo(&window(), body.topLeft()).x();
                QVERIFY2(headingLeft == bodyLeft,
                         qPrintable(QStringLiteral("%1 column %2 (\"%3\"): heading at x = %4, body at x = %5")
                                        .arg(grid->objectName())
                                        .arg(col)
                                        .arg(grid->TextMatrix(0, col))
                                        .arg(headingLeft)
                                        .arg(bodyLeft)));
            }
        }
    }

    void surfaces_data()
    {
        QTest::addColumn<WindowSize>("size");
        QTest::addColumn<Texts>("texts");
        QTest::addColumn<QString>("surface"); // "pages", "viewer", "report" or "logs <item letter>"

        QStringList surfaces{QStringLiteral("pages")};
        for (const logkinds::LogKind &kind : logkinds::All())
            surfaces << QStringLiteral("logs ") + kind.itemLetter;
        surfaces << QStringLiteral("viewer") << QStringLiteral("report") << QStringLiteral("windows");
        const auto sizeName = [](WindowSize size) {
            return size == WindowSize::Least        ? "least size"
                   : size == WindowSize::FirstStart ? "first start"
                                                    : "maximised";
        };
        for (Texts texts : {Texts::Sample, Texts::Long}) {
            for (WindowSize size : {WindowSize::Least, WindowSize::FirstStart, WindowSize::Maximised}) {
                for (const QString &surface : surfaces) {
                    QTest::addRow("%s, %s, %s", texts == Texts::Sample ? "sample" : "long texts", sizeName(size),
                                  qPrintable(surface))
                        << size << texts << surface;
                }
            }
        }
        // The identity boxes hold the widest serial number.
        for (WindowSize size : {WindowSize::Least, WindowSize::FirstStart, WindowSize::Maximised})
            QTest::addRow("widest serial number, %s, pages", sizeName(size))
                << size << Texts::WidestSerialNo << "pages";
    }

    void surfaces()
    {
        QFETCH(WindowSize, size);
        QFETCH(Texts, texts);
        QFETCH(QString, surface);
        useTexts(texts);
        sizeWindow(size);
        QStringList found;
        if (surface == QLatin1String("pages"))
            found = pages();
        else if (surface == QLatin1String("viewer"))
            found = linkedTrendViewer();
        else if (surface == QLatin1String("report"))
            found = calibrationReportWindow();
        else if (surface == QLatin1String("windows"))
            found = windows();
        else
            found = logsOfKind(surface.back());
        if (texts == Texts::WidestSerialNo) {
            // The identity boxes of the download and Instruments pages showed it.
            QCOMPARE(window().pages.download->lblStatus[5]->text(), QString::fromLatin1(kWidestSerialNo));
            QCOMPARE(window().pages.instruments->lblInst[3]->text(), QString::fromLatin1(kWidestSerialNo));
        }
        for (const QString &line : std::as_const(found))
            qInfo().noquote() << line;
        QVERIFY2(found.isEmpty(), qPrintable(QStringLiteral("%1 texts do not fit").arg(found.size())));
    }

    // The font chosen with the Font button at the other end of the sizes it offers, taken at the
    // power-off reset: the main window is laid out for it anew where it stands, and stays on the
    // screen with its frame, its pages whole; so do the windows opened at that size after it.
    void relaidOutAtTheOtherSize()
    {
        sizeWindow(WindowSize::FirstStart);
        const double other = fontSize < modMain::kMostFontSize ? modMain::kMostFontSize : modMain::kLeastFontSize;
        window().cmdInst_Click(4);
        QFont chosen = Globals::DisplayFont;
        chosen.setPointSizeF(other);
        m_fixture->script.answer(chosen);
        window().pages.option->cmdOptionDisp[0]->click();
        m_fixture->script.answer(dialogs::Yes);
        window().downloadPage().cmdDown_Click(4);
        eventloop::letRun();
        QCOMPARE(window().pages.download->rtbLog->font().pointSizeF(), other);

        QStringList found = pages();
        // The instrument switched on again and read, for the windows that show it.
        m_fixture->emulator.powerOn();
        QVERIFY(m_fixture->connected());
        m_fixture->command(1)->click();
        found << windows() << linkedTrendViewer() << calibrationReportWindow();
        for (const QString &line : std::as_const(found))
            qInfo().noquote() << line;
        QVERIFY2(found.isEmpty(), qPrintable(QStringLiteral("%1 texts or windows do not fit").arg(found.size())));
    }
};

// Takes "-screen WxH", "-language ja|en" and "-font points" out of the arguments; false when one is
// malformed.
bool takeOptions(int &argc, char *argv[])
{
    int kept = 1;
    for (int k = 1; k < argc; ++k) {
        const QByteArray option = argv[k];
        if ((option == "-screen" || option == "-language" || option == "-font") && k + 1 < argc) {
            const QByteArray value = argv[++k];
            if (option == "-font") {
                bool number = value == "least" || value == "most";
                fontSize = value == "least"  ? modMain::kLeastFontSize
                           : value == "most" ? modMain::kMostFontSize
                                             : value.toDouble(&number);
                if (!number || fontSize <= 0)
                    return false;
                continue;
            }
            if (option == "-language" && (value == "ja" || value == "en")) {
                language = value == "ja" ? modMain::TextLanguage::Japanese : modMain::TextLanguage::English;
                continue;
            }
            const QList<QByteArray> sides = value.split('x');
            if (option == "-screen" && sides.size() == 2 && sides[0].toInt() > 0 && sides[1].toInt() > 0) {
                screenSize = QSize(sides[0].toInt(), sides[1].toInt());
                continue;
            }
            return false;
        }
        argv[kept++] = argv[k];
    }
    argc = kept;
    return true;
}

// The offscreen screen is made as large as asked, at 96 dpi, before the application starts.
int main(int argc, char *argv[])
{
    if (!takeOptions(argc, argv)) {
        std::fprintf(
            stderr,
            "usage: tst_readabletexts [-screen WxH] [-language ja|en] [-font points|least|most] [test options]\n");
        return 2;
    }
    QTemporaryFile screens(QDir::temp().filePath(QStringLiteral("screens-XXXXXX.json")));
    if (!screens.open())
        return 1;
    screens.write(QStringLiteral(R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": %1, "height": %2,
        "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                      .arg(screenSize.width())
                      .arg(screenSize.height())
                      .toUtf8());
    screens.flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toLocal8Bit());
    QApplication app(argc, argv);
    testmain::InstallProgramRules();
    tst_ReadableTexts test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_readabletexts.moc"
