/*
 * Walks the two snapshot regions of a dump image block by block and reads each marked block into a
 * record whose key is made from the block's address. The record has to exist before ReadBlock can
 * fill it, so that of a refused block is dropped afterwards.
 */
#include "records/clsSnapShots.h"

bool clsSnapShots::ReadBinaryLog(const QString &path)
{
    const DumpImage image = loadImage(path);
    if (!image.isLoaded())
        return false;
    const std::pair<qint32, qint32> regions[] = {{kFirstRegion, kFirstRegionBlocks},
                                                 {kSecondRegion, kSecondRegionBlocks}};
    for (const auto &[first, blocks] : regions) {
        for (qint32 n = 0; n < blocks; ++n) {
            const qint32 address = first + n * kBlockSize;
            const QByteArray block = image.bytes(address, kBlockSize);
            if (!eventlog::IsMarkedBlock(block))
                continue;
            const QString key = DumpRecordKey(address);
            clsSnapShot &record = recordFor(key);
            if (record.ReadBlock(block))
                announce(record);
            else
                dropRefusedRecord(key);
        }
    }
    return true;
}
