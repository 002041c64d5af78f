#pragma once

// A trial of a store killed midway: the work runs in a forked child that ends at once, as a killed
// process does, the moment it reaches a chosen call for the n-th time. A test overrides the C
// library calls it stops at and tells killtrial::reached, from each, whether the call counts
// towards the point (most often: by the path it acts on); the parent then looks at what the
// child left behind.

#include <QByteArray>

#include <functional>

#include <sys/wait.h>
#include <unistd.h>

namespace killtrial {

// Where the child stops: the n-th counted time it reaches the named call.
struct KillPoint
{
    QByteArray call;
    int count = 1;
};

// The point of this process; only a forked child sets it.
inline KillPoint g_killAt;

// The path a file descriptor of this process stands for; empty when it stands for none.
inline QByteArray pathOfDescriptor(int fd)
{
    char path[4096];
    const ssize_t length =
        readlink(QByteArray("/proc/self/fd/" + QByteArray::number(fd)).constData(), path, sizeof path - 1);
    return length > 0 ? QByteArray(path, length) : QByteArray();
}

// Ends the process at once when `call` is the point's call and, counted, is its last count.
inline void reached(const char *call, bool counted)
{
    if (g_killAt.call == call && counted && --g_killAt.count == 0)
        _exit(0);
}

// Runs `work` in a child process killed at the point; whether it was.
inline bool killedAt(const std::function<void()> &work, const KillPoint &point)
{
    const pid_t child = fork();
    if (child == 0) {
        g_killAt = point;
        try {
            work();
        } catch (...) {
        }
        _exit(1); // the point was never reached
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace killtrial
