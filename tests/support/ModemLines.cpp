/*
 * Defines the program's ioctl, which passes each request to the next definition and changes the
 * outcome only for TIOCMGET on a device without modem lines.
 */
#include "support/ModemLines.h"

#include <cerrno>
#include <cstdarg>

#include <dlfcn.h>
#include <sys/ioctl.h>

namespace modemlines {

std::atomic<int> lines = -1;
std::atomic<int> requests = 0;

} // namespace modemlines

extern "C" int ioctl(int descriptor, unsigned long request, ...) noexcept
{
    // Every request takes one argument at most, a pointer or a number passed as one.
    va_list arguments;
    va_start(arguments, request);
    void *argument = va_arg(arguments, void *);
    va_end(arguments);
    // RTLD_NEXT skips this definition; calling ioctl by name would come back here.
    static const auto real = reinterpret_cast<int (*)(int, unsigned long, ...)>(dlsym(RTLD_NEXT, "ioctl"));
    const int result = real(descriptor, request, argument);
    if (request != TIOCMGET)
        return result;
    const bool hasNone = result != 0 && errno == ENOTTY;
    ++modemlines::requests;
    // Read once, so the value tested is the value stored.
    const int lines = modemlines::lines;
    if (!hasNone || lines < 0)
        return result;
    *static_cast<int *>(argument) = lines;
    return 0;
}
