#include "support/SlowSync.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <thread>

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

namespace slowsync {

std::atomic<int> delayMilliseconds = 0;
std::function<void(const std::string &path)> onSync;
std::function<int(const std::string &path)> failure;
std::atomic<int> count = 0;

namespace {

std::string pathOf(int fd)
{
    char path[PATH_MAX] = {};
    const ssize_t length = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path - 1);
    return length > 0 ? std::string(path, std::size_t(length)) : std::string();
}

// The sync of `fd` told and delayed; the errno it fails with, 0 when the system's call is to follow.
int slowed(int fd)
{
    ++count;
    const std::string path = onSync || failure ? pathOf(fd) : std::string();
    if (onSync)
        onSync(path);
    if (const int delay = delayMilliseconds.load(); delay > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    return failure ? failure(path) : 0;
}

// The C library's own function `name`, which this program's definition stands in front of.
template <typename Function>
Function *real(const char *name)
{
    return reinterpret_cast<Function *>(dlsym(RTLD_NEXT, name));
}

// The sync of `fd`, slowed and told, then `system` unless it fails.
template <typename System>
int sync(int fd, System system)
{
    if (const int error = slowed(fd)) {
        errno = error;
        return -1;
    }
    return system();
}

} // namespace

} // namespace slowsync

extern "C" int fsync(int fd)
{
    static const auto system = slowsync::real<int(int)>("fsync");
    return slowsync::sync(fd, [fd] { return system(fd); });
}

extern "C" int fdatasync(int fd)
{
    static const auto system = slowsync::real<int(int)>("fdatasync");
    return slowsync::sync(fd, [fd] { return system(fd); });
}

extern "C" int sync_file_range(int fd, off64_t offset, off64_t count, unsigned int flags)
{
    static const auto system = slowsync::real<int(int, off64_t, off64_t, unsigned int)>("sync_file_range");
    return slowsync::sync(fd, [=] { return system(fd, offset, count, flags); });
}
