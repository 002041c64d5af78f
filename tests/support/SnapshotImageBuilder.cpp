#include "support/SnapshotImageBuilder.h"

namespace snapshotimage {

namespace {

constexpr qint32 kGapBeforeReadings = 2;
constexpr quint8 kErased = 0xFF;

} // namespace

qint32 readingsOffset(const TrendLogHeader &header)
{
    // Two bytes past the last upper limit, or past the FF FF that stands for none.
    return DumpImageBuilder::trendHeaderSize(header) + kGapBeforeReadings;
}

qint32 laySnapshotBlock(DumpImageBuilder &builder, qint32 address, const TrendLogHeader &header,
                        const Readings &readings)
{
    DumpImageBuilder::Writer writer = builder.at(address);
    writer.trendHeader(header);
    writer.fill(kGapBeforeReadings, header.upperLimits.isEmpty() ? kErased : 0x00);
    for (int n = 0; n < 4; ++n)
        writer.word(readings.values[std::size_t(n)]).byte(readings.statuses[std::size_t(n)]);
    writer.word(readings.temperature).byte(readings.signs);
    return readingsOffset(header);
}

} // namespace snapshotimage
