#pragma once

#include <QtGlobal>

#include <span>
#include <vector>

// Thins a long run of points to a limit without losing its peaks: the points are cut into buckets
// of consecutive points over the whole run, and each bucket keeps its first and last point and,
// per channel, the points of its highest and lowest value and its first missing value. The
// smallest bucket whose kept points fit the limit is taken.
namespace peakdecimation {

// The indexes (ascending) of the points to keep of `channels`, each holding one value per point
// (all alike long); every point when they fit `limit` already. `missing` marks a point without a
// value, which takes no part in the highest and lowest.
std::vector<qint32> KeptPoints(std::span<const std::vector<float>> channels, qint32 limit, float missing);

} // namespace peakdecimation
