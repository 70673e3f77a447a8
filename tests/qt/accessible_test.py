#!/usr/bin/python3
"""accessible_test.py BINDCALC ACCESSIBLE_NAMES: the real program's window as
a screen reader on Linux reads it, through the accessibility bus (AT-SPI).

Run on a session bus of its own (dbus-run-session, which starts the
accessibility bus on demand): starts an Xvfb of its own (tests/lib/xdisplay.py)
and BINDCALC on it with Qt's AT-SPI bridge on, finds its application on the
bus by process id, and checks the name and role of each of its nine
controls, in tab order, against ACCESSIBLE_NAMES, which prints what the
design says a screen reader must hear (tests/scenarios/AccessibleNamesTable.cpp).
Needs Debian's xvfb, python3-gi, gir1.2-atspi-2.0 and at-spi2-core.
"""
import os
import subprocess
import sys
import time
from pathlib import Path

import gi

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "lib"))
import xdisplay  # noqa: E402

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

# AT-SPI's role for each kind of control the design has.
ROLES = {"checkbox": "check box", "text": "text"}


def designed(tool):
    out = subprocess.run([tool], check=True, capture_output=True, text=True).stdout
    return [tuple(line.split("\t")) for line in out.splitlines()]


def application(pid):
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def controls(node):
    """The check boxes and text fields under node, in the tree's order."""
    found = []
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is None:
            continue
        if child.get_role_name() in ROLES.values():
            found.append(child)
        else:
            found.extend(controls(child))
    return found


def main():
    program, tool = sys.argv[1], sys.argv[2]
    want = designed(tool)
    if len(want) != 9:
        sys.exit(f"accessible_test: the design gives {len(want)} controls, not 9: {want}")
    with xdisplay.Xvfb() as display:
        env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        return check(program, want, env)


def check(program, want, env):
    proc = subprocess.Popen([program], env=env)
    try:
        got = []
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            app = application(proc.pid)
            got = controls(app) if app is not None else []
            if len(got) == len(want):
                break
            time.sleep(0.1)
        else:
            sys.exit(f"accessible_test: no window with {len(want)} controls of process {proc.pid} "
                     f"on the accessibility bus within 20 s (found {len(got)})")
        failures = 0
        print(f"{'control':10} {'role':10} name")
        for (control, kind, name), node in zip(want, got):
            role, heard = node.get_role_name(), node.get_name()
            ok = role == ROLES[kind] and heard == name
            failures += not ok
            print(f"{control:10} {role:10} {heard!r}" + ("" if ok else f"   FAILED: want {ROLES[kind]!r}, {name!r}"))
        print(f"{len(want) - failures} passed, {failures} failed")
        return 1 if failures else 0
    finally:
        proc.terminate()
        proc.wait(10)


if __name__ == "__main__":
    sys.exit(main())
