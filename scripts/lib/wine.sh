# shellcheck shell=bash
# Sourced: how every Wine run of ours is set up: its environment and its one
# wineserver. The prefix itself is made by scripts/wine-prefix.sh.

# mscoree and mshtml off: no .NET or HTML engine installers at boot.
wine_dll_overrides='mscoree,mshtml='

# wine_env PREFIX: exports the environment for running programs in PREFIX
# on this shell's DISPLAY.
wine_env() {
    export WINEPREFIX=$1
    export WINEDEBUG=-all  # logs of tests and benchmarks stay readable
    export WINEDLLOVERRIDES=$wine_dll_overrides
    unset WAYLAND_DISPLAY  # Wine's X11 driver, on the Xvfb display
}

# wine_keep_server: one wineserver for the whole run (-p: until
# wine_end_server), so no program pays for a server start or races one
# that is ending (a start right after a fresh server fails now and then),
# and Wine's service processes started now, with no output to inherit:
# started by a caller's command instead, they would keep its pipes open for
# as long as the server lives.
wine_keep_server() {
    wineserver -p </dev/null >/dev/null 2>&1
    wine cmd /c exit </dev/null >/dev/null 2>&1
}

# wine_end_server: ends the prefix's wineserver, and with it every program
# still running there, and waits for it.
wine_end_server() {
    wineserver -k 2>/dev/null
    wineserver -w 2>/dev/null
    return 0
}
