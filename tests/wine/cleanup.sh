#!/bin/bash
# cleanup.sh DIR: ends what setup.sh DIR started: the wineservers of its
# prefixes (and with them any program a failed test left running) and Xvfb.
set -u
dir=$1
for env in "$dir/env" "$dir"/dpi*/env; do
    [ -r "$env" ] || continue
    ( . "$env"; wineserver -k 2>/dev/null; wineserver -w 2>/dev/null ) || true
done
if [ -r "$dir/xvfb.pid" ]; then
    pid=$(cat "$dir/xvfb.pid")
    if kill "$pid" 2>/dev/null; then
        for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    fi
    rm -f "$dir/xvfb.pid"
fi
rm -f "$dir/env" "$dir"/dpi*/env
exit 0
