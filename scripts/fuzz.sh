#!/usr/bin/env bash
# Runs every libFuzzer entry of a fuzz build for FUZZ_SECONDS each, FUZZ_JOBS at a time.
#
#   scripts/fuzz.sh <fuzz build dir> <seconds> <parallel jobs>
#
# Each entry fuzzes a scratch copy of its kept corpus (fuzz/corpus/<entry>) with its seeds
# (fuzz/seeds/<entry>); afterwards only the inputs that add coverage are merged into the kept
# corpus, so it grows but stays small. Crash, timeout and leak inputs go to
# <build>/artifacts/<entry>/. One summary line per entry; the exit status is 1 when any entry
# crashed, hung, ran out of memory, drew a sanitizer report or left a file in the temporary
# folders (the entries that write files keep them in a scratch folder of their own).
set -u

build=$(cd "${1:?fuzz build dir}" && pwd)  # absolute: an entry may change its current folder
seconds=${2:-60}
jobs=${3:-1}
root=$(cd "$(dirname "$0")/.." && pwd)
max_len=1048576  # inputs up to 1 MB, as large as real files get

run_entry() {
    local bin=$1 seconds=$2 build=$3 root=$4 max_len=$5
    local name kept work art log tmp st status
    name=$(basename "$bin")
    kept="$root/fuzz/corpus/$name"
    work="$build/work/$name"
    art="$build/artifacts/$name"
    log="$build/$name.log"
    # The entry's temporary folder, in memory where the system has a place for it (the saves of
    # the entries that write files sync their files): empty again when the entry is done.
    tmp="$build/tmp/$name"
    [ -d /dev/shm ] && [ -w /dev/shm ] && tmp="/dev/shm/orvel-fuzz-$name-$$"
    rm -rf "$tmp"
    mkdir -p "$kept" "$art" "$tmp"
    export TMPDIR="$tmp"
    rm -rf "$work" && mkdir -p "$work"
    cp -p "$kept"/. "$work"/ -r 2>/dev/null
    local seeds=()
    [ -d "$root/fuzz/seeds/$name" ] && seeds=("$root/fuzz/seeds/$name")

    # halt_on_error: the first sanitizer report ends the run as a crash.
    ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
        "$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len="$max_len" \
        -print_final_stats=1 -artifact_prefix="$art/" "$work" "${seeds[@]}" >"$log" 2>&1
    st=$?

    if grep -q "ERROR: libFuzzer: timeout" "$log"; then
        status=timeout
    elif grep -q "ERROR: libFuzzer: out-of-memory" "$log"; then
        status=out-of-memory
    elif grep -q "ERROR: LeakSanitizer" "$log"; then
        status=leak
    elif grep -qE "ERROR: (AddressSanitizer|libFuzzer)|runtime error:" "$log"; then
        status=crash
    elif [ "$st" -ne 0 ]; then
        status="failed (exit $st)"
    else
        status=ok
    fi

    if [ "$status" = ok ]; then
        "$bin" -merge=1 -max_len="$max_len" "$kept" "$work" >>"$log" 2>&1 || status="merge failed"
    fi
    if [ "$status" = ok ] && [ -n "$(ls -A "$tmp")" ]; then
        status="left temporary files"
        ls -A "$tmp" >>"$log"
    fi
    rm -rf "$tmp"
    local runs cov files
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | head -n 1)
    cov=$(grep -oE ' cov: [0-9]+' "$log" | tail -n 1 | tr -dc '0-9')
    files=$(find "$kept" -type f | wc -l)
    printf '%-22s %-14s %10s runs  cov %-6s corpus %s files\n' \
        "$name" "$status" "${runs:-?}" "${cov:-?}" "$files" >"$build/$name.status"
    [ "$status" = ok ] || { echo "--- $name: $log"; grep -m 5 -E "ERROR|runtime error|SUMMARY" "$log"; } \
        >>"$build/$name.status"
}
export -f run_entry

entries=$(find "$build/fuzz" -maxdepth 1 -type f -name 'fuzz_*' -perm -u+x | sort)
[ -n "$entries" ] || { echo "no fuzz entries in $build/fuzz"; exit 1; }
rm -f "$build"/fuzz_*.status
echo "fuzzing $(echo "$entries" | wc -l) entries, $seconds s each, $jobs at a time"
echo "$entries" | xargs -P "$jobs" -I{} bash -c 'run_entry "$@"' _ {} "$seconds" "$build" "$root" "$max_len"

failed=0
for e in $entries; do
    s="$build/$(basename "$e").status"
    if [ -f "$s" ]; then cat "$s"; else echo "$(basename "$e") did not finish"; failed=1; fi
    [ -f "$s" ] && ! head -n 1 "$s" | grep -qE '^[^ ]+ +ok ' && failed=1
done
[ "$failed" -eq 0 ] && echo "fuzz: every entry ok" || echo "fuzz: FAILED"
exit "$failed"
