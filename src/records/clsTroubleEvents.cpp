/*
 * Tells the shared gas event collection where trouble events come from: the start of their region
 * in the dump image, and a table that ties each line code to the record method parsing it.
 */
#include "records/clsTroubleEvents.h"

namespace {

using gaseventline::ByMember;
using Parse = decltype(eventlog::LineCode<clsTroubleEvent>::parse);

// Shared by the codes "D0" to "D5", so an event line is parsed the same way whichever of the six
// it carries.
constexpr Parse eventLine = ByMember<&clsTroubleEvent::SetDataD0>;

constexpr eventlog::LineCode<clsTroubleEvent> kLineCodes[] = {
    {"DA", 24, gaseventline::Identity, false},
    {"DB", 16, ByMember<&clsTroubleEvent::SetDataDB>, false},
    {"DC", 24, ByMember<&clsTroubleEvent::SetDataDC>, false},
    {"DD", 24, ByMember<&clsTroubleEvent::SetDataDD>, true},
    {"D0", 24, eventLine, false},
    {"D1", 24, eventLine, false},
    {"D2", 24, eventLine, false},
    {"D3", 24, eventLine, false},
    {"D4", 24, eventLine, false},
    {"D5", 24, eventLine, false},
};

constexpr GasEventSource<clsTroubleEvent> kSource{.kindName = "Trouble Events",
                                                  .regionStart = clsTroubleEvents::kRegionStart,
                                                  .lineCodes = kLineCodes,
                                                  .untilEndMark = false};

} // namespace

clsTroubleEvents::clsTroubleEvents() : GasEventCollection(kSource)
{}
