#pragma once

// The disks the deletion's benchmarks remove a month's trend files on, and the pace of those
// removals as the stand-in for the C library's unlink sees them (support/SlowFileRemoval.h), from
// whatever thread makes them. Header-only.

#include "support/SlowFileRemoval.h"

#include <QByteArray>
#include <QElapsedTimer>

#include <algorithm>
#include <atomic>

#include <unistd.h>

namespace trendfileremovals {

enum class Disk {
    Plain,       // the files just stored: their blocks still in memory, as the store left them
    WrittenBack, // the files written back to the disk first, as they are once they have lain there a
                 // while: their removal frees blocks on the disk
    Slow,        // each removal 1 ms slower, as on a network share or a busy disk
};

inline const char *Name(Disk disk)
{
    switch (disk) {
    case Disk::Plain: return "plain disk";
    case Disk::WrittenBack: return "plain disk, the files written back";
    case Disk::Slow: return "slow disk";
    }
    return "";
}

// Readies the disk for the removals to come: the slow disk's delay, or the files written back.
inline void Ready(Disk disk)
{
    if (disk == Disk::WrittenBack)
        ::sync();
    slowremoval::delayMicroseconds = disk == Disk::Slow ? 1000 : 0;
}

// While it lives, counts the removals of trend files and times the first and the last.
class Pace
{
public:
    Pace()
    {
        m_clock.start();
        slowremoval::onRemoval = [this](const char *path) { seen(path); };
    }
    ~Pace()
    {
        slowremoval::onRemoval = nullptr;
        slowremoval::delayMicroseconds = 0;
    }
    Pace(const Pace &) = delete;
    Pace &operator=(const Pace &) = delete;

    int count() const { return m_count; }
    // From the first removal to the last, in seconds.
    double seconds() const { return m_count > 0 ? double(m_last - m_first) / 1e9 : 0; }

private:
    void seen(const char *path)
    {
        if (!QByteArray(path).endsWith(".Dat"))
            return;
        const qint64 now = m_clock.nsecsElapsed();
        qint64 none = -1;
        m_first.compare_exchange_strong(none, now);
        for (qint64 last = m_last; last < now && !m_last.compare_exchange_weak(last, now);) {
        }
        ++m_count;
    }

    QElapsedTimer m_clock;
    std::atomic<qint64> m_first = -1;
    std::atomic<qint64> m_last = -1;
    std::atomic<int> m_count = 0;
};

} // namespace trendfileremovals
