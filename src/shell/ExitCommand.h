#pragma once

#include <QObject>

#include <memory>

class CommandGate;
class QCloseEvent;

// Exit's life, one state from the request to the window's own close: Exit from its page button and
// the window's close box (with its question), from the end of the automatic sequence and the
// system's end (without it).
//
// Exit is a command of its own: it takes the gate itself, from its question (QueryUnload) through
// the settings' write and the lock file's removal (Unload) to the window's close, which the window
// makes itself once the settings are written. It never runs inside the window's close handler, where
// the toolkit would take the window down at a second close request (the window being marked as
// closing while the handler runs): every close request is answered No at once (closeRequested),
// telling the user while an operation runs, and Exit then runs from the event loop. So the close box
// in Exit's waits is refused and told as any input, and a No changes nothing. The system's end
// (endAtSystemRequest) waits for the gate, cancelling what runs where it offers its Cancel, and
// says no more than a signal's end: a close it brings tells nothing.
class ExitCommand : public QObject
{
    Q_OBJECT

public:
    // What Exit needs of the main window (shell/frmMainExit.cpp).
    class Window
    {
    public:
        virtual ~Window() = default;
        // The gate every command passes (shell/CommandGate.h).
        virtual CommandGate &gate() = 0;
        // Whether Exit is refused now: an operation runs, or Exit's button is off.
        virtual bool exitRefused() const = 0;
        // Tells the user that an operation runs (frmMain::tellOperationRunning).
        virtual void tellOperationRunning() = 0;
        // The question "End ?" over the window; true for Yes.
        virtual bool askEnd() = 0;
        // The link supervision stopped: nothing more starts from the link.
        virtual void stopLink() = 0;
        // The link's timer stopped, the settings file written (a failure told), the lock file removed.
        virtual void writeSettingsAndUnlock() = 0;
        // Whether the progress window offers its Cancel now, and its cancel.
        virtual bool cancelOffered() const = 0;
        virtual void cancelOperation() = 0;
        // The window's own close, which closeRequested lets through.
        virtual void closeWindow() = 0;
    };

    enum class Question { Asked, NotAsked };

    explicit ExitCommand(std::unique_ptr<Window> window);
    ~ExitCommand() override;

    // Exit, asked (its page button, the close box) or not (the end of the automatic sequence, the
    // system's end): refused and told while an operation runs; else a command that asks
    // (QueryUnload), writes the settings and removes the lock file (Unload), then closes the window.
    // Nothing once the window closes.
    void Exit(Question question = Question::Asked);
    // The window's close handler: Exit's own close goes through; any other is answered No, and Exit
    // queued, or told while an operation runs, or, at the system's end, nothing more.
    void closeRequested(QCloseEvent *event);
    // The system asks the program to end (systemend::Watch: an end signal, the session manager's end
    // or its connection lost): Exit without its question, at once when no operation runs; else the
    // operation is stopped as its Cancel stops it, where its progress window offers one, and Exit
    // runs once it has ended.
    void endAtSystemRequest();

private:
    // Where Exit stands.
    enum class State {
        Idle,    // no Exit runs or waits
        Queued,  // a close request's Exit waits for the event loop
        Asking,  // Exit runs with its question
        Ending,  // Exit runs without its question
        Closing, // the settings are written: the window's own close goes through
    };

    // Exit's question, unless Exit runs without it; false when the user answered No. The link
    // supervision stops once the answer is Yes.
    bool QueryUnload();
    // The settings written and the lock file removed.
    void Unload();

    std::unique_ptr<Window> m_window;
    State m_state = State::Idle;
};
