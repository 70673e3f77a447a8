#!/usr/bin/env bash
# Takes docs/screenshot-linux.png: the native window on an Xvfb server, with
# 禁止丢 and 禁止交易 ticked by real mouse clicks, so Edit1 reads 3. There is
# no window manager on the server, so the picture is the client area alone.
#
# Usage: tests/qt/screenshot.sh [path/to/bindcalc] [out.png]
set -euo pipefail
cd "$(dirname "$0")/../.."

bindcalc=${1:-build/linux-release/ui/bindcalc}
png=${2:-docs/screenshot-linux.png}
if [ ! -x "$bindcalc" ]; then
  cmake --preset linux-release >/dev/null
  cmake --build --preset linux-release --target bindcalc -j"$(nproc)" >/dev/null
fi
for tool in xdotool xwd convert; do
  command -v "$tool" >/dev/null || { echo "screenshot.sh: $tool is missing (scripts/deps.sh linux bench)" >&2; exit 1; }
done

. scripts/lib/display.sh
tmp=$(mktemp -d)
xvfb_pid='' app_pid=''
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && xvfb_stop "$xvfb_pid"
  wait 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT
xvfb_start "$tmp"
mkdir -m 700 "$tmp/runtime"
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$tmp/runtime

"$bindcalc" &
app_pid=$!
win=$(timeout 20 xdotool search --sync --onlyvisible --pid "$app_pid" | head -n1)
# Points on the captions of CheckBox1 (24,16 97x17) and CheckBox2 (24,39).
for y in 24 47; do
  xdotool mousemove --window "$win" 60 "$y" click 1
  sleep 0.2
done
sleep 0.3
mkdir -p "$(dirname "$png")"
xwd -silent -id "$win" | convert xwd:- -strip -define png:exclude-chunks=date,time "png:$png"
echo "$png: $(identify -format '%wx%h' "$png")"
