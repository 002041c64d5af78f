#include "platform/SteadyClock.h"

#include <atomic>
#include <chrono>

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
