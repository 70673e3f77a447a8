#!/usr/bin/env bash
# Builds and starts the calculator: the native Linux program, or with --wine
# the Windows program under Wine. Installs whatever is missing first.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() { echo "usage: scripts/start.sh [--wine]"; }
target=linux
case "${1:-}" in
  "") ;;
  --wine) target=win32 ;;
  -h|--help) usage; exit 0 ;;
  *) usage >&2; exit 2 ;;
esac
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "start.sh: no display to show the window on (DISPLAY is not set)" >&2
  exit 1
fi

jobs=$(nproc)
if [ $target = linux ]; then
  scripts/deps.sh linux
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
export WINEDEBUG=${WINEDEBUG:--all}
if [ ! -f "$prefix.ready" ]; then
  echo "Making a Wine prefix for the calculator in $prefix (once; about 15 s)"
  scripts/wine-prefix.sh "$prefix"
  touch "$prefix.ready"
fi
export WINEPREFIX=$prefix
exec wine build/win32/ui/bindcalc.exe
