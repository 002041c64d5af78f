#pragma once

#include "support/DumpImageBuilder.h"

#include <QByteArray>
#include <QList>
#include <QtGlobal>

// Lays the blocks of the calibration and bump-test history regions of a dump image. A header block
// is a trend log header without upper limits, the station serial number (20 bytes), two unread
// bytes and the result items; a continuation block is the mark with an erased serial number and
// its items from byte 2.
namespace historyimage {

constexpr qint32 kFirstRegion = 0x70000;
constexpr qint32 kSecondRegion = 0x90000;
constexpr qint32 kBlockSize = 0x100;

// A result item: code 0x60 + gas (calibration) or 0x70 + gas (bump test), the Before and After
// pairs, the judgement byte and the sign flag.
struct Item
{
    quint8 code = 0x60;
    quint16 before = 0;
    quint16 after = 0;
    quint8 judge = 0;
    quint8 sign = 0;
};

enum class ItemEnd {
    Mark, // 0xFF after the last item
    None, // nothing after the last item (the block's bytes stay as they were)
};

// Lays a header block at `address` and answers the offset of its first item within the block.
qint32 layHeaderBlock(DumpImageBuilder &builder, qint32 address, const TrendLogHeader &header,
                      const QByteArray &stationSerialNo, const QList<Item> &items, ItemEnd end = ItemEnd::Mark);
// Lays a continuation block at `address`: its items start at byte 2.
void layContinuationBlock(DumpImageBuilder &builder, qint32 address, const QList<Item> &items);

// The offset of the first item of a header block with this header.
qint32 firstItemOffset(const TrendLogHeader &header);

} // namespace historyimage
