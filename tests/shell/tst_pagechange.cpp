// A page change leaves the main window's view where it is: at a large display font on a screen too
// small for the window, the view scrolled to the page buttons, clicking through Download, Data,
// Instrument Information, Data and Last Calibration moves neither the view nor any page button,
// and three quick clicks meant for Data, Instrument Information and Data land on those buttons.
// The clicks are given as the window system gives them, at the button's place on the screen.

#include "StartFolderFixture.h"

#include "core/TextResources.h"
#include "pages/MainPages.h"
#include "pages/MenuPage.h"
#include "platform/ScreenRule.h"
#include "platform/dialogs.h"
#include "shell/frmMain.h"
#include "support/EventLoop.h"
#include "support/StoredLogs.h"
#include "support/TestMain.h"
#include "support/WindowSystemInput.h"

#include <QFile>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

#include <memory>

namespace {

using Button = MainWindowParts::PageButton;

// What the user sees of the window's view: how far it is scrolled, and where each page button
// stands on the screen.
struct View
{
    QPoint scrolled;
    QList<QRect> buttons;
    bool operator==(const View &) const = default;
};

char *toString(const View &view)
{
    QString text = QStringLiteral("scrolled to %1,%2; buttons").arg(view.scrolled.x()).arg(view.scrolled.y());
    for (const QRect &button : view.buttons)
        text += QStringLiteral(" %1,%2").arg(button.x()).arg(button.y());
    return qstrdup(qPrintable(text));
}

// The main window started on a screen of the given size, with the display font at `points` and
// the texts in the given language, some logs stored, shown and active; the view brought to the
// page buttons as the user scrolls it there: all the way right, at the top.
class ScrolledWindow
{
public:
    ScrolledWindow(const QSize &screen, modMain::TextLanguage language, double points)
    {
        QScreen *shown = QGuiApplication::primaryScreen();
        QWindowSystemInterface::handleScreenGeometryChange(shown, QRect(QPoint(), screen), QRect(QPoint(), screen));
        QFile settings(m_start.filePath(QStringLiteral("KVDorin.ini")));
        if (!settings.open(QIODevice::WriteOnly))
            qFatal("no settings file");
        settings.write(QStringLiteral("Font\t'Arial'\t%1\tFalse\tFalse\tFalse\r\n").arg(points).toUtf8());
        settings.close();
        modMain::setTextLanguage(language);
        Globals::StartFolder = m_start.path();
        window = std::make_unique<frmMain>();
        if (!window->Load())
            qFatal("the window did not start");
        StoredLogs(Globals::DatabasePath)
            .add({StoredLog(1, LogType::IntervalTrend), StoredLog(2, LogType::AlarmTrend),
                  StoredLog(3, LogType::CalibrationHistory), StoredLog(4, LogType::AlarmEvents)});
        window->storedLogs().send(StoredLogsNotice::Change::Stored);
        window->show();
        window->activateWindow();
        scroller = window->findChild<QScrollArea *>(QStringLiteral("clientScroller"));
    }
    ~ScrolledWindow()
    {
        m_script.answer(dialogs::Yes);
        window->cmdInst[std::size_t(Button::ExitButton)]->click();
        window.reset();
    }
    ScrolledWindow(const ScrolledWindow &) = delete;
    ScrolledWindow &operator=(const ScrolledWindow &) = delete;

    bool ready()
    {
        if (!QTest::qWaitForWindowActive(window.get()))
            return false;
        eventloop::letRun();
        scroller->horizontalScrollBar()->setValue(scroller->horizontalScrollBar()->maximum());
        scroller->verticalScrollBar()->setValue(0);
        return true;
    }

    bool inView(const QWidget &control) const
    {
        return scroller->viewport()->rect().contains(
            QRect(control.mapTo(scroller->viewport(), QPoint()), control.size()));
    }

    // Scrolled down as the user scrolls a page button into view, unless it stands whole in the view.
    void bringIntoView(const QWidget &button)
    {
        if (!inView(button)) {
            const int below = button.mapTo(scroller->viewport(), QPoint(0, button.height())).y();
            QScrollBar &down = *scroller->verticalScrollBar();
            down.setValue(down.value() + below - scroller->viewport()->height());
        }
        eventloop::letRun();
    }

    View view() const
    {
        View seen{{scroller->horizontalScrollBar()->value(), scroller->verticalScrollBar()->value()}, {}};
        for (const QAbstractButton *button : window->cmdInst)
            seen.buttons << QRect(button->mapToGlobal(QPoint()), button->size());
        return seen;
    }

    QList<int> visiblePages() const
    {
        QList<int> shown;
        for (int k = 0; k < MainPages::count; ++k)
            if (!window->pages.fraMenu(k)->isHidden())
                shown << k;
        return shown;
    }

    // Whether the view scrolls at all: on a screen large enough for the window nothing can move.
    bool scrolls() const
    {
        return scroller->horizontalScrollBar()->maximum() > 0 || scroller->verticalScrollBar()->maximum() > 0;
    }

    std::unique_ptr<frmMain> window;
    QScrollArea *scroller = nullptr;

private:
    StartFolderFixture m_start;
    dialogs::Script m_script; // the notices of empty lists, the closing question
};

constexpr std::array<std::pair<Button, int>, 5> kClickedThrough{{{Button::DownloadButton, 0},
                                                                 {Button::DataButton, 2},
                                                                 {Button::InstrumentsButton, 1},
                                                                 {Button::DataButton, 2},
                                                                 {Button::HistoryButton, 4}}};

} // namespace

Q_DECLARE_METATYPE(modMain::TextLanguage)

class TestPageChange : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void pageButtonsStayUnderThePointer_data() { screensFontsAndLanguages(); }
    void pageButtonsStayUnderThePointer();
    void quickClicksLandWhereAimed_data() { screensFontsAndLanguages(); }
    void quickClicksLandWhereAimed();

private:
    static void screensFontsAndLanguages();
    static std::unique_ptr<ScrolledWindow> windowOfTheRow();
};

void TestPageChange::cleanup()
{
    place::InstallScreenRule();
}

void TestPageChange::screensFontsAndLanguages()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<modMain::TextLanguage>("language");
    QTest::addColumn<double>("points");
    QTest::addColumn<bool>("panelsUntold"); // as under Wayland, which places the windows itself
    using modMain::TextLanguage;
    QTest::newRow("1024x768, 24 pt") << QSize(1024, 768) << TextLanguage::English << 24.0 << false;
    QTest::newRow("1024x768, 24 pt, Japanese") << QSize(1024, 768) << TextLanguage::Japanese << 24.0 << false;
    QTest::newRow("1024x768, 16 pt") << QSize(1024, 768) << TextLanguage::English << 16.0 << false;
    QTest::newRow("1366x768, 24 pt, panels untold") << QSize(1366, 768) << TextLanguage::English << 24.0 << true;
    QTest::newRow("1366x768, 20 pt, Japanese, panels untold")
        << QSize(1366, 768) << TextLanguage::Japanese << 20.0 << true;
    QTest::newRow("1920x1080, 24 pt, Japanese") << QSize(1920, 1080) << TextLanguage::Japanese << 24.0 << false;
}

// The main window on the current row's screen, in its language and at its display font, under a
// window system that tells its panels or not as the row says.
std::unique_ptr<ScrolledWindow> TestPageChange::windowOfTheRow()
{
    QFETCH(QSize, screen);
    QFETCH(modMain::TextLanguage, language);
    QFETCH(double, points);
    QFETCH(bool, panelsUntold);
    if (panelsUntold)
        place::InstallScreenRule(place::Panels::Untold);
    return std::make_unique<ScrolledWindow>(screen, language, points);
}

// Each click shows its page, and the view and the page buttons stand where they stood.
void TestPageChange::pageButtonsStayUnderThePointer()
{
    const std::unique_ptr<ScrolledWindow> shown = windowOfTheRow();
    QVERIFY(shown->ready());
    QVERIFY(shown->scrolls());
    for (const auto &[button, page] : kClickedThrough) {
        const QAbstractButton &clicked = *shown->window->cmdInst[std::size_t(button)];
        shown->bringIntoView(clicked);
        const View before = shown->view();
        windowsystem::click(clicked);
        eventloop::letRun();
        QCOMPARE(shown->visiblePages(), QList<int>{page});
        QCOMPARE(shown->view(), before);
    }
}

// Given together, before the program has taken the first, the three clicks each reach the button
// they were aimed at, and the last one's page is shown.
void TestPageChange::quickClicksLandWhereAimed()
{
    // Made before the window, so that it outlives the window's Exit at the end, which is a click too.
    QList<int> reached;
    const std::unique_ptr<ScrolledWindow> shown = windowOfTheRow();
    QVERIFY(shown->ready());
    for (int k = 0; k < MainWindowParts::pageButtonCount; ++k)
        connect(shown->window->cmdInst[std::size_t(k)], &QAbstractButton::clicked, this,
                [&reached, k] { reached << k; });
    const QList<int> aimed{Button::DataButton, Button::InstrumentsButton, Button::DataButton};
    for (const int button : aimed)
        shown->bringIntoView(*shown->window->cmdInst[std::size_t(button)]);
    for (const int button : aimed)
        QVERIFY(shown->inView(*shown->window->cmdInst[std::size_t(button)]));
    for (const int button : aimed)
        windowsystem::click(*shown->window->cmdInst[std::size_t(button)]);
    QTRY_COMPARE(reached, aimed);
    eventloop::letRun();
    QCOMPARE(shown->visiblePages(), QList<int>{2});
}

KV_TEST_MAIN(TestPageChange)
#include "tst_pagechange.moc"
