#include "shell/ExitCommand.h"

#include "platform/SystemEnd.h"
#include "shell/CommandGate.h"

#include <QCloseEvent>
#include <QTimer>

#include <utility>

ExitCommand::ExitCommand(std::unique_ptr<Window> window) : m_window(std::move(window))
{}

ExitCommand::~ExitCommand() = default;

void ExitCommand::closeRequested(QCloseEvent *event)
{
    // Exit has written the settings: its own close goes through.
    if (m_state == State::Closing) {
        event->accept();
        return;
    }
    // Exit asks and writes letting the window's events through, which it never does inside the close
    // handler: a close request meanwhile would find the window closing already, and the toolkit
    // would take it down at once. So the close is answered No, and Exit runs from the event loop as
    // the command it is, closing the window again once the settings are written.
    event->ignore();
    // The system's end runs Exit itself (endAtSystemRequest) and says no more than a signal's end: a
    // close it brings (the toolkit closes every window at the session manager's end) queues nothing
    // and tells nothing.
    if (systemend::Requested())
        return;
    if (m_window->exitRefused())
        return m_window->tellOperationRunning();
    if (m_state == State::Queued)
        return;
    m_state = State::Queued;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_state == State::Queued)
                m_state = State::Idle;
            if (!systemend::Requested())
                Exit();
        },
        Qt::QueuedConnection);
}

void ExitCommand::Exit(Question question)
{
    if (m_state == State::Closing)
        return;
    if (m_window->exitRefused())
        return m_window->tellOperationRunning();
    // The question and the settings' write hold the gate, so that nothing starts inside their waits;
    // the window closes before the gate goes, so that nothing starts after the settings were written.
    const CommandGate::Hold exiting(m_window->gate());
    m_state = question == Question::Asked ? State::Asking : State::Ending;
    if (!QueryUnload()) {
        m_state = State::Idle;
        return;
    }
    Unload();
    m_state = State::Closing;
    m_window->closeWindow();
}

bool ExitCommand::QueryUnload()
{
    if (m_state == State::Asking && !m_window->askEnd())
        return false;
    m_window->stopLink();
    return true;
}

void ExitCommand::Unload()
{
    // The settings wait for the disk as a command's writes do, the window's events passing, inside
    // Exit's command.
    m_window->writeSettingsAndUnlock();
}

void ExitCommand::endAtSystemRequest()
{
    if (m_state == State::Closing)
        return;
    if (m_window->exitRefused()) {
        // What runs ends first, as its Cancel ends it where it offers one; then this request again,
        // from the event loop (a command begun meanwhile is met as this one).
        if (m_window->cancelOffered())
            m_window->cancelOperation();
        connect(
            &m_window->gate(), &CommandGate::heldChanged, this,
            [this] { QTimer::singleShot(0, this, &ExitCommand::endAtSystemRequest); }, Qt::SingleShotConnection);
        return;
    }
    Exit(Question::NotAsked);
}
