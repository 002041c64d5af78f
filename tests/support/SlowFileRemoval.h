#pragma once

// A stand-in for the C library's unlink, the removal of a file as a slow disk (a network share, a
// busy disk) has it: each removal takes `slowremoval::delayMicroseconds` longer, and
// `slowremoval::onRemoval`, when set, is told of each before it happens, on the thread that removes.
// The program's own unlink, which every caller in the program (Qt's file removal among them) reaches
// in place of the library's, is defined in SlowFileRemoval.cpp, the library kv_slowremoval
// (tests/support/CMakeLists.txt): a test or benchmark that includes this header links it. Set both
// before the removals begin.

#include <atomic>
#include <functional>

namespace slowremoval {

extern std::atomic<int> delayMicroseconds;
extern std::function<void(const char *path)> onRemoval;

} // namespace slowremoval
