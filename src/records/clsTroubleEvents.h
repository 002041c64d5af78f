#pragma once

#include "records/EventCollection.h"
#include "records/clsTroubleEvent.h"

// The trouble-event records of one dump image, one per marked block of the region 0x60000 to
// 0x6FFFF, or of the line form.
class clsTroubleEvents final : public EventCollection<clsTroubleEvent>
{
public:
    static constexpr qint32 kRegionStart = 0x60000;

    clsTroubleEvents();

    // One line of the line form (codes "DA" to "DD" and "D0" to "D5").
    bool SetDatas(const QString &line, bool checkOnly);

    // Reads every block of the region marked EE EE into the record under its key: its header and
    // its first event item. False when the image could not be read (ImageStatus says why, and
    // nothing is read) or a block's header was refused; the walk reads every block all the same.
    bool ReadBinaryLog(const QString &path);
};
