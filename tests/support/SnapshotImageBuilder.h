#pragma once

#include "support/DumpImageBuilder.h"

#include <QtGlobal>

#include <array>

// Lays the blocks of the snapshot regions of a dump image: a trend log header (its LunchBreak is
// the snapshot mode; its upper limits, or FF FF where there are none), two bytes, then the
// readings.
namespace snapshotimage {

constexpr qint32 kFirstRegion = 0x2E000;
constexpr qint32 kSecondRegion = 0xA0000;
constexpr qint32 kBlockSize = 0x100;

// The 15 bytes of readings: value and status of channels 0 to 3, the temperature, the sign bits
// (bit k negates channel k, bit 5 the temperature).
struct Readings
{
    std::array<quint16, 4> values{0, 0, 0, 0};
    std::array<quint8, 4> statuses{0, 0, 0, 0};
    quint16 temperature = 0;
    quint8 signs = 0;
};

// Lays a snapshot block at `address` and answers the offset of its readings within the block.
qint32 laySnapshotBlock(DumpImageBuilder &builder, qint32 address, const TrendLogHeader &header,
                        const Readings &readings = {});

// The offset of the readings of a block with this header.
qint32 readingsOffset(const TrendLogHeader &header);

} // namespace snapshotimage
