#pragma once

#include <functional>

// Long work on the window's thread, cut into short steps: the work calls a function after each small
// piece of it (a row read, a row written), and the function lets the window's events through each
// time a step has run its time since they last went through, or done its most pieces, whichever comes
// first: the window repaints and takes (or, during a command, refuses) input between the steps.
namespace shortsteps {

// The longest a step runs before the window's events go through.
inline constexpr int kStepMs = 50;
// The most pieces of work a step does, however little time they take.
inline constexpr int kPiecesPerStep = 1000;

// The function that work on the window's thread calls after each piece, for one run of the work.
std::function<void()> LetEventsThrough();

} // namespace shortsteps
