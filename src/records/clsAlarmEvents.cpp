/*
 * Supplies what GasEventCollection needs to read alarm events from either source: the table that
 * ties each line code to the clsAlarmEvent method parsing its line, and the start of the image
 * region, both handed over through the constructor.
 */
#include "records/clsAlarmEvents.h"

namespace {

using gaseventline::ByMember;
using Parse = decltype(eventlog::LineCode<clsAlarmEvent>::parse);

// The five codes C0 to C4 share this parser.
constexpr Parse eventLine = ByMember<&clsAlarmEvent::SetDataB0>;

constexpr eventlog::LineCode<clsAlarmEvent> kLineCodes[] = {
    {"CA", 24, gaseventline::Identity, false},
    {"CB", 16, ByMember<&clsAlarmEvent::SetDataBB>, false},
    {"CC", 24, ByMember<&clsAlarmEvent::SetDataBC>, false},
    {"CD", 24, ByMember<&clsAlarmEvent::SetDataBD>, true},
    {"C0", 25, eventLine, false},
    {"C1", 25, eventLine, false},
    {"C2", 25, eventLine, false},
    {"C3", 25, eventLine, false},
    {"C4", 25, eventLine, false},
};

constexpr GasEventSource<clsAlarmEvent> kSource{.kindName = "Alarm Events",
                                                .regionStart = clsAlarmEvents::kRegionStart,
                                                .lineCodes = kLineCodes,
                                                .untilEndMark = true};

} // namespace

clsAlarmEvents::clsAlarmEvents() : GasEventCollection(kSource)
{}
