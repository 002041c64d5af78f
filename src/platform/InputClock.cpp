#include "platform/InputClock.h"

#include <algorithm>

namespace userinput {

void InputClock::learn(InputTime stamp, Moment arrived)
{
    if (m_lastInputStamp && isAhead(*m_lastInputStamp, stamp + kOutOfOrderMs))
        m_observations.clear();
    m_lastInputStamp = stamp;
    observe(stamp, arrived);
}

void InputClock::learnAnswer(InputTime time, Moment answered)
{
    // Kept as an input's stamp is: it places a stamp only while no observation is further ahead.
    observe(time, answered);
}

void InputClock::observe(InputTime time, Moment moment)
{
    forgetUntrusted(moment);
    const Observation observed{heard(moment), InputTime(time - InputTime(moment))};
    // An earlier observation no further ahead than this one tells nothing more once this one is
    // known: it is older, and reached the program as late or later after its stamp.
    while (!m_observations.empty() && !isAhead(m_observations.back().ahead, observed.ahead))
        m_observations.pop_back();
    m_observations.push_back(observed);
}

Moment InputClock::placed(InputTime stamp, Moment arrived)
{
    forgetUntrusted(arrived);
    if (m_observations.empty())
        return arrived;
    // The stamp on the program's clock, wrapping, then unwrapped next to its arrival: a stamp
    // never lies 2^31 ms (24.8 days) from the moment it arrives.
    const auto givenWrapping = InputTime(stamp - m_observations.front().ahead);
    return arrived + qint32(givenWrapping - InputTime(arrived));
}

void InputClock::takesInputLateFrom(Moment moment)
{
    if (!m_lateFrom)
        m_lateFrom = moment;
}

void InputClock::takesInputOnTimeFrom(Moment moment)
{
    if (!m_lateFrom)
        return;
    m_lateMs += std::max(moment - *m_lateFrom, Moment(0));
    m_lateFrom.reset();
}

Moment InputClock::heard(Moment moment) const
{
    return (m_lateFrom ? std::min(moment, *m_lateFrom) : moment) - m_lateMs;
}

void InputClock::forgetUntrusted(Moment moment)
{
    const Moment trustedFrom = heard(moment) - kTrustedMs;
    while (!m_observations.empty() && m_observations.front().heard < trustedFrom)
        m_observations.pop_front();
}

} // namespace userinput
