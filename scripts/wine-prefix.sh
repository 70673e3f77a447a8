#!/bin/bash
# wine-prefix.sh PREFIX [--dpi N] [--no-window-manager]: makes a fresh Wine
# prefix in which the calculator shows as it does on Windows: the real Tahoma,
# a CJK face linked to it for the Chinese captions, and optionally a screen
# density (LogPixels) and Wine's own window frames for a display with no
# window manager. The UI tests and `scripts/start.sh --wine` both use it.
# The caller's WINEDEBUG and DISPLAY are used as they are.
set -euo pipefail

prefix=$(realpath -m "$1")
shift
dpi="" unmanaged=0
while [ $# -gt 0 ]; do
    case "$1" in
        --dpi) dpi=$2; shift 2 ;;
        --no-window-manager) unmanaged=1; shift ;;
        *) echo "wine-prefix.sh: unknown option $1" >&2; exit 2 ;;
    esac
done

fonts=/usr/share/wine/fonts
cjk=/usr/share/fonts/truetype/wqy/wqy-microhei.ttc
missing=()
for tool in wine:wine wine:wineboot wine:wineserver; do
    command -v "${tool#*:}" >/dev/null || missing+=("${tool#*:} (Debian package ${tool%%:*})")
done
[ -r "$fonts/tahoma.ttf" ] || missing+=("$fonts/tahoma.ttf (Debian package fonts-wine)")
[ -r "$cjk" ] || missing+=("$cjk (Debian package fonts-wqy-microhei)")
if [ ${#missing[@]} -gt 0 ]; then
    echo "wine-prefix.sh: missing:" >&2
    printf '  %s\n' "${missing[@]}" >&2
    echo "(wine needs the i386 architecture: dpkg --add-architecture i386; apt-get install wine wine32:i386)" >&2
    exit 1
fi

. "$(dirname "$(realpath "$0")")/lib/wine.sh"
export WINEPREFIX=$prefix
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-$wine_dll_overrides}
mkdir -p "$(dirname "$prefix")"
wineboot -i >"$prefix.wineboot.log" 2>&1
wineserver -w

# Tahoma from fonts-wine: Wine does not find that package's fonts by itself,
# and "Tahoma" would silently become another face.
cp "$fonts/tahoma.ttf" "$fonts/tahomabd.ttf" "$fonts/marlett.ttf" "$WINEPREFIX/drive_c/windows/Fonts/"

# A .reg file in UTF-16 with its byte order mark: Wine's regedit reads the hex
# of REG_MULTI_SZ values as UTF-16 only then (from a plain-text file it widens
# every byte, so the link would name "w\0q\0y...").
multi_sz() { printf '%s\0\0' "$1" | iconv -f UTF-8 -t UTF-16LE | od -An -v -tx1 | tr -s ' \n' ' ' | sed 's/^ //; s/ $//; s/ /,/g'; }
link=$(multi_sz "$(basename "$cjk"),WenQuanYi Micro Hei")
{
    printf '\xef\xbb\xbf'
    printf 'Windows Registry Editor Version 5.00\r\n\r\n'
    if [ $unmanaged = 1 ]; then
        # No window manager runs on the display: without this, Wine waits for
        # one at every show and close (about 2 s each).
        printf '[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]\r\n"Managed"="N"\r\n\r\n'
    fi
    if [ -n "$dpi" ]; then
        printf '[HKEY_CURRENT_USER\\Control Panel\\Desktop]\r\n"LogPixels"=dword:%08x\r\n\r\n' "$dpi"
    fi
    # Tahoma has no Chinese glyphs; as on Windows, a linked CJK face supplies
    # them. WenQuanYi Micro Hei, because it keeps every stroke at Tahoma 8 pt
    # (11 pixels) and its scaled sizes: Zen Hei has no bitmaps below 12
    # pixels, and Tahoma's hinting turns smoothing off at 11 for the linked
    # face too, so its 出 loses strokes and reads like "H".
    printf '[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontLink\\SystemLink]\r\n'
    printf '"Tahoma"=hex(7):%s\r\n"Tahoma Bold"=hex(7):%s\r\n' "$link" "$link"
} | iconv -f UTF-8 -t UTF-16LE >"$prefix.reg"
wine regedit /S "$prefix.reg"
rm -f "$prefix.reg"
# Font links and the density are read when the server starts afresh.
wineserver -k || true
wineserver -w
