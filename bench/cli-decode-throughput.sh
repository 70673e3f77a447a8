#!/bin/sh
# Throughput and peak memory of `bindcalc-cli decode -` on an optimised build,
# side by side with `tr 0 0` (a program that reads the same input and writes
# it out once, changed nowhere), `wc -l` (one that only finds the lines) and
# a hand-written floor that reads the same input and writes as many bytes as
# decode - does, made by plain memcpy of 64 KiB blocks: the least any decoder
# must do here, where an answer averages 51 bytes against 4 bytes of input.
#
#   bench/cli-decode-throughput.sh [LINES [ROUNDS]]   (default 10000000 and 21)
#
# Input: LINES values, one a line, cycling through all 256 valid values
# (0..127, 256..383), the kindest order for a branch predictor; and the same
# count of valid values in random order, which no predictor can learn. Each
# round runs the programs in turn on the same files, standard output to
# /dev/null; the medians of the rounds and their ratios are printed. Peak RSS
# (from /usr/bin/time, package time) is taken on that input and on one ten
# times as long, to show whether memory grows.
# A benchmark, not a test: it prints figures and judges nothing.
lines=${1:-10000000} rounds=${2:-21}
# shellcheck source=bench/cli-lib.sh
. "$(dirname "$0")/cli-lib.sh"  # $root, $exe, $tmp, median and paired

# The floor: standard input read in the blocks decode - reads it in, and
# TOTAL bytes written in the blocks it writes, each made by one memcpy.
cat >"$tmp/floor.cpp" <<'EOF'
#include <cstdlib>
#include <cstring>
#include <unistd.h>
int main(int, char** argv) {
    const long long total = std::atoll(argv[1]);
    static char in[64 * 1024], from[64 * 1024], out[64 * 1024];
    std::memset(from, 'x', sizeof from);
    while (read(0, in, sizeof in) > 0) {
    }
    for (long long done = 0; done < total;) {
        const long long left = total - done;
        const std::size_t n = left < static_cast<long long>(sizeof out) ? static_cast<std::size_t>(left) : sizeof out;
        std::memcpy(out, from, n);
        if (write(1, out, n) != static_cast<ssize_t>(n)) return 1;
        done += static_cast<long long>(n);
    }
    return 0;
}
EOF
${CXX:-c++} -O2 -o "$tmp/floor" "$tmp/floor.cpp"

in=$tmp/in
awk -v n="$lines" 'BEGIN { for (i = 0; i < n; i++) { v = i % 256; if (v >= 128) v += 128; print v } }' >"$in"
awk -v n="$lines" 'BEGIN { srand(1); for (i = 0; i < n; i++) { v = int(rand() * 256); if (v >= 128) v += 128; print v } }' \
    >"$tmp/random"

read -r got out <<EOF  # lines, then bytes
$("$exe" decode - <"$in" | wc -l -c)
EOF
[ "$got" -eq "$lines" ] || { echo "expected $lines output lines, got $got" >&2; exit 1; }
outr=$("$exe" decode - <"$tmp/random" | wc -c)

ns() {  # INPUT COMMAND...: nanoseconds one run of COMMAND takes on INPUT
    input=$1
    shift
    start=$(date +%s%N)
    "$@" <"$input" >/dev/null
    end=$(date +%s%N)
    echo $(( end - start ))
}

for f in cli tr wc memcpy cli-random tr-random memcpy-random; do : >"$tmp/$f"; done
ns "$in" "$exe" decode - >/dev/null  # warm the page cache
ns "$tmp/random" "$exe" decode - >/dev/null
i=0
while [ $i -lt "$rounds" ]; do
    ns "$in" "$exe" decode - >>"$tmp/cli"
    ns "$in" tr 0 0 >>"$tmp/tr"
    ns "$in" wc -l >>"$tmp/wc"
    ns "$in" "$tmp/floor" "$out" >>"$tmp/memcpy"
    ns "$tmp/random" "$exe" decode - >>"$tmp/cli-random"
    ns "$tmp/random" tr 0 0 >>"$tmp/tr-random"
    ns "$tmp/random" "$tmp/floor" "$outr" >>"$tmp/memcpy-random"
    i=$(( i + 1 ))
done

# Which quick path decode - takes here: the AVX2 one where the processor
# has AVX2 and BMI2 (x86-64 builds only).
wide=
if [ "$(uname -m)" = x86_64 ] && grep -qw avx2 /proc/cpuinfo && grep -qw bmi2 /proc/cpuinfo; then
    wide=" with AVX2"
fi



peak() {  # COPIES: peak RSS in KiB of decode - on the input repeated COPIES times
    i=0
    while [ $i -lt "$1" ]; do cat "$in"; i=$(( i + 1 )); done |
        /usr/bin/time -f '%M' -o "$tmp/rss" "$exe" decode - >/dev/null
    cat "$tmp/rss"
}

awk -v n="$lines" -v r="$rounds" -v bytes="$(wc -c <"$in")" -v out="$out" -v outr="$outr" \
    -v cli="$(median "$tmp/cli")" -v tr="$(median "$tmp/tr")" -v wc="$(median "$tmp/wc")" -v mc="$(median "$tmp/memcpy")" \
    -v clir="$(median "$tmp/cli-random")" -v trr="$(median "$tmp/tr-random")" -v mcr="$(median "$tmp/memcpy-random")" \
    -v ptr="$(paired "$tmp/cli" "$tmp/tr")" -v ptrr="$(paired "$tmp/cli-random" "$tmp/tr-random")" \
    -v pmc="$(paired "$tmp/cli" "$tmp/memcpy")" -v pmcr="$(paired "$tmp/cli-random" "$tmp/memcpy-random")" \
    -v rss1="$(peak 1)" -v rss10="$(peak 10)" -v cores="$(nproc)" -v arch="$(uname -m)" -v wide="$wide" 'BEGIN {
    printf "bindcalc-cli decode -, %d lines (%d bytes in, %d out), %d cores, %s%s, median of %d alternated rounds:\n",
           n, bytes, out, cores, arch, wide, r
    printf "values cycling through 0..127, 256..383:\n"
    printf "  decode -  %.3f s  %.1f million lines/s  %.0f MB/s in  %.0f MB/s out\n",
           cli / 1e9, n / (cli / 1e9) / 1e6, bytes / (cli / 1e9) / 1e6, out / (cli / 1e9) / 1e6
    printf "  tr 0 0    %.3f s    ratio decode/tr      %.2f  (paired %.2f)\n", tr / 1e9, cli / tr, ptr
    printf "  wc -l     %.3f s    ratio decode/wc      %.2f\n", wc / 1e9, cli / wc
    printf "  memcpy    %.3f s    ratio decode/memcpy  %.2f  (paired %.2f, %.0f MB/s out)\n", mc / 1e9, cli / mc, pmc, out / (mc / 1e9) / 1e6
    printf "the same values in random order (%d bytes out):\n", outr
    printf "  decode -  %.3f s  %.1f million lines/s  %.0f MB/s out\n", clir / 1e9, n / (clir / 1e9) / 1e6, outr / (clir / 1e9) / 1e6
    printf "  tr 0 0    %.3f s    ratio decode/tr      %.2f  (paired %.2f)\n", trr / 1e9, clir / trr, ptrr
    printf "  memcpy    %.3f s    ratio decode/memcpy  %.2f  (paired %.2f, %.0f MB/s out)\n", mcr / 1e9, clir / mcr, pmcr, outr / (mcr / 1e9) / 1e6
    printf "  peak RSS  %d KiB for %d lines, %d KiB for %d lines\n", rss1, n, rss10, 10 * n
}'
