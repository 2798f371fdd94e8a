#!/usr/bin/env bash
# The CI checks themselves: check-layers, check-format and lint-qml must pass a clean tree and
# fail each planted fault. Trees are built in a temporary folder, without git.
# usage: tests/scripts/check_scripts.sh [PROJECT_ROOT]
set -euo pipefail
project="$(cd "${1:-$(dirname "$0")/../..}" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

put() { # put FILE LINE... : writes the lines to FILE under the current tree
  mkdir -p "$(dirname "$tree/$1")"
  local file="$1"; shift
  printf '%s\n' "$@" >"$tree/$file"
}

# A small tree laid out on the floors, every use legal: each folder includes, links and imports
# the one below it, and the programs use everything.
clean_tree() {
  tree="$1"
  mkdir -p "$tree"
  cp "$project/.clang-format" "$tree/"
  put src/CMakeLists.txt "add_subdirectory(service)" "add_subdirectory(app)"
  put src/app/CMakeLists.txt "add_subdirectory(kit)"
  local folder library below
  while read -r folder library below; do
    put "src/$folder/CMakeLists.txt" "add_library($library STATIC Unit.h Unit.cpp)" \
      "target_link_libraries($library PUBLIC Qt6::Core" "  $below)"
    put "src/$folder/Unit.h" "#pragma once"
    put "src/$folder/Unit.cpp" '#include "Unit.h"' "#include \"${folder_below[$below]}/Unit.h\"" "#include <QString>"
  done <<'EOF'
store ovenda_store ovenda_service
app/platform ovenda_platform ovenda_store
app/social ovenda_social ovenda_platform
catalogue ovenda_catalogue ovenda_kit
home ovenda_home ovenda_catalogue
discover ovenda_discover ovenda_catalogue
account ovenda_account ovenda_catalogue
player ovenda_player ovenda_kit
EOF
  put src/service/CMakeLists.txt "add_library(ovenda_service STATIC Unit.h Unit.cpp)" \
    "target_link_libraries(ovenda_service PUBLIC Qt6::Core PkgConfig::NETTLE)"
  put src/service/Unit.h "#pragma once"
  put src/service/Unit.cpp '#include "Unit.h"'
  put src/app/kit/CMakeLists.txt "qt_add_library(ovenda_kit STATIC)" \
    "qt_add_qml_module(ovenda_kit URI Ovenda.Kit VERSION 1.0 DEPENDENCIES QtQuick QML_FILES Button.qml)" \
    "target_link_libraries(ovenda_kit PUBLIC ovenda_social Qt6::Quick)"
  put src/app/kit/Button.qml "import QtQuick" "Item {}"
  put src/app/kit/Unit.cpp '#include "app/social/Unit.h"'
  put src/app/shell/CMakeLists.txt "qt_add_library(ovenda_shell STATIC)" \
    "qt_add_qml_module(ovenda_shell URI Ovenda.Shell VERSION 1.0 DEPENDENCIES Ovenda.Kit QML_FILES Main.qml)" \
    "target_link_libraries(ovenda_shell PUBLIC ovenda_kit ovenda_kitplugin ovenda_shell_report)" \
    "add_library(ovenda_shell_report STATIC Report.cpp)"
  put src/app/shell/Main.qml "import QtQuick" "import Ovenda.Kit" "Item {}"
  put src/catalogue/Tile.qml "import QtQuick" "import Ovenda.Kit" "import \"../app/kit\"" "Item {}"
  put src/account/Mine.qml "import QtQuick.Controls.Basic" "import Ovenda.Kit" "Item {}"
  put src/main/CMakeLists.txt "target_link_libraries(ovenda PRIVATE ovenda_program ovenda_programplugin" \
    "  ovenda_home ovenda_discover ovenda_account ovenda_player ovenda_shell)" \
    "qt_add_qml_module(ovenda_program URI Ovenda.Program VERSION 1.0 QML_FILES AppWindow.qml)"
  put src/main/AppWindow.qml "import QtQuick" "import Ovenda.Home" "import Ovenda.Account" \
    'Item { property url tab: "qrc:/Ovenda/Discover/SearchView.qml" }'
  put src/main/main.cpp '#include "account/Unit.h"' '#include "app/shell/Unit.h"' '#include "home/Unit.h"'
  put src/cli/main.cpp '#include "service/Unit.h"'
  put src/gallery/main.cpp '#include "player/Unit.h"'
  put server/CMakeLists.txt "add_subdirectory(src/http)" "add_subdirectory(src/database)" \
    "add_subdirectory(src/accounts)" "add_subdirectory(src/program)"
  put server/src/http/CMakeLists.txt "add_library(ovenda_server_http STATIC Reader.cpp)" \
    "target_link_libraries(ovenda_server_http PUBLIC ovenda_service Qt6::Network)"
  put server/src/http/Reader.h "#pragma once"
  put server/src/http/Reader.cpp '#include "Reader.h"' '#include "service/Unit.h"'
  put server/src/database/CMakeLists.txt "add_library(ovenda_server_database STATIC Db.cpp)" \
    "target_link_libraries(ovenda_server_database PUBLIC Qt6::Sql)"
  put server/src/database/Db.h "#pragma once"
  put server/src/database/Db.cpp '#include "Db.h"'
  put server/src/accounts/CMakeLists.txt "add_library(ovenda_server_accounts STATIC Store.cpp)" \
    "target_link_libraries(ovenda_server_accounts PUBLIC ovenda_server_http ovenda_server_database)"
  put server/src/accounts/Store.h "#pragma once"
  put server/src/accounts/Store.cpp '#include "Store.h"' '#include "../database/Db.h"' '#include "http/Reader.h"'
  put server/src/program/CMakeLists.txt "add_library(ovenda_service_core STATIC Core.cpp)" \
    "target_link_libraries(ovenda_service_core PUBLIC ovenda_server_accounts)"
  put server/src/program/Core.h "#pragma once"
  put server/src/program/Core.cpp '#include "Core.h"' '#include "accounts/Store.h"' '#include "http/Reader.h"'
}
declare -A folder_below=([ovenda_service]=service [ovenda_store]=store [ovenda_platform]=app/platform
  [ovenda_social]=app/social [ovenda_kit]=app/kit [ovenda_catalogue]=catalogue)

# expect NAME pass|fail TEXT COMMAND...: runs the command and checks its exit and that its
# output holds TEXT.
expect() {
  local name="$1" want="$2" text="$3" output status=0
  shift 3
  output="$("$@" 2>&1)" || status=$?
  if { [ "$want" = pass ] && [ "$status" -ne 0 ]; } || { [ "$want" = fail ] && [ "$status" -eq 0 ]; } ||
    ! grep -qF -- "$text" <<<"$output"; then
    echo "FAIL $name: wanted $want with \"$text\"; exit $status, output:" >&2
    sed 's/^/    /' <<<"$output" >&2
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

# check-layers: each case plants one change in a fresh clean tree.
# name | pass/fail | text the output must hold | shell run in the tree to plant the fault
while IFS='|' read -r name want text plant; do
  [ -n "$name" ] || continue
  rm -rf "$work/layers"
  clean_tree "$work/layers"
  (cd "$work/layers" && eval "$plant")
  expect "check-layers: $name" "$want" "$text" bash "$project/scripts/check-layers" "$work/layers"
done <<'EOF'
clean tree|pass|check-layers: 18 folders|true
higher floor include|fail|src/service/Unit.cpp:2: #include "account/MineVC.h" uses src/account, a higher floor (floor 5 over floor 1)|echo '#include "account/MineVC.h"' >>src/service/Unit.cpp
higher sub-floor include|fail|uses src/app/shell, a higher floor (floor 3d over floor 3c)|echo '#include "app/shell/Unit.h"' >>src/app/kit/Unit.cpp
lower sub-floor include|pass|check-layers:|echo '#include "app/platform/Unit.h"' >>src/app/kit/Unit.cpp
sibling include|fail|src/home/Unit.cpp:4: #include "discover/Unit.h" uses src/discover, a sibling feature|echo '#include "discover/Unit.h"' >>src/home/Unit.cpp
sibling angle include|fail|#include <discover/Unit.h> uses src/discover, a sibling feature|echo '#include <discover/Unit.h>' >>src/home/Unit.cpp
sibling QML import|fail|src/account/Mine.qml:3: import Ovenda.Discover uses src/discover, a sibling feature|sed -i '2a import Ovenda.Discover 1.0 as D' src/account/Mine.qml
sibling QML path import|fail|import "../discover" uses src/discover, a sibling feature|sed -i '1a import "../discover"' src/account/Mine.qml
sibling resource path|fail|resource of Ovenda.Home uses src/home, a sibling feature|echo 'Loader { source: "qrc:/Ovenda/Home/HomeView.qml" }' >>src/account/Mine.qml
sibling link on a continued line|fail|src/account/CMakeLists.txt:3: link to ovenda_discoverplugin uses src/discover, a sibling feature|sed -i 's/  ovenda_catalogue)/  ovenda_catalogue ovenda_discoverplugin)/' src/account/CMakeLists.txt
sibling QML dependency|fail|QML dependency Ovenda.Home uses src/home, a sibling feature|echo 'qt_add_qml_module(ovenda_discover URI Ovenda.Discover DEPENDENCIES QtQuick Ovenda.Home)' >>src/discover/CMakeLists.txt
higher floor link|fail|link to ovenda_catalogue uses src/catalogue, a higher floor (floor 4 over floor 2)|echo 'target_link_libraries(ovenda_store PRIVATE ovenda_catalogue)' >>src/store/CMakeLists.txt
link in a comment|pass|check-layers:|echo '# target_link_libraries(ovenda_store PRIVATE ovenda_catalogue)' >>src/store/CMakeLists.txt
unknown library|fail|link to ovenda_widgets uses a library the check does not know|echo 'target_link_libraries(ovenda_home PRIVATE ovenda_widgets)' >>src/home/CMakeLists.txt
unknown external library|fail|link to Threads::Threads uses a library the check does not know|echo 'target_link_libraries(ovenda_home PRIVATE Threads::Threads)' >>src/home/CMakeLists.txt
unknown QML module|fail|import Ovenda.Widgets uses a QML module the check does not know|sed -i '1a import Ovenda.Widgets' src/account/Mine.qml
unknown folder|fail|src/widgets/W.cpp:1: lies in src/widgets, a folder with no floor|mkdir -p src/widgets && echo '#include "service/Unit.h"' >src/widgets/W.cpp
include of an unknown folder|fail|#include "widgets/W.h" uses src/widgets, a folder with no floor|echo '#include "widgets/W.h"' >>src/home/Unit.cpp
file directly in src/app|fail|src/app/Tool.cpp:1: lies in src/app, a folder with no floor|echo '#include "service/Unit.h"' >src/app/Tool.cpp
library defined in the wrong folder|fail|defines ovenda_kit, which the check places in src/app/kit|echo 'add_library(ovenda_kit STATIC X.cpp)' >>src/home/CMakeLists.txt
server uses the store|fail|server/src/program/Core.cpp:4: #include "store/Unit.h" uses src/store, but the server may use src/service only|echo '#include "store/Unit.h"' >>server/src/program/Core.cpp
server links the store|fail|link to ovenda_store uses src/store, but the server may use src/service only|echo 'target_link_libraries(ovenda_service_core PUBLIC ovenda_store)' >>server/src/program/CMakeLists.txt
client links the server|fail|link to ovenda_service_core uses server/src/program, which the client never uses|echo 'target_link_libraries(ovenda_store PUBLIC ovenda_service_core)' >>src/store/CMakeLists.txt
client includes the server|fail|src/store/Unit.cpp:4: #include "../../server/src/http/Reader.h" uses server/src/http, which the client never uses|echo '#include "../../server/src/http/Reader.h"' >>src/store/Unit.cpp
server higher floor include|fail|server/src/http/Reader.cpp:3: #include "program/Core.h" uses server/src/program, a higher floor (the server's programs over server floor 1)|echo '#include "program/Core.h"' >>server/src/http/Reader.cpp
server higher floor relative include|fail|#include "../accounts/Store.h" uses server/src/accounts, a higher floor (server floor 2 over server floor 1)|echo '#include "../accounts/Store.h"' >>server/src/database/Db.cpp
server same floor include|fail|server/src/http/Reader.cpp:3: #include "database/Db.h" uses server/src/database, a folder on the same floor|echo '#include "database/Db.h"' >>server/src/http/Reader.cpp
server higher floor link|fail|link to ovenda_server_accounts uses server/src/accounts, a higher floor (server floor 2 over server floor 1)|echo 'target_link_libraries(ovenda_server_http PUBLIC ovenda_server_accounts)' >>server/src/http/CMakeLists.txt
unknown server folder|fail|server/src/tools/Tool.cpp:1: lies in server/src/tools, a folder with no floor|mkdir -p server/src/tools && echo '#include "http/Reader.h"' >server/src/tools/Tool.cpp
file directly in server/src|fail|server/src/Loose.cpp:1: lies in server/src, a folder with no floor|echo '#include "http/Reader.h"' >server/src/Loose.cpp
server library defined in the wrong folder|fail|defines ovenda_server_http, which the check places in server/src/http|echo 'add_library(ovenda_server_http STATIC X.cpp)' >>server/src/accounts/CMakeLists.txt
several faults counted|fail|check-layers: 2 fault(s)|echo '#include "account/A.h"' >>src/service/Unit.cpp && echo '#include "home/H.h"' >>src/discover/Unit.cpp
EOF
mkdir -p "$work/empty"
expect "check-layers: empty tree" fail "found no C++, QML or CMake files" bash "$project/scripts/check-layers" "$work/empty"

# check-format on a tree without git.
rm -rf "$work/format"
clean_tree "$work/format"
expect "check-format: clean tree" pass "C++ files as clang-format leaves them" bash "$project/scripts/check-format" "$work/format"
mkdir -p "$work/format/build-x/gen" && touch "$work/format/build-x/CMakeCache.txt"
printf 'int  f( ){return 1;}\n' >"$work/format/build-x/gen/moc.cpp"
expect "check-format: build tree skipped" pass "C++ files as clang-format leaves them" bash "$project/scripts/check-format" "$work/format"
printf 'int  f( ){return 1;}\n' >"$work/format/src/home/Bad.cpp"
expect "check-format: misformatted file" fail "src/home/Bad.cpp:1:" bash "$project/scripts/check-format" "$work/format"
mkdir -p "$work/noformat" && cp "$project/.clang-format" "$work/noformat/"
expect "check-format: no C++ files" fail "found no C++ files" bash "$project/scripts/check-format" "$work/noformat"
expect "check-format: no .clang-format" fail "no .clang-format" bash "$project/scripts/check-format" "$work/empty"

# lint-qml on a hand-written Ninja tree whose lint targets print what qmllint printed in a real
# build and exit as it did.
gap='Warning: /t/Effects.qml:2:1: Warnings occurred while importing module "Qt5Compat.GraphicalEffects":
import Qt5Compat.GraphicalEffects
^^^^^^
---
Warning: QML types file does not exist: /usr/lib/x86_64-linux-gnu/qt6/qml/Qt5Compat/GraphicalEffects/private/plugins.qmltypes
---
'
lint_tree() { # lint_tree EXIT OUTPUT: one clean lint target and one that prints OUTPUT and exits EXIT
  rm -rf "$work/lint" && mkdir -p "$work/lint"
  printf '%s' "$2" >"$work/lint/said.txt"
  cat >"$work/lint/build.ninja" <<EOF
rule run
  command = \$cmd
build build.ninja: phony
build CMakeFiles/clean_qmllint: run
  cmd = true qmllint
build clean_qmllint: phony CMakeFiles/clean_qmllint
build CMakeFiles/fixture_qmllint: run
  cmd = cat said.txt && exit $1 && qmllint
build fixture_qmllint: phony CMakeFiles/fixture_qmllint
build all_qmllint: phony clean_qmllint fixture_qmllint
EOF
}
lint() { bash "$project/scripts/lint-qml" "$work/lint"; }
lint_tree 0 ""
expect "lint-qml: clean" pass "2 QML modules lint clean" lint
lint_tree 1 "$gap"
expect "lint-qml: only the Qt5Compat gap" pass "set aside: 1 report" lint
lint_tree 1 "$gap"'Warning: /t/Bad.qml:6:40: Unqualified access
    console.log(undefinedThing)
                ^^^^^^^^^^^^^^
'
expect "lint-qml: warning beside the gap" fail "Unqualified access" lint
lint_tree 255 "/t/Bad.qml:5:1: Expected token \`numeric literal'"
expect "lint-qml: error without the word Warning" fail "Expected token" lint
lint_tree 0 "Info: /t/Bad.qml:3:1: Unused import"
expect "lint-qml: diagnostic with exit 0" fail "Unused import" lint
lint_tree 255 ""
expect "lint-qml: silent failure" fail "failed (exit 1) with nothing to show" lint
lint_tree 1 "${gap/plugins.qmltypes/other.qmltypes}"
expect "lint-qml: another missing type file" fail "other.qmltypes" lint
lint_tree 1 "${gap//Qt5Compat.GraphicalEffects/Qt5Compat.Other}"
expect "lint-qml: the gap reported for another module" fail "Qt5Compat.Other" lint
rm -rf "$work/lint" && mkdir -p "$work/lint" && printf 'build build.ninja: phony\n' >"$work/lint/build.ninja"
expect "lint-qml: no lint targets" fail "has no QML lint targets" lint
expect "lint-qml: no build tree" fail "is no Ninja build tree" bash "$project/scripts/lint-qml" "$work/empty"

if [ "$failures" -gt 0 ]; then
  echo "check_scripts: $failures case(s) failed" >&2
  exit 1
fi
echo "check_scripts: every check passes its clean tree and fails each planted fault"
