#!/usr/bin/env bash
# Runs every benchmark program of a build, each with the arguments given, and then prints in one
# table the ratios they reported: each line "<what> ratio: <x>", and the rows of the converter's
# two tables (reads: time and memory over xylib's; writes: time over fprintf's).
#
#   scripts/bench.sh <build dir> [benchmark arguments...]
#
# The exit status is 1 as soon as a program fails.
set -u -o pipefail

build=${1:?build dir}
shift
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

for b in "$build"/bench/*; do
    [ -x "$b" ] && [ -f "$b" ] || continue
    name=$(basename "$b")
    echo "== $name"
    "$b" "$@" | tee "$out/$name" || exit 1
done

echo
echo "== every ratio the benchmarks printed"
for f in "$out"/*; do
    awk -v program="$(basename "$f")" '
        { gsub(/\033\[[0-9;]*m/, "") }
        / ratio: [0-9.]+$/ {
            label = $0
            sub(/,? ratio: [0-9.]+$/, "", label)
            printf "%-18s %-66s %s\n", program, label, $NF
            next
        }
        # The tables of the converter: the first column is 20 characters wide (names hold blanks).
        /^file .*xylib ms/ { table = "reads"; next }
        /^format .*fprintf/ { table = "writes"; next }
        NF == 0 || /^\(/ { table = ""; next }
        table != "" {
            name = substr($0, 1, 20)
            sub(/ +$/, "", name)
            split(substr($0, 22), f, " +")
            what = name ", " f[1] ", " f[2] " points"
            if (table == "reads") {
                printf "%-18s %-66s %s\n", program, "read " what " / xylib", f[5]
                printf "%-18s %-66s %s\n", program, "memory " what " / xylib", f[9]
            } else if (f[5] != "-") {
                printf "%-18s %-66s %s\n", program, "write " what " / fprintf", f[5]
            }
        }
    ' "$f"
done
