#!/usr/bin/env bash
# The check of the tests' waits, on copies of the tree's tests: each broken copy waits for a time
# (a number, a constant of the test's own, a name that only ends as a period of the program's) or
# lets the event loop run a number of passes (in a test or a fixture's header, on the application
# or on an object), and must be refused with its file and line; the unbroken copy, a wait on one of
# the program's own periods, the waits for a state, and the words in comments and texts, pass.
#
# Usage: tst_checktestwaits.sh <source tree>
set -uo pipefail
source "$(dirname "$0")/CheckCases.sh"
CHECK="$TREE/scripts/check-test-waits"

mkdir "$WORK/tree"
cp -a "$TREE/tests" "$WORK/tree/"

# Each case: a name, the breakage (run inside the copy), and what the check must say: "pass", or the
# text its report of the breach must hold.
broken_tree() {
    case "$1" in
        unbroken) ;;
        "a fixed wait")
            write_lines tests/pages/tst_extra.cpp 'void f()' '{' '    QTest::qWait(200);' '}' ;;
        "a fixed wait over lines")
            write_lines tests/pages/tst_extra.cpp 'void f()' '{' '    QTest::qWait(' '        200);' '}' ;;
        "a wait of a constant of the test's")
            write_lines tests/link/tst_extra.cpp 'constexpr int kSettledMs = 300;' 'void f() { QTest::qWait(kSettledMs); }' ;;
        "a wait of a name that ends as a period's")
            write_lines tests/link/tst_extra.cpp 'void f() { QTest::qWait(2 * NotModalEscape::kLookMs); }' ;;
        "a wait of the program's own period")
            write_lines tests/platform/tst_extra.cpp 'void f() { QTest::qWait(3 * ModalEscape::kLookMs); }' ;;
        "passes counted")
            write_lines tests/shell/tst_extra.cpp 'void f()' '{' '    for (int k = 0; k < 3; ++k)' \
                '        QCoreApplication::processEvents();' '}' ;;
        "a pass in a fixture's header")
            write_lines tests/shell/ExtraFixture.h 'inline void settle() { qApp->processEvents(); }' ;;
        "waits for a state")
            write_lines tests/shell/tst_extra.cpp 'void f(bool &done)' '{' '    QTRY_VERIFY(done);' \
                '    QVERIFY(QTest::qWaitFor([&] { return done; }, 1000));' '    eventloop::letRun();' '}' ;;
        "the words in comments and texts")
            write_lines tests/shell/tst_extra.cpp '// QTest::qWait(100);' '/* QCoreApplication::processEvents(); */' \
                'const char *text = "QTest::qWait(100) processEvents()";' ;;
    esac
}

CASES=(
    "unbroken|pass"
    "a fixed wait|tests/pages/tst_extra.cpp:3: a fixed wait, which a busy machine outruns"
    "a fixed wait over lines|tests/pages/tst_extra.cpp:3: a fixed wait"
    "a wait of a constant of the test's|tests/link/tst_extra.cpp:2: a fixed wait"
    "a wait of a name that ends as a period's|tests/link/tst_extra.cpp:1: a fixed wait"
    "a wait of the program's own period|pass"
    "passes counted|tests/shell/tst_extra.cpp:4: a pass of the event loop the test counts itself"
    "a pass in a fixture's header|tests/shell/ExtraFixture.h:1: a pass of the event loop"
    "waits for a state|pass"
    "the words in comments and texts|pass"
)

run_check_cases "$CHECK" "$WORK/tree" "${CASES[@]}"

echo "Totals: $((${#CASES[@]} - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
