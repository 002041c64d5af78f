#pragma once

// The judge behind platform/UserInput.h: it watches every event on its way through the program from
// the application's start, learns the window system's clock from the stamps of its input, and
// decides, for the refusals alive, whether the user's input goes on, is kept back for later or goes
// nowhere. The program's start installs it, with the program's other rules; only UserInput.cpp asks
// it what becomes of the input (a test asks whether input is still kept back, to know when what it
// gave has been handled).

#include "platform/UserInput.h"

#include <QObject>
#include <QPointer>

#include <map>
#include <memory>
#include <optional>
#include <vector>

class QWindow;

namespace userinput {

class InputJudge : public QObject
{
public:
    // Makes the judge watch the application's events from now on: the program's start installs it
    // (shell/main.cpp), as does the start of every test program that shows windows, so that the
    // window system's clock is known from the first input on, before any command runs. A second call
    // changes nothing. Nothing else installs it: it is not made on first use.
    static void install();
    // The one judge, watching the application's events since its installation; none where none was
    // installed (a program that shows no window, where there is no input to judge).
    static InputJudge *installed();

    // The window system's clock, as the input's stamps tell it.
    InputClock &clock() { return m_clock; }

    void add(Refusal &refusal);
    void remove(Refusal &refusal);
    // Hands the input kept back to its controls, in its order, but what a refusal alive still covers
    // (and what was given after it on the same window), from the event loop: never inside the
    // delivery of the input that began a command, which reaches its control first.
    void handOnLater();
    // Whether input is kept back, still to reach its controls.
    bool keepsInput() const { return !m_kept.empty(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Verdict { Take, Keep, Refuse };

    // A gesture of the user's: a mouse button or a key, from its press to its release.
    struct Gesture
    {
        bool key = false;
        int code = 0; // the button or the key
        auto operator<=>(const Gesture &) const = default;
    };
    // The window system's last input event, as its window got it before handing it to a widget.
    struct WindowSystemInput
    {
        int type = 0;
        quint64 timestamp = 0;
        Moment arrived = 0;
        QPointer<QWindow> window;
    };
    struct Kept
    {
        QPointer<QWidget> receiver;
        std::unique_ptr<QEvent> event;
    };

    InputJudge();

    static std::optional<Gesture> gestureOf(const QEvent &event);
    // Notes an input event of the window system as its window gets it, and learns its clock.
    void noteWindowSystemInput(QWindow &window, const QEvent &event);
    // When the user gave the event a widget gets, on the program's clock; none for input that did
    // not come from the window system with a time (a close request, a shortcut, input made by the
    // program or a test).
    std::optional<Moment> givenAt(const QWidget &receiver, const QEvent &event);
    // The verdict on an input, given at `given` when the window system says when.
    Verdict judge(const QWidget &receiver, Input input, const QEvent &event, std::optional<Moment> given);
    // Whether the gesture's beginning went nowhere (the rest of it then goes nowhere too).
    bool refused(const Gesture &gesture) const;
    // The verdict of the refusals alive that cover the receiver, and the running one to tell a
    // refused gesture through.
    Verdict verdictOfRefusals(const QWidget &receiver, Input input, std::optional<Moment> given,
                              Refusal *&teller) const;
    bool keepsInputOf(const QWidget *window) const;
    // Whether a refusal alive covers the widget: a running one, or one that ended and is judging
    // the last of the input the window system held for it (CommandGate's last pass).
    bool coveredByARefusal(const QWidget &widget) const;
    // Whether the event is the one handed on now, or a copy of it on its way to a parent.
    bool handingOn(const QEvent &event) const;
    void handOnKept();

    InputClock m_clock;
    std::vector<Refusal *> m_refusals;
    std::map<Gesture, bool> m_gestures; // whether each gesture's last beginning was refused
    std::vector<Kept> m_kept;
    std::optional<WindowSystemInput> m_lastWindowSystemInput;
    const QEvent *m_handedOn = nullptr;
    bool m_handOnPosted = false;
};

} // namespace userinput
