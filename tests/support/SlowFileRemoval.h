#pragma once

// A stand-in for the C library's unlink, the removal of a file as a slow disk (a network share, a
// busy disk) has it: each removal takes `slowremoval::delayMicroseconds` longer, and
// `slowremoval::onRemoval`, when set, is told of each before it happens, on the thread that removes.
// It defines the program's own unlink, which every caller in the program (Qt's file removal among
// them) reaches in place of the library's: include it in one source file of a program only.
// Header-only; set both before the removals begin.

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include <dlfcn.h>

namespace slowremoval {

inline std::atomic<int> delayMicroseconds = 0;
inline std::function<void(const char *path)> onRemoval;

} // namespace slowremoval

extern "C" int unlink(const char *path)
{
    if (const int delay = slowremoval::delayMicroseconds.load(); delay > 0)
        std::this_thread::sleep_for(std::chrono::microseconds(delay));
    if (slowremoval::onRemoval)
        slowremoval::onRemoval(path);
    static const auto real = reinterpret_cast<int (*)(const char *)>(dlsym(RTLD_NEXT, "unlink"));
    return real(path);
}
