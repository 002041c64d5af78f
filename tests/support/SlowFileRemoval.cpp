/*
 * Puts a delay, then a hook, in front of the C library's unlink, and returns the library's own
 * result.
 */
#include "support/SlowFileRemoval.h"

#include <chrono>
#include <thread>

#include <dlfcn.h>

namespace slowremoval {

std::atomic<int> delayMicroseconds = 0;
std::function<void(const char *path)> onRemoval;

} // namespace slowremoval

extern "C" int unlink(const char *path)
{
    if (const int delay = slowremoval::delayMicroseconds.load(); delay > 0)
        std::this_thread::sleep_for(std::chrono::microseconds(delay));
    if (slowremoval::onRemoval)
        slowremoval::onRemoval(path);
    // RTLD_NEXT looks past this definition, which would otherwise find and call itself; the lookup
    // happens once.
    static const auto real = reinterpret_cast<int (*)(const char *)>(dlsym(RTLD_NEXT, "unlink"));
    return real(path);
}
