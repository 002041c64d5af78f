#pragma once

// The user's input as the window system gives it: queued for the event loop, which hands it to the
// window under it when it next handles the window system's events, as a person's click, key, wheel
// turn or close request reaches the program. (QTest's input to a widget is sent to it at once,
// wherever the program stands: it does not show what becomes of input given while the program
// cannot take it.) Header-only; a test that uses it links Qt6::GuiPrivate.

#include "platform/InputJudge.h"
#include "platform/SteadyClock.h"
#include "platform/UserInput.h"
#include "support/EventLoop.h"

#include <QPoint>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>
#include <qpa/qwindowsysteminterface_p.h>

#include <optional>

namespace windowsystem {

using Queued = QWindowSystemInterface::AsynchronousDelivery;

// How far the clock the window system stamps its input with stands ahead of Qt's own input clock,
// wrapping at 2^32: none unless a test sets it (ClockAhead), as a compositor's clock stands anywhere
// against the program's.
inline userinput::InputTime &clockAhead()
{
    static userinput::InputTime ahead = 0;
    return ahead;
}

// The window system's clock now.
inline userinput::InputTime clockNow()
{
    return userinput::InputTime(QWindowSystemInterfacePrivate::eventTime.elapsed()) + clockAhead();
}

// While it lives, the window system's clock stands `ahead` of Qt's own input clock.
class ClockAhead
{
public:
    explicit ClockAhead(userinput::InputTime ahead) : m_before(std::exchange(clockAhead(), ahead)) {}
    ~ClockAhead() { clockAhead() = m_before; }
    ClockAhead(const ClockAhead &) = delete;
    ClockAhead &operator=(const ClockAhead &) = delete;

private:
    userinput::InputTime m_before;
};

// While it lives, a test lets time pass at once, as a step of a command that takes that long lets it
// pass for the user: the program's clock and the window system's move on together, without waiting.
class PassingTime
{
public:
    PassingTime() = default;
    ~PassingTime() { clockAhead() -= m_passed; }
    PassingTime(const PassingTime &) = delete;
    PassingTime &operator=(const PassingTime &) = delete;

    void pass(userinput::Moment ms)
    {
        m_programsClock.pass(ms);
        m_passed += userinput::InputTime(ms);
        clockAhead() += userinput::InputTime(ms);
    }

private:
    steadyclock::PassingTime m_programsClock;
    userinput::InputTime m_passed = 0;
};

// The window system's window of the window that holds `widget`.
inline QWindow *windowOf(const QWidget &widget)
{
    return widget.window()->windowHandle();
}

// A press or release of `button` at `at` in `control` (its middle unless given), stamped with the
// window system's time `given`.
inline void mouseButton(QEvent::Type type, const QWidget &control, std::optional<QPoint> at, Qt::MouseButton button,
                        userinput::InputTime given)
{
    const QPoint point = at.value_or(control.rect().center());
    const Qt::MouseButtons down = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
    QWindowSystemInterface::handleMouseEvent<Queued>(windowOf(control), given, control.mapTo(control.window(), point),
                                                     control.mapToGlobal(point), down, button, type);
}

// The pointer moved over the middle of `control`, and the program took the move at once, as it takes
// the pointer's moves between the user's clicks while it waits for them: it knows from then on
// where the window system's clock stands.
inline void movePointer(const QWidget &control)
{
    const QPoint middle = control.rect().center();
    QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::SynchronousDelivery>(
        windowOf(control), clockNow(), control.mapTo(control.window(), middle), control.mapToGlobal(middle),
        Qt::NoButton, Qt::NoButton, QEvent::MouseMove);
}

// A press of `button` at `at` in `control` (its middle unless given).
inline void press(const QWidget &control, std::optional<QPoint> at = std::nullopt,
                  Qt::MouseButton button = Qt::LeftButton)
{
    mouseButton(QEvent::MouseButtonPress, control, at, button, clockNow());
}

// Its release.
inline void release(const QWidget &control, std::optional<QPoint> at = std::nullopt,
                    Qt::MouseButton button = Qt::LeftButton)
{
    mouseButton(QEvent::MouseButtonRelease, control, at, button, clockNow());
}

// The left button pressed at `from` in `control`, the pointer moved with it held to `to`, and let go
// there, as a person selects by dragging; given together.
inline void drag(const QWidget &control, QPoint from, QPoint to)
{
    press(control, from);
    QWindowSystemInterface::handleMouseEvent<Queued>(windowOf(control), clockNow(), control.mapTo(control.window(), to),
                                                     control.mapToGlobal(to), Qt::LeftButton, Qt::NoButton,
                                                     QEvent::MouseMove);
    release(control, to);
}

// A click of `button` at `at` in `control` (its middle unless given), its press and release given
// together, as a touchpad's tap, a remote desktop or a mouse on a busy machine gives them: the
// program takes neither before both are given.
inline void click(const QWidget &control, std::optional<QPoint> at = std::nullopt,
                  Qt::MouseButton button = Qt::LeftButton)
{
    press(control, at, button);
    release(control, at, button);
}

// The same click given slowly: the program has taken the press, and what it started, before the
// release is given.
inline void slowClick(const QWidget &control, std::optional<QPoint> at = std::nullopt,
                      Qt::MouseButton button = Qt::LeftButton)
{
    press(control, at, button);
    eventloop::letRun();
    release(control, at, button);
    eventloop::letRun();
}

// Two clicks of the left button that the window system makes a double click: the second stamped a
// millisecond after the first, as a person's hand gives it however quick (the toolkit may take two
// presses of one millisecond for no double click), and so however long the program took over the
// first. Each press and release is taken, and what it started, before the next is given when
// `slowly`; else all four are given together.
inline void twoClicks(const QWidget &control, std::optional<QPoint> at, bool slowly)
{
    const userinput::InputTime first = clockNow();
    for (const userinput::InputTime given : {first, first + 1}) {
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            mouseButton(type, control, at, Qt::LeftButton, given);
            if (slowly)
                eventloop::letRun();
        }
    }
}

// A double click given together, as a touchpad's double tap or a busy machine gives it.
inline void doubleClick(const QWidget &control, std::optional<QPoint> at = std::nullopt)
{
    twoClicks(control, at, false);
}

// The same double click given slowly.
inline void slowDoubleClick(const QWidget &control, std::optional<QPoint> at = std::nullopt)
{
    twoClicks(control, at, true);
}

// A key pressed and let go on the window of `widget`, which hands it to its focus.
inline void key(const QWidget &widget, Qt::Key key, const QString &text = QString())
{
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
        QWindowSystemInterface::handleKeyEvent<Queued>(windowOf(widget), clockNow(), type, key, Qt::NoModifier, text);
}

// One notch of the wheel turned towards the user (or `angle`: (-120, 0) turns it sideways, to the
// right) with the pointer at `at` in `control` (its middle unless given), queued as the window
// system's events are by default; the window hands it to the widget under the pointer.
inline void wheelTurn(const QWidget &control, std::optional<QPoint> at = std::nullopt,
                      const QPoint &angle = QPoint(0, -120))
{
    const QPoint pointer = at.value_or(control.rect().center());
    QWindowSystemInterface::handleWheelEvent(windowOf(control), clockNow(), control.mapTo(control.window(), pointer),
                                             control.mapToGlobal(pointer), QPoint(), angle);
}

// The close request of the title bar of `window`.
inline void closeRequest(const QWidget &window)
{
    QWindowSystemInterface::handleCloseEvent<Queued>(windowOf(window));
}

// Whether events of the window system (the input given among them) still wait for the event loop.
inline bool eventsWaiting()
{
    return QWindowSystemInterface::windowSystemEventsQueued() > 0;
}

// Whether the input given has all been handled: none of it waits for the event loop, nor is kept
// back for its controls (platform/UserInput.h); each input has reached its control, or gone nowhere.
// A test waits for it (QTRY_VERIFY) before it looks for what the input did not do.
inline bool inputHandled()
{
    const userinput::InputJudge *judge = userinput::InputJudge::installed();
    return !eventsWaiting() && !(judge && judge->keepsInput());
}

} // namespace windowsystem
