#!/usr/bin/env bash
# The web page against a hand-written page that makes the same window
# (bench/floor-web): time to interactive in headless Chromium, the two pages
# in turn, cold (a new renderer for every open, as a first visit) and warm,
# served from 127.0.0.1 and opened from disk (file://), and cold over an
# emulated slow link, with the window's first paint there too, each way after
# three uncounted rounds (see bench/startup-web.py); then the size of the
# pages' files, and what the slow link allows the page.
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
echo "interactive: from the navigation's start to the frame after a click on CheckBox1 has made Edit1 show 1;"
echo "  the click comes once the page has been read, and both pages pay for their first layout and paint"
echo "first paint: the frame after the first one with all nine controls laid out"
echo "cold: a new renderer for every open (over http its own origin, from file a browser of its own), as a first visit"
echo "slow: cold over Chromium's emulation of 1.6 Mbit/s with a 150 ms round trip, both pages gzip-compressed"
echo "warm: every open in one renderer, as the page opened again in its tab"
echo "ratio: bindcalc's median over floor's; paired: the median of the rounds' ratios"
echo "limits: cold over http and from file 1.10 at most, first paint on the slow link 1.10 at most"
keys="tti_cold_http_ms:cold http (ms),tti_cold_file_ms:cold file (ms)"
keys+=",paint_slow_http_ms:slow first paint (ms),tti_slow_http_ms:slow interactive (ms)"
keys+=",tti_warm_http_ms:warm http (ms),tti_warm_file_ms:warm file (ms)"
awk -v a=bindcalc -v b=floor -v keys="$keys" -f bench/summary.awk "$bench_tmp/results"
cat "$bench_tmp/sizes"
