#!/usr/bin/env bash
# The web page against a hand-written page that makes the same window
# (bench/floor-web): time to interactive in headless Chromium, the two pages
# in turn, served from 127.0.0.1 and then opened from disk (file://), each
# way after three uncounted rounds (see bench/startup-web.py); then the size
# of the page's files.
#
# Usage: bench/startup-web.sh [rounds]    (default 30, at least 30)
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/lib.sh
scripts/deps.sh web
cmake --preset web >"$bench_tmp/build.log" 2>&1 &&
  cmake --build --preset web --target bindcalc -j"$(nproc)" >>"$bench_tmp/build.log" 2>&1 ||
  { cat "$bench_tmp/build.log" >&2; echo "startup-web.sh: the web build failed" >&2; exit 1; }

# Selenium is Debian's, for Debian's Python.
"${BINDCALC_WEB_PYTHON:-/usr/bin/python3}" bench/startup-web.py build/web/web bench/floor-web \
  "$bench_rounds" 3 "$bench_tmp/results" >"$bench_tmp/sizes"
echo "Chromium $("${BINDCALC_CHROMIUM:-chromium}" --version 2>/dev/null | awk '{print $2}'), headless, cache off, $bench_rounds rounds each, alternated"
echo "ratio: bindcalc's median over floor's; paired: the median of the rounds' ratios"
awk -v a=bindcalc -v b=floor -v keys="tti_http_ms:interactive over http (ms),tti_file_ms:interactive from file (ms)" -f bench/summary.awk "$bench_tmp/results"
cat "$bench_tmp/sizes"
