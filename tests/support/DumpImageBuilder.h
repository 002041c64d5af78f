#pragma once

#include "core/DumpImage.h"
#include "platform/WallClock.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <array>
#include <functional>

// The layouts of the trend logs, as the instrument writes them (big-endian words).

// A gas channel block of a trend header (28 bytes).
struct TrendChannelBlock
{
    quint8 code = 0x02; // 0x02-0x07 interval trend, 0x42-0x47 bar-hole log, 0x22-0x27 either
    QByteArray name = "CH4";
    quint16 full = 100;
    quint16 desit = 1;
    quint8 point = 0; // low four bits of byte 15
    quint8 unit = 1;  // high four bits: 0 vol%, 1 %LEL, 2 ppm, 3 ppb, 4 %
    quint16 warning = 10;
    quint16 alarm = 20;
    quint16 stel = 0xFFFF;
    quint16 twa = 0xFFFF;
    quint16 ratio = 0xDDDD;
    quint16 third = 0xDDDD;
};

// A channel block of `code`, `name`, full scale, decimals and unit code; the other fields at their
// defaults.
inline TrendChannelBlock gasChannel(quint8 code, const QByteArray &name, quint16 full, quint8 point, quint8 unit)
{
    TrendChannelBlock block;
    block.code = code;
    block.name = name;
    block.full = full;
    block.point = point;
    block.unit = unit;
    return block;
}

// The header of an interval-trend, bar-hole or alarm-trend log.
struct TrendLogHeader
{
    quint16 logNo = 1;
    quint8 kind = 0x00; // byte 4: 0x00 or 0x40
    QByteArray userID = "USER01";
    QByteArray stationID = "STATION01";
    QByteArray serialNo = "A1234";
    quint16 interval = 10;
    QList<TrendChannelBlock> channels{TrendChannelBlock()};
    quint8 endCode = 0x09; // 0x08, 0x28, 0x48: the range limits follow
    std::array<quint16, 6> ranges{0, 100, 0, 1000, 0, 100};
    QDateTime dates = wallclock::at(QDate(2024, 3, 14), QTime(9, 5, 7));
    quint8 lunchBreak = 0;
    quint8 ah1 = 0;
    QList<quint16> upperLimits; // none: nothing is laid after AH1
};

// A header of `dates` with channel 0 "CH4" 0-100 %LEL and channel 1 "O2" 0-25.0 vol%, `lunchBreak`
// in its LunchBreak byte; the other fields at their defaults.
TrendLogHeader twoGasHeader(const QDateTime &dates, quint8 lunchBreak = 0);

// The header as the event and history blocks lay it: without upper limits.
TrendLogHeader withoutUpperLimits(const TrendLogHeader &header);

// The six bytes of a date as the image holds it: year within the century, month, day, hour,
// minute, second.
QByteArray dateBytes(const QDateTime &date);

// A statistics block of an interval-trend trailer (20 bytes).
struct TrendStatistics
{
    quint8 code = 0x20; // 0x20-0x25 or 0x60-0x65: the channel
    quint16 avr = 5;
    quint16 max = 9;
    QDateTime maxDate = wallclock::at(QDate(2024, 3, 14), QTime(9, 10, 0)); // invalid: DD DD
    quint16 min = 1;
    QDateTime minDate = wallclock::at(QDate(2024, 3, 14), QTime(9, 20, 0));
    quint8 signs = 0; // bit 0 Max negative, bit 1 Min negative
};

// A statistics block of channel `code`; the other fields at their defaults.
inline TrendStatistics channelStatistics(quint8 code)
{
    TrendStatistics s;
    s.code = code;
    return s;
}

// One 16-byte sample of an alarm trend.
struct AlarmTrendSample
{
    quint8 presence = 0x0F; // bit k: channel k + 1 has a value (bit 4 clear: channel 5 has one)
    std::array<quint16, 5> values{};
    quint8 signs = 0;
};

// Builds dump images for tests: 1 MiB of erased flash (0xFF) on which a test lays bytes, numbers,
// dates, texts and record marks at given addresses, and the used and blank units of the two trend
// rings. Record layouts of the log kinds build on the Writer, which lays fields one after another:
//
//     builder.at(0x3E000).mark().word(7).byte(0x00).text("USER01", 16).date(start);
//
// Laying a byte outside the image is a mistake in the test and stops it.
class DumpImageBuilder
{
public:
    class Writer
    {
    public:
        Writer &byte(quint8 value);
        Writer &bytes(const QByteArray &values);
        Writer &fill(qint32 count, quint8 value);
        // Big-endian, as every number of the image.
        Writer &word(quint16 value);
        // The record mark EE EE.
        Writer &mark();
        // `value` cut or padded with `pad` to exactly `width` bytes.
        Writer &text(const QByteArray &value, qint32 width, char pad = '\0');
        // The six bytes of dateBytes.
        Writer &date(const QDateTime &value);
        // A date, or DD DD and four more bytes for an invalid one.
        Writer &optionalDate(const QDateTime &value);
        // A trend log header from its mark on.
        Writer &trendHeader(const TrendLogHeader &header);

        qint32 address() const { return m_address; }

    private:
        friend class DumpImageBuilder;
        Writer(DumpImageBuilder &builder, qint32 address) : m_builder(&builder), m_address(address) {}

        DumpImageBuilder *m_builder;
        qint32 m_address;
    };

    DumpImageBuilder();

    Writer at(qint32 address) { return Writer(*this, address); }

    // A record header: the record mark, the log number and, at mark + 4, the kind byte 0x00.
    DumpImageBuilder &recordHeader(qint32 address, quint16 logNo = 1);

    // Fills the 256-byte blocks `first` to `last` with bytes that are never 0xFF, so that no record
    // of them reads as blank: the flash of an instrument in use.
    DumpImageBuilder &usedBlocks(int first, int last);

    // Lays the units of a ring region from its first one, one pattern character per unit:
    // 'H' a record header at its start, 'D' data without a mark, '.' untouched (blank in a fresh
    // image). Units past the end of the pattern are untouched too.
    DumpImageBuilder &alarmSegments(const QString &pattern);
    DumpImageBuilder &intervalBlocks(const QString &pattern);

    static qint32 alarmSegment(int index);
    static qint32 intervalBlock(int index);

    // An alarm trend in the segment at `address`: its header, and its 720 samples at +0x180 from
    // `sample` (all channels 0 when none is given).
    DumpImageBuilder &alarmTrend(qint32 address, const TrendLogHeader &header,
                                 const std::function<AlarmTrendSample(int)> &sample = {});
    // An alarm trend whose 720 samples are all `every`.
    DumpImageBuilder &alarmTrend(qint32 address, const TrendLogHeader &header, const AlarmTrendSample &every);

    // Lays interval-trend logs into the ring from an address on, record after record. An item that
    // would cross a block boundary starts at the next block instead (the bytes left over stay
    // erased), and the ring goes on from its first block after its last, as the instrument writes:
    //
    //     builder.intervalRing(0x3E000).header(h).segment().samples(0, 12, 30).event(0, 5, 2).trailer({s}, end);
    class IntervalRingWriter
    {
    public:
        IntervalRingWriter &header(const TrendLogHeader &header);
        // The mark of a data segment; the records that follow belong to it.
        IntervalRingWriter &segment();
        // `count` samples of one value: runs of at most 255 with flag 0x80 + channel bits.
        IntervalRingWriter &samples(quint8 channelBits, quint16 value, int count);
        // A data record as it stands.
        IntervalRingWriter &record(quint16 value, quint8 flag, quint8 count);
        // An event record (flag 0x70 + channel bits); a STATION event (60) carries 16 bytes.
        IntervalRingWriter &event(quint8 channelBits, quint16 secondsOffset, quint8 number,
                                  const QByteArray &stationData = {});
        // A trailer with its statistics blocks, end code 0x26 and the end date (invalid: DD DD).
        IntervalRingWriter &trailer(const QList<TrendStatistics> &statistics, const QDateTime &last);
        // Goes on at the start of the next block.
        IntervalRingWriter &nextBlock();
        qint32 address() const { return m_address; }

    private:
        friend class DumpImageBuilder;
        IntervalRingWriter(DumpImageBuilder &builder, qint32 address) : m_builder(&builder), m_address(address) {}
        // Where an item of `size` bytes starts: here, or at the next block when it would not fit.
        Writer place(qint32 size);

        DumpImageBuilder *m_builder;
        qint32 m_address;
    };
    IntervalRingWriter intervalRing(qint32 address) { return IntervalRingWriter(*this, address); }
    // The size of a header as trendHeader lays it.
    static qint32 trendHeaderSize(const TrendLogHeader &header);

    const QByteArray &bytes() const { return m_bytes; }
    DumpImage image() const { return DumpImage::fromBytes(m_bytes); }
    // Writes the image, or its first `length` bytes, to `path`; a longer `length` writes the image
    // followed by erased bytes (0xFF), a file longer than the flash.
    bool save(const QString &path, qint32 length = DumpImage::kSize) const;

private:
    void put(qint32 address, const QByteArray &values);
    DumpImageBuilder &layUnits(qint32 first, qint32 step, const QString &pattern);

    QByteArray m_bytes;
};
