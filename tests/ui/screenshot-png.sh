#!/bin/sh
# screenshot-png.sh IN.bmp OUT.png: the window picture that ui_tests wrote,
# as a PNG without time stamps, so an unchanged window gives unchanged bytes.
set -eu
command -v convert >/dev/null || { echo "screenshot-png.sh: convert not found (Debian package imagemagick)" >&2; exit 1; }
[ -s "$1" ] || { echo "screenshot-png.sh: $1 is missing: the ui_window test writes it" >&2; exit 1; }
mkdir -p "$(dirname "$2")"
convert "$1" -strip -define png:exclude-chunks=date,time "png:$2.tmp"
mv "$2.tmp" "$2"
echo "wrote $2"
