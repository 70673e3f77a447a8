#!/bin/bash
# cleanup.sh DIR: ends what setup.sh DIR started: the wineservers of its
# prefixes (and with them any program a failed test left running) and Xvfb.
set -u
dir=$1
. "$(dirname "$(realpath "$0")")/../../scripts/lib/display.sh"
for env in "$dir/env" "$dir"/dpi*/env; do
    [ -r "$env" ] || continue
    # shellcheck source=/dev/null # the prefix's environment, written by setup.sh for the run
    ( . "$env"; wine_end_server ) || true
done
if [ -r "$dir/xvfb.pid" ]; then
    xvfb_stop "$(cat "$dir/xvfb.pid")"
    rm -f "$dir/xvfb.pid"
fi
rm -f "$dir/env" "$dir"/dpi*/env
exit 0
