# shellcheck shell=bash
# Sourced by the start-up benchmarks (bench/startup-*.sh), with their
# arguments: the rounds asked for, the builds, a private Xvfb, the
# alternating rounds, and the report. The caller defines run_NAME for each of
# its two programs: one probe run (tests/lib/x11-probe), printing the probe's
# line.

. "$(dirname "${BASH_SOURCE[0]}")/../scripts/lib/display.sh"

bench_tmp=$(mktemp -d)
xvfb_pid=          # the private Xvfb's, once xvfb_start has set it
bench_on_exit=()   # commands the caller adds, run first at exit
bench_cleanup() {
    local cmd
    for cmd in "${bench_on_exit[@]}"; do eval "$cmd" || true; done
    if [ -n "$xvfb_pid" ]; then xvfb_stop "$xvfb_pid"; fi
    rm -rf "$bench_tmp"
}
trap bench_cleanup EXIT
trap 'exit 130' INT TERM

# The rounds asked for on the command line: 30 unless told, at least 30.
bench_rounds=${1:-30}
if ! [[ $bench_rounds =~ ^[0-9]+$ ]] || [ "$bench_rounds" -lt 30 ]; then
    echo "$(basename "$0"): at least 30 rounds (got '$bench_rounds')" >&2
    exit 2
fi

# bench_build PRESET [SOURCE]: the configure and build presets PRESET of the
# project in SOURCE (the top level unless told), said nothing of unless it
# fails. The presets build what is measured optimised, without tests.
bench_build() {
    local preset=$1 source=${2:-.}
    (cd "$source" && cmake --preset "$preset" && cmake --build --preset "$preset" -j"$(nproc)") \
        >"$bench_tmp/build.log" 2>&1 ||
        { cat "$bench_tmp/build.log" >&2; echo "$(basename "$0"): the build $preset in $source failed" >&2; exit 1; }
}

# A display of its own, with no window manager.
bench_start_xvfb() {
    xvfb_start "$bench_tmp" || exit 1
}

# bench_alternate ROUNDS WARMUP A B: WARMUP uncounted rounds, then ROUNDS
# counted ones, of run_A and run_B in turn (A B, then B A, ...) so that a
# drift of the machine hits both alike. Records go to $bench_tmp/results.
bench_alternate() {
    local rounds=$1 warmup=$2 a=$3 b=$4 i first second
    for i in $(seq $((warmup + rounds))); do
        if [ $((i % 2)) = 1 ]; then first=$a second=$b; else first=$b second=$a; fi
        bench_once "$first" "$i" "$warmup"
        bench_once "$second" "$i" "$warmup"
    done
}

bench_once() {  # NAME ROUND WARMUP
    local line
    if ! line=$("run_$1" 2>"$bench_tmp/stderr"); then
        echo "$(basename "$0"): $1 failed in round $2: $line" >&2
        cat "$bench_tmp/stderr" >&2
        exit 1
    fi
    [ "$2" -gt "$3" ] && echo "$1 $2 $line" >>"$bench_tmp/results"
    return 0
}

# bench_report A B: the figures of every counted round, A against B.
bench_report() {
    echo "ratio: $1's median over $2's; paired: the median of the rounds' ratios"
    awk -v a="$1" -v b="$2" -v keys="shown_ms:window mapped (ms),painted_ms:first paint (ms),pss_kb:PSS shown (KiB),pss_anon_kb:anonymous PSS (KiB),peak_rss_kb:peak RSS (KiB)" \
        -f "$(dirname "${BASH_SOURCE[0]}")/summary.awk" "$bench_tmp/results"
}
