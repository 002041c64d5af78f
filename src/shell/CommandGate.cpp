#include "shell/CommandGate.h"

#include <QCoreApplication>
#include <QWidget>

#include <exception>

CommandGate::CommandGate(QWidget &window) : m_window(window), m_waitTeller([this] { emit inputRefused(); })
{}

CommandGate::Hold::Hold(CommandGate &gate) : m_gate(gate), m_exceptionsInFlight(std::uncaught_exceptions())
{
    m_gate.take();
}

CommandGate::Hold::~Hold()
{
    m_gate.release(std::uncaught_exceptions() > m_exceptionsInFlight);
}

void CommandGate::take()
{
    if (m_holds++ > 0)
        return;
    // The input of the window is looked at only while a command runs.
    if (!m_refusal)
        m_refusal.emplace([this](const QWidget &widget) { return widget.window() == &m_window; },
                          [this] { emit inputRefused(); });
    emit heldChanged(true);
}

void CommandGate::release(bool unwinding)
{
    if (--m_holds > 0)
        return;
    emit heldChanged(false);
    if (!unwinding) {
        // What the user gave while the command kept the events waiting (a long step that lets
        // none through) comes now, refused. The gate is already free: what the command left to
        // run after it (a call it queued) runs as it would after the command, a command among it
        // taking the gate anew; the refusal stays until every release passing the input through
        // is over. Timers and the link's data wait for the event loop.
        ++m_refusingHeldInput;
        QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers | QEventLoop::X11ExcludeTimers);
        --m_refusingHeldInput;
    }
    if (m_holds == 0 && m_refusingHeldInput == 0)
        m_refusal.reset();
}
