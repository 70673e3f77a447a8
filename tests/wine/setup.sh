#!/bin/bash
# setup.sh DIR: makes what every Windows test of this run needs, in DIR:
#   - an Xvfb display of its own (Wine's windows need an X server);
#   - DIR/prefix, a fresh Wine prefix at 96 pixels per inch, and
#     DIR/dpi144/prefix, one at 144, both set up for testing (below);
#   - a persistent wineserver for each, so no test pays for a server start;
#   - DIR/env and DIR/dpi144/env, read by wine-run.sh.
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
here=$(dirname "$(realpath "$0")")
fonts=/usr/share/wine/fonts
cjk=/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc

missing=()
for tool in wine:wine wine:wineboot wine:wineserver xvfb:Xvfb; do
    command -v "${tool#*:}" >/dev/null || missing+=("${tool#*:} (Debian package ${tool%%:*})")
done
[ -r "$fonts/tahoma.ttf" ] || missing+=("$fonts/tahoma.ttf (Debian package fonts-wine)")
[ -r "$cjk" ] || missing+=("$cjk (Debian package fonts-wqy-zenhei)")
if [ ${#missing[@]} -gt 0 ]; then
    echo "wine fixture: cannot run the Windows tests, missing:" >&2
    printf '  %s\n' "${missing[@]}" >&2
    echo "(wine needs the i386 architecture: dpkg --add-architecture i386; apt-get install wine wine32:i386)" >&2
    exit 1
fi

# Whatever an earlier run left behind (a crash, an interrupted ctest) goes first.
"$here/cleanup.sh" "$dir" >/dev/null 2>&1 || true
rm -rf "$dir"
mkdir -p "$dir/dpi144"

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

# A .reg file in UTF-16 with its byte order mark: Wine's regedit reads the hex
# of REG_MULTI_SZ values as UTF-16 only then (from a plain-text file it widens
# every byte, so the link would name "w\0q\0y...").
multi_sz() { printf '%s\0\0' "$1" | iconv -f UTF-8 -t UTF-16LE | od -An -v -tx1 | tr -s ' \n' ' ' | sed 's/^ //; s/ $//; s/ /,/g'; }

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
        # mscoree and mshtml off: no .NET or HTML engine installers at boot.
        wineboot -i >"$envdir/wineboot.log" 2>&1
        wineserver -w
        # Tahoma from fonts-wine: Wine does not find that package's fonts by
        # itself, and "Tahoma" would silently become another face.
        cp "$fonts/tahoma.ttf" "$fonts/tahomabd.ttf" "$fonts/marlett.ttf" "$WINEPREFIX/drive_c/windows/Fonts/"
        link=$(multi_sz "$(basename "$cjk"),WenQuanYi Zen Hei")
        {
            printf '\xef\xbb\xbf'
            printf 'Windows Registry Editor Version 5.00\r\n\r\n'
            # No window manager runs on the display: without this, Wine waits
            # for one at every show and close (about 2 s each).
            printf '[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]\r\n"Managed"="N"\r\n\r\n'
            printf '[HKEY_CURRENT_USER\\Control Panel\\Desktop]\r\n"LogPixels"=dword:%08x\r\n\r\n' "$logpixels"
            # Tahoma has no Chinese glyphs; as on Windows, a linked CJK face supplies them.
            printf '[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontLink\\SystemLink]\r\n'
            printf '"Tahoma"=hex(7):%s\r\n"Tahoma Bold"=hex(7):%s\r\n' "$link" "$link"
        } | iconv -f UTF-8 -t UTF-16LE >"$envdir/setup.reg"
        wine regedit /S "$envdir/setup.reg"
        # Font links and the density are read when the server starts afresh.
        wineserver -k || true
        wineserver -w
        # One server for the whole run (-p: persistent until cleanup kills it),
        # and Wine's service processes started now, with no output to inherit:
        # started by the first test instead, they would keep that test's
        # output pipe open, and ctest would wait for it until the end.
        wineserver -p </dev/null >/dev/null 2>&1
        wine cmd /c exit </dev/null >/dev/null 2>&1
    )
}

# The two prefixes boot in parallel: about one prefix's time for both.
make_prefix "$dir" 96 &
p96=$!
make_prefix "$dir/dpi144" 144 &
p144=$!
status=0
wait $p96 || status=1
wait $p144 || status=1
if [ $status -ne 0 ]; then
    tail -n 20 "$dir/wineboot.log" "$dir/dpi144/wineboot.log" >&2 || true
    echo "wine fixture: could not make the Wine prefixes in $dir" >&2
    exit 1
fi
echo "wine fixture: display $display, prefixes $dir/prefix (96 ppi) and $dir/dpi144/prefix (144 ppi)"
