#pragma once

#include "platform/InputClock.h"

#include <QPointer>

#include <functional>

class QEvent;
class QObject;
class QWidget;

// The user's input where the program cannot take it at once. While a command runs, the main window
// takes none (shell/CommandGate.h); while a statement waits for a database another program holds, no
// window of the program takes any (dao.h), for the wait lets the window system's events through and
// a click handled there would run inside the statement. What counts as the user's input, and how
// it is judged, is answered here, once, for both.
//
// Input is judged by when the user gave it and by gesture, not by when it reaches the program:
// - a gesture the user began while the input is refused (a press, a key, a wheel turn on a control,
//   a shortcut, the window system's close request) goes nowhere, and neither does the rest of it
//   (its release, its double click, its key's release and repeats);
// - what the user gave before the refusal began, and the rest of a gesture the program took (the
//   release of a press it took, the double click of a click it took, a key's release, the context
//   menu of a press), reaches its control as it would with nothing running: once no refusal covers
//   it any more, in the order given.
// So a quick click, whose press and release reach the program together, does what a slow one does.
// When the user gave an input is the window system's stamp on it placed on the program's clock
// (InputClock.h), whatever clock the window system stamps with; input without a stamp counts as
// given when it reaches the program.
namespace userinput {

class InputJudge;

// What an event is of the user's input.
enum class Input {
    // No input of the user's; or a scroll, which changes nothing (a scroll bar, a wheel turn over a
    // list, a grid or a text).
    None,
    // A press of a mouse button, a key (not a modifier alone nor a repeat), a shortcut's key, a
    // wheel turn on a control, the window system's close request of a window: a gesture begins.
    Begins,
    // The rest of a gesture: a button's release, a double click, a key's release or repeat, a
    // modifier key alone, the context menu a press asks for.
    Follows,
};

// What `event`, on its way to `receiver`, is of the user's input; None for a receiver that is no
// widget (the window system's window under a widget hands its input on to the widget).
Input classify(const QObject *receiver, const QEvent &event);

// The program's clock now: the moment a refusal begins or ends, or a wait for a held database
// begins, against which the input's stamps are placed (InputClock). Under X it asks the X server's
// time as well, which tells exactly where the clock that stamps the input stands.
Moment now();

// A time in which the user's input to the widgets that `covers` answers true for is not taken, from
// `since` on. While it runs, a gesture begun since then goes nowhere (a close request is answered
// No, so that the window stays) and each that begins is told through `told`; what the user gave
// before, and the rest of a gesture taken, is kept back for its control. Input to other widgets
// goes through. Where no judge is installed (InputJudge.h: a program that shows no window) there is
// no input to judge, and it refuses nothing.
class Refusal
{
public:
    Refusal(std::function<bool(const QWidget &)> covers, std::function<void()> told, Moment since = now());
    ~Refusal();
    Refusal(const Refusal &) = delete;
    Refusal &operator=(const Refusal &) = delete;

    // The time of refusal is over. The refusal still judges the input the window system kept from
    // that time until it goes: what was given before it began or after it ended is kept for its
    // control, a gesture begun in between goes nowhere, without a word (the user is no longer told
    // once nothing runs). What it kept goes to its controls, in its order, once it has gone and the
    // program is back in its event loop: after the input that began the command (a press whose
    // release came with it) has reached its control.
    void end();

private:
    friend class InputJudge;

    std::function<bool(const QWidget &)> m_covers;
    std::function<void()> m_told;
    Moment m_since;
    Moment m_ended = 0;
    bool m_running = true;
    // The judge it was given to, which it leaves when it goes.
    QPointer<InputJudge> m_judge;
};

// Who tells the user, while it lives, that input given during a wait for a held database was
// refused (the main window's command gate). The one made last tells; when it goes, the one before
// it tells again. Without one the input is refused without a word.
class WaitTeller
{
public:
    explicit WaitTeller(std::function<void()> tell);
    ~WaitTeller();
    WaitTeller(const WaitTeller &) = delete;
    WaitTeller &operator=(const WaitTeller &) = delete;

private:
    std::function<void()> m_tell;
};

// Lets `widget` and what it holds take the input during the waits for a held database: the progress
// window's Cancel, which only raises a flag, so that an import that waits can be cancelled, or a
// notice, which only goes when closed.
void takesInputWhileWaiting(QWidget &widget);

// While it lives (a statement's pause in its wait for a held database that began at `waitBegan`, in
// which the window system's events go through), no window of the program takes the user's input
// but the widgets let through (takesInputWhileWaiting): each gesture begun in the wait is refused
// and told by the WaitTeller, what was given before the wait is kept for after it.
class RefusedWhileWaiting
{
public:
    explicit RefusedWhileWaiting(Moment waitBegan);

private:
    Refusal m_refusal;
};

// Lets the window system's events through once, in a wait inside a step of the program that began at
// `waitBegan` (a statement's wait for a held database, a wait for the disk), under
// RefusedWhileWaiting. Only on the application's thread, and not inside the events of another such
// wait: no wait lets events through from inside another's, so that nothing the events start runs
// inside two steps at once. Whether the events went through.
bool PassEventsWhileWaiting(Moment waitBegan);
// Whether the events of such a wait are being handled now.
bool passingEventsWhileWaiting();

} // namespace userinput
