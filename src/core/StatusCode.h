#pragma once

#include <QtGlobal>
#include <algorithm>
#include <array>

// The status codes: negative whole numbers that stand in place of a reading, an alarm level or
// the kind of an event (no data, an alarm state, an instrument failure, an operation event),
// plus three plain numbers that the dump image uses as blank marks. A value is a code only when
// it equals one of them exactly; every other value is a measurement.

enum class StatusFamily : qint8 {
    Measurement = 0,    // not a code
    AlarmState = 1,     // alarm or state
    Failure = 2,        // failure of the first series
    SecondFailure = 3,  // failure or recovery of the second series
    OperationEvent = 4, // operation or mode event
    BlankMark = 9,      // no data
};

struct StatusCodeEntry
{
    qint32 code;
    // The long text of tables, summaries and reports; nullptr where the value shows as a number.
    const char *longText;
    // The short name of event lists; "" where the code has none.
    const char *shortName;
    StatusFamily family;
    // The instrument's event number that stands for the code, or kNoEvent.
    qint16 eventNumber;

    static constexpr qint16 kNoEvent = -1;
};

// The code of a value without a value: no reading, no level, no full scale.
inline constexpr qint32 kNoDataCode = -101;

namespace statuscode_detail {
using F = StatusFamily;
inline constexpr qint16 kNoEvent = StatusCodeEntry::kNoEvent;
inline constexpr std::array kEntries = std::to_array<StatusCodeEntry>({
    {-101, "-----", "", F::BlankMark, kNoEvent},
    {-102, "NORMAL", "NORMAL", F::AlarmState, 0},
    {-103, "WARNING", "WARNING", F::AlarmState, 1},
    {-104, "ALARM", "ALARM", F::AlarmState, 2},
    {-105, "STEL", "STEL", F::AlarmState, 3},
    {-106, "TWA", "TWA", F::AlarmState, 4},
    {-107, "OVER", "OVER", F::AlarmState, 5},
    {-108, "DOWN", "DOWN", F::AlarmState, 64},
    {-109, "PANIC", "PANIC", F::AlarmState, 65},
    {-110, "ALARM H", "ALARM H", F::AlarmState, 11},
    {-111, "MINUS", "MINUS", F::AlarmState, 12},
    {-112, "A-1H", "A-1H", F::AlarmState, 15},
    {-113, "Temp WARN", "Temp WARN", F::AlarmState, 66},
    {-114, "Temp NG", "Temp NG", F::AlarmState, 67},
    {-118, "-----", "*****", F::BlankMark, kNoEvent},
    {-121, "*****", "NODATA", F::BlankMark, kNoEvent},
    {-130, "Fail(Air)", "Fail(Air)", F::Failure, 16},
    {-131, "Fail(Span)", "Fail(Span)", F::Failure, 17},
    {-132, "Fail(Sen.)", "Fail(Sens.)", F::Failure, 18},
    {-133, "Fail(Com.)", "Fail(Com.)", F::Failure, 19},
    {-134, "Fail(Ram)", "Fail(Ram)", F::Failure, 20},
    {-135, "Fail(Rom)", "Fail(Rom)", F::Failure, 21},
    {-136, "Fail(Ext.)", "Fail(Ext.)", F::Failure, 22},
    {-137, "Fail(Fol.)", "Fail(Fol.)", F::Failure, 23},
    {-138, "Fail(BUMP)", "Fail(BUMP)", F::Failure, 24},
    {-139, "Fail(iSens)", "Fail(iSen.)", F::Failure, 25},
    {-140, "Fail(N2C)", "Fail(N2C)", F::Failure, 26},
    {-150, "Fail(ALK.)", "Fail(ALK.)", F::SecondFailure, 32},
    {-151, "Fail(Li-ion)", "Fail(Li-ion)", F::SecondFailure, 33},
    {-152, "Fail(FLOW)", "Fail(FLOW)", F::SecondFailure, 34},
    {-153, "Fail(RAM)", "Fail(RAM)", F::SecondFailure, 35},
    {-154, "Fail(ROM)", "Fail(ROM)", F::SecondFailure, 36},
    {-155, "Fail(FRAM)", "Fail(FRAM)", F::SecondFailure, 37},
    {-156, "Fail(FLA.)", "Fail(FLA.)", F::SecondFailure, 38},
    {-157, "Fail(CLO.)", "Fail(CLO.)", F::SecondFailure, 39},
    {-158, "NORMAL", "NORMAL", F::SecondFailure, 40},
    {-159, "Fail(BKB)", "Fail(BKB)", F::SecondFailure, 41},
    {-160, "Fail(SUB)", "Fail(SUB)", F::SecondFailure, 42},
    {-161, "Fail(ACC)", "Fail(ACC)", F::SecondFailure, 43},
    {-162, "Fail(TEP)", "Fail(TEP)", F::SecondFailure, 44},
    {-163, "Fail(BLE)", "Fail(BLE)", F::SecondFailure, 45},
    {-164, "OK(ACC)", "OK(ACC)", F::SecondFailure, 46},
    {-165, "OK(BLE)", "OK(BLE)", F::SecondFailure, 47},
    {-166, "Fail(PUMP)", "Fail(PUMP)", F::SecondFailure, 80},
    {-167, "Fail(Cir.)", "Fail(Cir.)", F::SecondFailure, 81},
    {-168, "OK(PUMP)", "OK(PUMP)", F::SecondFailure, 96},
    {-170, "CAL ON", "CALON", F::OperationEvent, 48},
    {-171, "CAL OFF", "CALOFF", F::OperationEvent, 49},
    {-172, "CLEAR", "CLR", F::OperationEvent, 50},
    {-173, "LEL", "LEL", F::OperationEvent, 51},
    {-174, "ppm", "ppm", F::OperationEvent, 52},
    {-175, "vol", "vol", F::OperationEvent, 53},
    {-176, "ELE ON", "EL. ON", F::OperationEvent, 54},
    {-177, "ELE OFF", "EL.OFF", F::OperationEvent, 55},
    {-178, "CAT ON", "CATON", F::OperationEvent, 56},
    {-179, "CAT OFF", "CATOFF", F::OperationEvent, 57},
    {-180, "AIR", "AIR", F::OperationEvent, 58},
    {-181, "N2ADJ", "", F::OperationEvent, 59},
    {-182, "STATION", "", F::OperationEvent, 60},
    {-193, "-WARNING", "-WARNING", F::AlarmState, 6},
    {-194, "-ALARM", "-ALARM", F::AlarmState, 7},
    {-195, "-STEL", "-STEL", F::AlarmState, 8},
    {-196, "-TWA", "-TWA", F::AlarmState, 9},
    {-197, "-OVER", "-OVER", F::AlarmState, 10},
    {-198, "-DOWN", "", F::AlarmState, 72},
    {-199, "-PANIC", "", F::AlarmState, 73},
    {-200, "-ALARM H", "-ALARM H", F::AlarmState, 13},
    {-201, "-MINUS", "-MINUS", F::AlarmState, 14},
    {-208, nullptr, "DOWN", F::Measurement, kNoEvent},
    {-209, nullptr, "PANIC", F::Measurement, kNoEvent},
    {-210, "-A-1H", "-A-1H", F::AlarmState, 79},
    {-298, "Temp NORMAL", "Temp NORMAL", F::AlarmState, 78},
    // Blank marks of the dump image: a long text only.
    {56797, "*****", "", F::BlankMark, kNoEvent},
    {65287, "-----", "", F::BlankMark, kNoEvent},
    {65535, "-----", "", F::BlankMark, kNoEvent},
});
// The negative codes lie densely between kLowestCode and no data; the blank marks, which close
// the table, lie far above them.
inline constexpr std::size_t kFirstMark =
    kEntries.size()
    - std::size_t(std::ranges::count_if(kEntries, [](const StatusCodeEntry &entry) { return entry.code > 0; }));
inline constexpr qint32 kLowestCode = std::ranges::min_element(kEntries, {}, &StatusCodeEntry::code)->code;
inline constexpr qint32 kHighestNegativeCode = kNoDataCode;
inline constexpr qint32 kLowestMark = kEntries[kFirstMark].code;
inline constexpr qint32 kHighestMark = kEntries.back().code;

static_assert(std::ranges::all_of(kEntries.begin(), kEntries.begin() + kFirstMark,
                                  [](const StatusCodeEntry &entry) { return entry.code <= kHighestNegativeCode; }),
              "the negative codes come first, none above no data");
static_assert(std::ranges::is_sorted(kEntries.begin() + kFirstMark, kEntries.end(), {}, &StatusCodeEntry::code),
              "the blank marks close the table in ascending order");

// For each whole number from kLowestCode to kHighestNegativeCode, the place of its entry in
// kEntries; -1 for a number that is no code.
inline constexpr auto kPlaceOfCode = [] {
    static_assert(kEntries.size() <= 127, "a place fits a qint8");
    std::array<qint8, kHighestNegativeCode - kLowestCode + 1> places{};
    places.fill(-1);
    for (std::size_t i = 0; i < kFirstMark; ++i)
        places[std::size_t(kEntries[i].code - kLowestCode)] = qint8(i);
    return places;
}();
} // namespace statuscode_detail

// Every code with its texts, family and event number.
inline constexpr const auto &kStatusCodes = statuscode_detail::kEntries;

// The entry of a code or blank mark, nullptr for a measurement, in constant time: a range check,
// then the table of places (or the three marks). A float value converts to double exactly, so a
// reading matches only when it equals the code exactly; NaN, the infinities and -0 are
// measurements.
constexpr const StatusCodeEntry *findStatusCode(double value)
{
    using namespace statuscode_detail;
    if (value >= kLowestCode && value <= kHighestNegativeCode) {
        const auto whole = qint32(value);
        if (whole != value)
            return nullptr;
        const qint8 place = kPlaceOfCode[std::size_t(whole - kLowestCode)];
        return place < 0 ? nullptr : &kEntries[std::size_t(place)];
    }
    if (value >= kLowestMark && value <= kHighestMark) {
        for (std::size_t i = kFirstMark; i < kEntries.size(); ++i) {
            if (value == kEntries[i].code)
                return &kEntries[i];
        }
    }
    return nullptr;
}

// Whether the value stands for no measurement: no data, a status code or a blank mark.
constexpr bool isStatusCode(double value)
{
    return findStatusCode(value) != nullptr;
}

constexpr StatusFamily statusFamily(double value)
{
    const StatusCodeEntry *entry = findStatusCode(value);
    return entry ? entry->family : StatusFamily::Measurement;
}
