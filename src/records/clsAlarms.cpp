#include "records/clsAlarms.h"

#include "core/modBinaryDump.h"
#include "core/modTrendFile.h"
#include "platform/Failure.h"

using namespace modBinaryDump;

namespace {

constexpr qint32 kFirstSampleOffset = -360;

bool isFull(const DumpImage &image)
{
    for (qint32 address = kAlarmFirstSegment; address <= kAlarmLastSegment; address += kAlarmSegmentSize)
        if (image.isBlankAt(address))
            return false;
    return true;
}

} // namespace

bool clsAlarms::ReadBinaryLog(const QString &path)
{
    const DumpImage image = loadImage(path);
    if (!image.isLoaded())
        return false;
    qint32 start = -1;
    qint32 end = 0;
    qint16 state = kRingEmpty;
    FindAlarmTrendRing(image, start, end, state);
    if (start < 0 && isFull(image)) {
        // Every segment in use: no gap tells the oldest, but none of them is lost.
        start = kAlarmFirstSegment;
        end = kAlarmLastSegment;
        state = kRingNotWrapped;
    }
    if (start < 0 || state == kRingEmpty)
        return false;

    bool wrapped = false;
    for (qint32 address = start;;) {
        if (!readSegment(image, address))
            return false;
        betweenPieces();
        if (state == kRingWrapped && !wrapped) {
            wrapped = address >= kAlarmLastSegment;
            address = wrapped ? kAlarmFirstSegment : address + kAlarmSegmentSize;
        } else if (address >= end) {
            return true;
        } else {
            address += kAlarmSegmentSize;
        }
    }
}

// Reads the log of one segment, its samples from the same segment. False when its samples could
// not be read; a trend file that cannot be written is the record's TrendFileFailure.
bool clsAlarms::readSegment(const DumpImage &image, qint32 address)
{
    const QByteArray segment = image.bytes(address, kAlarmSegmentSize);
    if (!trendlog::BlockBytes(segment).isMark(0))
        return true;
    const QString key = DumpRecordKey(address);
    clsAlarm &record = clearedRecordFor(key);
    if (!record.SetHeader(segment, 0)) {
        dropRefusedRecord(key);
        return true;
    }
    modTrendFile::TrendFileWriter file;
    qint32 position = clsAlarm::kSampleAreaOffset;
    try {
        for (qint32 offset = kFirstSampleOffset; offset < kFirstSampleOffset + clsAlarm::kSampleCount; ++offset)
            record.SetData(segment, position, file, offset);
    } catch (const Failure &) {
        return false;
    }
    record.SaveTrendFile(file);
    return true;
}
