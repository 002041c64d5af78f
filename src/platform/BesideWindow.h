#pragma once

#include <functional>
#include <future>

// Work too long for one step of the window (a key derivation, the removal of thousands of files on
// a slow disk) runs on a worker thread of its own, while the window's thread waits for it in short
// steps and lets the window's events through between them: the window repaints and takes (or, during
// a command, refuses) input meanwhile.
namespace besidewindow {

// The longest the window's thread waits for the work at a time before it lets the events through.
inline constexpr int kStepMs = 20;

// Runs `work` on a thread of its own and returns once it has ended, calling `between` on the
// calling thread as the work begins and each time it has waited kStepMs meanwhile. What `work`
// throws is thrown here once it has ended. `work` touches nothing that `between`, or what runs in
// it, touches. Where no thread can be had (the user's or the system's limit of processes reached),
// `work` runs here instead, at once, and `between` is not called: the work is done all the same.
void Run(const std::function<void()> &work, const std::function<void()> &between);

// The same, letting the window's events through between the steps (shortsteps::PassEvents).
void Run(const std::function<void()> &work);

// How Run starts the work's thread: by default std::async's thread of its own, which throws
// std::system_error where the system has no thread to give.
using ThreadStart = std::function<std::future<void>(const std::function<void()> &work)>;

// Starts `work` on a thread of its own, as Run does (through the test's start while one is in
// place); throws std::system_error where no thread can be had.
std::future<void> StartThread(const std::function<void()> &work);

// For tests only: while it lives, Run and StartThread start the work's thread through `start` instead (one that
// throws as the system does when no thread can be had, say). One at a time, made and dropped on the
// thread that calls Run.
class TestThreadStart
{
public:
    explicit TestThreadStart(ThreadStart start);
    ~TestThreadStart();
    TestThreadStart(const TestThreadStart &) = delete;
    TestThreadStart &operator=(const TestThreadStart &) = delete;
};

} // namespace besidewindow
