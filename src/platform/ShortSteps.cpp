#include "platform/ShortSteps.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <memory>

namespace shortsteps {

std::function<void()> LetEventsThrough()
{
    struct Step
    {
        QElapsedTimer clock;
        int pieces = 0;
    };
    auto step = std::make_shared<Step>();
    step->clock.start();
    return [step] {
        if (++step->pieces < kPiecesPerStep && step->clock.elapsed() < kStepMs)
            return;
        QCoreApplication::processEvents();
        step->pieces = 0;
        step->clock.restart();
    };
}

} // namespace shortsteps
