#pragma once

#include "platform/SteadyClock.h"

#include <QtGlobal>

#include <deque>
#include <optional>

// The window system stamps the user's input with a clock of its own: the X server with its time,
// a Wayland compositor with milliseconds "with an undefined base" (the wall clock, the time since
// boot, …), a platform without a clock of its own with Qt's. The program cannot ask most of them
// what time it is; it learns where their clock stands against its own from the stamps of the input
// it receives, and places each stamp on its own clock (steadyclock), where the moments a command
// began and ended are.
namespace userinput {

// A stamp of the window system's clock: milliseconds that wrap round at 2^32.
using InputTime = quint32;
// A moment of the program's own clock.
using Moment = steadyclock::Moment;

class InputClock
{
public:
    // How long an observation of the window system's clock is trusted, counted in the time in which
    // the program takes the input as it comes: a clock that runs slower than the program's (a wall
    // clock slowed to the right time) is followed within this long.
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
    // `answered`. Input it stamped before it may still reach the program after. An answer may be
    // older than it looks (the X server's time as Qt asks it can be that of an earlier question):
    // it tells no more than an input's stamp, that the clock stood there or later, and so only ever
    // adds to what the stamps tell; it never makes an input look later than they place it.
    void learnAnswer(InputTime time, Moment answered);
    // When the input stamped `stamp`, which reached the program at `arrived`, was given on the
    // program's clock: by the observation of the window system's clock trusted at `arrived` that
    // reached the program soonest after its stamp. Never after `arrived` once the stamp itself is
    // learnt; `arrived` when nothing of the window system's clock is known.
    Moment placed(InputTime stamp, Moment arrived);

    // From `moment` on the program may take the window system's input late: a command runs, whose
    // steps may take no event for however long they last, and the input given meanwhile reaches
    // the program only after them. What was learnt before holds until the program takes input as it
    // comes again (takesInputOnTimeFrom): that time does not count towards an observation's trust,
    // so that the input held through a step is placed by what was known before it, not by its own
    // late arrival, however long the step took.
    void takesInputLateFrom(Moment moment);
    void takesInputOnTimeFrom(Moment moment);

private:
    // Where the window system's clock stood against the program's (stamp minus moment, wrapping)
    // as an input reached the program; the later it arrived after its stamp, the smaller.
    struct Observation
    {
        Moment heard; // when it arrived, on the clock of the time the program takes input as it comes
        InputTime ahead;
    };
    // Whether `a` lies ahead of `b` on the wrapping clock.
    static bool isAhead(InputTime a, InputTime b) { return qint32(a - b) > 0; }
    // The moment on the clock of the time the program takes input as it comes: the program's
    // clock, stopped while it may take input late.
    Moment heard(Moment moment) const;
    void observe(InputTime time, Moment moment);
    // Forgets the observations no longer trusted at `moment`.
    void forgetUntrusted(Moment moment);

    // The observations trusted, arrived in order, each one ahead of all that arrived after it: the
    // first is the one that reached the program soonest after its stamp.
    std::deque<Observation> m_observations;
    std::optional<InputTime> m_lastInputStamp;
    Moment m_lateMs = 0;              // how long the program took input late, before `m_lateFrom`
    std::optional<Moment> m_lateFrom; // since when it takes input late, while it does
};

} // namespace userinput
