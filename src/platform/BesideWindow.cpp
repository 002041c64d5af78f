#include "platform/BesideWindow.h"

#include <QCoreApplication>

#include <chrono>
#include <future>

namespace besidewindow {

void Run(const std::function<void()> &work, const std::function<void()> &between)
{
    // Should `between` throw, the future's end still waits for the work, which holds references
    // into the caller's frame.
    std::future<void> done = std::async(std::launch::async, work);
    between();
    while (done.wait_for(std::chrono::milliseconds(kStepMs)) != std::future_status::ready)
        between();
    done.get();
}

void Run(const std::function<void()> &work)
{
    Run(work, [] { QCoreApplication::processEvents(); });
}

} // namespace besidewindow
