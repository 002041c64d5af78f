/*
 * Writes event blocks at given addresses of a dump image, each independent of the others. Gas
 * event headers lose their upper limits before they are measured or written, so the offsets
 * answered match the bytes laid. Keeping the items within one block is left to the caller.
 */
#include "support/EventImageBuilder.h"

namespace eventimage {

namespace {

constexpr quint8 kBodyItem = 0x7F;
constexpr quint8 kEndMark = 0xFF;
constexpr qint32 kSettingBytes = 248;
constexpr qint32 kUnreadAfterHeader = 2;
constexpr qint32 kDateAndTrailer = 8; // the date, LunchBreak and AH1 end the header

} // namespace

qint32 gasEventDateOffset(const TrendLogHeader &header)
{
    // Six date bytes and one byte each for LunchBreak and AH1 make up the 8.
    return DumpImageBuilder::trendHeaderSize(withoutUpperLimits(header)) - kDateAndTrailer;
}

qint32 layGasEventBlock(DumpImageBuilder &builder, qint32 address, const TrendLogHeader &header,
                        const QList<Item> &items, ItemEnd end)
{
    const TrendLogHeader withoutLimits = withoutUpperLimits(header);
    DumpImageBuilder::Writer writer = builder.at(address);
    writer.trendHeader(withoutLimits).word(0x0000);
    const qint32 firstItem = DumpImageBuilder::trendHeaderSize(withoutLimits) + kUnreadAfterHeader;
    for (const Item &item : items)
        writer.byte(item.first).byte(item.second);
    // The fill stops at the block's end: with the writer at address + 0x30, 0xD0 bytes follow.
    if (end == ItemEnd::Mark)
        writer.byte(kEndMark);
    else
        writer.fill(address + kBlockSize - writer.address(), kBodyItem);
    return firstItem;
}

void layPowerBlock(DumpImageBuilder &builder, qint32 address, quint16 logCnt, const QByteArray &dateBytes, quint8 type)
{
    builder.at(address).word(logCnt).bytes(dateBytes).byte(type);
}

void laySettingBlock(DumpImageBuilder &builder, qint32 address, const QByteArray &dateBytes, quint16 pno,
                     const QByteArray &settings)
{
    // Cutting first keeps the padding count from going negative: 100 bytes get 148 of 0xFF.
    QByteArray padded = settings.left(kSettingBytes);
    padded.append(kSettingBytes - padded.size(), char(0xFF));
    builder.at(address).bytes(dateBytes).word(pno).bytes(padded);
}

} // namespace eventimage
