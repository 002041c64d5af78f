/*
 * Lays calibration and bump test blocks: a header block, and continuation blocks that carry
 * further items without a header. Both share one item writer, so their items have the same form.
 * The upper limits are dropped for writing and measuring alike, which keeps the answered offset
 * true.
 */
#include "support/HistoryImageBuilder.h"

namespace historyimage {

namespace {

constexpr quint8 kEndMark = 0xFF;
constexpr qint32 kStationSerialSize = 20;
constexpr qint32 kUnreadAfterHeader = 2;

void layItems(DumpImageBuilder::Writer &writer, const QList<Item> &items, ItemEnd end)
{
    // An item takes seven bytes, two of its fields being words. The end mark stands where the next
    // item's code would.
    for (const Item &item : items)
        writer.byte(item.code).word(item.before).word(item.after).byte(item.judge).byte(item.sign);
    if (end == ItemEnd::Mark)
        writer.byte(kEndMark);
}

} // namespace

qint32 firstItemOffset(const TrendLogHeader &header)
{
    // Must follow the write order of layHeaderBlock: header, 20 serial bytes, two unread bytes.
    return DumpImageBuilder::trendHeaderSize(withoutUpperLimits(header)) + kStationSerialSize + kUnreadAfterHeader;
}

qint32 layHeaderBlock(DumpImageBuilder &builder, qint32 address, const TrendLogHeader &header,
                      const QByteArray &stationSerialNo, const QList<Item> &items, ItemEnd end)
{
    DumpImageBuilder::Writer writer = builder.at(address);
    writer.trendHeader(withoutUpperLimits(header)).text(stationSerialNo, kStationSerialSize).word(0x0000);
    layItems(writer, items, end);
    return firstItemOffset(header);
}

void layContinuationBlock(DumpImageBuilder &builder, qint32 address, const QList<Item> &items)
{
    DumpImageBuilder::Writer writer = builder.at(address);
    // The mark comes first, where a header block has its header.
    writer.mark();
    layItems(writer, items, ItemEnd::Mark);
}

} // namespace historyimage
