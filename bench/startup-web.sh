#!/usr/bin/env bash
# The web page against a hand-written page that makes the same window
# (bench/floor-web): time to interactive in headless Chromium, the two pages
# in turn, cold (a new renderer for every open, as a first visit) and warm,
# served from 127.0.0.1 and opened from disk (file://), each way after three
# uncounted rounds (see bench/startup-web.py); then the size of the page's
# files.
#
# Usage: bench/startup-web.sh [rounds]    (default 30, at least 30)
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/lib.sh
scripts/deps.sh web
cmake --preset web >"$bench_tmp/build.log" 2>&1 &&
  cmake --build --preset web --target bindcalc -j8 >>"$bench_tmp/build.log" 2>&1 ||
  { cat "$bench_tmp/build.log" >&2; echo "startup-web.sh: the web build failed" >&2; exit 1; }

# Selenium is Debian's, for Debian's Python.
"${BINDCALC_WEB_PYTHON:-/usr/bin/python3}" bench/startup-web.py build/web/web bench/floor-web \
  "$bench_rounds" 3 "$bench_tmp/results" >"$bench_tmp/sizes"
echo "Chromium $("${BINDCALC_CHROMIUM:-chromium}" --version 2>/dev/null | awk '{print $2}'), headless, cache off, $bench_rounds rounds each, alternated"
echo "cold: a new renderer for every open (over http its own origin, from file a browser of its own), as a first visit"
echo "warm: every open in one renderer, as the page opened again in its tab"
echo "ratio: bindcalc's median over floor's; paired: the median of the rounds' ratios"
keys="tti_cold_http_ms:cold over http (ms),tti_cold_file_ms:cold from file (ms)"
keys+=",tti_warm_http_ms:warm over http (ms),tti_warm_file_ms:warm from file (ms)"
awk -v a=bindcalc -v b=floor -v keys="$keys" -f bench/summary.awk "$bench_tmp/results"
cat "$bench_tmp/sizes"
