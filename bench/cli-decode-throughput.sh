#!/bin/sh
# Throughput and peak memory of `bindcalc-cli decode -` on an optimised build.
#
#   bench/cli-decode-throughput.sh [LINES]     (default 1000000)
#
# Input: LINES values, one a line, cycling through all 256 valid values
# (0..127, 256..383). Each run is timed on its own; the best of five is
# reported, with the peak RSS of that run from /usr/bin/time (package time).
# A second input ten times as long shows whether memory grows with input.
# A benchmark, not a test: it prints figures and judges nothing.
set -eu

lines=${1:-1000000}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BINDCALC_BENCH_BUILD:-$root/build/h-cli-rel}

(cd "$root" && cmake --preset linux-release -B "$build" >/dev/null)
cmake --build "$build" --target bindcalc-cli -j "$(nproc)" >/dev/null
exe=$build/cli/bindcalc-cli

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT INT TERM

make_input() {  # COUNT FILE
    awk -v n="$1" 'BEGIN { for (i = 0; i < n; i++) { v = i % 256; if (v >= 128) v += 128; print v } }' >"$2"
}

run() {  # COUNT FILE: one timed run; prints "SECONDS PEAK_KB"
    start=$(date +%s%N)
    /usr/bin/time -f '%M' -o "$tmp/rss" "$exe" decode - <"$2" >"$tmp/out"
    end=$(date +%s%N)
    got=$(wc -l <"$tmp/out")
    [ "$got" -eq "$1" ] || { echo "expected $1 output lines, got $got" >&2; exit 1; }
    echo "$(( end - start )) $(cat "$tmp/rss")"
}

report() {  # COUNT
    make_input "$1" "$tmp/in"
    best=
    for _ in 1 2 3 4 5; do
        set -- "$1" $(run "$1" "$tmp/in")
        if [ -z "$best" ] || [ "$2" -lt "$best" ]; then best=$2; best_rss=$3; fi
    done
    awk -v n="$1" -v ns="$best" -v kb="$best_rss" -v bytes="$(wc -c <"$tmp/in")" 'BEGIN {
        s = ns / 1e9
        printf "%9d lines (%d bytes): %.3f s, %.2f million lines/s, %.0f MB/s in, peak RSS %d KiB\n",
               n, bytes, s, n / s / 1e6, bytes / s / 1e6, kb }'
}

echo "bindcalc-cli decode -, $(nproc) cores, $(uname -m), best of 5:"
report "$lines"
report "$(( lines * 10 ))"
