#!/usr/bin/env bash
# The format check on copies of the tree's sources: the copy as the tree holds it passes; lines laid
# out otherwise are refused, each named by its file and line, and counted as the lines and files
# they are (however many changes a line needs); --fix lays them out again, and the check then passes.
#
# The layout is the one clang-format 14 gives (.clang-format names the version): where that version
# is not installed, as on systems that no longer offer it, the test is skipped (exit 77), saying so.
#
# Usage: tst_checkformat.sh <source tree>
set -uo pipefail
source "$(dirname "$0")/CheckCases.sh"

version="$(source "$TREE/scripts/common.sh" && clang_format_version "$TREE")"
if [ -n "$version" ] && ! (source "$TREE/scripts/common.sh" && installed_clang_format "$version" >/dev/null); then
    echo "SKIP: the format check is defined by clang-format $version, which is not installed here;" \
         "install clang-format-$version to run it"
    exit 77
fi

mkdir "$WORK/tree"
cp -a "$TREE/.clang-format" "$TREE/scripts" "$TREE/src" "$WORK/tree/"
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# A line that needs several changes: blanks taken out and put in, the body broken over lines.
MISPLACED='int  misplaced (int a){return a;}'

# Each case: a name, the breakage (run inside the copy), the places the refusal must name (file:line,
# blank-separated) and its count.
broken_tree() {
    case "$1" in
        "one line") append_lines src/platform/twips.cpp "$MISPLACED" ;;
        "lines in two files")
            append_lines src/platform/twips.cpp "$MISPLACED" 'int  other (int a){return a;}'
            append_lines src/core/Globals.h "$MISPLACED" ;;
    esac
}
twips="src/platform/twips.cpp"
twips_lines="$(wc -l <"$TREE/$twips")"
globals="src/core/Globals.h"
globals_lines="$(wc -l <"$TREE/$globals")"
CASES=(
    "one line|$twips:$((twips_lines + 1)):|1 line in 1 file."
    "lines in two files|$twips:$((twips_lines + 1)): $twips:$((twips_lines + 2)): $globals:$((globals_lines + 1)):|3 lines in 2 files."
)

if ! output="$("$WORK/tree/scripts/check-format" "$WORK/tree" 2>&1)"; then
    fail "the tree as it is was refused:"
    echo "$output" | tail -5
fi

for entry in "${CASES[@]}"; do
    IFS='|' read -r name places count <<<"$entry"
    copy="$WORK/case"
    rm -rf "$copy"
    cp -al "$WORK/tree" "$copy"
    (cd "$copy" && broken_tree "$name")
    if output="$("$copy/scripts/check-format" "$copy" 2>&1)"; then
        fail "$name: laid out otherwise, but passed"
        continue
    fi
    for place in $places; do
        grep -q "^$place" <<<"$output" || fail "$name: the refusal does not name $place"
    done
    grep -q "Not laid out as .clang-format says: $count " <<<"$output" \
        || fail "$name: the refusal does not count '$count': $(tail -1 <<<"$output")"

    "$copy/scripts/check-format" --fix "$copy" || fail "$name: --fix failed"
    if ! output="$("$copy/scripts/check-format" "$copy" 2>&1)"; then
        fail "$name: the copy laid out by --fix was refused:"
        echo "$output" | tail -5
    fi
done

[ "$failures" -eq 0 ] && echo "PASS: the format check"
exit "$failures"
