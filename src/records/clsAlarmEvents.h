#pragma once

#include "records/EventCollection.h"
#include "records/clsAlarmEvent.h"

// The alarm-event records of one dump image, one per marked block of the region 0x50000 to
// 0x5FFFF, or of the line form.
class clsAlarmEvents final : public EventCollection<clsAlarmEvent>
{
public:
    static constexpr qint32 kRegionStart = 0x50000;

    clsAlarmEvents();

    // One line of the line form (codes "CA" to "CD" and "C0" to "C4").
    bool SetDatas(const QString &line, bool checkOnly);

    // Reads every block of the region marked EE EE into the record under its key: its header and
    // its event items up to the end mark. False when the image could not be read (ImageStatus says
    // why, and nothing is read), or a block's header was refused or its items ran to the block's
    // end; the walk reads every block all the same.
    bool ReadBinaryLog(const QString &path);
};
