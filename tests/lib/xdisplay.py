"""A private X server and the Wine set-up of scripts/lib/wine.sh, for the
Python tests (the shell's share scripts/lib/display.sh and wine.sh).

As a program, `xdisplay.py -- COMMAND...` runs COMMAND on a private X server
and exits with its exit code.

    with xdisplay.Xvfb() as display:
        env = xdisplay.wine_env(prefix, display)
        ...
        xdisplay.wine_keep_server(env)
"""
import contextlib
import os
import subprocess
from pathlib import Path

_WINE_SH = Path(__file__).resolve().parents[2] / "scripts/lib/wine.sh"
_QUIET = dict(stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


@contextlib.contextmanager
def Xvfb():
    """Xvfb on a display number it picks itself, with no window manager;
    yields DISPLAY's value (":N") once the server accepts connections."""
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                              pass_fds=[write], **_QUIET)
    os.close(write)
    try:
        with os.fdopen(read) as numbers:
            number = numbers.readline().strip()
        if not number:
            raise SystemExit(f"Xvfb gave no display number (it exited with {server.wait()})")
        yield ":" + number
    finally:
        server.terminate()
        server.wait()


def _wine_sh(command, env, *args, **run):
    """Runs command in bash with wine.sh sourced and args as $1...; its output."""
    return subprocess.run(["bash", "-c", f'. "$0" && {command}', str(_WINE_SH), *args], env=env, check=True,
                          **run).stdout


def wine_env(prefix, display):
    """os.environ with wine.sh's wine_env PREFIX applied, on display."""
    out = _wine_sh('wine_env "$1" && env -0', dict(os.environ, DISPLAY=display), str(prefix), capture_output=True)
    return dict(item.split("=", 1) for item in out.decode().split("\0") if item)


def wine_keep_server(env):
    """One wineserver for the whole run, until wine_end_server."""
    _wine_sh("wine_keep_server", env, **_QUIET)


def wine_end_server(env):
    """Ends the prefix's wineserver, and every program still running there."""
    _wine_sh("wine_end_server", env, **_QUIET)


if __name__ == "__main__":
    import sys
    if len(sys.argv) < 3 or sys.argv[1] != "--":
        raise SystemExit("usage: xdisplay.py -- COMMAND...")
    with Xvfb() as display:
        sys.exit(subprocess.run(sys.argv[2:], env=dict(os.environ, DISPLAY=display)).returncode)
