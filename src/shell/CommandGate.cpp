#include "shell/CommandGate.h"

#include <QCoreApplication>
#include <QWidget>

#include <exception>
#include <memory>

CommandGate::CommandGate(QWidget &window)
    : m_window(window),
      // Told only while a command runs: nothing says that an operation runs when none does.
      m_waitTeller([this] {
          if (held())
              emit inputRefused();
      })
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
    // The input of the window is judged only while a command runs.
    m_refusal = std::make_unique<userinput::Refusal>(
        [this](const QWidget &widget) { return widget.window() == &m_window; }, [this] { emit inputRefused(); });
    emit heldChanged(true);
}

void CommandGate::release(bool unwinding)
{
    if (--m_holds > 0)
        return;
    const std::unique_ptr<userinput::Refusal> ending = std::move(m_refusal);
    emit heldChanged(false);
    if (unwinding)
        return;
    // What the window system kept while the command let no event through comes now, judged by when
    // it was given: begun during the command, it goes nowhere. The rest, with what the user gave
    // before the command began or to end a gesture it took, reaches its controls from the event
    // loop once the refusal has gone, after the input that began the command and what the command
    // queued to run after it; a command among it takes the gate anew. Timers and the link's data
    // wait for the event loop. This one pass is the gate's own judgement of the held input, not a
    // step of work that lets the events through (platform/ShortSteps.h): hence its own flags, and a
    // door of its own (scripts/event-doors).
    ending->end();
    QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers | QEventLoop::X11ExcludeTimers);
}
