#!/usr/bin/env bash
# Time to interactive of the web page in headless Chromium against a page
# with the same nine controls written by hand (bench/startup-web/baseline.html),
# both served from 127.0.0.1; see bench/startup-web/measure.py.
#
# Usage: bench/startup-web.sh [runs]    (default 21, at least 10)
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${1:-21}
if [ "$runs" -lt 10 ]; then echo "startup-web.sh: at least 10 runs" >&2; exit 2; fi

scripts/deps.sh web
cmake --preset web >/dev/null
cmake --build --preset web --target bindcalc -j"$(nproc)" >/dev/null
# Selenium is Debian's, for Debian's Python.
exec "${BINDCALC_WEB_PYTHON:-/usr/bin/python3}" bench/startup-web/measure.py build/web/web bench/startup-web "$runs"
