#pragma once

#include "platform/SteadyClock.h"

#include <QtGlobal>

#include <functional>

// The window's own work on its thread, in short steps: long work (a list read, a table written, the
// flash image walked and its logs stored, a report printed, logs deleted) lets the window's events
// through between its steps, and a pause lets them through while it lasts: the window repaints, its
// timers run and it takes (or, during a command, refuses) input meanwhile. Work too long for one
// step runs beside the window instead (platform/BesideWindow.h), a wait for the disk likewise
// (platform/DiskWait.h); a statement's wait for a held database lets the events through by
// userinput::PassEventsWhileWaiting (platform/UserInput.h). Each lets the events through at one of
// the program's doors, which scripts/event-doors lists: scripts/check-event-passes refuses a pass
// of the event loop anywhere else.
namespace shortsteps {

// Whether the user's input goes through with the other events.
enum class Input {
    // It goes through: during a command the command gate refuses what begins meanwhile, and tells it.
    Passes,
    // It waits until the work has ended: for work that also runs where no command gate guards the
    // window (the linked-trend viewer's export, a report printed from its own window), so that
    // nothing runs inside it.
    Waits,
};

// How often work lets the events through: each time a step has run `stepMs` since they last went
// through, or has done `piecesPerStep` pieces (0: however many), whichever comes first.
struct Pace
{
    int stepMs;
    int piecesPerStep;
};

// Rows read or written one at a time, each of some cost (a statement's row, a grid's row).
inline constexpr Pace kRows{50, 1000};
// The pieces of a walk of the flash image and of the store of its logs, each cheap and tens of
// thousands of them in an import: once a frame, however many they are.
inline constexpr Pace kFrames{16, 0};

// The function that work on the window's thread calls after each piece of one run of the work: it
// lets the events through at `pace`. Its copies share the run's clock and count; the clock starts
// with the run. It looks at the clock coarsely (steadyclock::coarseNow), for work of many small
// pieces.
std::function<void()> Stepper(Pace pace = kRows, Input input = Input::Passes);
// The same, calling `between` where it would let the events through: for work whose caller lets
// them through in a way of its own (the start's settling of the trend files, which refuses the
// user's input begun meanwhile, as a wait does).
std::function<void()> Stepper(Pace pace, std::function<void()> between);

// How long work runs before it shows how far it has come (a deletion's progress window, the
// splash's line at the start, the progress window of a command that waits for the disk): work
// shorter than this shows nothing.
inline constexpr steadyclock::Span kProgressShownAfter = std::chrono::seconds(1);
// Whether work that began at `began` (steadyclock::now()) has run kProgressShownAfter, so that it
// shows how far it has come from now on.
bool ProgressDue(steadyclock::Moment began);

// How far work of many steps has come, told to its caller between the steps on the caller's thread,
// where the caller lets the window's events through: what the work does now (one of its own
// `Stage`s) and `done` of `total`. The work that is given none tells nothing and runs at once.
template <typename Stage>
using Progress = std::function<void(Stage stage, qsizetype done, qsizetype total)>;

// Lets the events through now, for work that takes its steps itself: a page printed, a slice of a
// deletion, an item of an export's table.
void PassEvents(Input input = Input::Passes);

// The longest a pause sleeps when no event comes, so that it sees a bound in time.
inline constexpr int kPauseWakeUpMs = 10;

// Pauses until `over` answers true: it sleeps until an event comes (a timer's tick, the link's
// data, the user's input, a posted call) or kPauseWakeUpMs have passed, lets the events through,
// and asks `over` again; `over` is asked first as the pause begins. So what an event changed ends
// the pause at once, and a bound in time within kPauseWakeUpMs, with no more wake-ups meanwhile. A
// pause for a time, for a timer's ticks or for the instrument's reply; `over` gives it its bound in
// time.
void PauseUntil(const std::function<bool()> &over);

} // namespace shortsteps
