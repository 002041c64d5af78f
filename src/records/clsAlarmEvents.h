#pragma once

#include "records/GasEventCollection.h"
#include "records/clsAlarmEvent.h"

// The alarm-event records of one dump image, one per marked block of the region 0x50000 to
// 0x5FFFF, each read with its event items up to the end mark, or of the line form (codes "CA" to
// "CD" and "C0" to "C4").
class clsAlarmEvents final : public GasEventCollection<clsAlarmEvent>
{
public:
    static constexpr qint32 kRegionStart = 0x50000;

    clsAlarmEvents();
};
