#!/usr/bin/env bash
# Checks the floors of the source tree: every project include of a file under src/ must point to
# its own floor or a floor below it.
#
#   scripts/check-includes.sh [source folder]     (default: src beside this script)
#
# The rules:
# - a port header (src/platform/*.h) includes nothing of the project;
# - core code (base/, a subsystem outside its ui/ folder, the port headers and the POSIX
#   adapter) includes no Qt header;
# - base/ includes only base/ and the port headers;
# - a subsystem includes base/, the ports, itself and the subsystems it is built on, never app/;
#   only its ui/ folder includes platform/qt/;
# - the Qt and POSIX adapters include the ports and base/ only (platform/qt also itself).
# Prints one line per broken rule and exits 1 when there is any.
set -u
src=${1:-$(cd "$(dirname "$0")/../src" && pwd)}

# The subsystems each subsystem is built on (what it may include besides itself).
declare -A below=(
    [pattern]=""
    [graph]="pattern"
    [cell]="graph pattern"
    [refine]="cell graph pattern"
    [external]="cell graph pattern"
    [rietveld]="cell graph pattern"
)

status=0
fail() {
    echo "$1: $2"
    status=1
}

allowed() {  # allowed <target floor> <list>
    local t=$1 f
    shift
    for f in "$@"; do [ "$t" = "$f" ] && return 0; done
    return 1
}

while IFS= read -r file; do
    rel=${file#"$src"/}
    floor=${rel%%/*}
    rest=${rel#*/}
    inui=0
    case "$rest" in ui/*) inui=1 ;; esac
    core=0
    case "$rel" in
        base/* | platform/posix/*) core=1 ;;
        platform/qt/*) ;;
        platform/*) core=1 ;;
        main.cpp) ;;
        app/*) [ $inui -eq 0 ] && core=1 ;;
        *) [ $inui -eq 0 ] && core=1 ;;
    esac
    while IFS= read -r line; do
        inc=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^">]+)[">].*/\1/' <<<"$line")
        quoted=0
        [[ $line =~ \#[[:space:]]*include[[:space:]]*\" ]] && quoted=1
        if [ $core -eq 1 ] && [[ $inc =~ ^(Q[A-Za-z]*|[Qq]t[A-Za-z0-9]*/.*|qcustomplot\.h)$ ]]; then
            fail "$rel" "core code includes Qt ($inc)"
        fi
        [ $quoted -eq 1 ] || continue
        target=${inc%%/*}
        case "$rel" in
            platform/qt/* | platform/posix/*)
                sub=${rel#platform/}
                sub=${sub%%/*}
                if [ "$target" = platform ]; then
                    t2=${inc#platform/}
                    case "$t2" in
                        */*) [ "${t2%%/*}" = "$sub" ] || fail "$rel" "an adapter includes another adapter ($inc)" ;;
                    esac
                elif [ "$target" != base ]; then
                    fail "$rel" "an adapter includes $inc"
                fi
                ;;
            platform/*)
                fail "$rel" "a port header includes project code ($inc)"
                ;;
            base/*)
                if [ "$target" = platform ]; then
                    case "${inc#platform/}" in */*) fail "$rel" "base includes an adapter ($inc)" ;; esac
                elif [ "$target" != base ]; then
                    fail "$rel" "base includes a subsystem ($inc)"
                fi
                ;;
            app/* | main.cpp) ;;
            *)
                if [ "$target" = app ]; then
                    fail "$rel" "a subsystem includes app ($inc)"
                elif [ "$target" = platform ]; then
                    case "${inc#platform/}" in
                        qt/*) [ $inui -eq 1 ] || fail "$rel" "core code includes a Qt adapter ($inc)" ;;
                        */*) fail "$rel" "a subsystem includes an adapter ($inc)" ;;
                    esac
                elif [ "$target" != base ] && [ "$target" != "$floor" ]; then
                    if [ -z "${below[$floor]+x}" ]; then
                        fail "$rel" "unknown floor $floor"
                    elif ! allowed "$target" ${below[$floor]}; then
                        fail "$rel" "$floor is not built on $target ($inc)"
                    fi
                fi
                ;;
        esac
    done < <(grep -E '^[[:space:]]*#[[:space:]]*include' "$file")
done < <(find "$src" -type f \( -name '*.h' -o -name '*.cpp' \) | sort)
exit $status
