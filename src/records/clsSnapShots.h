#pragma once

#include "records/EventCollection.h"
#include "records/clsSnapShot.h"

#include <QString>
#include <QtGlobal>

// The snapshot records of one dump image, each under the DumpRecordKey of its snapshot block, and
// the log sources announced in debug mode.
class clsSnapShots : public AnnouncingCollection<clsSnapShot>
{
public:
    clsSnapShots() : AnnouncingCollection<clsSnapShot>(QStringLiteral("SnapShot")) {}

    // The snapshot regions of the dump image, walked in this order.
    static constexpr qint32 kFirstRegion = 0x2E000;
    static constexpr qint32 kFirstRegionBlocks = 256;
    static constexpr qint32 kSecondRegion = 0xA0000;
    static constexpr qint32 kSecondRegionBlocks = 16;
    static constexpr qint32 kBlockSize = 256;

    // Walks both snapshot regions of the image at `path`: every block marked EE EE is read into
    // its record (added when new; a record already there is read again without being cleared).
    // In debug mode a log source (serial number, station and user) met for the first time is
    // announced in MessageString with text 2001 and remembered. A block whose header is refused, or
    // whose header or readings run past it, leaves no record, is not announced and sets Error.
    // False when the image cannot be read.
    bool ReadBinaryLog(const QString &path);
};
