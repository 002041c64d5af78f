#!/usr/bin/env bash
# The guards the compiler holds for the program's tables and switches, tried with the very command
# the build compiles a program source with (the data view's table of kinds, from the build folder's
# compile_commands.json), checked for syntax only: each trial source breaks one guard and must be
# refused with its file and line and the guard's words; the trials the guards allow must build.
#
# Usage: tst_buildguards.sh <source tree> <build folder> <compiler id>
set -uo pipefail
source "$(dirname "$0")/CheckCases.sh"
BUILD="$(cd "${2:?the build folder}" && pwd)"
COMPILER="${3:?the compiler id}"
SOURCE="$TREE/src/logviews/DataViewKinds.cpp"

# The command that compiles SOURCE, as the build runs it, without its output and its source.
command_line="$(awk -v source="$SOURCE" '
    /^  "directory": / { directory = $0 }
    /^  "command": / { command = $0 }
    /^  "file": / && $0 == "  \"file\": \"" source "\"," || $0 == "  \"file\": \"" source "\"" {
        sub(/^  "directory": "/, "", directory); sub(/",$/, "", directory)
        sub(/^  "command": "/, "", command); sub(/",$/, "", command)
        gsub(/\\"/, "\"", command); gsub(/\\\\/, "\\", command)
        print directory; print command
        exit
    }' "$BUILD/compile_commands.json")"
if [ -z "$command_line" ]; then
    echo "FAIL   no command that compiles $SOURCE in $BUILD/compile_commands.json"
    exit 1
fi
directory="$(head -1 <<<"$command_line")"
eval "set -- $(tail -n +2 <<<"$command_line")"
compile=()
while [ $# -gt 0 ]; do
    case "$1" in
        -o | -c) shift ;;
        *) compile+=("$1") ;;
    esac
    shift
done

# Writes the source of a trial (its name) into the file given: what the compiler must say of it
# (CASES below) is "builds", or texts its refusal must all hold, apart by |.
trial_source() {
    case "$1" in
        "default over an aliased entry")
            write_lines "$2" '#include "records/EventKinds.h"' \
                'int pick(eventkinds::Entry entry)' \
                '{' \
                '    using E = eventkinds::Entry;' \
                '    switch (entry) {' \
                '    case E::GasEvent: return 1;' \
                '    default: return 0;' \
                '    }' \
                '}' ;;
        "default over a kind of a template parameter")
            write_lines "$2" '#include "records/LogType.h"' \
                'template <typename Kind>' \
                'int pick(Kind kind)' \
                '{' \
                '    switch (kind) {' \
                '    case Kind::AlarmTrend: return 1;' \
                '    default: return 0;' \
                '    }' \
                '}' \
                'int picked = pick(LogType::IntervalTrend);' ;;
        "default over an entry by decltype")
            write_lines "$2" '#include "records/EventKinds.h"' \
                'int pick(const eventkinds::EventKind &kind)' \
                '{' \
                '    switch (kind.entry) {' \
                '    case decltype(kind.entry)::Power: return 1;' \
                '    default: return 0;' \
                '    }' \
                '}' ;;
        "default beside every entry")
            write_lines "$2" '#include "records/EventKinds.h"' \
                'int pick(eventkinds::Entry entry)' \
                '{' \
                '    switch (entry) {' \
                '    case eventkinds::Entry::GasEvent: return 1;' \
                '    case eventkinds::Entry::Power: return 2;' \
                '    case eventkinds::Entry::SettingChange: return 3;' \
                '    case eventkinds::Entry::SensorChange: return 4;' \
                '    default: return 0;' \
                '    }' \
                '}' ;;
        "a kind switched over as one with a default")
            write_lines "$2" '#include "records/LogType.h"' \
                'int pick(LogType type)' \
                '{' \
                '    using Kind = LogType;' \
                '    KV_SWITCH_WITH_DEFAULT (Kind(type)) {' \
                '    case Kind::AlarmTrend: return 1;' \
                '    default: return 0;' \
                '    }' \
                '}' ;;
        "other enumerations switched over as ones with a default")
            write_lines "$2" '#include "platform/SwitchWithDefault.h"' '#include <QEvent>' \
                'enum class Side { Left, Right, Both };' \
                'int pick(const QEvent &event, Side side)' \
                '{' \
                '    KV_SWITCH_WITH_DEFAULT (side) {' \
                '    case Side::Left: return 1;' \
                '    default: break;' \
                '    }' \
                '    KV_SWITCH_WITH_DEFAULT (event.type()) {' \
                '    case QEvent::KeyPress: return 2;' \
                '    default: return 0;' \
                '    }' \
                '}' ;;
        "data view row without its summary filler")
            sed '/^    {.type = LogType::TroubleEvents,$/,/^     .writeExport/{/^     .fillSummary = /d}' "$SOURCE" >"$2" ;;
        "data view row with a summary filler and a table that writes the summary")
            sed 's/^     .fillTable = eventTable<LogType::TroubleEvents>,$/&\n     .tableWritesSummary = true,/' "$SOURCE" >"$2" ;;
    esac
}

fill_check_line="$(grep -n '^static_assert(fillersOfViews()' "$SOURCE" | cut -d: -f1)"
row_message="a data view row has the filler of what its view shows"
# Each case: its name, the file its source is written to, and what the compiler must say.
CASES=(
    "default over an aliased entry|aliased.cpp|aliased.cpp:5:|switch-enum"
    "default over a kind of a template parameter|template.cpp|template.cpp:5:|switch-enum|template.cpp:10:"
    "default over an entry by decltype|decltype.cpp|decltype.cpp:4:|switch-enum"
    "a kind switched over as one with a default|optout.cpp|optout.cpp:5:|names every value and has no default"
    "other enumerations switched over as ones with a default|others.cpp|builds"
    "data view row without its summary filler|without-summary/DataViewKinds.cpp|DataViewKinds.cpp:$((fill_check_line - 1)):|$row_message"
    "data view row with a summary filler and a table that writes the summary|both-summaries/DataViewKinds.cpp|DataViewKinds.cpp:$((fill_check_line + 1)):|$row_message"
)
# g++ has no warning for a default beside every value named; clang refuses it.
if [ "$COMPILER" = Clang ]; then
    CASES+=("default beside every entry|covered.cpp|covered.cpp:9:|covered-switch-default")
fi

failed=0
for entry in "${CASES[@]}"; do
    name="${entry%%|*}"
    entry="${entry#*|}"
    file="$WORK/${entry%%|*}"
    expected="${entry#*|}"
    mkdir -p "$(dirname "$file")"
    trial_source "$name" "$file"
    if cmp -s "$file" "$SOURCE"; then
        echo "FAIL   $name: the trial changed nothing in $SOURCE"
        failed=$((failed + 1))
        continue
    fi
    report="$(cd "$directory" && "${compile[@]}" -fsyntax-only "$file" 2>&1)"
    status=$?
    if [ "$expected" = builds ]; then
        if [ "$status" -eq 0 ]; then
            echo "PASS   $name: builds"
        else
            echo "FAIL   $name: refused, but breaks no guard:"
            echo "$report" | sed 's/^/       /'
            failed=$((failed + 1))
        fi
        continue
    fi
    missing=""
    IFS='|' read -r -a texts <<<"$expected"
    for text in "${texts[@]}"; do
        grep -qF -- "$text" <<<"$report" || missing+=" '$text'"
    done
    if [ "$status" -ne 0 ] && [ -z "$missing" ]; then
        echo "PASS   $name: refused ($(grep -m1 -F -- "${texts[0]}" <<<"$report"))"
    else
        echo "FAIL   $name: expected a refusal holding${missing:- every text}, got (exit $status):"
        echo "$report" | sed 's/^/       /'
        failed=$((failed + 1))
    fi
done

echo "Totals: $((${#CASES[@]} - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
