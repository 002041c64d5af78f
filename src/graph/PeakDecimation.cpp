#include "graph/PeakDecimation.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <numeric>
#include <optional>

namespace peakdecimation {

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Points 0 to count - 1.
std::vector<qint32> firstPoints(qint32 count)
{
    std::vector<qint32> points(static_cast<std::size_t>(std::max(count, 0)));
    std::iota(points.begin(), points.end(), 0);
    return points;
}

// The peaks of every channel over windows of one length, a window from every point: the first
// point of its highest and of its lowest value. A bucket at least as long as the windows and at
// most twice as long takes its peaks from the two windows at its ends, and its first missing value
// from the first one after its start, without reading its points. The windows start one point long
// and double; a window that would reach past the last point ends there.
class WindowPeaks
{
public:
    WindowPeaks(std::span<const std::vector<float>> channels, float missing) : m_channelCount(channels.size())
    {
        const std::size_t count = channels.empty() ? 0 : channels.front().size();
        m_windows.resize(count * m_channelCount);
        m_nextMissing.resize(count * m_channelCount);
        for (std::size_t c = 0; c < m_channelCount; ++c) {
            const std::vector<float> &values = channels[c];
            qint32 nextMissing = qint32(count);
            for (std::size_t i = count; i-- > 0;) {
                const float value = values[i];
                if (value == missing)
                    nextMissing = qint32(i);
                // A missing value or no number is never a peak, nor an infinity at the wrong end:
                // no reading exceeds (or undercuts) it.
                const bool counts = value != missing && !std::isnan(value);
                m_windows[i * m_channelCount + c] = {counts ? value : -kInfinity, counts ? value : kInfinity, qint32(i),
                                                     qint32(i)};
                m_nextMissing[i * m_channelCount + c] = nextMissing;
            }
        }
    }

    qint32 length() const { return m_length; }

    // Windows twice as long: each joins its peaks with those of the window after it, the earlier
    // point winning a tie.
    void doubleLength()
    {
        const std::size_t half = std::size_t(m_length) * m_channelCount;
        for (std::size_t i = 0; i + half < m_windows.size(); ++i) {
            Window &window = m_windows[i];
            const Window &next = m_windows[i + half];
            if (next.highestValue > window.highestValue) {
                window.highestValue = next.highestValue;
                window.highest = next.highest;
            }
            if (next.lowestValue < window.lowestValue) {
                window.lowestValue = next.lowestValue;
                window.lowest = next.lowest;
            }
        }
        m_length *= 2;
    }

    // Calls keep(point) with each channel's peaks and first missing value of the bucket [first,
    // end): at most twice as long as the windows, and at least as long unless it ends at the last
    // point. A bucket without a reading gives its first point as its peak, which it keeps anyway.
    template <typename Keep>
    void keepPeaks(qint32 first, qint32 end, Keep keep) const
    {
        const qint32 *nextMissing = &m_nextMissing[std::size_t(first) * m_channelCount];
        const Window *a = &m_windows[std::size_t(first) * m_channelCount];
        const Window *b = &m_windows[std::size_t(std::max(first, end - m_length)) * m_channelCount];
        for (std::size_t c = 0; c < m_channelCount; ++c, ++a, ++b, ++nextMissing) {
            keep(b->highestValue > a->highestValue ? b->highest : a->highest);
            keep(b->lowestValue < a->lowestValue ? b->lowest : a->lowest);
            if (*nextMissing < end)
                keep(*nextMissing);
        }
    }

private:
    struct Window
    {
        float highestValue;
        float lowestValue;
        qint32 highest;
        qint32 lowest;
    };

    std::size_t m_channelCount;
    qint32 m_length = 1;
    // Of every channel at point 0, then at point 1, ...: the window from the point, and the first
    // missing value at the point or after it.
    std::vector<Window> m_windows;
    std::vector<qint32> m_nextMissing;
};

// Buckets of growing sizes over the points, each keeping its ends and its peaks.
class Buckets
{
public:
    Buckets(std::span<const std::vector<float>> channels, float missing)
        : m_count(channels.empty() ? 0 : qint32(channels.front().size())), m_peaks(channels, missing)
    {}

    // The points kept with buckets of `size`, in ascending order; nothing once they exceed
    // `limit`. Sizes are asked for in ascending order.
    std::optional<std::vector<qint32>> kept(qint32 size, qint32 limit)
    {
        while (2 * m_peaks.length() <= size)
            m_peaks.doubleLength();
        std::vector<qint32> kept;
        kept.reserve(std::size_t(limit) + 32);
        for (qint32 first = 0; first < m_count; first += size) {
            keepOfBucket(first, std::min(m_count, first + size), kept);
            if (qint32(kept.size()) > limit)
                return std::nullopt;
        }
        return kept;
    }

private:
    // Appends the points the bucket [first, end) keeps: each marks its place among the bucket's
    // points, and the marks are read back in order, so that a point kept twice is kept once.
    void keepOfBucket(qint32 first, qint32 end, std::vector<qint32> &kept)
    {
        m_marks.assign(std::size_t(end - first + 63) / 64, 0);
        const auto mark = [&](qint32 point) {
            const auto place = std::size_t(point - first);
            m_marks[place / 64] |= quint64(1) << (place % 64);
        };
        mark(first);
        mark(end - 1);
        m_peaks.keepPeaks(first, end, mark);
        for (std::size_t word = 0; word < m_marks.size(); ++word) {
            for (quint64 bits = m_marks[word]; bits != 0; bits &= bits - 1)
                kept.push_back(first + qint32(64 * word) + std::countr_zero(bits));
        }
    }

    qint32 m_count;
    WindowPeaks m_peaks;
    std::vector<quint64> m_marks; // one bit per point of a bucket: whether it is kept
};

} // namespace

std::vector<qint32> KeptPoints(std::span<const std::vector<float>> channels, qint32 limit, float missing)
{
    const qint32 count = channels.empty() ? 0 : qint32(channels.front().size());
    if (count <= limit)
        return firstPoints(count);
    // Every full bucket keeps at least its two ends, so smaller buckets cannot fit.
    qint32 size = 2;
    while (2 * qint64(count / size) > limit)
        ++size;
    Buckets buckets(channels, missing);
    for (; size <= count; ++size) {
        if (std::optional<std::vector<qint32>> kept = buckets.kept(size, limit))
            return *kept;
    }
    // A limit below what one bucket keeps: the first points.
    return firstPoints(limit);
}

} // namespace peakdecimation
