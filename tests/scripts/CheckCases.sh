# What the tests of the project's checks share: a check run on copies of a tree, each broken one
# way, and what it says held against what the case expects.
#
# Sourced by a test given the source tree: TREE is that tree, WORK a folder of the test's own,
# removed when the test ends.
TREE="$(cd "${1:?the source tree}" && pwd)"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

# Appends the lines to the file, writing it anew: the file may be linked to the tree it was copied from.
append_lines() {
    local file="$1"
    shift
    { cat "$file" && printf '%s\n' "$@"; } >"$file.new" && mv "$file.new" "$file"
}

# Writes a new file of these lines.
write_lines() {
    local file="$1"
    shift
    printf '%s\n' "$@" >"$file"
}

# run_check_cases <check> <tree> <case>...
# Each case is "name|expected". Its copy of <tree> is made of linked files, so the breakage the
# caller's broken_tree <name> makes inside it must write a file anew (sed -i, or a new file put in
# its place), never into it. Expected is "pass", or a text the check's report of the breach must
# hold. The cases run side by side, as many at a time as the machine has cores; prints a line a
# case, in their order, and sets `failed` to the number of cases that failed.
run_check_cases() {
    local check="$1" tree="$2"
    shift 2
    local k running=0
    for ((k = 1; k <= $#; k++)); do
        run_check_case "$check" "$tree" "$tree.case$k" "${!k}" >"$tree.result$k" &
        if [ $((++running)) -ge "$(nproc)" ]; then
            wait -n
            running=$((running - 1))
        fi
    done
    wait
    failed=0
    for ((k = 1; k <= $#; k++)); do
        cat "$tree.result$k"
        grep -q '^FAIL' "$tree.result$k" && failed=$((failed + 1))
    done
}

# run_check_case <check> <tree> <copy> <case>: one case of run_check_cases, in the copy.
run_check_case() {
    local check="$1" tree="$2" copy="$3" name="${4%%|*}" expected="${4#*|}" report status
    rm -rf "$copy"
    cp -al "$tree" "$copy"
    (cd "$copy" && broken_tree "$name")
    if [ "$name" != unbroken ] && diff -rq "$tree" "$copy" >/dev/null; then
        echo "FAIL   $name: the case changed nothing in the copy"
    else
        report="$("$check" "$copy" 2>&1)"
        status=$?
        if [ "$expected" = pass ]; then
            if [ "$status" -eq 0 ]; then
                echo "PASS   $name: passes"
            else
                echo "FAIL   $name: refused, but the case breaks nothing the check holds:"
                echo "$report" | sed 's/^/       /'
            fi
        elif [ "$status" -ne 0 ] && grep -qF -- "$expected" <<<"$report"; then
            echo "PASS   $name: refused ($(grep -F -- "$expected" <<<"$report" | head -1))"
        else
            echo "FAIL   $name: expected a refusal saying '$expected', got (exit $status):"
            echo "$report" | sed 's/^/       /'
        fi
    fi
    rm -rf "$copy"
}
