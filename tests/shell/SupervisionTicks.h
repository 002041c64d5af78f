#pragma once

// Brings the link supervision's tick count to the tick before a whole second, whose next tick
// re-scans the adapters of a silent link and asks for a connection while there is none.

#include "shell/LinkSupervision.h"

inline void tickUntilASecondIsDue(LinkSupervision &supervision)
{
    constexpr int kTicksPerSecond = 10;
    while (supervision.tickCount() % kTicksPerSecond != kTicksPerSecond - 1)
        supervision.tmrInter_Timer();
}
