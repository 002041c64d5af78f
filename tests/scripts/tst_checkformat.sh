#!/usr/bin/env bash
# The format check on a copy of the tree's sources: the copy as the tree holds it passes; a line
# laid out otherwise is refused, naming its file and line; --fix lays it out again, and the check
# then passes.
#
# Usage: tst_checkformat.sh <source tree>
set -uo pipefail
TREE="$(cd "${1:?the source tree}" && pwd)"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

mkdir "$WORK/tree"
cp -a "$TREE/.clang-format" "$TREE/scripts" "$TREE/src" "$WORK/tree/"
CHECK="$WORK/tree/scripts/check-format"
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

if ! output="$("$CHECK" "$WORK/tree" 2>&1)"; then
    fail "the tree as it is was refused:"
    echo "$output" | tail -5
fi

victim="$WORK/tree/src/platform/twips.cpp"
printf 'int  misplaced (int a){return a;}\n' >>"$victim"
lines="$(wc -l <"$victim")"
if output="$("$CHECK" "$WORK/tree" 2>&1)"; then
    fail "a line laid out otherwise passed"
elif ! grep -q "src/platform/twips.cpp:$lines:" <<<"$output"; then
    fail "the refusal does not name the file and line:"
    echo "$output" | tail -5
fi

"$CHECK" --fix "$WORK/tree" || fail "--fix failed"
if ! output="$("$CHECK" "$WORK/tree" 2>&1)"; then
    fail "the tree laid out by --fix was refused:"
    echo "$output" | tail -5
fi

[ "$failures" -eq 0 ] && echo "PASS: the format check"
exit "$failures"
