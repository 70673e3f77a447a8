#!/usr/bin/env bash
# Start-up of the native Linux calculator against a bare Qt program: time
# from starting the process to its first window being mapped, and the
# process's peak resident memory, on one Xvfb server with the xcb platform.
# Both are built Release without sanitizers, in build/bench-startup, and run
# alternately (A B, then B A, ...) so that drift in the machine hits both
# alike; one warm-up run of each goes first and is not counted.
#
# Usage: bench/startup-qt.sh [runs]    (default 15, at least 10)
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${1:-15}
if [ "$runs" -lt 10 ]; then echo "startup-qt.sh: at least 10 runs" >&2; exit 2; fi

scripts/deps.sh linux
out=build/bench-startup
cmake -S . -B "$out/bindcalc" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DBINDCALC_SANITIZE=OFF >/dev/null
cmake --build "$out/bindcalc" --target bindcalc -j"$(nproc)" >/dev/null
cmake -S bench/startup-qt -B "$out/baseline" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$out/baseline" -j"$(nproc)" >/dev/null
bindcalc=$out/bindcalc/ui/bindcalc
baseline=$out/baseline/startup_baseline
probe=$out/baseline/x11_probe

tmp=$(mktemp -d)
xvfb_pid=
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT
# Xvfb picks a free display itself and writes its number to fd 3.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$tmp/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$tmp/display")" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$tmp
mkdir -p "$tmp/runtime" && chmod 700 "$tmp/runtime" && export XDG_RUNTIME_DIR=$tmp/runtime
unset QT_SCALE_FACTOR QT_QPA_PLATFORMTHEME

# One run: appends "shown_ms rss_kb" to the file named by $1.
measure() {
  local line
  line=$("$probe" -- "$2" 2>/dev/null) || { echo "startup-qt.sh: $2 failed: $line" >&2; exit 1; }
  sed -E 's/shown_ms=([0-9.]+) peak_rss_kb=([0-9]+).*/\1 \2/' <<<"$line" >>"$1"
}

measure /dev/null "$bindcalc"
measure /dev/null "$baseline"
for i in $(seq "$runs"); do
  if [ $((i % 2)) = 1 ]; then
    measure "$tmp/bindcalc" "$bindcalc"; measure "$tmp/baseline" "$baseline"
  else
    measure "$tmp/baseline" "$baseline"; measure "$tmp/bindcalc" "$bindcalc"
  fi
done

median() {  # column $2 of file $1
  sort -g -k"$2","$2" "$1" | awk -v c="$2" '{v[NR]=$c} END {if (NR % 2) print v[(NR+1)/2]; else printf "%g\n", (v[NR/2]+v[NR/2+1])/2}'
}
printf '%-10s %8s %16s %14s\n' program runs "shown (ms, med)" "peak RSS (KiB)"
for p in bindcalc baseline; do
  printf '%-10s %8s %16s %14s\n' "$p" "$(wc -l <"$tmp/$p")" "$(median "$tmp/$p" 1)" "$(median "$tmp/$p" 2)"
done
