#!/usr/bin/env bash
# Builds and starts the calculator: the native Linux program, with --wine the
# Windows program under Wine, or with --web the web page, served on this
# machine alone. Installs whatever is missing first.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() { echo "usage: scripts/start.sh [--wine | --web]"; }
target=linux
case "${1:-}" in
  "") ;;
  --wine) target=win32 ;;
  --web) target=web ;;
  -h|--help) usage; exit 0 ;;
  *) usage >&2; exit 2 ;;
esac

jobs=$(nproc)
if [ $target = web ]; then
  # dist/web is the whole site, to open in a browser or to copy to any static host.
  scripts/deps.sh web
  cmake --preset web >/dev/null
  cmake --build --preset web -j"$jobs" --target bindcalc
  rm -rf dist/web
  cmake --install build/web --prefix dist/web >/dev/null
  port=${BINDCALC_WEB_PORT:-8000}
  echo "bindcalc: http://127.0.0.1:$port/ (serving dist/web; Ctrl+C stops)"
  exec python3 -m http.server --bind 127.0.0.1 --directory dist/web "$port"
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "start.sh: no display to show the window on (DISPLAY is not set)" >&2
  exit 1
fi

if [ $target = linux ]; then
  scripts/deps.sh linux-release
  cmake --preset linux-release >/dev/null
  cmake --build --preset linux-release -j"$jobs" --target bindcalc
  exec build/linux-release/ui/bindcalc
fi

scripts/deps.sh win32
cmake --preset win32 >/dev/null
cmake --build --preset win32 -j"$jobs" --target bindcalc
# A prefix of the calculator's own, made once, with Tahoma and a CJK font
# linked to it so that the captions show.
prefix=${BINDCALC_WINEPREFIX:-${XDG_DATA_HOME:-$HOME/.local/share}/bindcalc/wine}
export WINEDEBUG=${WINEDEBUG:--all}  # a caller's is kept
debug=$WINEDEBUG
if [ ! -f "$prefix.ready" ]; then
  echo "Making a Wine prefix for the calculator in $prefix (once; about 15 s)"
  scripts/wine-prefix.sh "$prefix"
  touch "$prefix.ready"
fi
# Set up as every Wine run of the project's is (scripts/lib/wine.sh).
. scripts/lib/wine.sh
wine_env "$prefix"
export WINEDEBUG=$debug
exec wine build/win32/ui/bindcalc.exe
