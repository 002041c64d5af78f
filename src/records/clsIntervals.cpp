#include "records/clsIntervals.h"

#include "core/modBinaryDump.h"
#include "core/modTrendFile.h"

using namespace modBinaryDump;

namespace {

constexpr quint8 kErased = 0xFF;

enum class RecordKind { Header, Trailer, Data };

RecordKind kindOf(quint8 byteAfterMark)
{
    if (byteAfterMark == 0x00 || byteAfterMark == 0x40)
        return RecordKind::Header;
    const quint8 channel = byteAfterMark & 0x0F;
    const quint8 group = byteAfterMark & 0xF0;
    if ((group == 0x20 || group == 0x60) && channel <= 5)
        return RecordKind::Trailer;
    return RecordKind::Data;
}

} // namespace

// The walk over the ring: the block in the buffer, the position in it, and the log that is open.
class clsIntervals::RingWalk
{
public:
    RingWalk(clsIntervals &collection, const DumpImage &image) : m_collection(collection), m_image(image) {}

    bool run();

private:
    enum class Step { Go, Stop };

    bool atMark() const { return trendlog::BlockBytes(m_buffer).isMark(m_position); }
    bool blockUsedUp() const
    {
        return m_position >= m_buffer.size() || trendlog::BlockBytes(m_buffer).peek(m_position) == kErased;
    }
    Step fetchNextBlock();
    // Reads the record at the mark; false when it is passed over (no log is open).
    bool readRecord();
    void readHeader();
    void readDataSegment();
    void openLog(clsInterval &record);
    // Writes the trend file of the open log; a file that cannot be written fails that log alone.
    void closeLog();

    clsIntervals &m_collection;
    const DumpImage &m_image;
    qint32 m_end = 0;
    qint16 m_state = kRingEmpty;
    QByteArray m_buffer;
    qint32 m_bufferAddress = 0; // the image address of m_buffer[0]
    qint32 m_blockAddress = 0;
    qint32 m_position = 0;
    qint16 m_blankCount = 0;
    bool m_finished = false; // the end of the ring was reached inside a data segment

    clsInterval *m_log = nullptr;
    modTrendFile::TrendFileWriter m_file;
};

bool clsIntervals::ReadBinaryLog(const QString &path)
{
    const DumpImage image = loadImage(path);
    if (!image.isLoaded())
        return false;
    return RingWalk(*this, image).run();
}

bool clsIntervals::RingWalk::run()
{
    qint32 start = -1;
    FindIntervalRing(m_image, start, m_end, m_state);
    if (start < 0 || m_state == kRingEmpty)
        return false;
    const qint32 firstBlockEnd = (start & ~(kIntervalBlockSize - 1)) + kIntervalBlockSize;
    m_buffer = m_image.bytes(start, firstBlockEnd - start);
    m_bufferAddress = m_blockAddress = start;

    while (!m_finished) {
        if (!atMark() || !readRecord()) {
            if (fetchNextBlock() == Step::Stop)
                break;
            continue;
        }
        m_blockAddress &= ~(kIntervalBlockSize - 1);
        if (!m_finished && blockUsedUp() && fetchNextBlock() == Step::Stop)
            break;
        m_collection.betweenPieces();
    }
    closeLog();
    return true;
}

clsIntervals::RingWalk::Step clsIntervals::RingWalk::fetchNextBlock()
{
    const bool goOn = NextIntervalBlock(m_state, m_image, m_end, m_blockAddress, m_position, kIntervalBlockSize,
                                        m_buffer, m_blankCount);
    m_bufferAddress = m_blockAddress;
    return goOn ? Step::Go : Step::Stop;
}

bool clsIntervals::RingWalk::readRecord()
{
    switch (kindOf(trendlog::BlockBytes(m_buffer).peek(m_position + 4))) {
    case RecordKind::Header: readHeader(); return true;
    case RecordKind::Trailer:
        if (!m_log)
            return false;
        m_log->SetTrailer(m_buffer, m_position);
        closeLog();
        return true;
    case RecordKind::Data:
        if (!m_log)
            return false;
        readDataSegment();
        return true;
    }
    return false;
}

void clsIntervals::RingWalk::readHeader()
{
    // A header ends the log that is open, without statistics.
    closeLog();
    const QString key = DumpRecordKey(qint64(m_bufferAddress) + m_position);
    clsInterval &record = m_collection.clearedRecordFor(key);
    if (record.SetHeader(m_buffer, m_position))
        openLog(record);
    else
        m_collection.dropRefusedRecord(key);
}

void clsIntervals::RingWalk::readDataSegment()
{
    m_position += 2;
    while (!atMark()) {
        m_log->SetData(m_buffer, m_position, m_file);
        if (blockUsedUp()) {
            const qint32 blockBefore = m_blockAddress;
            if (fetchNextBlock() == Step::Stop) {
                // Blank blocks end the segment, not the walk; the end of the ring ends both (the
                // fetch has read the same block again).
                m_finished = m_blockAddress == blockBefore;
                return;
            }
        }
        m_collection.betweenPieces();
    }
}

void clsIntervals::RingWalk::openLog(clsInterval &record)
{
    m_log = &record;
    m_file = modTrendFile::TrendFileWriter();
}

void clsIntervals::RingWalk::closeLog()
{
    if (!m_log)
        return;
    m_log->SaveTrendFile(m_file);
    m_log = nullptr;
}
