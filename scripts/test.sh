#!/usr/bin/env bash
# Runs every test: the Linux build (unit tests under ASan and UBSan, the Qt
# window, the command-line tool), the fuzz targets (with clang's libFuzzer,
# in a build of their own), then the Windows build (the same unit tests, the
# window and the command-line tool under Wine, and the size of both
# programs), then the web page (in headless Chromium).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh linux win32 web
jobs=$(nproc)
status=0
for preset in linux fuzz win32 web; do
  echo "=== $preset: configure and build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j"$jobs"
  echo "=== $preset: test"
  ctest --preset "$preset" -j"$jobs" || status=1
done
exit $status
