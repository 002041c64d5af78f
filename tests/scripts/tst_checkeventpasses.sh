#!/usr/bin/env bash
# The check of the doors by which the window's events pass, on copies of the tree's sources and its
# list of doors: each broken copy lets the events through outside the doors' functions, one of the
# ways the toolkit offers (processEvents called or taken by address, over lines, posted events
# handed on, an event loop of its own or its flags, the window system's events handed on, the
# application's loop run again, through a name given the application or on the application the
# toolkit hands out), in a new function of a door's file or a function of a door's name elsewhere or
# in another namespace or class of its file, or hides the name from a reader of lines (a paste,
# pieces a macro pastes, a macro of a header beside it or of a library, a line continuation, a line
# directive that places the code in another file), or has lost a door or a door's function, or
# overloads a door, and must be refused with its file and line; the unbroken doors, more passes
# inside a door, a door added to the list, the application's loop in main, a modal window's loop,
# names that only hold the words, and the words in comments and texts, pass.
#
# The check reads the sources clang-query is given by a build's compile commands: each case gives it
# those of the sources the case writes (or, where it writes none, the doors' files), made from the
# build's commands of a source beside them, so that a case parses only what it changed.
#
# Usage: tst_checkeventpasses.sh <source tree> <build folder>
set -uo pipefail
source "$(dirname "$0")/CheckCases.sh"
BUILD_COMMANDS="$(cd "${2:?the build folder}" && pwd)/compile_commands.json"
if ! command -v clang-query >/dev/null || ! command -v jq >/dev/null; then
    echo "SKIP: clang-query and jq, which the check reads the sources with, are not installed"
    exit 77
fi

mkdir -p "$WORK/tree/scripts"
cp -a "$TREE/src" "$WORK/tree/"
cp -a "$TREE/scripts/event-doors" "$WORK/tree/scripts/"

# The check on a broken copy, given the compile commands of the sources the case wrote: those the
# breakage wrote anew are the copy's files of a single link (run_check_cases links the others).
check_copy() {
    local copy="$1" commands="$1.commands" file units=()
    while IFS= read -r file; do
        case "$file" in
            *.cpp) units+=("$file") ;;
            *.h) [ -f "$copy/${file%.h}.cpp" ] && units+=("${file%.h}.cpp") ;;
        esac
    done < <(cd "$copy" && find src -type f -links 1 | sort)
    if [ ${#units[@]} -eq 0 ]; then
        mapfile -t units < <(awk '!/^[[:space:]]*(#|$)/ { print $1 }' "$copy/scripts/event-doors" | sort -u)
    fi
    rm -rf "$commands"
    mkdir "$commands"
    for file in "${units[@]}"; do
        [ -f "$copy/$file" ] && unit_command "$copy" "$file"
    done | jq -s . >"$commands/compile_commands.json"
    "$TREE/scripts/check-event-passes" "$copy" "$commands"
}

# The compile command of a source of the copy: the build's own for it, or that of a source of its
# folder, its paths of src/ those of the copy.
unit_command() {
    local copy="$1" file="$2"
    jq --arg tree "$TREE/src" --arg copy "$copy/src" --arg name "${file#src}" '
        def folder: sub("[^/]*$"; "");
        [.[] | select(.file == $tree + $name)]
            + [.[] | select(.file | startswith($tree + "/")) | select((.file | ltrimstr($tree) | folder) == ($name | folder))]
        | first
        | {directory, file: ($copy + $name),
           command: ((.command | sub(" -c [^ ]*$"; "") | split($tree) | join($copy)) + " -c " + $copy + $name)}' "$BUILD_COMMANDS"
}

# Each case: a name, the breakage (run inside the copy), and what the check must say: "pass", or the
# text its report of the breach must hold.
broken_tree() {
    case "$1" in
        unbroken) ;;
        "processEvents in a page")
            write_lines src/pages/Extra.cpp '#include <QCoreApplication>' 'void f() { QCoreApplication::processEvents(); }' ;;
        "an object's processEvents over lines")
            write_lines src/link/Extra.cpp '#include <QCoreApplication>' 'void f()' '{' '    qApp' '        ->processEvents();' '}' ;;
        "processEvents by its address")
            write_lines src/shell/Extra.cpp '#include <QCoreApplication>' \
                'void (*pass)(QEventLoop::ProcessEventsFlags) = &QCoreApplication::processEvents;' ;;
        "posted events handed on")
            write_lines src/records/Extra.cpp '#include <QCoreApplication>' 'const int rows = 1;' \
                'void f() { QCoreApplication::sendPostedEvents(nullptr, 0); }' ;;
        "an event loop of its own")
            write_lines src/print/Extra.cpp '#include <QEventLoop>' '#include <QTimer>' 'void wait(QTimer &timer)' '{' \
                '    QEventLoop loop;' '    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);' \
                '    loop.exec();' '}' ;;
        "an event loop's flags")
            write_lines src/print/Extra.cpp '#include <QAbstractEventDispatcher>' \
                'void f() { QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents); }' ;;
        "the window system's events handed on")
            write_lines src/platform/Extra.cpp '#include <qpa/qwindowsysteminterface.h>' \
                'void f() { QWindowSystemInterface::flushWindowSystemEvents(); }' ;;
        "the application's loop run again")
            write_lines src/graph/Extra.cpp '#include <QApplication>' 'void f() { QApplication::exec(); }' ;;
        "the application's loop by its address")
            write_lines src/graph/Extra.cpp '#include <QTimer>' '#include <QGuiApplication>' \
                'void f() { QTimer::singleShot(0, &::QGuiApplication::exec); }' ;;
        "the application's loop over lines")
            write_lines src/graph/Extra.cpp '#include <QCoreApplication>' 'void f()' '{' '    QCoreApplication' '        ::exec();' '}' ;;
        "the application's loop of a using alias")
            write_lines src/print/Extra.cpp '#include <QApplication>' 'using App = QApplication;' 'void f() { App::exec(); }' ;;
        "the application's loop of an alias in another file")
            write_lines src/pages/Extra.h '#include <QCoreApplication>' 'typedef ::QCoreApplication Core;'
            write_lines src/pages/Extra.cpp '#include "pages/Extra.h"' 'int f() { return Core::exec(); }' ;;
        "the application's loop of a macro")
            write_lines src/pages/Extra.cpp '#include <QGuiApplication>' '#define APP QGuiApplication' 'void f() { APP::exec(); }' ;;
        "the application's loop of a derived class")
            write_lines src/shell/Extra.h '#include <QApplication>' 'class Program final : public QApplication' '{' \
                '    using QApplication::QApplication;' '};'
            write_lines src/shell/Extra.cpp '#include "shell/Extra.h"' 'void f() { Program::exec(); }' ;;
        "the application's loop on its instance")
            write_lines src/logviews/Extra.cpp '#include <QCoreApplication>' \
                'void f() { QCoreApplication::instance()->exec(); }' ;;
        "the application's loop on a cast instance")
            write_lines src/logviews/Extra.cpp '#include <QApplication>' \
                'void f() { static_cast<QApplication *>(QCoreApplication::instance())' '    ->exec(); }' ;;
        "the application's loop on a variable")
            write_lines src/logviews/Extra.cpp '#include <QCoreApplication>' \
                'void f() { auto *app = QCoreApplication::instance(); app->exec(); }' ;;
        "the application's loop on qApp")
            write_lines src/logviews/Extra.cpp '#include <QApplication>' 'void f() { qApp->exec(); }' ;;
        "the application's loop on qGuiApp")
            write_lines src/logviews/Extra.cpp '#include <QGuiApplication>' '#define WINDOWS qGuiApp' \
                'void f() { WINDOWS->exec(); }' ;;
        "a pasted name")
            write_lines src/records/Extra.cpp '#include <QCoreApplication>' \
                '#define PASS(what) QCoreApplication::process##what()' 'void f() { PASS(Events); }' ;;
        "a name pasted from its end")
            write_lines src/records/Extra.cpp '#include <QCoreApplication>' \
                '#define PASS(what) QCoreApplication::what##PostedEvents()' 'void f() { PASS(send); }' ;;
        "pieces a macro pastes")
            write_lines src/records/Extra.cpp '#include <QCoreApplication>' '#define GLUE(a, b) a##b' \
                'void f() { GLUE(QCoreApplication::send, PostedEvents)(); }' ;;
        "pieces of the application's class")
            write_lines src/records/Extra.cpp '#include <QCoreApplication>' '#define GLUE(a, b) a##b' \
                'void f() { GLUE(QCore, Application)::exec(); }' ;;
        "a name over a line continuation")
            write_lines src/trendsearch/Extra.cpp '#include <QCoreApplication>' 'void f() { QCoreApplication::process\' \
                'Events(); }' ;;
        "a door's function gone") sed -i 's/\bPauseUntil(/PauseWhile(/' src/platform/ShortSteps.cpp ;;
        "a door added to the list")
            append_lines scripts/event-doors 'src/pages/Extra.cpp  passHere'
            write_lines src/pages/Extra.cpp '#include <QCoreApplication>' 'void passHere() { QCoreApplication::processEvents(); }' ;;
        "a door gone") rm src/shell/CommandGate.cpp ;;
        "a pass in a door's header")
            append_lines src/platform/ShortSteps.h '#include <QCoreApplication>' \
                'inline void passNow() { QCoreApplication::processEvents(); }' ;;
        "a pass in a new function of a door's file")
            append_lines src/platform/UserInput.cpp 'void passElsewhere() { QCoreApplication::processEvents(); }' ;;
        "posted events in a new function of a door's file")
            append_lines src/shell/CommandGate.cpp 'void passAgain() { QCoreApplication::sendPostedEvents(); }' ;;
        "a door's name in another namespace of its file")
            append_lines src/platform/ShortSteps.cpp 'namespace sneaky::shortsteps {' \
                'void PassEvents() { QCoreApplication::processEvents(); }' '}' ;;
        "a door's class in another namespace of its file")
            append_lines src/shell/CommandGate.cpp 'namespace elsewhere {' 'struct CommandGate' '{' '    void release();' '};' \
                'void CommandGate::release() { QCoreApplication::sendPostedEvents(); }' '}' ;;
        "an overload of a door")
            append_lines src/platform/UserInput.cpp '#include <QCoreApplication>' 'namespace userinput {' \
                'void PassEventsWhileWaiting(int) { QCoreApplication::processEvents(); }' '}' ;;
        "a #line directive")
            write_lines src/pages/Extra.cpp '#line 1 "elsewhere.cpp"' '#include <QCoreApplication>' \
                'void f() { QCoreApplication::processEvents(); }' ;;
        "a line marker over a line continuation")
            write_lines src/pages/Extra.cpp '#include <QCoreApplication>' '#\' ' 7 "elsewhere.cpp"' \
                'void f() { QCoreApplication::processEvents(); }' ;;
        "a pass of a macro in a header beside it")
            write_lines src/pages/Extra.h '#include <QCoreApplication>' '#define PASS_NOW() QCoreApplication::processEvents()'
            write_lines src/pages/Extra.cpp '#include "Extra.h"' 'void f() { PASS_NOW(); }' ;;
        "a name a library's macro pastes")
            write_lines src/records/Extra.cpp '#include <QCoreApplication>' \
                'void f() { QCoreApplication::Q_FOREACH_JOIN(process, Events)(); }' ;;
        "a function of a door's name in another file")
            write_lines src/pages/Extra.cpp '#include <QCoreApplication>' 'namespace shortsteps {' \
                'void PassEvents() { QCoreApplication::processEvents(); }' '}' ;;
        "more passes inside a door")
            sed -i 's/^    ending->end();$/&\n    QCoreApplication::sendPostedEvents();/' src/shell/CommandGate.cpp ;;
        "the application's loop in another function of main's file")
            append_lines src/shell/main.cpp 'int again() { return QApplication::exec(); }' ;;
        "the application's loop in main")
            sed -i 's/^    return app.exec();$/    QApplication::exec();\n&/' src/shell/main.cpp ;;
        "a modal window's loop")
            write_lines src/pages/Extra.cpp '#include <QDialog>' '#include <QMenu>' \
                'void f(QDialog &dialog, QMenu &menu) { dialog.exec(); menu.exec(); }' ;;
        "names that hold the words")
            write_lines src/pages/Extra.cpp '#include <QApplication>' '#include <QSqlQuery>' 'void processEventsLater();' \
                'int myQEventLoopCount = 0;' 'bool m_sendPostedEventsSoon = false;' \
                'void f(QApplication &app) { QSqlQuery query; query.exec(); app.quit(); QApplication::beep(); }' \
                '#define FIELD(name) int m_##name = 0;' 'FIELD(Events)' ;;
        "the words in comments and texts")
            write_lines src/pages/Extra.cpp '// QCoreApplication::processEvents();' '/* QEventLoop loop;' \
                '   sendPostedEvents */' 'const char *text = "QCoreApplication::processEvents()";' \
                'const char *raw = R"(qApp->exec();' 'QEventLoop)";' ;;
    esac
}

door_line() { grep -c '' "$TREE/$1"; }

CASES=(
    "unbroken|pass"
    "processEvents in a page|src/pages/Extra.cpp:2: processEvents lets the window's events through outside their doors"
    "an object's processEvents over lines|src/link/Extra.cpp:4: processEvents lets"
    "processEvents by its address|src/shell/Extra.cpp:2: processEvents lets"
    "posted events handed on|src/records/Extra.cpp:3: sendPostedEvents lets"
    "an event loop of its own|src/print/Extra.cpp:5: QEventLoop lets"
    "an event loop's flags|src/print/Extra.cpp:2: QEventLoop lets"
    "the window system's events handed on|src/platform/Extra.cpp:2: flushWindowSystemEvents lets"
    "the application's loop run again|src/graph/Extra.cpp:2: the application's event loop run outside the main function of src/shell/main.cpp"
    "the application's loop by its address|src/graph/Extra.cpp:3: the application's event loop run outside"
    "the application's loop over lines|src/graph/Extra.cpp:4: the application's event loop run outside"
    "the application's loop of a using alias|src/print/Extra.cpp:3: the application's event loop run outside"
    "the application's loop of an alias in another file|src/pages/Extra.cpp:2: the application's event loop run outside"
    "the application's loop of a macro|src/pages/Extra.cpp:3: the application's event loop run outside"
    "the application's loop of a derived class|src/shell/Extra.cpp:2: the application's event loop run outside"
    "the application's loop on its instance|src/logviews/Extra.cpp:2: the application's event loop run outside"
    "the application's loop on a cast instance|src/logviews/Extra.cpp:2: the application's event loop run outside"
    "the application's loop on a variable|src/logviews/Extra.cpp:2: the application's event loop run outside"
    "the application's loop on qApp|src/logviews/Extra.cpp:2: the application's event loop run outside"
    "the application's loop on qGuiApp|src/logviews/Extra.cpp:3: the application's event loop run outside"
    "a pasted name|src/records/Extra.cpp:3: processEvents lets"
    "a name pasted from its end|src/records/Extra.cpp:3: sendPostedEvents lets"
    "pieces a macro pastes|src/records/Extra.cpp:3: sendPostedEvents lets"
    "pieces of the application's class|src/records/Extra.cpp:3: the application's event loop run outside"
    "a name over a line continuation|src/trendsearch/Extra.cpp:2: processEvents lets"
    "a door's function gone|src/platform/ShortSteps.cpp: shortsteps::PauseUntil, a door scripts/event-doors lists, is not defined in the file"
    "a door added to the list|pass"
    "a door gone|src/shell/CommandGate.cpp: a door for the window's events that is not in the tree"
    "a pass in a door's header|src/platform/ShortSteps.h:$(($(door_line src/platform/ShortSteps.h) + 2)): processEvents lets"
    "a pass in a new function of a door's file|src/platform/UserInput.cpp:$(($(door_line src/platform/UserInput.cpp) + 1)): processEvents lets"
    "posted events in a new function of a door's file|src/shell/CommandGate.cpp:$(($(door_line src/shell/CommandGate.cpp) + 1)): sendPostedEvents lets"
    "a door's name in another namespace of its file|src/platform/ShortSteps.cpp:$(($(door_line src/platform/ShortSteps.cpp) + 2)): processEvents lets"
    "a door's class in another namespace of its file|src/shell/CommandGate.cpp:$(($(door_line src/shell/CommandGate.cpp) + 6)): sendPostedEvents lets"
    "an overload of a door|src/platform/UserInput.cpp:$(($(door_line src/platform/UserInput.cpp) + 3)): a second function of the name of the door userinput::PassEventsWhileWaiting"
    "a #line directive|src/pages/Extra.cpp:1: a line directive"
    "a line marker over a line continuation|src/pages/Extra.cpp:2: a line directive"
    "a pass of a macro in a header beside it|src/pages/Extra.cpp:2: processEvents lets"
    "a name a library's macro pastes|src/records/Extra.cpp:2: processEvents lets"
    "a function of a door's name in another file|src/pages/Extra.cpp:3: processEvents lets"
    "more passes inside a door|pass"
    "the application's loop in another function of main's file|src/shell/main.cpp:$(($(door_line src/shell/main.cpp) + 1)): the application's event loop run outside"
    "the application's loop in main|pass"
    "a modal window's loop|pass"
    "names that hold the words|pass"
    "the words in comments and texts|pass"
)

run_check_cases check_copy "$WORK/tree" "${CASES[@]}"

echo "Totals: $((${#CASES[@]} - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
