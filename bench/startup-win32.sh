#!/usr/bin/env bash
# bindcalc.exe under Wine against a hand-written Win32 program that makes the
# same window (bench/floor-win32): time from starting the process to its
# window being mapped and to its first paint, memory while it is shown (PSS
# of the program's Wine process) and at its peak (RSS), measured by
# the X probe (tests/lib/x11-probe); and the sizes of the executables.
#
# Both are cross-built Release (stripped) in build/bench-win32 with the
# program's toolchain, and run in a fresh prefix (scripts/wine-prefix.sh:
# Tahoma, the CJK link, no window manager) on a private Xvfb. The wineserver
# and one idle GUI program (Wine's notepad) stay alive throughout, since the
# first start after a server start costs 700-900 ms and one with no Wine GUI
# process alive about 150 ms more; five rounds go uncounted first.
#
# Usage: bench/startup-win32.sh [rounds]    (default 30, at least 30)
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/lib.sh
scripts/deps.sh win32 bench
out=build/bench-win32
bench_build bench-win32
# The probe runs on the host: its own small project, without Qt.
bench_build x11-probe tests/lib/x11-probe
probe=build/x11-probe/x11_probe
bindcalc=$out/ui/bindcalc.exe floor=$out/bench/floor-win32/floor_win32.exe cli=$out/cli/bindcalc-cli.exe

bench_start_xvfb
. scripts/lib/wine.sh
wine_env "$bench_tmp/prefix"
bench_on_exit+=(wine_end_server)
scripts/wine-prefix.sh "$WINEPREFIX" --no-window-manager >/dev/null
wine_keep_server
wine notepad </dev/null >/dev/null 2>&1 &
idle=$!
bench_on_exit=('kill '"$idle"' 2>/dev/null' "${bench_on_exit[@]}")

run_bindcalc() { "$probe" --hold-ms 250 -- wine "$bindcalc"; }
run_floor() { "$probe" --hold-ms 250 -- wine "$floor"; }
bench_alternate "$bench_rounds" 5 bindcalc floor

echo "Win32 under Wine $(wine --version | sed 's/^wine-//'), on Xvfb, $bench_rounds rounds each, alternated"
bench_report bindcalc floor
size() { stat -c %s "$1"; }
printf '%-26s %-26s %-26s %8.3f\n' "exe, stripped (bytes)" "$(size "$bindcalc")" "$(size "$floor")" \
       "$(awk -v x="$(size "$bindcalc")" -v y="$(size "$floor")" 'BEGIN { print x / y }')"
printf '%-26s %-26s\n' "bindcalc-cli.exe (bytes)" "$(size "$cli")"
