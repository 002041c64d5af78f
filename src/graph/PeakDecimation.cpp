#include "graph/PeakDecimation.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <optional>

namespace peakdecimation {

namespace {

// Points 0 to count - 1.
std::vector<qint32> firstPoints(qint32 count)
{
    std::vector<qint32> points(static_cast<std::size_t>(std::max(count, 0)));
    std::iota(points.begin(), points.end(), 0);
    return points;
}

// The points a bucket of [first, end) keeps, appended in ascending order. `bucket` is scratch
// space kept between the calls.
void keepOfBucket(std::span<const std::vector<float>> channels, qint32 first, qint32 end, float missing,
                  std::vector<qint32> &bucket, std::vector<qint32> &kept)
{
    bucket.assign({first, end - 1});
    for (const std::vector<float> &channel : channels) {
        const float *values = channel.data();
        float highestValue = -std::numeric_limits<float>::infinity();
        float lowestValue = std::numeric_limits<float>::infinity();
        qint32 highest = -1;
        qint32 lowest = -1;
        qint32 firstMissing = -1;
        for (qint32 i = first; i < end; ++i) {
            const float value = values[i];
            if (value == missing) {
                if (firstMissing < 0)
                    firstMissing = i;
                continue;
            }
            if (value > highestValue) {
                highestValue = value;
                highest = i;
            }
            if (value < lowestValue) {
                lowestValue = value;
                lowest = i;
            }
        }
        for (const qint32 point : {highest, lowest, firstMissing}) {
            if (point >= 0)
                bucket.push_back(point);
        }
    }
    std::sort(bucket.begin(), bucket.end());
    kept.insert(kept.end(), bucket.begin(), std::unique(bucket.begin(), bucket.end()));
}

// The points kept with buckets of `size`; nothing once they exceed `limit`.
std::optional<std::vector<qint32>> keptWithBuckets(std::span<const std::vector<float>> channels, qint32 count,
                                                   qint32 size, qint32 limit, float missing)
{
    std::vector<qint32> kept;
    kept.reserve(std::size_t(limit) + 32);
    std::vector<qint32> bucket;
    for (qint32 first = 0; first < count; first += size) {
        keepOfBucket(channels, first, std::min(count, first + size), missing, bucket, kept);
        if (qint32(kept.size()) > limit)
            return std::nullopt;
    }
    return kept;
}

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
    for (; size <= count; ++size) {
        if (std::optional<std::vector<qint32>> kept = keptWithBuckets(channels, count, size, limit, missing))
            return *kept;
    }
    // A limit below what one bucket keeps: the first points.
    return firstPoints(limit);
}

} // namespace peakdecimation
