#include "platform/InputClock.h"

#include <chrono>

namespace userinput {

Moment steadyNow()
{
    using namespace std::chrono;
    return Moment(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void InputClock::learn(InputTime stamp, Moment arrived)
{
    if (m_lastInputStamp && isAhead(*m_lastInputStamp, stamp + kOutOfOrderMs))
        m_observations.clear();
    m_lastInputStamp = stamp;
    observe(stamp, arrived);
}

void InputClock::learnAnswer(InputTime time, Moment answered)
{
    observe(time, answered);
}

void InputClock::observe(InputTime time, Moment moment)
{
    forgetBefore(moment - kTrustedMs);
    const Observation observed{moment, InputTime(time - InputTime(moment))};
    // An earlier observation no further ahead than this one tells nothing more once this one is
    // known: it is older, and reached the program as late or later after its stamp.
    while (!m_observations.empty() && !isAhead(m_observations.back().ahead, observed.ahead))
        m_observations.pop_back();
    m_observations.push_back(observed);
}

Moment InputClock::placed(InputTime stamp, Moment arrived)
{
    forgetBefore(arrived - kTrustedMs);
    if (m_observations.empty())
        return arrived;
    // The stamp on the program's clock, wrapping, then unwrapped next to its arrival: a stamp
    // never lies 2^31 ms (24.8 days) from the moment it arrives.
    const auto givenWrapping = InputTime(stamp - m_observations.front().ahead);
    return arrived + qint32(givenWrapping - InputTime(arrived));
}

void InputClock::forgetBefore(Moment moment)
{
    while (!m_observations.empty() && m_observations.front().arrived < moment)
        m_observations.pop_front();
}

} // namespace userinput
