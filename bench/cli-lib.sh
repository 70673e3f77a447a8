# shellcheck shell=sh
# Sourced by bindcalc-cli's benchmarks (bench/cli-*.sh): the top of the
# tree as the folder they run in, and $root; the tool built
# optimised, as it ships, in BINDCALC_BENCH_BUILD (build/h-cli-rel unless
# told), as $exe; a folder of their own, $tmp, gone at the end; and the
# medians their figures are.

set -eu
cd "$(dirname "$0")/.."
root=$(pwd)
build=${BINDCALC_BENCH_BUILD:-$root/build/h-cli-rel}

"$root/scripts/deps.sh" linux-release bench  # the build, /usr/bin/time for the peak, mawk
(cd "$root" && cmake --preset linux-release -B "$build" >/dev/null)
cmake --build "$build" --target bindcalc-cli -j "$(nproc)" >/dev/null
# shellcheck disable=SC2034  # for the scripts that source this one
exe=$build/cli/bindcalc-cli

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT INT TERM

# The median of the numbers in FILE, one a line.
median() { sort -n "$1" | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# The median of the rounds' own ratios A/B (FILE A, FILE B, a round a
# line): a slow spell of the machine that falls on one round then moves
# both of its runs.
paired() { paste "$1" "$2" | awk '{ print $1 / $2 }' >"$tmp/ratios"; median "$tmp/ratios"; }
