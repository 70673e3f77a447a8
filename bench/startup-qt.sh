#!/usr/bin/env bash
# The native Linux calculator against a hand-written Qt program that makes
# the same window (bench/floor-qt): time from starting the process to its
# window being mapped and to its first paint, and memory while it is shown
# (PSS) and at its peak (RSS), measured by the X probe (tests/lib/x11-probe,
# built alone for the host) on a private Xvfb with
# Qt's xcb platform. Both are built Release without sanitizers in
# build/bench-linux and started in turn after three uncounted rounds.
#
# Usage: bench/startup-qt.sh [rounds]    (default 30, at least 30)
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/lib.sh
scripts/deps.sh linux bench
out=build/bench-linux
bench_build bench-linux
bench_build x11-probe tests/lib/x11-probe
probe=build/x11-probe/x11_probe

bench_start_xvfb
mkdir -m 700 "$bench_tmp/runtime"
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$bench_tmp/runtime
unset QT_SCALE_FACTOR QT_QPA_PLATFORMTHEME WAYLAND_DISPLAY

# Memory is read 250 ms after the first paint, once the window has settled.
run_bindcalc() { "$probe" --hold-ms 250 -- "$out/ui/bindcalc"; }
run_floor() { "$probe" --hold-ms 250 -- "$out/bench/floor-qt/floor_qt"; }
bench_alternate "$bench_rounds" 3 bindcalc floor

echo "Qt 6 on Xvfb, $bench_rounds rounds each, alternated"
bench_report bindcalc floor
