#pragma once

#include <QString>

// A log collection that reads its records from the dump image. The collections of every log
// kind (interval and alarm trends, snapshots, alarm, trouble, power and setting events,
// calibration and bump history) implement it; the link hands each the image path through
// uclKvif::ReadBinDump.
class DumpLogReader
{
public:
    virtual ~DumpLogReader() = default;

    // Reads the collection's regions of the dump image at imagePath into its records; true when
    // the regions were read.
    virtual bool ReadBinaryLog(const QString &imagePath) = 0;
};
