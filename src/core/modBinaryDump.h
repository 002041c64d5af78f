#pragma once

#include "core/DumpImage.h"
#include "core/StatusCode.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QtGlobal>

// Low-level readers of the dump image shared by the log collections: the two trend rings, record
// marks, runs of bytes, the next block of the interval ring, and dates, texts and blank marks.
namespace modBinaryDump {

// Alarm-trend region: ten segments of 0x3000 bytes.
constexpr qint32 kAlarmFirstSegment = 0x10000;
constexpr qint32 kAlarmLastSegment = 0x2B000;
constexpr qint32 kAlarmSegmentSize = 0x3000;

// Interval-trend region: 288 blocks of 256 bytes.
constexpr qint32 kIntervalFirstBlock = 0x3E000;
constexpr qint32 kIntervalLastBlock = 0x4FF00;
constexpr qint32 kIntervalBlockSize = 0x100;

// Ring states handed from the ring searches to the readers.
constexpr qint16 kRingEmpty = 0;
constexpr qint16 kRingNotWrapped = 1;      // start forward to end
constexpr qint16 kRingAfterBlankFirst = 2; // the first segment or block is blank, data after it
constexpr qint16 kRingWrapped = 3;         // start to the region's end, then from its beginning to end
constexpr qint16 kRingWrapDone = -1;       // set by the reader once it has wrapped

// Blank marks of a two-byte field and their status codes.
constexpr qint32 kBlankDD = -121;
constexpr qint32 kBlankFE = -118;
constexpr qint32 kBlankFF = kNoDataCode;

// The alarm-trend ring: `start` the first record header to read (-1 when there is none, for
// instance when no segment is blank; `end` and `state` are then left as they were), `end` the
// start of the last segment to read, `state` the ring state.
void FindAlarmTrendRing(const DumpImage &image, qint32 &start, qint32 &end, qint16 &state);

// The interval-trend ring: `start` the first address to read, `end` the last block from which the
// walk still advances (it reads up to end + 256, never beyond 0x4FF00), `state` the ring state.
void FindIntervalRing(const DumpImage &image, qint32 &start, qint32 &end, qint16 &state);

// The address of the first record header in [first, last]: a pair EE EE whose byte at pair + 4 is
// 0x00 or 0x40 (that byte may lie beyond `last`). -1 when there is none.
qint32 FindRecordMark(const DumpImage &image, qint32 first, qint32 last);

// `count` bytes of the image from `address` on (0xFF outside the image).
QByteArray ReadBytes(const DumpImage &image, qint32 address, qint16 count);

// Steps the interval-ring walk to the start of its next block and reads `blockLength` bytes of it
// into `block`, setting `offset` to 0. In state 3 the walk goes from 0x4FF00 back to 0x3E000 and the
// state becomes -1. Returns false when the block address was already past `endAddress` (the end
// does not apply in state 3; the address then stays, and its block is read all the same) or when
// the block is the third blank one in a row (first two bytes 0xFF; `blankCount` counts them).
bool NextIntervalBlock(qint16 &state, const DumpImage &image, qint32 endAddress, qint32 &blockAddress, qint32 &offset,
                       qint16 blockLength, QByteArray &block, qint16 &blankCount);

// Six bytes from `index`: year within the century, month, day, hour, minute, second. A date that
// does not exist gives 1900-01-01 00:00:00. Throws Failure (OutOfRange) when fewer than six bytes
// remain from `index`.
QDateTime BytesToDate(const QByteArray &bytes, qint32 index);

// `count` bytes from `index` as text, zero bytes read as blanks, nothing trimmed; decoded as
// Windows-1252 (Shift-JIS under the Japanese texts). Throws Failure (OutOfRange) when the bytes run
// past the array.
QString BytesToText(const QByteArray &bytes, qint32 index, qint32 count);

// The status code of a two-byte blank mark: DD DD -121, FE FE -118, FF FF -101, anything else 0.
qint32 BlankCode(quint8 first, quint8 second);

// Sets bytes 0 to byteCount - 1 of the file to 0xFF, creating it when missing; a longer file keeps
// its bytes beyond. Throws Failure (File) when the file cannot be written.
void CreateBlankImage(const QString &path, qint32 byteCount);

} // namespace modBinaryDump
