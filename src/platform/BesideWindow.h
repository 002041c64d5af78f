#pragma once

#include <functional>

// Work too long for one step of the window (a key derivation, the removal of thousands of files on
// a slow disk) runs on a thread of its own, while the window's thread waits for it in short steps
// and lets the window's events through between them: the window repaints and takes (or, during a
// command, refuses) input meanwhile.
namespace besidewindow {

// The longest the window's thread waits for the work at a time before it lets the events through.
inline constexpr int kStepMs = 20;

// Runs `work` on a thread of its own and returns once it has ended, calling `between` on the
// calling thread as the work begins and each time it has waited kStepMs meanwhile. What `work`
// throws is thrown here once it has ended. `work` touches nothing that `between`, or what runs in
// it, touches.
void Run(const std::function<void()> &work, const std::function<void()> &between);

// The same, letting the window's events through between the steps.
void Run(const std::function<void()> &work);

} // namespace besidewindow
