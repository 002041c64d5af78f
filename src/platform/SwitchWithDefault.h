#pragma once

#include <type_traits>

// A switch over an enumeration names each of its values: the program's sources are built with
// -Werror=switch-enum (CMakeLists.txt), so a value that a switch leaves out fails the build, beside
// a default or not. A switch that rightly takes the values it does not name in a default (Qt's event
// types, a value read from outside, ...) says so where it stands:
//
//     KV_SWITCH_WITH_DEFAULT (event->type()) {
//     case QEvent::MouseButtonPress: ...
//     default: ...
//     }
//
// The enumerations whose every switch must name every value (a kind of log, an event kind's entry)
// say so with kNamesEveryValue beside their declaration, and the compiler refuses the macro for
// them, however their type is written: a default there would let a new value through without a
// word. This file is the one place that may silence the warning (scripts/check-switches).
namespace switches {

// True for an enumeration whose switches name every value and never take a default.
template <typename Enum>
inline constexpr bool kNamesEveryValue = false;

// The value a switch with a default goes over; refused for an enumeration that kNamesEveryValue names.
template <typename Enum>
requires std::is_enum_v<Enum>
constexpr Enum TakesDefault(Enum value)
{
    static_assert(!kNamesEveryValue<Enum>,
                  "a switch over this enumeration names every value and has no default, so that a new value "
                  "fails the build until the switch handles it");
    return value;
}

} // namespace switches

// `switch (value)` with a default for the values it does not name (above). The warning is silenced
// at the switch's condition only, where both compilers place it.
#define KV_SWITCH_WITH_DEFAULT(value)                                                              \
    _Pragma("GCC diagnostic push")                                                                 \
        _Pragma("GCC diagnostic ignored \"-Wswitch-enum\"") switch (switches::TakesDefault(value)) \
            _Pragma("GCC diagnostic pop")
