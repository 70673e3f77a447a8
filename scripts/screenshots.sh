#!/usr/bin/env bash
# Retakes the pictures in docs/ (the tests never write there):
#   docs/screenshot-win32.png               bindcalc.exe under Wine, 禁止丢 and 禁止摆摊 ticked
#   docs/screenshot-win32-captions-4x.png   its captions at 4x, to check the CJK strokes by eye
#   docs/screenshot-linux.png               the Qt window on Xvfb, 禁止丢 and 禁止交易 ticked
#   docs/screenshot-web.png                 the web page in headless Chromium, the same two ticked
# Each is taken from a fresh build of its preset (win32, linux-release, web).
#
# Usage: scripts/screenshots.sh [win32] [linux] [web]    (default: all three)
set -euo pipefail
cd "$(dirname "$0")/.."

which=("$@")
[ ${#which[@]} -gt 0 ] || which=(win32 linux web)
for w in "${which[@]}"; do
  case $w in
    win32 | linux | web) ;;
    *) echo "usage: scripts/screenshots.sh [win32] [linux] [web]" >&2; exit 2 ;;
  esac
done

tmp=$(mktemp -d)
trap '[ ! -d "$tmp/wine" ] || tests/wine/cleanup.sh "$tmp/wine" >/dev/null; rm -rf "$tmp"' EXIT

build() {  # PRESET TARGET...
  local preset=$1
  shift
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" --target "$@" -j"$(nproc)" >/dev/null
}

win32() {
  scripts/deps.sh win32
  build win32 bindcalc ui_tests
  # The test fixture's own set-up: a display and a prefix at 96 pixels per inch.
  tests/wine/setup.sh "$tmp/wine" >/dev/null
  tests/wine/wine-run.sh "$tmp/wine" build/win32/tests/ui/ui_tests.exe --exe=build/win32/ui/bindcalc.exe \
    --screenshot="$tmp/win32.bmp" --gtest_filter=Screenshot.* >/dev/null
  tests/ui/screenshot-png.sh "$tmp/win32.bmp" docs/screenshot-win32.png
  # The captions' column, from the right edge of the check marks to past the
  # longest caption, over the eight boxes (window coordinates at 96 ppi, the
  # frame included), enlarged pixel for pixel.
  convert docs/screenshot-win32.png -crop 90x205+40+32 +repage -filter point -resize 400% -colorspace gray \
    -strip -define png:exclude-chunks=date,time png:docs/screenshot-win32-captions-4x.png
  echo "wrote docs/screenshot-win32-captions-4x.png"
}

linux() {
  scripts/deps.sh linux bench
  build linux-release bindcalc
  tests/qt/screenshot.sh build/linux-release/ui/bindcalc docs/screenshot-linux.png
}

web() {
  tests/web/screenshot.sh
}

for w in "${which[@]}"; do "$w"; done
