/*
 * Lays flash contents for tests into one buffer that starts fully erased and is then overwritten
 * field by field. A Writer holds a pointer to the builder and a running address, and what it lays
 * goes through put(), which checks the range before it replaces bytes. The ring writer first picks
 * an address for each item with place(), then lays the item through an ordinary Writer. Writers
 * hold no bytes themselves, so the builder must outlive them, and a later write to the same
 * address replaces the earlier one.
 */
#include "support/DumpImageBuilder.h"

#include "core/modBinaryDump.h"

#include <QFile>

using namespace modBinaryDump;

namespace {

constexpr qint32 kFlashBlockSize = 0x100;

// End codes after which the six range limits follow the channel blocks.
bool hasRangeLimits(quint8 endCode)
{
    // trendHeader() and trendHeaderSize() both ask this, so the size reserved in the ring agrees
    // with the bytes laid.
    return endCode == 0x08 || endCode == 0x28 || endCode == 0x48;
}

} // namespace

TrendLogHeader twoGasHeader(const QDateTime &dates, quint8 lunchBreak)
{
    TrendLogHeader header;
    header.dates = dates;
    header.lunchBreak = lunchBreak;
    // The full scale is stored without its decimal point: 250 with one decimal means 25.0.
    header.channels = {gasChannel(0x02, "CH4", 100, 0, 1), gasChannel(0x03, "O2", 250, 1, 0)};
    return header;
}

TrendLogHeader withoutUpperLimits(const TrendLogHeader &header)
{
    TrendLogHeader laid = header;
    laid.upperLimits.clear();
    return laid;
}

QByteArray dateBytes(const QDateTime &date)
{
    const QDate d = date.date();
    const QTime t = date.time();
    QByteArray bytes;
    // The parts are plain binary, not BCD: 2024-03-14 09:05:07 gives the bytes 18 03 0E 09 05 07
    // in hexadecimal.
    for (const int part : {d.year() % 100, d.month(), d.day(), t.hour(), t.minute(), t.second()})
        bytes.append(char(part));
    return bytes;
}

DumpImageBuilder::Writer &DumpImageBuilder::Writer::byte(quint8 value)
{
    return bytes(QByteArray(1, static_cast<char>(value)));
}

DumpImageBuilder::Writer &DumpImageBuilder::Writer::bytes(const QByteArray &values)
{
    m_builder->put(m_address, values);
    // Moving on by the size just laid is what lets chained calls put fields one behind the other.
    m_address += values.size();
    return *this;
}

DumpImageBuilder::Writer &DumpImageBuilder::Writer::fill(qint32 count, quint8 value)
{
    return bytes(QByteArray(count, static_cast<char>(value)));
}

DumpImageBuilder::Writer &DumpImageBuilder::Writer::word(quint16 value)
{
    return byte(value >> 8).byte(value & 0xFF);
}

DumpImageBuilder::Writer &DumpImageBuilder::Writer::mark()
{
    return byte(0xEE).byte(0xEE);
}

DumpImageBuilder::Writer &DumpImageBuilder::Writer::text(const QByteArray &value, qint32 width, char pad)
{
    // Exactly one of the two steps acts: a longer value is cut here, a shorter one is padded
    // below. "CH4" in a width of 10 gets seven pad characters.
    QByteArray field = value.left(width);
    field.append(width - field.size(), pad);
    return bytes(field);
}

DumpImageBuilder::Writer &DumpImageBuilder::Writer::date(const QDateTime &value)
{
    return bytes(dateBytes(value));
}

DumpImageBuilder::Writer &DumpImageBuilder::Writer::optionalDate(const QDateTime &value)
{
    // Both branches lay six bytes, so the fields after the date keep their offsets.
    if (!value.isValid())
        return word(0xDDDD).fill(4, 0);
    return date(value);
}

DumpImageBuilder::Writer &DumpImageBuilder::Writer::trendHeader(const TrendLogHeader &header)
{
    // The part before the channels is 60 bytes: mark 2, log number 2, kind 1, two IDs of 16, a
    // zero, serial number 20 and interval 2.
    mark().word(header.logNo).byte(header.kind);
    text(header.userID, 16).text(header.stationID, 16).byte(0).text(header.serialNo, 20).word(header.interval);
    for (const TrendChannelBlock &channel : header.channels) {
        byte(channel.code).text(channel.name, 10, ' ').word(channel.full).word(channel.desit);
        // Unit 1 with 0 decimals gives 0x10, unit 0 with 1 decimal gives 0x01. The mask keeps a
        // larger point from spilling into the unit bits.
        byte(quint8(channel.unit << 4 | (channel.point & 0x0F)));
        word(channel.warning).word(channel.alarm).word(channel.stel).word(channel.twa);
        word(channel.ratio).word(channel.third);
    }
    byte(header.endCode);
    if (hasRangeLimits(header.endCode)) {
        for (const quint16 limit : header.ranges)
            word(limit);
        byte(0);
    }
    date(header.dates).byte(header.lunchBreak).byte(header.ah1);
    for (const quint16 limit : header.upperLimits)
        word(limit);
    return *this;
}

DumpImageBuilder::DumpImageBuilder() : m_bytes(DumpImage::kSize, static_cast<char>(DumpImage::kErased))
{}

DumpImageBuilder &DumpImageBuilder::recordHeader(qint32 address, quint16 logNo)
{
    at(address).mark().word(logNo).byte(0x00);
    return *this;
}

DumpImageBuilder &DumpImageBuilder::usedBlocks(int first, int last)
{
    for (int block = first; block <= last; ++block) {
        QByteArray bytes(kFlashBlockSize, '\0');
        // Clearing the top bit rules out 0xFF and also 0xEE, so no record mark can appear by
        // chance. Block 3, byte 5 gives 93 + 35 = 128, which becomes 0. The whole block is
        // replaced, so records meant to stand in it must be laid afterwards.
        for (int i = 0; i < kFlashBlockSize; ++i)
            bytes[i] = char((block * 31 + i * 7) & 0x7F);
        put(block * kFlashBlockSize, bytes);
    }
    return *this;
}

DumpImageBuilder &DumpImageBuilder::alarmSegments(const QString &pattern)
{
    return layUnits(kAlarmFirstSegment, kAlarmSegmentSize, pattern);
}

DumpImageBuilder &DumpImageBuilder::intervalBlocks(const QString &pattern)
{
    return layUnits(kIntervalFirstBlock, kIntervalBlockSize, pattern);
}

qint32 DumpImageBuilder::alarmSegment(int index)
{
    return kAlarmFirstSegment + index * kAlarmSegmentSize;
}

qint32 DumpImageBuilder::intervalBlock(int index)
{
    return kIntervalFirstBlock + index * kIntervalBlockSize;
}

DumpImageBuilder &DumpImageBuilder::alarmTrend(qint32 address, const TrendLogHeader &header,
                                               const std::function<AlarmTrendSample(int)> &sample)
{
    at(address).trendHeader(header);
    // The samples start at this offset whatever the header's length. They are laid second, so a
    // header longer than 0x180 bytes would lose its tail to them.
    Writer samples = at(address + 0x180);
    for (int i = 0; i < 720; ++i) {
        const AlarmTrendSample s = sample ? sample(i) : AlarmTrendSample();
        samples.byte(0).byte(s.presence);
        for (const quint16 value : s.values)
            samples.word(value);
        // Three zeros complete the 16 bytes: 1 + 1 + 5 * 2 + 1 + 3.
        samples.byte(s.signs).fill(3, 0);
    }
    return *this;
}

DumpImageBuilder &DumpImageBuilder::alarmTrend(qint32 address, const TrendLogHeader &header,
                                               const AlarmTrendSample &every)
{
    // Capturing by reference is enough because the other overload calls the function only before
    // it returns.
    return alarmTrend(address, header, [&every](int) { return every; });
}

qint32 DumpImageBuilder::trendHeaderSize(const TrendLogHeader &header)
{
    const qint32 ranges = hasRangeLimits(header.endCode) ? 13 : 0;
    // Must change together with trendHeader(), or place() reserves the wrong room. The 1 is the
    // end code, 13 the six limits and their closing zero, 8 the date and two single bytes. Two
    // channels, end code 0x09 and no upper limits give 60 + 56 + 1 + 8 = 125.
    return 60 + 28 * qint32(header.channels.size()) + 1 + ranges + 8 + 2 * qint32(header.upperLimits.size());
}

DumpImageBuilder::Writer DumpImageBuilder::IntervalRingWriter::place(qint32 size)
{
    // The end of the ring is tested first, which also catches an address just past the last block
    // after an item filled it exactly. An item that ends on a block's edge stays where it is.
    // `size` must not exceed a block, as moving on once would not make it fit.
    if (m_address > kIntervalLastBlock + kIntervalBlockSize - size)
        m_address = kIntervalFirstBlock;
    else if (m_address % kIntervalBlockSize + size > kIntervalBlockSize)
        nextBlock();
    Writer writer = m_builder->at(m_address);
    m_address += size;
    return writer;
}

DumpImageBuilder::IntervalRingWriter &DumpImageBuilder::IntervalRingWriter::nextBlock()
{
    // The mask rounds down to the block's start, which needs a block size that is a power of two.
    // Called at a block's start, this skips that whole block.
    m_address = (m_address & ~(kIntervalBlockSize - 1)) + kIntervalBlockSize;
    if (m_address > kIntervalLastBlock)
        m_address = kIntervalFirstBlock;
    return *this;
}

DumpImageBuilder::IntervalRingWriter &DumpImageBuilder::IntervalRingWriter::header(const TrendLogHeader &header)
{
    place(trendHeaderSize(header)).trendHeader(header);
    return *this;
}

DumpImageBuilder::IntervalRingWriter &DumpImageBuilder::IntervalRingWriter::segment()
{
    // The mark and the first record stay together.
    place(6).mark();
    // Six bytes were reserved but the mark takes two, so stepping back four puts the next record
    // right behind it.
    m_address -= 4;
    return *this;
}

DumpImageBuilder::IntervalRingWriter &DumpImageBuilder::IntervalRingWriter::record(quint16 value, quint8 flag,
                                                                                   quint8 count)
{
    place(4).word(value).byte(flag).byte(count);
    return *this;
}

DumpImageBuilder::IntervalRingWriter &DumpImageBuilder::IntervalRingWriter::samples(quint8 channelBits, quint16 value,
                                                                                    int count)
{
    // The count field is one byte, hence the split: 600 samples become records of 255, 255 and 90.
    // A count of 0 lays nothing.
    for (int left = count; left > 0; left -= 255)
        record(value, quint8(0x80 | channelBits), quint8(qMin(left, 255)));
    return *this;
}

DumpImageBuilder::IntervalRingWriter &DumpImageBuilder::IntervalRingWriter::event(quint8 channelBits,
                                                                                  quint16 secondsOffset, quint8 number,
                                                                                  const QByteArray &stationData)
{
    const bool station = number == 60;
    // The station text is reserved together with its record, so a block boundary cannot part them.
    Writer writer = place(station ? 20 : 4);
    writer.word(secondsOffset).byte(quint8(0x70 | channelBits)).byte(number);
    if (station)
        writer.text(stationData, 16);
    return *this;
}

DumpImageBuilder::IntervalRingWriter &
DumpImageBuilder::IntervalRingWriter::trailer(const QList<TrendStatistics> &statistics, const QDateTime &last)
{
    // The trailer is placed as one piece: 4 for mark and zero word, 20 per statistics block, 7 for
    // end code and date. One block makes 31 bytes.
    Writer writer = place(4 + 20 * qint32(statistics.size()) + 7);
    writer.mark().word(0);
    for (const TrendStatistics &s : statistics) {
        writer.byte(s.code).word(s.avr).word(s.max).optionalDate(s.maxDate).word(s.min).optionalDate(s.minDate);
        writer.byte(s.signs);
    }
    writer.byte(0x26).optionalDate(last);
    return *this;
}

bool DumpImageBuilder::save(const QString &path, qint32 length) const
{
    QFile file(path);
    QByteArray content = m_bytes.left(length);
    if (length > content.size())
        content.append(length - content.size(), char(DumpImage::kErased));
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

void DumpImageBuilder::put(qint32 address, const QByteArray &values)
{
    // The sum is taken in 64 bits so that a large address cannot overflow past the check.
    if (address < 0 || qint64(address) + values.size() > m_bytes.size())
        qFatal("DumpImageBuilder: %lld bytes at 0x%X lie outside the image", qint64(values.size()), address);
    // Replacing as many bytes as are laid keeps the image at its fixed size.
    m_bytes.replace(address, values.size(), values);
}

DumpImageBuilder &DumpImageBuilder::layUnits(qint32 first, qint32 step, const QString &pattern)
{
    for (int i = 0; i < pattern.size(); ++i) {
        const qint32 unit = first + i * step;
        switch (pattern.at(i).toLatin1()) {
        // The unit's index becomes its log number: in "H.H" the headers are numbered 0 and 2.
        case 'H': recordHeader(unit, quint16(i)); break;
        case 'D': at(unit).fill(4, 0x11); break;
        case '.': break;
        default: qFatal("DumpImageBuilder: unknown unit '%c' in a ring pattern", pattern.at(i).toLatin1());
        }
    }
    return *this;
}
