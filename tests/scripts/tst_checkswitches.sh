#!/usr/bin/env bash
# The check that nothing silences the compiler's check of the switches, on copies of the tree's
# sources and CMake files: each broken copy holds a pragma, a system header or a CMake option that
# turns one of the switch warnings off, written one of the ways the compiler takes it, and must be
# refused with its file and line; the unbroken copy, and copies with pragmas the check must leave
# alone or such words in comments and texts, pass.
#
# Usage: tst_checkswitches.sh <source tree>
set -uo pipefail
source "$(dirname "$0")/CheckCases.sh"
CHECK="$TREE/scripts/check-switches"

mkdir "$WORK/tree"
cp -a "$TREE/CMakeLists.txt" "$TREE/cmake" "$TREE/src" "$TREE/tests" "$WORK/tree/"

# Each case: a name, the breakage (run inside the copy), and what the check must say: "pass", or the
# text its report of the breach must hold.
broken_tree() {
    case "$1" in
        unbroken) ;;
        "pragma ignoring switch-enum")
            write_lines src/records/Extra.cpp '#pragma GCC diagnostic push' \
                '  #  pragma GCC diagnostic ignored "-Wswitch-enum" // every kind' '#pragma GCC diagnostic pop' ;;
        "pragma making switch a warning") write_lines src/logviews/Extra.h '#pragma clang diagnostic warning "-Wswitch"' ;;
        "_Pragma in a macro")
            write_lines src/pages/Extra.cpp '#define LET_DEFAULT \' \
                '    _Pragma("clang diagnostic ignored \"-Wcovered-switch-default\"")' ;;
        "system header") write_lines src/records/Extra.h '#pragma once' '#pragma GCC system_header' ;;
        "option in a folder's CMake file")
            append_lines src/records/CMakeLists.txt 'target_compile_options(kv_records PRIVATE -Wno-error=switch-enum)' ;;
        "option in a CMake module") append_lines cmake/KvDorin.cmake 'add_compile_options(-Wno-covered-switch-default)' ;;
        "other pragmas and options")
            write_lines src/records/Extra.cpp '#pragma GCC diagnostic push' \
                '#pragma GCC diagnostic ignored "-Wunused-parameter"' '#pragma GCC diagnostic ignored "-Wswitch-default"' \
                '#pragma GCC diagnostic error "-Wswitch-enum"' '#pragma GCC diagnostic pop'
            append_lines src/records/CMakeLists.txt 'target_compile_options(kv_records PRIVATE -Wno-unused-parameter)' ;;
        "the words in comments and texts")
            write_lines src/records/Extra.cpp '// #pragma GCC diagnostic ignored "-Wswitch-enum"' \
                '/* _Pragma("GCC diagnostic ignored \"-Wswitch\"")' '#pragma GCC system_header */' \
                "const char quote = '\"'; const char *text = \"#pragma GCC diagnostic ignored \\\"-Wswitch\\\"\";" \
                'const char *raw = R"tag(' '#pragma GCC diagnostic ignored "-Wswitch-enum"' \
                '_Pragma("GCC diagnostic ignored \"-Wswitch\"") )" )tag";'
            append_lines src/records/CMakeLists.txt '# target_compile_options(kv_records PRIVATE -Wno-switch-enum)' ;;
    esac
}

records_lines="$(wc -l <"$TREE/src/records/CMakeLists.txt")"
module_lines="$(wc -l <"$TREE/cmake/KvDorin.cmake")"
CASES=(
    "unbroken|pass"
    "pragma ignoring switch-enum|src/records/Extra.cpp:2: a pragma that silences -Wswitch-enum"
    "pragma making switch a warning|src/logviews/Extra.h:1: a pragma that silences -Wswitch:"
    "_Pragma in a macro|src/pages/Extra.cpp:2: a pragma that silences -Wcovered-switch-default"
    "system header|src/records/Extra.h:2: a system header"
    "option in a folder's CMake file|src/records/CMakeLists.txt:$((records_lines + 1)): -Wno-error=switch-enum turns off"
    "option in a CMake module|cmake/KvDorin.cmake:$((module_lines + 1)): -Wno-covered-switch-default turns off"
    "other pragmas and options|pass"
    "the words in comments and texts|pass"
)

run_check_cases "$CHECK" "$WORK/tree" "${CASES[@]}"

echo "Totals: $((${#CASES[@]} - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
