#!/usr/bin/env bash
# The check of the doors by which the window's events pass, on copies of the tree's sources and its
# list of doors: each broken copy lets the events through outside the doors, one of the ways the
# toolkit offers (processEvents called or taken by address, over lines, posted events handed on, an
# event loop of its own, the window system's events handed on, the application's loop run again,
# through a name given the application or on the application the toolkit hands out), or hides the
# name from a reader of lines (a paste, pieces a macro may paste, a line continuation), or has lost
# a door or a door's function, and must be refused with its file and line; the unbroken copy, more
# passes inside a door, a door added to the list, the program's own event loop, a modal window's
# loop, names that only hold the words, pastes of other names, and the words in comments and
# texts, pass.
#
# Usage: tst_checkeventpasses.sh <source tree>
set -uo pipefail
source "$(dirname "$0")/CheckCases.sh"
CHECK="$TREE/scripts/check-event-passes"

mkdir -p "$WORK/tree/scripts"
cp -a "$TREE/src" "$WORK/tree/"
cp -a "$TREE/scripts/event-doors" "$WORK/tree/scripts/"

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
        "the application's loop by its address")
            write_lines src/graph/Extra.cpp 'QTimer::singleShot(0, &::QGuiApplication::exec);' ;;
        "the application's loop over lines")
            write_lines src/graph/Extra.cpp 'void f()' '{' '    QCoreApplication' '        ::exec();' '}' ;;
        "the application's loop of a using alias")
            write_lines src/print/Extra.cpp 'using App = QApplication;' 'void f() { App::exec(); }' ;;
        "the application's loop of an alias in another file")
            write_lines src/platform/Extra.h 'typedef ::QCoreApplication Core;'
            write_lines src/pages/Extra.cpp 'int f() { return Core::exec(); }' ;;
        "the application's loop of an alias of an alias")
            write_lines src/pages/Extra.cpp 'using First = QApplication;' 'using Second = First;' 'void f() { Second::exec(); }' ;;
        "the application's loop of a macro")
            write_lines src/pages/Extra.cpp '#define APP QGuiApplication' 'void f() { APP::exec(); }' ;;
        "the application's loop of a derived class")
            write_lines src/shell/Extra.h 'class Program final : public QApplication' '{' '};'
            write_lines src/shell/Extra.cpp 'void f() { Program::exec(); }' ;;
        "the application's loop on its instance")
            write_lines src/logviews/Extra.cpp 'void f() { QCoreApplication::instance()->exec(); }' ;;
        "the application's loop on a cast instance")
            write_lines src/logviews/Extra.cpp \
                'void f() { static_cast<QApplication *>(QCoreApplication::instance())' '    ->exec(); }' ;;
        "the application's loop on qApp") write_lines src/logviews/Extra.cpp 'void f() { qApp->exec(); }' ;;
        "the application's loop on qGuiApp")
            write_lines src/logviews/Extra.cpp '#define WINDOWS qGuiApp' 'void f() { WINDOWS->exec(); }' ;;
        "a pasted name")
            write_lines src/records/Extra.cpp '#define PASS(what) QCoreApplication::process##what()' 'void f() { PASS(Events); }' ;;
        "a name pasted from its end")
            write_lines src/records/Extra.cpp '#define PASS(what) QCoreApplication::what##PostedEvents()' 'void f() { PASS(send); }' ;;
        "pieces a macro pastes")
            write_lines src/records/Extra.cpp '#define GLUE(a, b) a##b' 'void f() { GLUE(QCoreApplication::send, PostedEvents)(); }' ;;
        "pieces of the application's class")
            write_lines src/records/Extra.cpp '#define GLUE(a, b) a##b' 'void f() { GLUE(QCore, Application)::exec(); }' ;;
        "a name over a line continuation")
            write_lines src/trendsearch/Extra.cpp 'void f() { QCoreApplication::process\' 'Events(); }' ;;
        "a name over several continuations")
            write_lines src/trendsearch/Extra.cpp '#define PASS QCoreApplication::send\' 'Posted\' 'Events()' ;;
        "a door's function gone") sed -i 's/\bPauseUntil(/PauseWhile(/' src/platform/ShortSteps.cpp ;;
        "a door added to the list")
            append_lines scripts/event-doors 'src/pages/Extra.cpp  passHere'
            write_lines src/pages/Extra.cpp 'void passHere() { QCoreApplication::processEvents(); }' ;;
        "a door gone") rm src/shell/CommandGate.cpp ;;
        "a pass in a door's header")
            append_lines src/platform/ShortSteps.h 'inline void passNow() { QCoreApplication::processEvents(); }' ;;
        "more passes inside a door")
            append_lines src/shell/CommandGate.cpp 'void passAgain() { QCoreApplication::sendPostedEvents(); }' ;;
        "the application's loop in main") append_lines src/shell/main.cpp 'int again() { return QApplication::exec(); }' ;;
        "a modal window's loop") write_lines src/pages/Extra.cpp 'void f(QDialog &dialog) { dialog.exec(); }' ;;
        "names that hold the words")
            write_lines src/pages/Extra.cpp 'void processEventsLater();' 'int myQEventLoopCount = 0;' \
                'void schedule() { m_sendPostedEventsSoon = true; }' 'QSqlQuery query; query.exec();' \
                'void f(QApplication &app) { app.quit(); QApplication::beep(); }' ;;
        "pastes of other names")
            write_lines src/pages/Extra.h '#define FIELD(name) int m_##name; void set##name(int value);' \
                'FIELD(Events)' 'int sum = add(process, count);' 'void f() { QApplication::exe\' ' c(); }' ;;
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
    "the application's loop by its address|src/graph/Extra.cpp:1: the application's event loop run outside"
    "the application's loop over lines|src/graph/Extra.cpp:4: the application's event loop run outside"
    "the application's loop of a using alias|src/print/Extra.cpp:2: the application's event loop run outside"
    "the application's loop of an alias in another file|src/pages/Extra.cpp:1: the application's event loop run outside"
    "the application's loop of an alias of an alias|src/pages/Extra.cpp:3: the application's event loop run outside"
    "the application's loop of a macro|src/pages/Extra.cpp:2: the application's event loop run outside"
    "the application's loop of a derived class|src/shell/Extra.cpp:1: the application's event loop run outside"
    "the application's loop on its instance|src/logviews/Extra.cpp:1: the application's event loop run outside"
    "the application's loop on a cast instance|src/logviews/Extra.cpp:2: the application's event loop run outside"
    "the application's loop on qApp|src/logviews/Extra.cpp:1: the application's event loop run outside"
    "the application's loop on qGuiApp|src/logviews/Extra.cpp:2: the application's event loop run outside"
    "a pasted name|src/records/Extra.cpp:1: process## pastes a piece of processEvents"
    "a name pasted from its end|src/records/Extra.cpp:1: ##PostedEvents pastes a piece of sendPostedEvents"
    "pieces a macro pastes|src/records/Extra.cpp:2: sendPostedEvents written in pieces side by side (send, PostedEvents)"
    "pieces of the application's class|src/records/Extra.cpp:2: QCoreApplication written in pieces side by side"
    "a name over a line continuation|src/trendsearch/Extra.cpp:1: processEvents lets"
    "a name over several continuations|src/trendsearch/Extra.cpp:1: sendPostedEvents lets"
    "a door's function gone|src/platform/ShortSteps.cpp: shortsteps::PauseUntil, a door scripts/event-doors lists, is not in the file"
    "a door added to the list|pass"
    "a door gone|src/shell/CommandGate.cpp: a door for the window's events that is not in the tree"
    "a pass in a door's header|src/platform/ShortSteps.h:$(($(wc -l <"$TREE/src/platform/ShortSteps.h") + 1)): processEvents lets"
    "more passes inside a door|pass"
    "the application's loop in main|pass"
    "a modal window's loop|pass"
    "names that hold the words|pass"
    "pastes of other names|pass"
    "the words in comments and texts|pass"
)

run_check_cases "$CHECK" "$WORK/tree" "${CASES[@]}"

echo "Totals: $((${#CASES[@]} - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
