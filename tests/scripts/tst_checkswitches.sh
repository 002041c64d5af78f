#!/usr/bin/env bash
# The check of the switches on copies of the tree's sources: each broken copy holds a default in a
# switch over a kind of log or an event entry, written one of the ways the compiler takes it, and
# must be refused with its file and line; the unbroken copy, and copies with a default the check
# must leave alone, pass.
#
# Usage: tst_checkswitches.sh <source tree>
set -uo pipefail
source "$(dirname "$0")/CheckCases.sh"
CHECK="$TREE/scripts/check-switches"

mkdir "$WORK/tree"
cp -a "$TREE/src" "$WORK/tree/"

# Each case: a name, the breakage (run inside the copy), and what the check must say: "pass", or the
# text its report of the breach must hold.
broken_tree() {
    case "$1" in
        unbroken) ;;
        "default in the kind of a code")
            sed -i 's/^\(    case LogType::BenzeneSelect: return type;\)$/\1\n    default: break;/' src/records/LogType.h ;;
        "default in a switch over event entries")
            sed -i 's/^\(    case Entry::SettingChange: fillSettingChanges(grid, db, kind, relNo); break;\)$/\1\n    default: break;/' \
                src/logviews/EventTables.cpp ;;
        "default written apart, after a block")
            write_lines src/pages/Extra.cpp \
                'int pick(eventkinds::Entry entry)' \
                '{' \
                '    switch (entry) {' \
                '    case eventkinds::Entry::GasEvent: {' \
                '        return 1;' \
                '    }' \
                '    default /* every other */ :' \
                '        return 0;' \
                '    }' \
                '}' ;;
        "default after literals that hold quotes")
            write_lines src/records/Extra.cpp \
                'const char *kText = R"(a "quoted" text)";' \
                'const char kQuote = '"'"'"'"'"';' \
                'long pick(LogType type)' \
                '{' \
                '    switch (type) {' \
                '    case LogType::AlarmTrend: return 1'"'"'000; default: return 0;' \
                '    }' \
                '}' ;;
        "using enum") write_lines src/records/Extra.cpp 'using enum LogType;' ;;
        "default of an inner switch over another enumeration")
            write_lines src/records/Extra.cpp \
                'int pick(LogType type, Other other)' \
                '{' \
                '    switch (type) {' \
                '    case LogType::AlarmTrend:' \
                '        switch (other) {' \
                '        case Other::One: return 1;' \
                '        default: return 2;' \
                '        }' \
                '    case LogType::IntervalTrend: return 3;' \
                '    }' \
                '    return 0;' \
                '}' ;;
        "default in a comment and a text")
            write_lines src/records/Extra.cpp \
                'const char *pick(LogType type)' \
                '{' \
                '    switch (type) { // default: none' \
                '    case LogType::AlarmTrend: return "default:";' \
                '    /* default: */' \
                '    case LogType::IntervalTrend: return R"(a text "of' \
                'default: two lines)";' \
                '    }' \
                '    return nullptr;' \
                '}' ;;
        "= default in a switch")
            write_lines src/records/Extra.cpp \
                'void pick(LogType type)' \
                '{' \
                '    switch (type) {' \
                '    case LogType::AlarmTrend: {' \
                '        struct Local { Local() = default; };' \
                '    }' \
                '    }' \
                '}' ;;
    esac
}


from_code_line="$(($(grep -n 'case LogType::BenzeneSelect: return type;' "$TREE/src/records/LogType.h" | cut -d: -f1) + 1))"
fill_rows_line="$(($(grep -n 'case Entry::SettingChange: fillSettingChanges' "$TREE/src/logviews/EventTables.cpp" | cut -d: -f1) + 1))"
CASES=(
    "unbroken|pass"
    "default in the kind of a code|src/records/LogType.h:$from_code_line: a default in a switch over LogType"
    "default in a switch over event entries|src/logviews/EventTables.cpp:$fill_rows_line: a default in a switch over Entry"
    "default written apart, after a block|src/pages/Extra.cpp:7: a default in a switch over Entry (line 3)"
    "default after literals that hold quotes|src/records/Extra.cpp:6: a default in a switch over LogType (line 5)"
    "using enum|src/records/Extra.cpp:1: using enum LogType"
    "default of an inner switch over another enumeration|pass"
    "default in a comment and a text|pass"
    "= default in a switch|pass"
)

run_check_cases "$CHECK" "$WORK/tree" "${CASES[@]}"

echo "Totals: $((${#CASES[@]} - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
