#pragma once

// A stand-in for the C library's waits for the disk to make writes durable, as a busy disk (another
// program writing and syncing large files on it), a network share or a failing drive has them:
// each fsync, fdatasync and sync_file_range takes `slowsync::delayMilliseconds` longer.
// `slowsync::onSync`, when set, is told of each before it waits, with the path of the file (or
// folder) synced, on the thread that syncs; `slowsync::failure`, when set, answers for each path the
// errno its sync fails with after its delay, syncing nothing (0: the sync goes on).
// It defines the program's own fsync, fdatasync and sync_file_range, which every caller in the
// program (the database engine and Qt's file saving among them) reaches in place of the library's:
// include it in one source file of a program only. Header-only; set them before the syncs begin.

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <functional>
#include <string>
#include <thread>

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

namespace slowsync {

inline std::atomic<int> delayMilliseconds = 0;
inline std::function<void(const std::string &path)> onSync;
inline std::function<int(const std::string &path)> failure;
// The syncs asked for since the program started, of every kind.
inline std::atomic<int> count = 0;

inline std::string pathOf(int fd)
{
    char path[PATH_MAX] = {};
    const ssize_t length = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path - 1);
    return length > 0 ? std::string(path, std::size_t(length)) : std::string();
}

// The sync of `fd` told and delayed; the errno it fails with, 0 when the system's call is to follow.
inline int slowed(int fd)
{
    ++count;
    const std::string path = onSync || failure ? pathOf(fd) : std::string();
    if (onSync)
        onSync(path);
    if (const int delay = delayMilliseconds.load(); delay > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    return failure ? failure(path) : 0;
}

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
