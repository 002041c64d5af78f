#pragma once

#include "platform/UserInput.h"

#include <QObject>

#include <memory>

class QWidget;

// The one gate that every command of the main window passes: the buttons and menus that read,
// store, delete, print, export or talk to the instrument, Exit (its question and the settings it
// writes, however it was asked for), and what a timer starts (the automatic download once an
// instrument connects). One command holds it at a time, from its start to its
// end, waits included: a statement waiting for a database another program holds, the link waiting
// for the instrument, a question or a progress window standing over the window.
//
// Nothing starts inside another command's wait: a command asked for while the gate is held does
// not run (the window tells the user so), and a timer's command waits for the gate to be free.
// While the gate is held the window takes no click, key, wheel turn on its controls or close
// request of the window system that the user began meanwhile (userinput::Refusal), so that no box,
// option or list changes on screen as if a command had run; each is told (inputRefused) while the
// command runs. What the user gave before the command began, and the rest of a gesture the window
// took (the release of the press that started the command), is kept for its control and reaches it
// once the command is over, as it would have with nothing running. The windows a command opens
// over it (its progress window, its questions) take their input as usual, but while a statement
// waits for a held database, when no window takes any begun in the wait (platform/UserInput.h);
// the gate tells the user of that input too.
//
// Nothing of the input begun while a command runs is left to run after it: input the window
// system kept while the command did not let events through is judged by when it was given as the
// command ends, before the refusal goes, and what was begun during the command goes nowhere,
// without a word.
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
    // The user began input on the window while a command ran, or on any window while a statement
    // of the command waited for a held database: it went nowhere.
    void inputRefused();

private:
    void take();
    // The last hold goes: the gate is free, and the input the window system holds from the time of
    // the command is judged before the refusal goes; what it keeps reaches its controls from the
    // event loop. Not while an exception is on its way out (`unwinding`): then nothing more is
    // judged, and the refusal goes at once.
    void release(bool unwinding);

    QWidget &m_window;
    int m_holds = 0;
    std::unique_ptr<userinput::Refusal> m_refusal; // the window's input while the command runs
    userinput::WaitTeller m_waitTeller;
};
