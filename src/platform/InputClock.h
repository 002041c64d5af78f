#pragma once

#include <QtGlobal>

#include <deque>
#include <optional>

// The window system stamps the user's input with a clock of its own: the X server with its time,
// a Wayland compositor with milliseconds "with an undefined base" (the wall clock, the time since
// boot, …), a platform without a clock of its own with Qt's. The program cannot ask most of them
// what time it is; it learns where their clock stands against its own from the stamps of the input
// it receives, and places each stamp on its own clock, where the moments a command began and ended
// are.
namespace userinput {

// A stamp of the window system's clock: milliseconds that wrap round at 2^32.
using InputTime = quint32;
// A moment of the program's own steady clock, in milliseconds.
using Moment = qint64;

// The program's own clock now.
Moment steadyNow();

class InputClock
{
public:
    // How long an observation of the window system's clock is trusted: a clock that runs slower
    // than the program's (a wall clock slowed to the right time) is followed within this long.
    static constexpr Moment kTrustedMs = 10'000;
    // How far the stamp of an input may lie behind that of the input before it: the window system
    // sends its devices' input in the order it stamped it, give or take a little. A stamp further
    // behind tells that its clock was set back (or is another clock): what was learnt of it no
    // longer holds.
    static constexpr InputTime kOutOfOrderMs = 1'000;

    // An input stamped `stamp` by the window system reached the program at `arrived`: the window
    // system's clock stood at `stamp` or later then.
    void learn(InputTime stamp, Moment arrived);
    // The window system, asked, told that its clock stood at `time`; the answer was in at
    // `answered`. Input it stamped before it may still reach the program after.
    void learnAnswer(InputTime time, Moment answered);
    // When the input stamped `stamp`, which reached the program at `arrived`, was given on the
    // program's clock: by the observation of the window system's clock trusted at `arrived` that
    // reached the program soonest after its stamp. Never after `arrived` once the stamp itself is
    // learnt; `arrived` when nothing of the window system's clock is known.
    Moment placed(InputTime stamp, Moment arrived);

private:
    // Where the window system's clock stood against the program's (stamp minus moment, wrapping)
    // as an input reached the program; the later it arrived after its stamp, the smaller.
    struct Observation
    {
        Moment arrived;
        InputTime ahead;
    };
    // Whether `a` lies ahead of `b` on the wrapping clock.
    static bool isAhead(InputTime a, InputTime b) { return qint32(a - b) > 0; }
    void observe(InputTime time, Moment moment);
    void forgetBefore(Moment moment);

    // The observations trusted, arrived in order, each one ahead of all that arrived after it: the
    // first is the one that reached the program soonest after its stamp.
    std::deque<Observation> m_observations;
    std::optional<InputTime> m_lastInputStamp;
};

} // namespace userinput
