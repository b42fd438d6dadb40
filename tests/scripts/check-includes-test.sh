#!/usr/bin/env bash
# The floor check fails on each kind of bad include planted in a small tree, and passes on a
# tree that keeps every rule.
set -u
check=${1:?path of check-includes.sh}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
status=0

# plant <file> <include line>: a fresh tree holding one good file of each floor and the one given.
plant() {
    rm -rf "$tmp/src" && mkdir -p "$tmp/src"/{base,platform/qt,platform/posix,pattern/ui,graph,cell,app/ui}
    printf '#include <string>\n' >"$tmp/src/platform/Ports.h"
    printf '#include "platform/Ports.h"\n#include <vector>\n' >"$tmp/src/base/Errors.h"
    printf '#include "base/Errors.h"\n' >"$tmp/src/pattern/Store.h"
    printf '#include "pattern/Store.h"\n#include "base/Errors.h"\n' >"$tmp/src/graph/Curves.h"
    printf '#include "graph/Curves.h"\n#include "pattern/Store.h"\n' >"$tmp/src/cell/Grid.h"
    printf '#include <QWidget>\n#include "platform/qt/Latin1.h"\n#include "pattern/Store.h"\n' \
        >"$tmp/src/pattern/ui/Menus.cpp"
    printf '#include <QString>\n#include "base/Errors.h"\n' >"$tmp/src/platform/qt/Latin1.h"
    printf '#include "base/Errors.h"\n#include "platform/Ports.h"\n' >"$tmp/src/platform/posix/Proc.cpp"
    printf '#include "cell/Grid.h"\n#include <QWidget>\n' >"$tmp/src/app/ui/Main.cpp"
    printf '#include "cell/Grid.h"\n' >"$tmp/src/app/Workspace.h"
    [ -n "$1" ] && printf '%s\n' "$2" >>"$tmp/src/$1"
}

expect() {  # expect <0|1> <what> <file> <include line>
    local want=$1 what=$2
    plant "$3" "$4"
    out=$("$check" "$tmp/src")
    got=$?
    if [ "$got" -ne "$want" ]; then
        echo "FAIL: $what: exit $got, expected $want; output: $out"
        status=1
    fi
}

expect 0 "a tree that keeps every rule" "" ""
expect 1 "base includes a subsystem" base/Errors.h '#include "pattern/Store.h"'
expect 1 "base includes app" base/Errors.h '#include "app/Workspace.h"'
expect 1 "a subsystem includes app" graph/Curves.h '#include "app/Workspace.h"'
expect 1 "a subsystem's window includes app" pattern/ui/Menus.cpp '#include "app/ui/Main.h"'
expect 1 "a lower subsystem includes a higher one" pattern/Store.h '#include "graph/Curves.h"'
expect 1 "graph includes cell" graph/Curves.h '#include "cell/Grid.h"'
expect 1 "a port header includes project code" platform/Ports.h '#include "base/Errors.h"'
expect 1 "core code includes Qt" graph/Curves.h '#include <QString>'
expect 1 "base includes Qt" base/Errors.h '#include <QtCore/QString>'
expect 1 "core code includes a Qt adapter" cell/Grid.h '#include "platform/qt/Latin1.h"'
expect 1 "the POSIX adapter includes a subsystem" platform/posix/Proc.cpp '#include "pattern/Store.h"'
expect 1 "a Qt adapter includes a subsystem" platform/qt/Latin1.h '#include "cell/Grid.h"'
expect 0 "app includes every floor" app/ui/Main.cpp '#include "pattern/ui/Menus.h"'
exit $status
