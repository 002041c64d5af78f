#pragma once

#include <QObject>

#include <functional>

class QEvent;
class QWidget;

// The user's input where the program cannot take it. While a command runs, the main window takes
// none (shell/CommandGate.h); while a statement waits for a database another program holds, no
// window of the program takes any (dao.h), for the wait lets the window system's events through
// and a click handled there would run inside the statement. What counts as the user's input is
// answered here, once, for both.
namespace userinput {

// What an event is of the user's input.
enum class Input {
    // No input of the user's; or a scroll, which changes nothing (a scroll bar, a wheel turn over a
    // list, a grid or a text).
    None,
    // A press of a mouse button, a key (not a modifier alone nor a repeat), a shortcut's key, a
    // wheel turn on a control, the window system's close request of a window: what the user is
    // told was refused.
    Begins,
    // The rest of an input already counted: a button's release, a double click, a key's release or
    // repeat, a modifier key alone, the context menu a press asks for.
    Follows,
};

// What `event`, on its way to `receiver`, is of the user's input; None for a receiver that is no
// widget (the window system's window under a widget hands its input on to the widget).
Input classify(const QObject *receiver, const QEvent &event);

// While it lives, the user's input (classify) to the widgets that `refuses` answers true for goes
// nowhere: a close request is ignored, so that the window stays; each input that begins calls
// `told` once. Input to other widgets goes through.
class Refusal : public QObject
{
    Q_OBJECT

public:
    Refusal(std::function<bool(const QWidget &)> refuses, std::function<void()> told);
    ~Refusal() override;
    Refusal(const Refusal &) = delete;
    Refusal &operator=(const Refusal &) = delete;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<bool(const QWidget &)> m_refuses;
    std::function<void()> m_told;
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

// Lets `widget` take its input during the waits for a held database: the progress window's
// Cancel, which only raises a flag, so that an import that waits can be cancelled.
void takesInputWhileWaiting(QWidget &widget);

// While it lives (a statement's pause in its wait for a held database, in which the window
// system's events go through), no window of the program takes the user's input but the widgets
// let through (takesInputWhileWaiting): each input refused is told by the WaitTeller.
class RefusedWhileWaiting
{
public:
    RefusedWhileWaiting();

private:
    Refusal m_refusal;
};

} // namespace userinput
