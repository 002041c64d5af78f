#!/usr/bin/env bash
# The check of the doors by which the window's events pass, on copies of the tree's sources: each
# broken copy lets the events through outside the doors, one of the ways the toolkit offers
# (processEvents called or taken by address, over lines, posted events handed on, an event loop of
# its own, the window system's events handed on, the application's loop run again), or has lost a
# door, and must be refused with its file and line; the unbroken copy, more passes inside a door,
# the program's own event loop, a modal window's loop, names that only hold the words, and the
# words in comments and texts, pass.
#
# Usage: tst_checkeventpasses.sh <source tree>
set -uo pipefail
source "$(dirname "$0")/CheckCases.sh"
CHECK="$TREE/scripts/check-event-passes"

mkdir "$WORK/tree"
cp -a "$TREE/src" "$WORK/tree/"

# Each case: a name, the breakage (run inside the copy), and what the check must say: "pass", or the
# text its report of the breach must hold.
broken_tree() {
    case "$1" in
        unbroken) ;;
        "processEvents in a page") write_lines src/pages/Extra.cpp 'void f() { QCoreApplication::processEvents(); }' ;;
        "an object's processEvents over lines")
            write_lines src/link/Extra.cpp 'void f()' '{' '    qApp' '        ->processEvents();' '}' ;;
        "processEvents by its address")
            write_lines src/shell/Extra.cpp 'QTimer::singleShot(0, &QCoreApplication::processEvents);' ;;
        "posted events handed on")
            write_lines src/records/Extra.cpp 'const int rows = 1;' 'QCoreApplication::sendPostedEvents(nullptr, 0);' ;;
        "an event loop of its own")
            write_lines src/print/Extra.cpp 'void wait(QTimer &timer)' '{' '    QEventLoop loop;' \
                '    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);' '    loop.exec();' '}' ;;
        "the window system's events handed on")
            write_lines src/platform/Extra.cpp 'QWindowSystemInterface::flushWindowSystemEvents();' ;;
        "the application's loop run again") write_lines src/graph/Extra.cpp 'void f() { QApplication::exec(); }' ;;
        "a door gone") rm src/shell/CommandGate.cpp ;;
        "a pass in a door's header")
            append_lines src/platform/ShortSteps.h 'inline void passNow() { QCoreApplication::processEvents(); }' ;;
        "more passes inside a door")
            append_lines src/shell/CommandGate.cpp 'void passAgain() { QCoreApplication::sendPostedEvents(); }' ;;
        "the application's loop in main") append_lines src/shell/main.cpp 'int again() { return QApplication::exec(); }' ;;
        "a modal window's loop") write_lines src/pages/Extra.cpp 'void f(QDialog &dialog) { dialog.exec(); }' ;;
        "names that hold the words")
            write_lines src/pages/Extra.cpp 'void processEventsLater();' 'int myQEventLoopCount = 0;' \
                'void schedule() { m_sendPostedEventsSoon = true; }' ;;
        "the words in comments and texts")
            write_lines src/pages/Extra.cpp '// QCoreApplication::processEvents();' '/* QEventLoop loop;' \
                '   sendPostedEvents */' 'const char *text = "QCoreApplication::processEvents()";' \
                'const char *raw = R"(qApp->exec();' 'QEventLoop)";' ;;
    esac
}

CASES=(
    "unbroken|pass"
    "processEvents in a page|src/pages/Extra.cpp:1: processEvents lets the window's events through outside their doors"
    "an object's processEvents over lines|src/link/Extra.cpp:4: processEvents lets"
    "processEvents by its address|src/shell/Extra.cpp:1: processEvents lets"
    "posted events handed on|src/records/Extra.cpp:2: sendPostedEvents lets"
    "an event loop of its own|src/print/Extra.cpp:3: QEventLoop lets"
    "the window system's events handed on|src/platform/Extra.cpp:1: flushWindowSystemEvents lets"
    "the application's loop run again|src/graph/Extra.cpp:1: the application's event loop run outside src/shell/main.cpp"
    "a door gone|src/shell/CommandGate.cpp: a door for the window's events that is not in the tree"
    "a pass in a door's header|src/platform/ShortSteps.h:$(($(wc -l <"$TREE/src/platform/ShortSteps.h") + 1)): processEvents lets"
    "more passes inside a door|pass"
    "the application's loop in main|pass"
    "a modal window's loop|pass"
    "names that hold the words|pass"
    "the words in comments and texts|pass"
)

run_check_cases "$CHECK" "$WORK/tree" "${CASES[@]}"

echo "Totals: $((${#CASES[@]} - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
