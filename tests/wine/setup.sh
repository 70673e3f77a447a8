#!/bin/bash
# setup.sh DIR [N...]: makes what every Windows test of this run needs, in DIR:
#   - an Xvfb display of its own (Wine's windows need an X server);
#   - DIR/prefix, a fresh Wine prefix at 96 pixels per inch, and
#     DIR/dpiN/prefix, one at each further density N given, all set up for
#     testing (below);
#   - a persistent wineserver for each, so no test pays for a server start;
#   - DIR/env and DIR/dpiN/env, read by wine-run.sh.
# cleanup.sh DIR undoes it all.
set -euo pipefail

# Nothing started here may keep a descriptor of ctest's: it waits for every
# holder of its pipes to close them, and Xvfb, the wineservers and Wine's
# service processes live on after this script, until cleanup.sh. (No
# redirection on this loop: bash would keep stderr's saved copy in a
# descriptor above 2, which the loop would close, and stderr with it.)
for fd in /proc/$$/fd/*; do
    fd=${fd##*/}
    if [ "$fd" -gt 2 ]; then eval "exec $fd>&-"; fi
done

dir=$(realpath -m "$1")
shift
densities=("$@")
here=$(dirname "$(realpath "$0")")
root=$(realpath "$here/../..")
# wine-prefix.sh checks for Wine and the fonts; the display is this script's.
if ! command -v Xvfb >/dev/null; then
    echo "wine fixture: cannot run the Windows tests: Xvfb is missing (Debian package xvfb)" >&2
    exit 1
fi

# Whatever an earlier run left behind (a crash, an interrupted ctest) goes first.
"$here/cleanup.sh" "$dir" >/dev/null 2>&1 || true
rm -rf "$dir"
mkdir -p "$dir"
for n in "${densities[@]}"; do mkdir -p "$dir/dpi$n"; done

# The display. -displayfd picks a free number and writes it once the server
# accepts connections, so there is no guessing and no race with another run.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$dir/display" >"$dir/xvfb.log" 2>&1 </dev/null &
echo $! >"$dir/xvfb.pid"
for _ in $(seq 100); do
    [ -s "$dir/display" ] && break
    kill -0 "$(cat "$dir/xvfb.pid")" 2>/dev/null || { cat "$dir/xvfb.log" >&2; echo "wine fixture: Xvfb did not start" >&2; exit 1; }
    sleep 0.1
done
[ -s "$dir/display" ] || { echo "wine fixture: Xvfb gave no display number within 10 s" >&2; exit 1; }
display=:$(head -n1 "$dir/display")

# make_prefix ENVDIR LOGPIXELS: a prefix in ENVDIR/prefix and ENVDIR/env.
make_prefix() {
    local envdir=$1 logpixels=$2
    cat >"$envdir/env" <<ENV
export WINEPREFIX='$envdir/prefix'
export DISPLAY='$display'
export WINEDEBUG=-all
export WINEDLLOVERRIDES='mscoree,mshtml='
unset WAYLAND_DISPLAY
ENV
    (
        . "$envdir/env"
        "$root/scripts/wine-prefix.sh" "$WINEPREFIX" --dpi "$logpixels" --no-window-manager
        # One server for the whole run (-p: persistent until cleanup kills it),
        # and Wine's service processes started now, with no output to inherit:
        # started by the first test instead, they would keep that test's
        # output pipe open, and ctest would wait for it until the end.
        wineserver -p </dev/null >/dev/null 2>&1
        wine cmd /c exit </dev/null >/dev/null 2>&1
    )
}

# The prefixes boot in parallel: about one prefix's time for all of them.
pids=()
make_prefix "$dir" 96 &
pids+=($!)
for n in "${densities[@]}"; do
    make_prefix "$dir/dpi$n" "$n" &
    pids+=($!)
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
if [ $status -ne 0 ]; then
    tail -n 20 "$dir/prefix.wineboot.log" "$dir"/dpi*/prefix.wineboot.log >&2 || true
    echo "wine fixture: could not make the Wine prefixes in $dir" >&2
    exit 1
fi
echo "wine fixture: display $display, prefixes $dir/prefix (96 ppi)${densities:+ and $dir/dpiN/prefix for N = ${densities[*]}}"
