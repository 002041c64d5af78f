#include "platform/ScreenRule.h"

#include "platform/DialogPlace.h"
#include "platform/SwitchWithDefault.h"
#include "platform/WindowFrame.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <optional>

namespace place {

namespace {

using windowframe::availableArea;
using windowframe::frameSize;
using windowframe::keptOnScreen;
using windowframe::kPlacedBySystem;
using windowframe::kSizedBySystem;

// What the rule takes of the panels of the application's window system.
Panels s_panels = Panels::Told;

// The part the rule keeps a window in, with the panels as it takes them.
QRect keptArea(const QWidget *window)
{
    return windowframe::keptArea(window, s_panels);
}

// The least size of a window that has none: a least size of nothing would hand the window's least
// size to its layout.
constexpr QSize kNoLeast(1, 1);

// The states the window system gives the window, or has been asked to give it and has not answered
// yet: the widget's and its native window's. The native window takes a state the program asks for
// at once and keeps it until the window system tells another; the widget drops its maximised and
// full screen states when the program moves or resizes it, whatever the window system does.
Qt::WindowStates systemStates(const QWidget *window)
{
    const QWindow *native = window->windowHandle();
    return window->windowState() | (native ? native->windowStates() : Qt::WindowNoState);
}

// Maximised or full screen, or asked to be: the window system gives the window its size, and a
// size of the program's own would disagree with it (under Wayland, a protocol error that ends the
// program).
bool sizedBySystem(const QWidget *window)
{
    return bool(systemStates(window) & kSizedBySystem);
}

// Shown in its normal state: neither minimised, maximised nor full screen, which the window system
// places itself, nor asked to be.
bool shownNormal(const QWidget *window)
{
    return window->isVisible() && !(systemStates(window) & kPlacedBySystem);
}

// The window shows in its normal state with a frame around it: the size its frame adds is known.
bool framed(const QWidget *window)
{
    return shownNormal(window) && !frameSize(window).isNull();
}

void resizeToOuter(QWidget *window, const QSize &outer)
{
    const QSize frame = frameSize(window);
    window->resize(std::max(0, outer.width() - frame.width()), std::max(0, outer.height() - frame.height()));
}

enum class Centring { Keep, Centre };

QSize withinScreen(const QWidget *window, const QSize &outer)
{
    const QRect area = availableArea(window);
    return area.isEmpty() ? outer : outer.boundedTo(area.size());
}

// The size a window is to have: its outer size, or its inside with the frame around it; never
// larger than the part of its screen that windows may take.
struct WantedSize
{
    QSize size;
    bool inside = false;

    QSize outer(const QWidget *window) const { return withinScreen(window, inside ? size + frameSize(window) : size); }
};

void placeOuter(QWidget *window, const WantedSize &wanted, Centring centring)
{
    resizeToOuter(window, wanted.outer(window));
    if (centring == Centring::Centre)
        CentreOnScreen(window);
}

const QString kKeeperName = QStringLiteral("place_windowKeeper");

// What keeps one window on its screen. It settles the window once the event that changed its place
// is over (a resize inside it would be reported inside it), and only for what the program or the
// screen did: the window shown, framed by the window manager after it showed, resized or moved by
// the program, given a least size, on another screen or on a screen that changed. The events the
// window system brings otherwise are the window manager's doing: a state changes before the window
// manager has given the window its size for it, so that the window passes through places that are
// no one's choice (restored to its old place at the size it had maximised, under openbox).
//
// A window's frame is known only once the window shows with it, and a window manager frames a
// window after it is shown: an outer size given before is taken as the client size until then.
// The keeper gives the window its outer size (and its centred place) again as soon as its frame is
// known, once, unless the window was given another size meanwhile.
class WindowKeeper : public QObject
{
public:
    static WindowKeeper *existing(QWidget *window)
    {
        return static_cast<WindowKeeper *>(window->findChild<QObject *>(kKeeperName, Qt::FindDirectChildrenOnly));
    }

    static WindowKeeper &of(QWidget *window)
    {
        WindowKeeper *keeper = existing(window);
        return keeper ? *keeper : *new WindowKeeper(window);
    }

    // `given` is the size the window was given for `wanted` while its frame was unknown.
    void keepOuter(const WantedSize &wanted, Centring centring, const QSize &given)
    {
        m_wanted = wanted;
        m_centring = centring;
        m_given = given;
    }

    void giveLeast(const QSize &least)
    {
        m_least = least;
        giveLeastWithin(normalFrame());
    }

    // A window of fixed border: as large as its least size, and no larger.
    void giveFixed(const QSize &size)
    {
        m_fixed = true;
        giveLeast(size);
    }

    // A dialog the program does not place itself: centred on its owner as it shows.
    void centreDialog() { m_dialogCentring.centre(m_window, s_panels); }

    void notice(const QEvent &event)
    {
        KV_SWITCH_WITH_DEFAULT (event.type()) {
        case QEvent::Show:
            watchScreen();
            m_framePending = true;
            settleSoon();
            return;
        case QEvent::Move:
        case QEvent::Resize:
            // The program's own move or resize; from the window system, only the window manager's
            // framing of the window shown, in whatever state.
            if (!event.spontaneous() || (m_framePending && !frameSize(m_window).isNull()))
                settleSoon();
            else if (m_restoring.isActive())
                m_restoring.start();
            return;
        case QEvent::WindowStateChange: stateChanged(); return;
        default: return;
        }
    }

    // The window system may have put the window on the screen, or the window manager framed it: a
    // dialog centred as it showed is centred again.
    void noticeWindowSystem()
    {
        if (m_dialogCentring.dueAgain(m_window))
            settleSoon();
    }

    void settleSoon()
    {
        if (m_due)
            return;
        m_due = true;
        QMetaObject::invokeMethod(
            this, [this] { settle(); }, Qt::QueuedConnection);
    }

private:
    explicit WindowKeeper(QWidget *window) : QObject(window), m_window(window)
    {
        setObjectName(kKeeperName);
        m_restoring.setSingleShot(true);
        m_restoring.setInterval(kWindowManagerDoneMs);
        connect(&m_restoring, &QTimer::timeout, this, [this] { settle(); });
    }

    // The window is settled on every screen it comes onto. Its screen is that of its window of the
    // window system, which a window has once it shows (and anew should it be made again).
    void watchScreen()
    {
        QWindow *shown = m_window->windowHandle();
        if (!shown || shown == m_screenWatched)
            return;
        m_screenWatched = shown;
        connect(shown, &QWindow::screenChanged, this, [this] { settleSoon(); });
    }

    void stateChanged()
    {
        const Qt::WindowStates state = systemStates(m_window);
        if (state & kPlacedBySystem) {
            // The window manager places the window from here on, and gives it back its place.
            m_framePending = false;
            m_restoring.stop();
        } else if (m_window->isVisible() && s_panels == Panels::Told) {
            // Restored: once the window manager has given the window its place back, the rule
            // acts where that leaves the frame off the screen (a window maximised before its frame
            // was known, say, comes back as large as the screen without it). Where the panels are
            // untold, the window system placed a window that would fill the screen, and the rule
            // gave it its normal size within the screen beforehand (below).
            m_restoring.start();
        }
        if (s_panels == Panels::Told)
            return;
        // Where the panels are untold the least size goes before the window system gives the
        // window its size for the state, and comes back once it has given it back.
        if (state & kSizedBySystem)
            keepLeastWithin(normalFrame());
        else
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (!sizedBySystem(m_window))
                        keepLeastWithin(normalFrame());
                },
                Qt::QueuedConnection);
    }

    // The frame of the window's normal state, as last known (a maximised window may show another).
    QSize normalFrame() const { return m_frame.isValid() ? m_frame : frameSize(m_window); }

    void settle()
    {
        m_due = false;
        const QSize frame = frameSize(m_window);
        if (!shownNormal(m_window)) {
            // The window manager places the window, but within its least size: one that leaves no
            // room for the frame it shows would hold a maximised window past the screen's edge.
            if (m_window->isVisible() && sizedBySystem(m_window) && !frame.isNull()) {
                m_framePending = false;
                keepLeastWithin(normalFrame().expandedTo(frame));
            }
            return;
        }
        if (!frame.isNull()) {
            m_framePending = false;
            m_frame = frame;
            if (m_wanted) {
                // A size given to the window meanwhile, by the program or the user, stands.
                if (m_window->size() == m_given)
                    placeOuter(m_window, *m_wanted, m_centring);
                m_wanted.reset();
            }
        }
        m_dialogCentring.centreAgain(m_window, s_panels);
        keepLeastWithin(frame);
        // A dialog centred as it showed is kept within the screen only once it is on it: the
        // window manager framing it may report it at the screen's corner meanwhile, its frame off
        // the screen, and a move made on that report would stand as the program's own, so that
        // the dialog would not be centred as it comes on. Its centring keeps it within the screen.
        if (!m_dialogCentring.comingOnScreen())
            keepWithinScreen(frame);
    }

    // The window's least size within its screen (below), the window's own taken as the one it is to
    // have where it was given one since, not through the rule.
    void keepLeastWithin(const QSize &frame)
    {
        if (!m_least || m_window->minimumSize() != m_leastGiven)
            m_least = m_window->minimumSize();
        giveLeastWithin(frame);
    }

    // The least size the window is to have, as far as its screen leaves room for it inside `frame`;
    // none while the window system sizes a window whose panels are untold, which the least size
    // must not hold larger than they leave. A window of fixed border is no larger than that, but
    // where the window system sizes it.
    void giveLeastWithin(const QSize &frame)
    {
        const QRect area = keptArea(m_window);
        QSize least = *m_least;
        const bool systemSized = s_panels == Panels::Untold && sizedBySystem(m_window);
        if (systemSized)
            least = kNoLeast;
        else if (!area.isEmpty())
            least = least.boundedTo((area.size() - frame).expandedTo(QSize(0, 0)));
        m_leastGiven = least;
        if (least != m_window->minimumSize())
            m_window->setMinimumSize(least);
        if (m_fixed)
            m_window->setMaximumSize(systemSized ? *m_least : least);
    }

    // The window, frame and all, within the part of its screen the rule keeps it in: no larger and
    // moved in where it stands out. Where the window system does not tell its panels, a window as
    // large as that part is shown maximised: the window system gives it what its panels leave.
    void keepWithinScreen(const QSize &frame)
    {
        const QRect area = keptArea(m_window);
        if (area.isEmpty())
            return;
        const QSize room = (area.size() - frame).expandedTo(QSize(0, 0));
        const QSize size = m_window->size().boundedTo(room);
        if (size != m_window->size())
            m_window->resize(size);
        const QSize outer = size + frame;
        const QPoint at = m_window->pos();
        const QPoint within(std::clamp(at.x(), area.left(), area.left() + area.width() - outer.width()),
                            std::clamp(at.y(), area.top(), area.top() + area.height() - outer.height()));
        if (within != at)
            m_window->move(within);
        if (s_panels == Panels::Untold && (size.width() >= room.width() || size.height() >= room.height()))
            m_window->setWindowState(m_window->windowState() | Qt::WindowMaximized);
    }

    QWidget *m_window;
    // The window of the window system whose screen the keeper watches.
    QPointer<QWindow> m_screenWatched;
    // A dialog's centring on its owner.
    DialogCentring m_dialogCentring;
    std::optional<WantedSize> m_wanted;
    Centring m_centring = Centring::Keep;
    QSize m_given;
    // Shown, its frame not known yet.
    bool m_framePending = false;
    // Restored by the window manager, which has not given the window its place yet.
    QTimer m_restoring;
    // The frame of the window's normal state, once known.
    QSize m_frame;
    // The least size the window is to have, and the one the rule gave it for the screen.
    std::optional<QSize> m_least;
    QSize m_leastGiven;
    // Of fixed border: its least size is its largest.
    bool m_fixed = false;
    bool m_due = false;
};

// Sees every window of the program change its place, and every screen change its part that
// windows may take.
class ScreenRule : public QObject
{
public:
    explicit ScreenRule(QCoreApplication *application) : QObject(application)
    {
        setObjectName(kRuleName);
        application->installEventFilter(this);
        if (!qobject_cast<QGuiApplication *>(application))
            return;
        for (QScreen *screen : QGuiApplication::screens())
            watch(screen);
        connect(qGuiApp, &QGuiApplication::screenAdded, this, &ScreenRule::watch);
    }

    static inline const QString kRuleName = QStringLiteral("place_screenRule");

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched->isWindowType()) {
            noticeNativeWindow(*static_cast<QWindow *>(watched), *event);
            return false;
        }
        KV_SWITCH_WITH_DEFAULT (event->type()) {
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowStateChange:
            if (watched->isWidgetType() && keptOnScreen(static_cast<QWidget *>(watched)))
                WindowKeeper::of(static_cast<QWidget *>(watched)).notice(*event);
            return false;
        default: return false;
        }
    }

private:
    // What the rule sees of a widget's native window. It shows once the widget has shown, the
    // toolkit's own centring of a dialog done, and before the window system puts it on the screen:
    // a dialog is centred there, so that it comes onto the screen where it stays. The window
    // manager may still put it elsewhere before it comes onto the screen, placing it as it would a
    // window of no place of its own: once it is there (exposed), it is centred again. The window
    // manager's framing of a dialog moves and sizes its native window, where the dialog's inside
    // stays put and the dialog sees no move or resize of its own; the frame may be told only by
    // the time the window comes onto the screen, or after.
    static void noticeNativeWindow(QWindow &native, const QEvent &event)
    {
        KV_SWITCH_WITH_DEFAULT (event.type()) {
        case QEvent::Show:
            if (QWidget *window = widgetOf(native); window && CentredByTheToolkit(window))
                WindowKeeper::of(window).centreDialog();
            return;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Expose:
            if (QWidget *window = event.spontaneous() ? widgetOf(native) : nullptr)
                if (WindowKeeper *keeper = WindowKeeper::existing(window))
                    keeper->noticeWindowSystem();
            return;
        default: return;
        }
    }

    // The widget whose native window `native` is; null for none.
    static QWidget *widgetOf(QWindow &native)
    {
        QWidget *window = native.handle() ? QWidget::find(native.winId()) : nullptr;
        return window && window->windowHandle() == &native ? window : nullptr;
    }

    void watch(QScreen *screen)
    {
        connect(screen, &QScreen::availableGeometryChanged, this, [screen] {
            for (QWidget *window : QApplication::topLevelWidgets())
                if (keptOnScreen(window) && window->isVisible() && window->screen() == screen)
                    WindowKeeper::of(window).settleSoon();
        });
    }
};

// Gives a window its size now and, when its frame is not known yet, again once it is; none to a
// window shown that the window system sizes.
void keepOuter(QWidget *window, const WantedSize &wanted, Centring centring)
{
    if (window->isVisible() && sizedBySystem(window))
        return;
    placeOuter(window, wanted, centring);
    if (!window->isWindow() || window->windowFlags().testFlag(Qt::FramelessWindowHint) || framed(window))
        return;
    WindowKeeper::of(window).keepOuter(wanted, centring, window->size());
}

} // namespace

Panels PanelsOfTheWindowSystem()
{
    // Under Wayland the toolkit reports a screen's whole output as the part that windows may take:
    // a panel there may cover any part of it.
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland")) ? Panels::Untold : Panels::Told;
}

void InstallScreenRule(Panels panels)
{
    s_panels = panels;
    QCoreApplication *application = QCoreApplication::instance();
    if (!application->findChild<QObject *>(ScreenRule::kRuleName, Qt::FindDirectChildrenOnly))
        new ScreenRule(application);
}

void CentreOnScreen(QWidget *window)
{
    const QRect area = availableArea(window);
    if (area.isEmpty() || (window->isVisible() && sizedBySystem(window)))
        return;
    const QSize outer = window->frameGeometry().size();
    window->move(area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2);
}

void SetOuterSizeWithinScreen(QWidget *window, const QSize &outer)
{
    keepOuter(window, {outer, false}, Centring::Keep);
}

void CentreWithinScreen(QWidget *window, const QSize &outer)
{
    keepOuter(window, {outer, false}, Centring::Centre);
}

void SetInsideWithinScreen(QWidget *window, const QSize &inside)
{
    keepOuter(window, {inside, true}, Centring::Keep);
}

void SetLeastSizeWithinScreen(QWidget *window, const QSize &least)
{
    WindowKeeper::of(window).giveLeast(least);
}

void SetFixedInsideWithinScreen(QWidget *window, const QSize &inside)
{
    WindowKeeper::of(window).giveFixed(inside);
    SetInsideWithinScreen(window, inside);
}

} // namespace place
