#include "core/modBinaryDump.h"

#include "core/TextResources.h"
#include "platform/Failure.h"
#include "platform/WallClock.h"
#include "platform/WholeFile.h"
#include "platform/oledate.h"

#include <QStringDecoder>

#include <algorithm>

namespace modBinaryDump {

namespace {

constexpr quint8 kMarkByte = 0xEE;

// A trend region written as a ring, and the points where the two ring searches differ.
struct RingRegion
{
    qint32 first;                // first segment or block
    qint32 last;                 // last segment or block
    qint32 step;                 // segment or block size
    bool wholeRegionWhenFull;    // no blank unit: read it all (else report no start)
    qint32 endAfterBlankFirst;   // end of state 2
    bool startAtFirstWhenNoMark; // no header in the first unit: start at it (else report -1)
};

const RingRegion kAlarmRegion{
    kAlarmFirstSegment, kAlarmLastSegment, kAlarmSegmentSize, false, kAlarmLastSegment, false};
// State 2 ends one block before the last so that the walk, which reads the block after its end,
// stops at 0x4FF00 and never reads into the alarm-event region at 0x50000.
const RingRegion kIntervalRegion{
    kIntervalFirstBlock, kIntervalLastBlock, kIntervalBlockSize, true, kIntervalLastBlock - kIntervalBlockSize, true};

// The start of the block after the one that holds `address`.
qint32 nextIntervalBlockStart(qint32 address)
{
    return (address & ~(kIntervalBlockSize - 1)) + kIntervalBlockSize;
}

void findRing(const RingRegion &region, const DumpImage &image, qint32 &start, qint32 &end, qint16 &state)
{
    qint32 newestUsed = region.first - region.step;
    for (qint32 a = region.last; a >= region.first; a -= region.step) {
        if (!image.isBlankAt(a)) {
            newestUsed = a;
            break;
        }
    }
    qint32 firstBlank = region.last + region.step;
    for (qint32 a = region.first; a <= region.last; a += region.step) {
        if (image.isBlankAt(a)) {
            firstBlank = a;
            break;
        }
    }
    const qint32 newestUsedEnd = newestUsed + region.step - 1;

    if (firstBlank > region.last) {
        if (region.wholeRegionWhenFull) {
            start = region.first;
            end = region.last - region.step;
            state = kRingNotWrapped;
        } else {
            start = -1;
        }
        return;
    }
    if (firstBlank == region.last) {
        start = FindRecordMark(image, region.first, newestUsedEnd);
        end = region.last - region.step;
        state = kRingNotWrapped;
        return;
    }
    const qint32 afterGap = FindRecordMark(image, firstBlank + region.step, newestUsedEnd);
    if (afterGap >= 0) {
        start = afterGap;
        if (firstBlank == region.first) {
            end = region.endAfterBlankFirst;
            state = kRingAfterBlankFirst;
        } else {
            end = firstBlank - region.step;
            state = kRingWrapped;
        }
        return;
    }
    if (firstBlank == region.first) {
        start = end = region.first;
        state = kRingEmpty;
        return;
    }
    start = FindRecordMark(image, region.first, region.first + region.step - 1);
    if (start < 0 && region.startAtFirstWhenNoMark)
        start = region.first;
    end = firstBlank - region.step;
    state = kRingNotWrapped;
}

void requireRange(const QByteArray &bytes, qint32 index, qint32 count, const char *what)
{
    if (index < 0 || count < 0 || qint64(index) + count > bytes.size())
        throw Failure(Failure::Kind::OutOfRange, QStringLiteral("%1: %2 bytes from %3 lie outside a buffer of %4")
                                                     .arg(QLatin1String(what))
                                                     .arg(count)
                                                     .arg(index)
                                                     .arg(bytes.size()));
}

// Text bytes of the instrument are in the Windows code page of the program's language.
struct InstrumentCodePage
{
    explicit InstrumentCodePage(const char *name) : decoder(name, QStringConverter::Flag::Stateless)
    {
        QByteArray ascii(0x80, Qt::Uninitialized);
        for (int c = 0; c < ascii.size(); ++c)
            ascii[c] = char(c);
        asciiAsIs = decoder.decode(ascii) == QString::fromLatin1(ascii);
    }

    QStringDecoder decoder;
    // Whether the code page reads the bytes below 0x80 as ASCII, asked of the converter once: an
    // image's texts are mostly ASCII, which then needs no conversion.
    bool asciiAsIs = false;
};

InstrumentCodePage &instrumentCodePage()
{
    static InstrumentCodePage western("windows-1252");
    static InstrumentCodePage japanese("Shift_JIS");
    return modMain::textLanguage() == modMain::TextLanguage::Japanese ? japanese : western;
}

} // namespace

void FindAlarmTrendRing(const DumpImage &image, qint32 &start, qint32 &end, qint16 &state)
{
    findRing(kAlarmRegion, image, start, end, state);
}

void FindIntervalRing(const DumpImage &image, qint32 &start, qint32 &end, qint16 &state)
{
    findRing(kIntervalRegion, image, start, end, state);
}

qint32 FindRecordMark(const DumpImage &image, qint32 first, qint32 last)
{
    bool pending = false; // the previous byte was an unpaired 0xEE
    for (qint64 a = first; a <= last; ++a) {
        if (image.byteAt(a) != kMarkByte) {
            pending = false;
            continue;
        }
        if (!pending) {
            pending = true;
            continue;
        }
        const quint8 kind = image.byteAt(a + 3);
        if (kind == 0x00 || kind == 0x40)
            return static_cast<qint32>(a - 1);
        pending = false;
    }
    return -1;
}

QByteArray ReadBytes(const DumpImage &image, qint32 address, qint16 count)
{
    return image.bytes(address, count);
}

bool NextIntervalBlock(qint16 &state, const DumpImage &image, qint32 endAddress, qint32 &blockAddress, qint32 &offset,
                       qint16 blockLength, QByteArray &block, qint16 &blankCount)
{
    bool goOn = true;
    // A walk that began at a record inside a block goes on at the next block boundary, so that no
    // byte between the two is skipped.
    if (state == kRingWrapped) {
        if (blockAddress < kIntervalLastBlock) {
            blockAddress = nextIntervalBlockStart(blockAddress);
        } else {
            blockAddress = kIntervalFirstBlock;
            state = kRingWrapDone;
        }
    } else if (blockAddress > endAddress) {
        goOn = false;
    } else {
        blockAddress = nextIntervalBlockStart(blockAddress);
    }

    offset = 0;
    block = image.bytes(blockAddress, blockLength);

    if (block.size() >= 2 && quint8(block.at(0)) == DumpImage::kErased && quint8(block.at(1)) == DumpImage::kErased) {
        ++blankCount;
        if (blankCount >= 3)
            goOn = false;
    } else {
        blankCount = 0;
    }
    return goOn;
}

QDateTime BytesToDate(const QByteArray &bytes, qint32 index)
{
    requireRange(bytes, index, 6, "BytesToDate");
    const auto field = [&](int i) { return int(quint8(bytes.at(index + i))); };
    const QDate date(2000 + field(0) % 100, field(1), field(2));
    const QTime time(field(3), field(4), field(5));
    if (!date.isValid() || !time.isValid())
        return oledate::fromDays(2.0);
    return wallclock::at(date, time);
}

QString BytesToText(const QByteArray &bytes, qint32 index, qint32 count)
{
    requireRange(bytes, index, count, "BytesToText");
    const QByteArrayView field(bytes.constData() + index, count);
    InstrumentCodePage &page = instrumentCodePage();
    // Plain ASCII, what the fields hold nearly always, is made into its text straight from the
    // image, without a copy of the bytes first.
    if (page.asciiAsIs && std::all_of(field.begin(), field.end(), [](char c) { return quint8(c) < 0x80; }))
        return QString::fromLatin1(field).replace(QChar(u'\0'), QLatin1Char(' '));
    QByteArray text = field.toByteArray();
    text.replace('\0', ' ');
    return page.decoder.decode(text);
}

qint32 BlankCode(quint8 first, quint8 second)
{
    if (first != second)
        return 0;
    switch (first) {
    case 0xDD: return kBlankDD;
    case 0xFE: return kBlankFE;
    case 0xFF: return kBlankFF;
    default: return 0;
    }
}

void CreateBlankImage(const QString &path, qint32 byteCount)
{
    const QByteArray erased(qMax(byteCount, 0), static_cast<char>(DumpImage::kErased));
    QString error;
    if (!wholefile::writeAt(path, 0, erased, &error))
        throw Failure(Failure::Kind::File, QStringLiteral("Cannot write the blank image %1: %2").arg(path, error));
}

} // namespace modBinaryDump
