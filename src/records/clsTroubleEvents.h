#pragma once

#include "records/GasEventCollection.h"
#include "records/clsTroubleEvent.h"

// The trouble-event records of one dump image, one per marked block of the region 0x60000 to
// 0x6FFFF, each read with its first event item, or of the line form (codes "DA" to "DD" and "D0"
// to "D5").
class clsTroubleEvents final : public GasEventCollection<clsTroubleEvent>
{
public:
    static constexpr qint32 kRegionStart = 0x60000;

    clsTroubleEvents();
};
