#pragma once

#include "records/EventCollection.h"
#include "records/clsSettingEvent.h"

// The setting-change records of one dump image, one per written block of the region 0x80000 to
// 0x8FFFF. New identities are not announced.
class clsSettingEvents final : public EventCollection<clsSettingEvent>
{
public:
    static constexpr qint32 kRegionStart = 0x80000;

    clsSettingEvents();

    // Adds the change of every block of the region that does not begin with FF FF to the record
    // under its key. False, with nothing read, when the image could not be read (ImageStatus says
    // why).
    bool ReadBinaryLog(const QString &path);
};
