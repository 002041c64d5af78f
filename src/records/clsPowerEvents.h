#pragma once

#include "records/EventCollection.h"
#include "records/clsPowerEvent.h"

// The power-event records of one dump image, one per written block of the region 0x00000 to
// 0x0FFFF, or of the line form.
class clsPowerEvents final : public EventCollection<clsPowerEvent>
{
public:
    static constexpr qint32 kRegionStart = 0x00000;

    clsPowerEvents();

    // One line of the line form (code "FD").
    bool SetDatas(const QString &line, bool checkOnly);

    // Adds the event of every block of the region that does not begin with FF FF to the record
    // under its key. False, with nothing read, when the image could not be read (ImageStatus says
    // why).
    bool ReadBinaryLog(const QString &path);
};
