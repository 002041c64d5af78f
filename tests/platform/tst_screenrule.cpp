// The screen rule: a window of the program, frame and all, stays within the part of its screen that
// windows may take where the program or the screen puts it, and the window manager keeps its part.
// Two screens lie side by side (two-screens.json: "large", 1920 x 1080, and "small", 1024 x 768 on
// its right); the offscreen platform frames a window with 2 pixels on each side as it is made. The
// window manager's doing reaches the program as the window system tells it, in the order openbox
// tells it: a new state before the place that goes with it, so that a restored window passes through
// its old place at the size it had maximised before it is given back its old size.

#include "platform/ScreenRule.h"
#include "platform/ScrollingClient.h"

#include "support/EventLoop.h"
#include "support/TestMain.h"

#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtTest>
#include <qpa/qplatformwindow.h>
#include <qpa/qwindowsysteminterface.h>

namespace {

// One step of a window's story: what the program, the window manager or the screen does.
struct Step
{
    enum Kind {
        Place,         // the program gives the window this geometry (its inside)
        GiveOuter,     // the program gives it this outer size (place::SetOuterSizeWithinScreen)
        GiveLeast,     // the program gives it this least size (place::SetLeastSizeWithinScreen)
        GiveFixed,     // the program gives it a fixed border of this size (place::SetFixedInsideWithinScreen)
        Show,          // the program shows it
        Resize,        // the program resizes it
        Maximised,     // the program shows it maximised (as the main window its settings keep so)
        Maximise,      // the window manager maximises it
        Restore,       // the window manager restores it
        WindowManager, // the window manager (the user) moves and sizes it, onto `screen`
        ScreenArea,    // `screen` is made this large (a resolution changed)
        PanelsUntold,  // the window system does not tell its panels (Wayland)
    };
    Kind kind;
    QRect rect;
    int screen = 0;
};

constexpr int kLarge = 0;
constexpr int kSmall = 1;

Step placed(const QRect &inside)
{
    return {Step::Place, inside};
}
Step giveOuter(const QSize &outer)
{
    return {Step::GiveOuter, QRect(QPoint(), outer)};
}
Step giveLeast(const QSize &least)
{
    return {Step::GiveLeast, QRect(QPoint(), least)};
}
Step giveFixed(const QSize &size)
{
    return {Step::GiveFixed, QRect(QPoint(), size)};
}
Step show()
{
    return {Step::Show, {}};
}
Step resize(const QSize &inside)
{
    return {Step::Resize, QRect(QPoint(), inside)};
}
Step shownMaximised()
{
    return {Step::Maximised, {}};
}
Step maximise()
{
    return {Step::Maximise, {}};
}
Step restore()
{
    return {Step::Restore, {}};
}
Step windowManager(const QRect &inside, int screen = kLarge)
{
    return {Step::WindowManager, inside, screen};
}
Step screenArea(const QSize &size, int screen = kLarge)
{
    return {Step::ScreenArea, QRect(QPoint(), size), screen};
}
Step panelsUntold()
{
    return {Step::PanelsUntold, {}};
}

using Story = QList<Step>;

// Maximise and restore, `times` times over.
Story maximisedAndRestored(int times)
{
    Story story;
    for (int k = 0; k < times; ++k)
        story << maximise() << restore();
    return story;
}

// Whether the rule takes the panels as the window system tells them: until Step::PanelsUntold.
bool panelsTold = true;

// Whether the application hands out a tick of the rule's wait for the window manager's restore to
// end: a single shot of place::kWindowManagerDoneMs.
bool restoreWaitTick(const QObject *receiver, const QEvent *event)
{
    const auto *timer = qobject_cast<const QTimer *>(receiver);
    return event->type() == QEvent::Timer && timer && timer->isSingleShot()
           && timer->interval() == place::kWindowManagerDoneMs;
}

} // namespace

Q_DECLARE_METATYPE(Step)

class TestScreenRule : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void windowOnItsScreen_data();
    void windowOnItsScreen();

private:
    // The window system's report of a window's place, as a window manager's configure reaches the
    // program (not yet taken: eventloop::letRun).
    static void configure(QWidget &window, const QRect &inside);
    static void run(QWidget &window, const Step &step);
};

void TestScreenRule::cleanup()
{
    place::InstallScreenRule();
    panelsTold = true;
    const QList<QScreen *> screens = QGuiApplication::screens();
    const QRect large(0, 0, 1920, 1080);
    const QRect small(1920, 0, 1024, 768);
    QWindowSystemInterface::handleScreenGeometryChange(screens[kLarge], large, large);
    QWindowSystemInterface::handleScreenGeometryChange(screens[kSmall], small, small);
    eventloop::letRun();
}

void TestScreenRule::configure(QWidget &window, const QRect &inside)
{
    QWindow *shown = window.windowHandle();
    shown->handle()->QPlatformWindow::setGeometry(inside);
    QWindowSystemInterface::handleGeometryChange(shown, inside);
}

void TestScreenRule::run(QWidget &window, const Step &step)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    switch (step.kind) {
    case Step::Place: window.setGeometry(step.rect); break;
    case Step::GiveOuter: place::SetOuterSizeWithinScreen(&window, step.rect.size()); break;
    case Step::GiveLeast: place::SetLeastSizeWithinScreen(&window, step.rect.size()); break;
    case Step::GiveFixed: place::SetFixedInsideWithinScreen(&window, step.rect.size()); break;
    case Step::Show:
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        break;
    case Step::Resize: window.resize(step.rect.size()); break;
    case Step::Maximised: window.setWindowState(Qt::WindowMaximized); break;
    case Step::Maximise: {
        const QMargins frame = window.windowHandle()->frameMargins();
        QWindowSystemInterface::handleWindowStateChanged(window.windowHandle(), Qt::WindowMaximized);
        configure(window, window.screen()->availableGeometry() - frame);
        break;
    }
    case Step::Restore: {
        // The state first, then the old place at the size the window had maximised, taken together;
        // the old size last, unless the program asked for a place meanwhile, which then stands.
        const QRect normal = window.normalGeometry();
        const QRect between(normal.topLeft(), window.size());
        eventloop::HandedEvents restoreWaitTicks(restoreWaitTick);
        QWindowSystemInterface::handleWindowStateChanged(window.windowHandle(), Qt::WindowNoState);
        configure(window, between);
        eventloop::letRun();
        const QRect asked = window.windowHandle()->handle()->geometry();
        configure(window, asked != between ? asked : normal);
        // The rule takes the window manager as done once it has given no place for a while (where
        // the panels are told): the tick of its wait.
        if (panelsTold)
            QTRY_VERIFY(restoreWaitTicks.count() > 0);
        break;
    }
    case Step::WindowManager:
        if (window.screen() != screens[step.screen])
            QWindowSystemInterface::handleWindowScreenChanged(window.windowHandle(), screens[step.screen]);
        configure(window, step.rect);
        break;
    case Step::ScreenArea: {
        const QRect area(screens[step.screen]->geometry().topLeft(), step.rect.size());
        QWindowSystemInterface::handleScreenGeometryChange(screens[step.screen], area, area);
        break;
    }
    case Step::PanelsUntold:
        place::InstallScreenRule(place::Panels::Untold);
        panelsTold = false;
        break;
    }
    eventloop::letRun();
}

void TestScreenRule::windowOnItsScreen_data()
{
    QTest::addColumn<Story>("story");
    QTest::addColumn<QRect>("frame"); // where the window stands at the end, frame and all
    QTest::addColumn<Qt::WindowStates>("state");
    QTest::addColumn<QSize>("least"); // its least size at the end, when given

    const Qt::WindowStates normal = Qt::WindowNoState;
    const Qt::WindowStates maximised = Qt::WindowMaximized;
    const QRect largeArea(0, 0, 1920, 1080);
    const QRect smallArea(1920, 0, 1024, 768);

    QTest::newRow("opening within the screen")
        << Story{placed({150, 120, 1200, 700}), show()} << QRect(148, 118, 1204, 704) << normal << QSize();
    QTest::newRow("opening with an outer size given before the frame is known")
        << Story{placed({100, 100, 300, 200}), giveOuter({500, 400}), show()} << QRect(98, 98, 500, 400) << normal
        << QSize();
    QTest::newRow("opening larger than the screen")
        << Story{placed({100, 100, 2500, 1500}), show()} << largeArea << normal << QSize();
    QTest::newRow("opening out of the screen")
        << Story{placed({1700, 900, 600, 400}), show()} << QRect(1316, 676, 604, 404) << normal << QSize();
    QTest::newRow("resized by the program beyond the screen")
        << Story{placed({150, 120, 1200, 700}), show(), resize({2500, 700})} << QRect(0, 118, 1920, 704) << normal
        << QSize();
    QTest::newRow("maximised by the window manager")
        << Story{placed({150, 120, 1200, 700}), show(), maximise()} << largeArea << maximised << QSize();
    QTest::newRow("maximised and restored six times")
        << Story{placed({150, 120, 1200, 700}), show()} + maximisedAndRestored(6) << QRect(148, 118, 1204, 704)
        << normal << QSize();
    QTest::newRow("moved by the window manager partly off the screen")
        << Story{placed({150, 120, 1200, 700}), show(), windowManager({1000, 600, 1200, 700})}
        << QRect(998, 598, 1204, 704) << normal << QSize();
    QTest::newRow("moved onto a smaller screen")
        << Story{placed({150, 120, 1600, 900}), show(), windowManager({2000, 50, 1600, 900}, kSmall)} << smallArea
        << normal << QSize();
    QTest::newRow("a least size larger than the screen given while it shows")
        << Story{placed({150, 120, 1200, 700}), show(), giveLeast({2000, 1200})} << largeArea << normal
        << QSize(1916, 1076);
    QTest::newRow("a least size larger than the smaller screen, and back on the larger one")
        << Story{placed({150, 120, 1200, 700}), giveLeast({1400, 1000}), show(),
                 windowManager({2000, 50, 1400, 1000}, kSmall), windowManager({100, 40, 1020, 764}, kLarge)}
        << QRect(98, 38, 1404, 1004) << normal << QSize(1400, 1000);
    QTest::newRow("a least size larger than its screen made smaller, and larger again")
        << Story{placed({150, 40, 1400, 1000}), giveLeast({1400, 1000}), show(), screenArea({1280, 800}),
                 screenArea({1920, 1080})}
        << QRect(0, 0, 1404, 1004) << normal << QSize(1400, 1000);
    QTest::newRow("a fixed border larger than the smaller screen, fixed there")
        << Story{placed({150, 120, 1200, 700}), giveFixed({1400, 1000}), show(),
                 windowManager({2000, 50, 1400, 1000}, kSmall)}
        << smallArea << normal << QSize(1020, 764);
    QTest::newRow("a fixed border larger than the smaller screen, and back on the larger one")
        << Story{placed({150, 120, 1200, 700}), giveFixed({1400, 1000}), show(),
                 windowManager({2000, 50, 1400, 1000}, kSmall), windowManager({100, 40, 1020, 764}, kLarge)}
        << QRect(98, 38, 1404, 1004) << normal << QSize(1400, 1000);
    QTest::newRow("shown maximised by the program with a least size as large as the screen")
        << Story{placed({150, 120, 1200, 700}), giveLeast({1920, 1080}), shownMaximised(), show()} << largeArea
        << maximised << QSize(1916, 1076);
    QTest::newRow("shown maximised by the program before its frame is known, then restored")
        << Story{placed({150, 120, 1200, 700}),
                 giveOuter({1920, 1080}),
                 giveLeast({1920, 1080}),
                 shownMaximised(),
                 show(),
                 restore()}
        << largeArea << normal << QSize(1916, 1076);
    // The window system sizes a maximised window: a size the program gives it meanwhile is not its.
    QTest::newRow("shown maximised by the program, then given an outer size by it")
        << Story{placed({150, 120, 1200, 700}), shownMaximised(), show(), giveOuter({1200, 700})} << largeArea
        << maximised << QSize();
    // Where the panels are untold, the rule keeps a reserve of 48 pixels for them.
    QTest::newRow("panels untold: as large as the screen, maximised")
        << Story{panelsUntold(), placed({100, 100, 2500, 1500}), giveLeast({2000, 1200}), show()} << largeArea
        << maximised << QSize(1, 1);
    QTest::newRow("panels untold: within a panel's reach of the screen's height, maximised")
        << Story{panelsUntold(), placed({150, 10, 1200, 1040}), show()} << largeArea << maximised << QSize();
    QTest::newRow("panels untold: maximised, then restored by the window manager")
        << Story{panelsUntold(), placed({100, 100, 2500, 1500}), giveLeast({2000, 1200}), show(), restore()}
        << QRect(0, 0, 1872, 1032) << normal << QSize(1868, 1028);
    QTest::newRow("panels untold: shown maximised by the program")
        << Story{panelsUntold(), placed({150, 120, 1200, 700}), giveLeast({1400, 1000}), shownMaximised(), show()}
        << largeArea << maximised << QSize(1, 1);
    QTest::newRow("panels untold: shown maximised by the program, then given an outer size by it")
        << Story{panelsUntold(), placed({150, 120, 1200, 700}), shownMaximised(), show(), giveOuter({1200, 700})}
        << largeArea << maximised << QSize(1, 1);
    QTest::newRow("panels untold: smaller than the screen, as given")
        << Story{panelsUntold(), placed({150, 120, 1200, 700}), show()} << QRect(148, 118, 1204, 704) << normal
        << QSize();
}

void TestScreenRule::windowOnItsScreen()
{
    QFETCH(Story, story);
    QFETCH(QRect, frame);
    QFETCH(Qt::WindowStates, state);
    QFETCH(QSize, least);

    // A window as the program's are: its inside scrolls where the window is smaller than its design.
    QWidget window;
    place::MakeScrollingClient(&window);
    for (const Step &step : std::as_const(story)) {
        run(window, step);
        if (QTest::currentTestFailed())
            return;
    }
    QCOMPARE(window.frameGeometry(), frame);
    QCOMPARE(window.windowState(), state);
    if (least.isValid())
        QCOMPARE(window.minimumSize(), least);
    // A fixed border stays fixed wherever the window goes: as large as its least size, and no larger.
    if (std::any_of(story.begin(), story.end(), [](const Step &step) { return step.kind == Step::GiveFixed; }))
        QCOMPARE(window.maximumSize(), window.minimumSize());
}

KV_TEST_MAIN(TestScreenRule)
#include "tst_screenrule.moc"
