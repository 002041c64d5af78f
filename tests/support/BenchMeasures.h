#pragma once

// What the benchmarks measure: elapsed time, the gaps of the event loop and the memory of the
// process. Header-only.

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include <malloc.h>
#include <time.h>

namespace benchmeasures {

inline double elapsedSeconds(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e9;
}

// The processor time the calling thread has used, in ms: unlike the wall clock, it does not count
// the time the thread waits while other processes on a busy machine run.
inline double threadCpuMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return 1000.0 * double(now.tv_sec) + double(now.tv_nsec) / 1e6;
}

// The middle value of timed runs.
inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The bytes the allocator has handed out, in MB.
inline double heapMegabytes()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

// A figure of the process's memory that the system tells in kB ("VmRSS:", "VmHWM:"), in MB; 0 when
// it cannot be read.
inline double statusMegabytes(const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

// The resident memory of the process, in MB; 0 when it cannot be read.
inline double residentMegabytes()
{
    return statusMegabytes("VmRSS:");
}

// Starts the measure of the peak resident memory anew, from what the process holds now; false where
// the system does not let it (a /proc mounted read-only).
inline bool resetPeakMemory()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    return clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1;
}

// The peak resident memory of the process since it started or since resetPeakMemory, in MB; 0 when
// it cannot be read.
inline double peakResidentMegabytes()
{
    return statusMegabytes("VmHWM:");
}

// The longest time the event loop went without a pass while a command ran: a timer of no interval
// fires at every pass, in the event loop and in every wait of the command that lets the events through.
class LoopGaps
{
public:
    LoopGaps()
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { pass(); });
    }

    // Called at each pass, with the ms since the start: to look at the windows as the user sees them.
    std::function<void(double ms)> onPass;

    void start()
    {
        m_clock.start();
        m_last = 0;
        m_longest = 0;
        m_timer.start();
    }
    // The ms since the start.
    double elapsedMs() const { return double(m_clock.nsecsElapsed()) / 1e6; }
    // The longest gap so far, in ms; the gaps from here on count anew.
    double takeLongest() { return std::exchange(m_longest, 0.0); }
    // The command has ended: the program is back in its event loop. The longest gap, in ms.
    double stop()
    {
        pass();
        m_timer.stop();
        return m_longest;
    }

private:
    void pass()
    {
        const double now = elapsedMs();
        m_longest = std::max(m_longest, now - m_last);
        m_last = now;
        if (onPass)
            onPass(now);
    }

    QTimer m_timer;
    QElapsedTimer m_clock;
    double m_last = 0;
    double m_longest = 0;
};

} // namespace benchmeasures
