#!/usr/bin/env bash
# The layer check on copies of the tree: each broken copy holds one upward dependency, written one
# of the ways the compiler or CMake would take it, a use of the link outside the shell, or an SQL
# statement above records/ (in upper or lower case, or capitalised), and must be refused with the
# file that holds it; the unbroken copy, a copy with a dependency that points down, the shell's own
# use of the link, and copies with SQL in records/ or SQL words in texts and comments, must pass.
#
# Usage: tst_checklayers.sh <source tree>
set -uo pipefail
source "$(dirname "$0")/CheckCases.sh"
CHECK="$TREE/scripts/check-layers"

mkdir "$WORK/tree"
cp -a "$TREE/src" "$TREE/fuzz" "$TREE/CMakeLists.txt" "$WORK/tree/"

# Each case works on a copy of linked files (run_check_cases, append_lines).
source_with() { printf '#include %s\n' "$2" >"$1"; }

# Each case: a name, the breakage (run inside the copy), and what the check must say: "pass", or
# the text its report of the breach must hold.
broken_tree() {
    case "$1" in
        unbroken) ;;
        "downward ../ include") source_with src/pages/Downward.cpp '"../core/Globals.h"' ;;
        "link in a comment") append_lines src/records/CMakeLists.txt '# kv_shell links this library' ;;
        "plain include") source_with src/records/Upward.cpp '"pages/MainPages.h"' ;;
        "angle include") source_with src/records/Upward.cpp '<pages/MainPages.h>' ;;
        "../ include") source_with src/records/Upward.cpp '"../pages/MainPages.h"' ;;
        "records/../pages include") source_with src/records/Upward.cpp '"records/../pages/MainPages.h"' ;;
        "target_link_libraries")
            append_lines src/graph/CMakeLists.txt 'target_link_libraries(kv_graph' '    PUBLIC' '        kv_print)' ;;
        "DEPENDS") sed -i 's/DEPENDS /DEPENDS kv_pages /' src/records/CMakeLists.txt ;;
        "add_subdirectory order")
            sed -i -e 's|^add_subdirectory(src/graph)|add_subdirectory(src/PRINT)|' \
                   -e 's|^add_subdirectory(src/print)|add_subdirectory(src/graph)|' \
                   -e 's|src/PRINT|src/print|' CMakeLists.txt ;;
        "folder without a place") mkdir src/extras && source_with src/extras/Extra.cpp '"core/Globals.h"' ;;
        "include of a macro") source_with src/records/Upward.cpp 'KV_PAGES_HEADER' ;;
        "top-level link")
            append_lines CMakeLists.txt 'target_link_libraries(kv_records' '    PRIVATE' '        kv_pages)' ;;
        "top-level downward link") append_lines CMakeLists.txt 'target_link_libraries(kv_pages PRIVATE kv_records)' ;;
        "lower library linked in a higher folder")
            append_lines src/graph/CMakeLists.txt 'target_link_libraries(kv_platform PUBLIC kv_core)' ;;
        "include folder of a higher folder")
            append_lines src/records/CMakeLists.txt \
                'target_include_directories(kv_records PRIVATE ${CMAKE_SOURCE_DIR}/src/pages)' ;;
        "relative include folder of a higher folder")
            append_lines CMakeLists.txt 'target_include_directories(kv_link PUBLIC "src/print/../trendsearch")' ;;
        "include folder holding src")
            append_lines CMakeLists.txt 'include_directories(BEFORE ${CMAKE_CURRENT_SOURCE_DIR})' ;;
        "downward include folder")
            append_lines src/pages/CMakeLists.txt \
                'target_include_directories(kv_pages PRIVATE $<BUILD_INTERFACE:${CMAKE_CURRENT_SOURCE_DIR}/../core>)' ;;
        "include folder of a variable")
            append_lines src/records/CMakeLists.txt 'target_include_directories(kv_records PRIVATE ${EXTRA_HEADERS})' ;;
        "records includes the link") source_with src/records/Upward.cpp '"link/uclKvif.h"' ;;
        "pages include the link") source_with src/pages/LinkUser.cpp '"link/uclKvif.h"' ;;
        "pages include the link by a ../ path") source_with src/pages/LinkUser.cpp '"../link/uclKvif.h"' ;;
        "pages depend on the link") sed -i 's/DEPENDS kv_logviews/DEPENDS kv_logviews kv_link/' src/pages/CMakeLists.txt ;;
        "top-level link of logviews to the link") append_lines CMakeLists.txt 'target_link_libraries(kv_logviews PRIVATE kv_link)' ;;
        "shell includes the link") source_with src/shell/LinkUser.cpp '"link/uclKvif.h"' ;;
        "fuzz target includes above its library") append_lines fuzz/fuzz_import.cpp '#include "shell/frmMain.h"' ;;
        "fuzz target links above what it includes")
            sed -i 's/kv_add_fuzz_target(import kv_records)/kv_add_fuzz_target(import kv_shell)/' fuzz/CMakeLists.txt ;;
        "fuzz target without its library") source_with fuzz/fuzz_extra.cpp '"core/Globals.h"' ;;
        "fuzz support above a target")
            sed -i 's/target_link_libraries(kv_fuzzsupport PUBLIC kv_core)/target_link_libraries(kv_fuzzsupport PUBLIC kv_link)/' \
                fuzz/CMakeLists.txt ;;
        "fuzz support includes above its library") append_lines fuzz/FuzzSupport.h '#include "records/LogType.h"' ;;
        "SELECT in a logviews file")
            write_lines src/logviews/Query.cpp 'auto rows = db.openRecordset(QStringLiteral("SELECT SeqNo FROM Log_Head"));' ;;
        "lower-case select in a pages file")
            write_lines src/pages/Query.cpp 'auto rows = db.openRecordset(QStringLiteral("select SeqNo from Log_Head where Types = ?"), {types});' ;;
        "PRAGMA in a shell file") write_lines src/shell/Pragma.cpp 'db.execute(QStringLiteral("PRAGMA foreign_keys = ON"));' ;;
        "capitalised Select in a shell file")
            write_lines src/shell/Query.cpp 'auto rows = db.openRecordset(QStringLiteral("Select SeqNo From Log_Head"));' ;;
        "capitalised Pragma in a print file") write_lines src/print/Pragma.cpp 'db.execute("Pragma foreign_keys = ON");' ;;
        "capitalised Delete From in a pages file")
            write_lines src/pages/Delete.cpp 'db.execute(QStringLiteral("Delete From Log_Head Where SeqNo = ?"), {seqNo});' ;;
        "create table in a logviews file")
            write_lines src/logviews/Create.cpp 'db.execute("create temp table Picked (SeqNo integer primary key)");' ;;
        "drop in a print file") write_lines src/print/Drop.cpp 'db.execute(u"drop index if exists Picked_RelNo"_s);' ;;
        "alter in a link file")
            write_lines src/link/Alter.cpp 'db.execute(QStringLiteral("alter table Log_Head add column Picked integer"));' ;;
        "replace into joined over lines")
            write_lines src/trendsearch/Replace.cpp 'const char *statement = "replace"' '                        " into Picked (SeqNo) values (?)";' ;;
        "statement in records")
            write_lines src/records/Query.cpp 'db.execute(QStringLiteral("DELETE FROM Log_Head WHERE SeqNo = ?"), {seqNo});' ;;
        "every statement in records")
            write_lines src/records/Statements.cpp 'const char *statements[] = {"select SeqNo from Log_Head", "PRAGMA foreign_keys = ON",' \
                '    "create table Picked (SeqNo integer)", "drop index if exists Picked_RelNo",' \
                '    "alter table Log_Head add column Picked integer", "replace into Picked (SeqNo) values (?)"};' ;;
        "SQL words in user texts")
            write_lines src/pages/Texts.cpp 'const QString texts[] = {QStringLiteral("Delete the selected log?"),' \
                '    QStringLiteral("Select all"), QStringLiteral("Updated from the instrument"), "Insert a card",' \
                '    "Delete from the list", "Select a log from the tree", "Replace into the list", "Cannot create %1",' \
                '    "Drop the table", "Alter table sizes", "Pragma"};' ;;
        "SQL in comments")
            write_lines src/shell/Comments.cpp '// "SELECT * FROM Log_Head" is read in records/' \
                '/* UPDATE Log_Head SET Model = ?' '   DELETE FROM Log_Head */' "const char quote = '\"';" \
                '// select SeqNo from Log_Head; pragma foreign_keys; create table Picked; drop table Picked' ;;
        "statement in a raw string over lines")
            write_lines src/print/Raw.cpp 'const char *text = "joined "' '    R"sql(with' 'SELECT Model FROM Log_Head)sql";' ;;
        "UPDATE inside a literal")
            write_lines src/shell/Nested.cpp 'auto sql = QStringLiteral("WITH t AS (VALUES (1)) UPDATE Log_Head SET Model = ?");' ;;
    esac
}

graph_lines="$(wc -l <"$TREE/src/graph/CMakeLists.txt")"
records_lines="$(wc -l <"$TREE/src/records/CMakeLists.txt")"
top_lines="$(wc -l <"$TREE/CMakeLists.txt")"
import_lines="$(wc -l <"$TREE/fuzz/fuzz_import.cpp")"
support_lines="$(wc -l <"$TREE/fuzz/FuzzSupport.h")"
CASES=(
    "unbroken|pass"
    "downward ../ include|pass"
    "link in a comment|pass"
    "plain include|src/records/Upward.cpp:1: records includes pages"
    "angle include|src/records/Upward.cpp:1: records includes pages"
    "../ include|src/records/Upward.cpp:1: records includes pages"
    "records/../pages include|src/records/Upward.cpp:1: records includes pages"
    "target_link_libraries|src/graph/CMakeLists.txt:$((graph_lines + 3)): graph depends on print"
    "DEPENDS|src/records/CMakeLists.txt:1: records depends on pages"
    "add_subdirectory order|not in the layer order"
    "folder without a place|src/extras: a folder that has no place in the layer order"
    "include of a macro|src/records/Upward.cpp:1: records includes KV_PAGES_HEADER, a macro"
    "top-level link|CMakeLists.txt:$((top_lines + 3)): records depends on pages"
    "top-level downward link|pass"
    "lower library linked in a higher folder|src/graph/CMakeLists.txt:$((graph_lines + 1)): platform depends on core"
    "include folder of a higher folder|src/records/CMakeLists.txt:$((records_lines + 1)): records adds the include folder \${CMAKE_SOURCE_DIR}/src/pages, which reaches pages"
    "relative include folder of a higher folder|CMakeLists.txt:$((top_lines + 1)): link adds the include folder \"src/print/../trendsearch\", which reaches trendsearch"
    "include folder holding src|CMakeLists.txt:$((top_lines + 1)): platform adds the include folder \${CMAKE_CURRENT_SOURCE_DIR}, which holds src/"
    "downward include folder|pass"
    "include folder of a variable|src/records/CMakeLists.txt:$((records_lines + 1)): records adds the include folder \${EXTRA_HEADERS}, which the check cannot resolve"
    "records includes the link|src/records/Upward.cpp:1: records includes link"
    "pages include the link|src/pages/LinkUser.cpp:1: pages includes link (link/uclKvif.h), which only shell may use"
    "pages include the link by a ../ path|src/pages/LinkUser.cpp:1: pages includes link (../link/uclKvif.h), which only shell may use"
    "pages depend on the link|src/pages/CMakeLists.txt:1: pages depends on link (kv_link), which only shell may use"
    "top-level link of logviews to the link|CMakeLists.txt:$((top_lines + 1)): logviews depends on link (kv_link), which only shell may use"
    "shell includes the link|pass"
    "fuzz target includes above its library|fuzz/fuzz_import.cpp:$((import_lines + 1)): the fuzz target import includes shell (shell/frmMain.h), above kv_records"
    "fuzz target links above what it includes|fuzz/CMakeLists.txt: the fuzz target import links kv_shell, but its includes need no folder above records"
    "fuzz target without its library|fuzz/fuzz_extra.cpp: a fuzz target without its kv_add_fuzz_target(extra <library>)"
    "fuzz support above a target|fuzz/CMakeLists.txt: the fuzz support links kv_link, above kv_instrument of the fuzz target namelist"
    "fuzz support includes above its library|fuzz/FuzzSupport.h:$((support_lines + 1)): the fuzz support includes records (records/LogType.h), above kv_core"
    "SELECT in a logviews file|src/logviews/Query.cpp:1: logviews holds SQL (\"SELECT SeqNo FROM Log_Head\")"
    "lower-case select in a pages file|src/pages/Query.cpp:1: pages holds SQL (\"select SeqNo from Log_Head where Types = ?\")"
    "PRAGMA in a shell file|src/shell/Pragma.cpp:1: shell holds SQL (\"PRAGMA foreign_keys = ON\")"
    "capitalised Select in a shell file|src/shell/Query.cpp:1: shell holds SQL (\"Select SeqNo From Log_Head\")"
    "capitalised Pragma in a print file|src/print/Pragma.cpp:1: print holds SQL (\"Pragma foreign_keys = ON\")"
    "capitalised Delete From in a pages file|src/pages/Delete.cpp:1: pages holds SQL (\"Delete From Log_Head Where SeqNo = ?\")"
    "create table in a logviews file|src/logviews/Create.cpp:1: logviews holds SQL (\"create temp table Picked"
    "drop in a print file|src/print/Drop.cpp:1: print holds SQL (\"drop index if exists Picked_RelNo\")"
    "alter in a link file|src/link/Alter.cpp:1: link holds SQL (\"alter table Log_Head add column Picked integer\")"
    "replace into joined over lines|src/trendsearch/Replace.cpp:1: trendsearch holds SQL (\"replace into Picked (SeqNo) values (?)\")"
    "statement in records|pass"
    "every statement in records|pass"
    "SQL words in user texts|pass"
    "SQL in comments|pass"
    "statement in a raw string over lines|src/print/Raw.cpp:1: print holds SQL (\"joined with SELECT Model FROM Log_Head\")"
    "UPDATE inside a literal|src/shell/Nested.cpp:1: shell holds SQL"
)

run_check_cases "$CHECK" "$WORK/tree" "${CASES[@]}"

# Once it passes, the check names the library each fuzz target links.
report="$("$CHECK" "$WORK/tree" 2>&1)"
if grep -qxF "check-layers: the fuzz target import links kv_records and what lies below it" <<<"$report"; then
    echo "PASS   fuzz targets' libraries: named"
else
    echo "FAIL   fuzz targets' libraries: the import's is not named, got:"
    echo "$report" | sed 's/^/       /'
    failed=$((failed + 1))
fi

echo "Totals: $((${#CASES[@]} + 1 - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
