# shellcheck shell=bash
# Sourced: a private X server for what needs one (the Windows tests under
# Wine, the benchmarks, the screenshots). No window manager runs on it.

# xvfb_start DIR: starts Xvfb on a display number it picks itself, exports
# DISPLAY and sets xvfb_pid. -displayfd writes the number (to DIR/display)
# once the server accepts connections, so there is no guessing and no race
# with another run; the server's log is DIR/xvfb.log. Returns 1, having said
# why, if the server is missing or gives no number within 10 s.
xvfb_start() {
    local dir=$1 me=${0##*/} _
    if ! command -v Xvfb >/dev/null; then
        echo "$me: Xvfb is missing (Debian package xvfb)" >&2
        return 1
    fi
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$dir/display" >"$dir/xvfb.log" 2>&1 </dev/null &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [ -s "$dir/display" ] && break
        if ! kill -0 "$xvfb_pid" 2>/dev/null; then
            cat "$dir/xvfb.log" >&2
            echo "$me: Xvfb did not start" >&2
            return 1
        fi
        sleep 0.1
    done
    [ -s "$dir/display" ] || { echo "$me: Xvfb gave no display number within 10 s" >&2; return 1; }
    DISPLAY=":$(head -n1 "$dir/display")"
    export DISPLAY
}

# xvfb_stop PID: ends the server (started by this shell or an earlier one)
# and waits up to 5 s for it to go.
xvfb_stop() {
    local _
    kill "$1" 2>/dev/null || return 0
    for _ in $(seq 50); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.1; done
}
