#pragma once

#include "support/DumpImageBuilder.h"

#include <QByteArray>
#include <QList>
#include <QtGlobal>

#include <utility>

// Lays the blocks of the four event regions of a dump image: alarm and trouble events (a block
// header laid out as a trend log header, without upper limits, then two unread bytes and the event
// items), power events and setting changes.
namespace eventimage {

constexpr qint32 kPowerRegion = 0x00000;
constexpr qint32 kAlarmRegion = 0x50000;
constexpr qint32 kTroubleRegion = 0x60000;
constexpr qint32 kSettingRegion = 0x80000;
constexpr qint32 kBlockSize = 0x100;

// An event item: the gas number + 0x70 (0x7F the body), and the instrument's event number.
using Item = std::pair<quint8, quint8>;

enum class ItemEnd {
    Mark,   // 0xFF after the last item
    Filled, // no end mark: the rest of the block is filled with items of the body (7F 7F)
};

// Lays an alarm-event or trouble-event block at `address` and answers the offset of its first
// item within the block.
qint32 layGasEventBlock(DumpImageBuilder &builder, qint32 address, const TrendLogHeader &header,
                        const QList<Item> &items, ItemEnd end = ItemEnd::Mark);
// The offset of the six date bytes of such a block.
qint32 gasEventDateOffset(const TrendLogHeader &header);

// A power-event block: log counter, the six date bytes, power type (1 on).
void layPowerBlock(DumpImageBuilder &builder, qint32 address, quint16 logCnt, const QByteArray &dateBytes, quint8 type);
// A setting-change block: the six date bytes, Pno and the 248 setting bytes (padded with 0xFF).
void laySettingBlock(DumpImageBuilder &builder, qint32 address, const QByteArray &dateBytes, quint16 pno,
                     const QByteArray &settings);

// The `dateBytes` argument of the two blocks above.
using ::dateBytes;

} // namespace eventimage
