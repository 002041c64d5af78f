#pragma once

#include "records/LogCollection.h"
#include "records/clsInterval.h"

#include <QString>

// The interval-trend and bar-hole logs read from one dump image, keyed by the byte offset of
// their header (DumpRecordKey).
class clsIntervals : public LogCollection<clsInterval>
{
public:
    // Walks the interval-trend ring of the image at `path` (0x3E000 to 0x4FFFF) and fills the
    // collection: one record per header, its samples written to the log's trend data file (written
    // anew, with its month folder, when the log ends), its events and trailer statistics kept in
    // the record. A refused header leaves no record and sets Error; its data are passed over. A
    // trend file that cannot be written is that record's TrendFileFailure; the walk goes on. True
    // when the walk ended normally; false when the image is not loaded (ImageStatus says why) or
    // the ring is empty. The records read so far stay in the collection.
    bool ReadBinaryLog(const QString &path);

private:
    class RingWalk;
};
