#include "platform/BesideWindow.h"

#include "platform/ShortSteps.h"

#include <chrono>
#include <system_error>
#include <utility>

namespace besidewindow {

namespace {

// The start a test put in place of std::async's; none in the program.
ThreadStart s_testStart;

} // namespace

std::future<void> StartThread(const std::function<void()> &work)
{
    if (s_testStart)
        return s_testStart(work);
    return std::async(std::launch::async, work);
}

void Run(const std::function<void()> &work, const std::function<void()> &between)
{
    std::future<void> done;
    try {
        done = StartThread(work);
    } catch (const std::system_error &) {
        // No thread to be had: the work is done where it was asked for, as a step of its own.
        work();
        return;
    }
    // Should `between` throw, the future's end still waits for the work, which holds references
    // into the caller's frame.
    between();
    while (done.wait_for(std::chrono::milliseconds(kStepMs)) != std::future_status::ready)
        between();
    done.get();
}

void Run(const std::function<void()> &work)
{
    Run(work, [] { shortsteps::PassEvents(); });
}

TestThreadStart::TestThreadStart(ThreadStart start)
{
    s_testStart = std::move(start);
}

TestThreadStart::~TestThreadStart()
{
    s_testStart = nullptr;
}

} // namespace besidewindow
