#pragma once

#include "records/LogCollection.h"
#include "records/clsAlarm.h"

#include <QString>

// The alarm trends read from one dump image, keyed by the offset of their segment
// (DumpRecordKey).
class clsAlarms : public LogCollection<clsAlarm>
{
public:
    // Walks the alarm-trend ring of the image at `path` (ten segments of 0x3000 bytes from
    // 0x10000) and fills the collection: one record per segment in use, its 720 samples written to
    // the log's trend data file (written anew, with its month folder). A segment whose header is
    // refused leaves no record and sets Error; a trend file that cannot be written is that record's
    // TrendFileFailure. True when the ring was walked to its end; false when the image is not
    // loaded (ImageStatus says why), there is no ring, or a segment's samples could not be read.
    // The records read so far stay in the collection. A region without a blank segment is read
    // whole, from its first segment.
    bool ReadBinaryLog(const QString &path);

private:
    bool readSegment(const DumpImage &image, qint32 address);
};
