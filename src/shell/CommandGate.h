#pragma once

#include "platform/UserInput.h"

#include <QObject>

#include <optional>

class QWidget;

// The one gate that every command of the main window passes: the buttons and menus that read,
// store, delete, print, export or talk to the instrument, and what a timer starts (the automatic
// download once an instrument connects). One command holds it at a time, from its start to its
// end, waits included: a statement waiting for a database another program holds, the link waiting
// for the instrument, a question or a progress window standing over the window.
//
// Nothing starts inside another command's wait: a command asked for while the gate is held does
// not run (the window tells the user so), and a timer's command waits for the gate to be free.
// While the gate is held the window takes no click, key, wheel turn on its controls or close
// request of the window system (userinput::classify), so that no box, option or list changes on
// screen as if a command had run; each is told once (inputRefused). The windows a command opens
// over it (its progress window, its questions) take their input as usual, but while a statement
// waits for a held database, when no window takes any (platform/UserInput.h); the gate tells the
// user of that input too.
//
// Nothing of the input given while a command runs is left to run after it: input the window
// system kept while the command did not let events through is passed through the gate's refusal
// when the command ends, before the refusal goes.
class CommandGate : public QObject
{
    Q_OBJECT

public:
    explicit CommandGate(QWidget &window);
    CommandGate(const CommandGate &) = delete;
    CommandGate &operator=(const CommandGate &) = delete;

    bool held() const { return m_holds > 0; }

    // Holds the gate while it lives. A command's own steps may hold it again inside the command
    // (a complete download runs the information download); only the outermost hold counts.
    class Hold
    {
    public:
        explicit Hold(CommandGate &gate);
        ~Hold();
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;

    private:
        CommandGate &m_gate;
        int m_exceptionsInFlight; // when it was taken: more when it goes, it goes with an exception
    };

signals:
    // The first hold was taken (true) or the last one released (false).
    void heldChanged(bool held);
    // The user gave the window input while the gate was held, or any window while a statement
    // waited for a held database.
    void inputRefused();

private:
    void take();
    // The last hold goes: the gate is free, and the input the window system holds from the time of
    // the command is refused before the refusal goes. Not while an exception is on its way out
    // (`unwinding`): then nothing more runs, and the refusal goes at once.
    void release(bool unwinding);

    QWidget &m_window;
    int m_holds = 0;
    int m_refusingHeldInput = 0; // releases passing the window system's held input through
    std::optional<userinput::Refusal> m_refusal;
    userinput::WaitTeller m_waitTeller;
};
