#!/usr/bin/env bash
# Builds the web page and takes docs/screenshot-web.png of it (see screenshot.py).
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/deps.sh web
cmake --preset web >/dev/null
cmake --build --preset web --target bindcalc -j"$(nproc)" >/dev/null
exec "${BINDCALC_WEB_PYTHON:-/usr/bin/python3}" tests/web/screenshot.py build/web/web docs/screenshot-web.png
