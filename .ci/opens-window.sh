#!/usr/bin/env bash
# opens-window.sh [--deb FILE] -- COMMAND [ARG...]: in a fresh root
# (scripts/fresh-debian.sh), starts COMMAND on an X server of its own and
# passes once the calculator's window is mapped at its designed size. With
# --deb, installs FILE first as the README tells users to (apt, recommends
# and all), and checks its command-line tool too.
set -euo pipefail
cd "$(dirname "$0")/.."
deb=''
if [ "${1:-}" = --deb ]; then deb=$2; shift 2; fi
[ "${1:-}" = -- ] && shift
[ $# -gt 0 ] || { echo "usage: .ci/opens-window.sh [--deb FILE] -- COMMAND [ARG...]" >&2; exit 2; }

# What finds the window: not the program's to install.
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends xvfb xauth xdotool >/dev/null
if [ -n "$deb" ]; then
  apt-get install -y -qq "$(realpath "$deb")" >/dev/null
  got=$(bindcalc-cli encode 禁止丢 禁止摆摊)
  [ "$got" = 257 ] || { echo "FAIL: bindcalc-cli encode 禁止丢 禁止摆摊 gave '$got', not 257" >&2; exit 1; }
  echo "bindcalc-cli encode 禁止丢 禁止摆摊: $got"
fi

. scripts/lib/display.sh
work=$(mktemp -d)
xvfb_start "$work"
start=$(date +%s)
"$@" >"$work/command.log" 2>&1 &
pid=$!
window=''
# A first start builds the program: up to 15 minutes.
while [ -z "$window" ] && [ $(( $(date +%s) - start )) -lt 900 ]; do
  kill -0 "$pid" 2>/dev/null || { tail -n 40 "$work/command.log" >&2; echo "FAIL: $* ended before its window opened" >&2; exit 1; }
  window=$(xdotool search --onlyvisible --name '^绑定属性计算$' 2>/dev/null | head -n 1 || true)
  [ -n "$window" ] || sleep 1
done
[ -n "$window" ] || { tail -n 40 "$work/command.log" >&2; echo "FAIL: no window within 900 s" >&2; exit 1; }
geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
echo "window 绑定属性计算 ($window): $geometry, $(( $(date +%s) - start )) s after the start"
kill "$pid" 2>/dev/null || true
# shellcheck disable=SC2154 # xvfb_start (scripts/lib/display.sh) sets it
xvfb_stop "$xvfb_pid"
[ "$geometry" = 272x285 ] || { echo "FAIL: the window is $geometry, not 272x285" >&2; exit 1; }
