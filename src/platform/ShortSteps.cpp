/*
 * Long work hands control to the event loop either by calling a stepper after each piece, which
 * acts once its time or count is reached, or by sitting in a pause that alternates between its
 * condition and the loop.
 */
#include "platform/ShortSteps.h"

#include "platform/SteadyClock.h"

#include <QCoreApplication>
#include <QTimer>

#include <memory>
#include <utility>

namespace shortsteps {

bool ProgressDue(steadyclock::Moment began)
{
    return steadyclock::Span(steadyclock::now() - began) >= kProgressShownAfter;
}

std::function<void()> Stepper(Pace pace, Input input)
{
    return Stepper(pace, [input] { PassEvents(input); });
}

std::function<void()> Stepper(Pace pace, std::function<void()> between)
{
    struct Step
    {
        steadyclock::Moment began = steadyclock::coarseNow();
        int pieces = 0;
    };
    // Shared, because copies of the returned function must advance one count and one clock.
    auto step = std::make_shared<Step>();
    return [step, pace, between = std::move(between)] {
        // At 0 pieces per step the count is never touched and time alone decides.
        const bool piecesDone = pace.piecesPerStep > 0 && ++step->pieces >= pace.piecesPerStep;
        if (!piecesDone && steadyclock::coarseNow() - step->began < pace.stepMs)
            return;
        between();
        // Restarted after the callback, so its own duration is not charged to the next step.
        step->pieces = 0;
        step->began = steadyclock::coarseNow();
    };
}

void PassEvents(Input input)
{
    QCoreApplication::processEvents(input == Input::Passes ? QEventLoop::AllEvents
                                                           : QEventLoop::ExcludeUserInputEvents);
}

void PauseUntil(const std::function<bool()> &over)
{
    // Its ticks wake the sleep below when nothing else does.
    QTimer wakeUp;
    wakeUp.start(kPauseWakeUpMs);
    while (!over())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

} // namespace shortsteps
