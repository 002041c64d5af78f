#pragma once

#include <QObject>

class QWidget;

// The one gate that every command of the main window passes: the buttons and menus that read,
// store, delete, print, export or talk to the instrument, and what a timer starts (the automatic
// download once an instrument connects). One command holds it at a time, from its start to its
// end, waits included: a statement waiting for a database another program holds, the link waiting
// for the instrument, a question or a progress window standing over the window.
//
// Nothing starts inside another command's wait: a command asked for while the gate is held does
// not run (the window tells the user so), and a timer's command waits for the gate to be free.
// While the gate is held the window takes no click, key or wheel turn on its controls, so that no
// box, option or list changes on screen as if a command had run; the windows a command opens over
// it (its progress window, its questions) take them as usual.
class CommandGate : public QObject
{
    Q_OBJECT

public:
    explicit CommandGate(QWidget &window);
    ~CommandGate() override;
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
    };

signals:
    // The first hold was taken (true) or the last one released (false).
    void heldChanged(bool held);
    // The user pressed a mouse button or a key on the window while the gate was held.
    void inputRefused();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void take();
    void release();
    // Whether the event is the user's input aimed at a control of the window.
    bool isInputToWindow(QObject *watched, const QEvent &event) const;

    QWidget &m_window;
    int m_holds = 0;
};
