#!/usr/bin/env bash
# The check of the test programs' starts, on copies of the tree's tests and benchmarks: each broken
# copy starts a QApplication without the program's rules (Qt Test's start or its inner macros, a
# main of its own that makes the application, from the global namespace too, or leaves out the
# rules, a temporary application run, an application made by new or through a template), and must
# be refused with its file and line; the unbroken copy, the starts that make no application of the
# windows, a main of its own that installs the rules, and the application's names, casts and
# includes, or the words in comments and texts, pass.
#
# Usage: tst_checkteststarts.sh <source tree>
set -uo pipefail
source "$(dirname "$0")/CheckCases.sh"
CHECK="$TREE/scripts/check-test-starts"

mkdir "$WORK/tree"
cp -a "$TREE/tests" "$TREE/bench" "$WORK/tree/"

# A test whose start the cases change, and the line of its application in a main of its own.
TEST_MAIN_TEST=tests/shell/tst_frmmain.cpp
OWN_MAIN_TEST=tests/shell/tst_captions.cpp
line_of() { grep -n -- "$2" "$TREE/$1" | head -1 | cut -d: -f1; }

# Each case: a name, the breakage (run inside the copy), and what the check must say: "pass", or the
# text its report of the breach must hold.
broken_tree() {
    case "$1" in
        unbroken) ;;
        "Qt Test's start in a new test") write_lines tests/pages/tst_extra.cpp 'class tst_Extra;' 'QTEST_MAIN(tst_Extra)' ;;
        "Qt Test's start in place of the project's") sed -i 's/^KV_TEST_MAIN(/QTEST_MAIN(/' "$TEST_MAIN_TEST" ;;
        "Qt Test's inner start")
            write_lines tests/core/tst_extra.cpp 'QTEST_MAIN_WRAPPER(tst_Extra, QTEST_QAPP_SETUP(QApplication))' ;;
        "an application of a main of its own")
            write_lines bench/bench_extra.cpp 'int main(int argc, char *argv[])' '{' '    QApplication app(argc, argv);' \
                '    return app.exec();' '}' ;;
        "an application of the global namespace")
            write_lines bench/bench_extra.cpp 'int main(int argc, char *argv[])' '{' '    ::QApplication app(argc, argv);' \
                '    return app.exec();' '}' ;;
        "a temporary application run")
            write_lines tests/core/extra_main.cpp 'int main(int argc, char *argv[])' '{' \
                '    return QApplication(argc, argv).exec();' '}' ;;
        "the rules left out of a main of its own") sed -i '/testmain::InstallProgramRules();/d' "$OWN_MAIN_TEST" ;;
        "an application made by new")
            write_lines tests/support/Extra.h \
                'inline QGuiApplication *start(int &argc, char **argv) { return new ::QGuiApplication(argc, argv); }' ;;
        "an application made through a template")
            write_lines tests/records/Extra.h 'void start(int &argc, char **argv)' '{' \
                '    static auto app = std::make_unique<QApplication>(argc, argv);' '}' ;;
        "starts without an application of the windows")
            write_lines tests/core/tst_extra.cpp 'QTEST_GUILESS_MAIN(tst_Extra)'
            write_lines tests/core/tst_other.cpp 'QTEST_APPLESS_MAIN(tst_Other)' ;;
        "a main of its own with the rules")
            write_lines bench/bench_extra.cpp '#include "support/TestMain.h"' 'int main(int argc, char *argv[])' '{' \
                '    QApplication app{argc, argv};' '    testmain::InstallProgramRules();' '}' ;;
        "a core application of its own")
            write_lines tests/support/extra_main.cpp 'int main(int argc, char *argv[])' '{' '    QCoreApplication app(argc, argv);' '}' ;;
        "the application's names, casts and includes")
            write_lines tests/pages/Extra.h '#include <QApplication>' '# include <QGuiApplication>' \
                'auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());' 'void f() { QApplication::beep(); }' ;;
        "the words in comments and texts")
            write_lines tests/pages/Extra.h '// QTEST_MAIN(tst_A)' '/* QApplication app(argc, argv); */' \
                'const char *text = "QTEST_MAIN(tst_A) new QApplication(argc, argv)";' ;;
    esac
}

CASES=(
    "unbroken|pass"
    "Qt Test's start in a new test|tests/pages/tst_extra.cpp:2: QTEST_MAIN starts the test without the program's rules"
    "Qt Test's start in place of the project's|$TEST_MAIN_TEST:$(line_of "$TEST_MAIN_TEST" '^KV_TEST_MAIN('): QTEST_MAIN starts"
    "Qt Test's inner start|tests/core/tst_extra.cpp:1: QTEST_MAIN_WRAPPER starts"
    "an application of a main of its own|bench/bench_extra.cpp:3: a QApplication made without the program's rules"
    "an application of the global namespace|bench/bench_extra.cpp:3: a QApplication made without"
    "a temporary application run|tests/core/extra_main.cpp:3: a QApplication made without"
    "the rules left out of a main of its own|$OWN_MAIN_TEST:$(line_of "$OWN_MAIN_TEST" 'QApplication app('): a QApplication made without"
    "an application made by new|tests/support/Extra.h:1: a QApplication made without"
    "an application made through a template|tests/records/Extra.h:3: a QApplication made without"
    "starts without an application of the windows|pass"
    "a main of its own with the rules|pass"
    "a core application of its own|pass"
    "the application's names, casts and includes|pass"
    "the words in comments and texts|pass"
)

run_check_cases "$CHECK" "$WORK/tree" "${CASES[@]}"

echo "Totals: $((${#CASES[@]} - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
