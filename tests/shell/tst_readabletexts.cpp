// Every text the main window and its windows show can be read whole: the pages, the detail grid
// and the data view (table and graph) of every stored log, the linked-trend viewer and the
// calibration report window are looked at on a 1366 x 768 screen, at the size the window takes on
// a first start and at the whole screen, after a complete download of the emulator's sample
// image and again with the stored texts made as long as they come (20-character serial numbers
// and IDs, station changes naming such an ID). A label, button, frame title or grid cell whose
// text is wider than its place fails the surface it belongs to.

#include "DownloadFixture.h"

#include "pages/BrowsePage.h"
#include "pages/LogList.h"
#include "pages/LogPage.h"
#include "pages/LogTree.h"
#include "pages/MainPages.h"
#include "platform/ControlPlace.h"
#include "platform/FlexGrid.h"
#include "print/CertificateFill.h"
#include "print/frmCertificate.h"
#include "core/MakerName.h"
#include "records/LogKinds.h"
#include "records/TrendLog.h"
#include "support/CutTexts.h"
#include "trendsearch/LinkedTrend.h"

#include <QApplication>
#include <QDir>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryFile>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <memory>

namespace {

const QSize kScreen(1366, 768);

enum class WindowSize { FirstStart, WholeScreen };
enum class Texts { Sample, Long };

// 20 characters, as long as the instrument keeps them.
const QString kLongSerial = QStringLiteral("SN2024031500000001WX");
const QString kLongStation = QStringLiteral("STATION-ROOM-1234567");
const QString kLongUser = QStringLiteral("USER-MAINTENANCE-890");

// Makes every stored identity 20 characters long, and every station change name such a station.
void lengthenStoredTexts()
{
    dao::Database db(Globals::DatabasePath);
    for (const char *table : {"Log_head", "SnapShot", "Leak", "Bump", "cHistory", "cLatestHist", "cLatestBumpHist"}) {
        db.execute(QStringLiteral("UPDATE %1 SET SerialNo = ?, StationID = ?, UserID = ?").arg(QLatin1String(table)),
                   {kLongSerial, kLongStation, kLongUser});
    }
    db.execute(QStringLiteral("UPDATE Interval_Event SET CommonData = ? WHERE CommonData IS NOT NULL AND CommonData <> ''"),
               {kLongStation});
}

} // namespace

class tst_ReadableTexts : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DownloadFixture> m_fixture;
    QSize m_firstStart;
    bool m_longTexts = false;

    frmMain &window() { return *m_fixture->window; }

    void settle()
    {
        for (int k = 0; k < 3; ++k)
            QCoreApplication::processEvents();
    }

    void sizeWindow(WindowSize size)
    {
        window().showNormal();
        place::SetOuterSize(&window(), size == WindowSize::FirstStart ? m_firstStart : kScreen);
        settle();
    }

    void useTexts(Texts texts)
    {
        if (texts == Texts::Long && !m_longTexts) {
            lengthenStoredTexts();
            m_longTexts = true;
            window().LogTreeDirty = true;
        }
    }

    // The cut texts of `shown`, each led by the surface's name.
    static QStringList cutTexts(const QWidget &shown, const QString &surface)
    {
        QStringList found;
        for (const QString &line : cuttexts::find(shown))
            found << surface + QStringLiteral(": ") + line;
        return found;
    }

    QStringList pages()
    {
        QStringList found;
        for (int page = 0; page < MainPages::count; ++page) {
            window().cmdInst_Click(page);
            settle();
            found << cutTexts(window(), QStringLiteral("page %1").arg(page));
        }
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
        settle();
        for (QTreeWidgetItem *folder : kindFolders(letter)) {
            window().tvwLog_NodeClick(folder);
            QTreeWidget &list = *window().pages.log->lvwLog;
            for (int i = 0; i < list.topLevelItemCount(); ++i) {
                window().cmdInst_Click(2);
                window().lvwLog_ItemClick(list.topLevelItem(i));
                settle();
                const QString log = QStringLiteral("log %1").arg(loglist::ItemKey(*list.topLevelItem(i)));
                found << cutTexts(window(), log + QStringLiteral(" detail"));
                if (!window().pages.log->cmdDetail->isEnabled())
                    continue;
                window().pages.log->cmdDetail->click();
                settle();
                BrowsePage &browse = *window().pages.browse;
                if (browse.isHidden())
                    continue;
                for (int view = 0; view < 2; ++view) {
                    if (!browse.optBrowse[std::size_t(view)]->isVisible())
                        continue;
                    browse.optBrowse[std::size_t(view)]->click();
                    settle();
                    found << cutTexts(window(), log + (view == 0 ? QStringLiteral(" table") : QStringLiteral(" graph")));
                }
            }
        }
        return found;
    }

    // The viewer on the first stored alarm trend, as table and as graph.
    QStringList linkedTrendViewer()
    {
        dao::Database db(Globals::DatabasePath);
        dao::Recordset trend = db.openRecordset(
            QStringLiteral("SELECT SeqNo, Dates FROM Log_Head WHERE Types = ? ORDER BY SeqNo"),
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
        QTimer::singleShot(0, this, [this, &found] {
            QWidget *viewer = QApplication::activeModalWidget();
            if (!viewer) {
                found << QStringLiteral("viewer: not shown");
                return;
            }
            for (int view = 0; view < 2; ++view) {
                auto *option = viewer->findChild<QRadioButton *>(QStringLiteral("optBrowse_%1").arg(view));
                if (option)
                    option->click();
                settle();
                found << cutTexts(*viewer, view == 0 ? QStringLiteral("viewer table") : QStringLiteral("viewer graph"));
            }
            viewer->close();
        });
        ShowLinkedTrend(browsetestModel(), -173, state, &window());
        return found;
    }

    static QString browsetestModel() { return QStringLiteral("KV-Dorin"); }

    // The report window of the first calibration record of the first stored calibration history.
    QStringList calibrationReportWindow()
    {
        const QChar letter = calibrationItemLetter();
        window().cmdInst_Click(2);
        settle();
        const QList<QTreeWidgetItem *> folders = kindFolders(letter);
        if (folders.isEmpty())
            return {QStringLiteral("report: no calibration history stored")};
        window().tvwLog_NodeClick(folders.first());
        QTreeWidget &list = *window().pages.log->lvwLog;
        if (list.topLevelItemCount() == 0)
            return {QStringLiteral("report: no calibration history listed")};
        window().lvwLog_ItemClick(list.topLevelItem(0));
        window().pages.log->cmdDetail->click();
        settle();
        BrowsePage &browse = *window().pages.browse;
        browse.optBrowse[0]->click();
        settle();
        for (int row = 1; row < browse.vfgBrowse->Rows(); ++row) {
            std::optional<certificate::RecordReport> record = certificate::FillFromTable(
                *browse.vfgBrowse, row, *browse.vfgSummary, modMain::kMakerName, browsetestModel());
            if (!record)
                continue;
            frmCertificate report(&window());
            report.Fill(record->sheet);
            report.show();
            settle();
            return cutTexts(report, QStringLiteral("report"));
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
        QCOMPARE(QGuiApplication::primaryScreen()->size(), kScreen);
        m_fixture = std::make_unique<DownloadFixture>();
        Globals::DebugMode = Globals::DebugView = true; // the Time page and the debug controls shown
        QVERIFY(m_fixture->openConnected());
        m_firstStart = window().frameGeometry().size();
        QVERIFY(window().cmdInst[6]->isVisible());
        m_fixture->command(0)->click();
        QVERIFY(DownloadFixture::rows(QStringLiteral("Log_Head")) > 0);
        window().LogTreeDirty = true;
    }
    void cleanupTestCase()
    {
        m_fixture.reset();
    }

    void firstStartFitsTheScreen()
    {
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY(m_firstStart.width() <= area.width());
        QVERIFY(m_firstStart.height() <= area.height());
    }

    void surfaces_data()
    {
        QTest::addColumn<WindowSize>("size");
        QTest::addColumn<Texts>("texts");
        QTest::addColumn<QString>("surface"); // "pages", "viewer", "report" or "logs <item letter>"

        QStringList surfaces{QStringLiteral("pages")};
        for (const logkinds::LogKind &kind : logkinds::All())
            surfaces << QStringLiteral("logs ") + kind.itemLetter;
        surfaces << QStringLiteral("viewer") << QStringLiteral("report");
        for (Texts texts : {Texts::Sample, Texts::Long}) {
            for (WindowSize size : {WindowSize::FirstStart, WindowSize::WholeScreen}) {
                for (const QString &surface : surfaces) {
                    QTest::addRow("%s, %s, %s", texts == Texts::Sample ? "sample" : "long texts",
                                  size == WindowSize::FirstStart ? "first start" : "whole screen", qPrintable(surface))
                        << size << texts << surface;
                }
            }
        }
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
        else
            found = logsOfKind(surface.back());
        for (const QString &line : std::as_const(found))
            qInfo().noquote() << line;
        QVERIFY2(found.isEmpty(), qPrintable(QStringLiteral("%1 texts do not fit").arg(found.size())));
    }
};

// The offscreen screen is made 1366 x 768 at 96 dpi before the application starts.
int main(int argc, char *argv[])
{
    QTemporaryFile screens(QDir::temp().filePath(QStringLiteral("screens-XXXXXX.json")));
    if (!screens.open())
        return 1;
    screens.write(QStringLiteral(R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": %1, "height": %2,
        "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                      .arg(kScreen.width())
                      .arg(kScreen.height())
                      .toUtf8());
    screens.flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toLocal8Bit());
    QApplication app(argc, argv);
    tst_ReadableTexts test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_readabletexts.moc"
