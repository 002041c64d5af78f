#pragma once

#include <QtGlobal>

#include <chrono>

// The program's own clock: milliseconds from a start of the system's choosing that only ever go
// forward, whatever is done to the wall clock. The link times its silences by it and the user's
// input is placed on it (InputClock.h).
namespace steadyclock {

// A moment of the clock, in milliseconds.
using Moment = qint64;
// A span of the clock: how long from one moment to another.
using Span = std::chrono::milliseconds;

Moment now();

// The same clock read coarsely, for a fraction of now()'s cost: up to a few milliseconds behind
// it. For work that looks at the clock after every small piece of it (platform/ShortSteps.h).
Moment coarseNow();

// While it lives, the clock runs on from the system's by the time a test lets pass at once: the
// test gives the program the moments of a long step without waiting for them. One at a time.
class PassingTime
{
public:
    PassingTime();
    ~PassingTime();
    PassingTime(const PassingTime &) = delete;
    PassingTime &operator=(const PassingTime &) = delete;

    void pass(Moment ms);
};

} // namespace steadyclock
