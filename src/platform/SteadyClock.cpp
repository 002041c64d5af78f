#include "platform/SteadyClock.h"

#include <chrono>

namespace steadyclock {

namespace {

// The time a test let pass (PassingTime).
Moment s_passed = 0;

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
