#include "platform/SteadyClock.h"

#include <atomic>
#include <chrono>

#include <time.h>

namespace steadyclock {

namespace {

// The time a test let pass (PassingTime). Atomic: the clock is read from any thread (the link's,
// work run beside the window) while the test lets time pass on its own.
std::atomic<Moment> s_passed = 0;

} // namespace

Moment now()
{
    using namespace std::chrono;
    return Moment(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count()) + s_passed;
}

Moment coarseNow()
{
    // The system's monotonic clock, which the steady clock reads too, as of its last tick.
    timespec coarse{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &coarse);
    return Moment(coarse.tv_sec) * 1000 + coarse.tv_nsec / 1'000'000 + s_passed;
}

PassingTime::PassingTime()
{
    Q_ASSERT(s_passed == 0);
}

PassingTime::~PassingTime()
{
    s_passed = 0;
}

void PassingTime::pass(Moment ms)
{
    s_passed += ms;
}

} // namespace steadyclock
