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
. "$root/scripts/lib/display.sh"
. "$root/scripts/lib/wine.sh"

# Whatever an earlier run left behind (a crash, an interrupted ctest) goes first.
"$here/cleanup.sh" "$dir" >/dev/null 2>&1 || true
rm -rf "$dir"
mkdir -p "$dir"
for n in "${densities[@]}"; do mkdir -p "$dir/dpi$n"; done

# The display (wine-prefix.sh checks for Wine and the fonts).
xvfb_start "$dir" || { echo "wine fixture: cannot run the Windows tests without a display" >&2; exit 1; }
# shellcheck disable=SC2154 # xvfb_start (scripts/lib/display.sh) sets it
echo "$xvfb_pid" >"$dir/xvfb.pid"

# make_prefix ENVDIR LOGPIXELS: a prefix in ENVDIR/prefix and ENVDIR/env.
make_prefix() {
    local envdir=$1 logpixels=$2
    cat >"$envdir/env" <<ENV
. '$root/scripts/lib/wine.sh'
wine_env '$envdir/prefix'
export DISPLAY='$DISPLAY'
ENV
    (
        . "$envdir/env"
        "$root/scripts/wine-prefix.sh" "$WINEPREFIX" --dpi "$logpixels" --no-window-manager
        # Kept until cleanup.sh: started by the first test instead, Wine's
        # service processes would keep that test's output pipe open, and
        # ctest would wait for it until the end.
        wine_keep_server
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
echo "wine fixture: display $DISPLAY, prefixes $dir/prefix (96 ppi)${densities:+ and $dir/dpiN/prefix for N = ${densities[*]}}"
