#!/usr/bin/env python3
"""bindcalc-cli.exe writing to a real console under Wine, whatever its code
page: the captions must arrive intact. Run as

    console_test.py EXE -- RUNNER...

where RUNNER runs a Windows program (wine, or the tests' wine-run.sh). The
console is Wine's, on a pseudo-terminal; `chcp` sets its code page first. A
program that wrote UTF-8 bytes to a console set to 936 (GBK) or 437 would
show them as other characters, so only wide console output passes.
"""
import os
import pty
import re
import sys

CAPTIONS = ["禁止丢", "禁止交易", "禁止存", "禁止修", "禁止出售", "禁止爆出", "丢弃消失", "禁止摆摊"]
WEIGHTS = [1, 2, 4, 8, 16, 32, 64, 256]


def run_in_pty(argv):
    pid, fd = pty.fork()
    if pid == 0:
        os.execvp(argv[0], argv)
    out = b""
    while True:
        try:
            chunk = os.read(fd, 4096)
        except OSError:  # the child closed the terminal
            break
        if not chunk:
            break
        out += chunk
    _, status = os.waitpid(pid, 0)
    return os.waitstatus_to_exitcode(status), out


def main():
    split = sys.argv.index("--")
    exe, runner = sys.argv[1], sys.argv[split + 1:]
    windows_exe = "Z:" + os.path.abspath(exe).replace("/", "\\")
    failures = 0
    for codepage in (936, 437, 65001):
        code, out = run_in_pty(runner + ["cmd", "/c", f"chcp {codepage} >nul & {windows_exe} list"])
        # The terminal shows what the console drew: drop its control sequences
        # and the spaces it lays tabs out with.
        text = re.sub(r"\x1b\[[0-9;?]*[A-Za-z]", "", out.decode("utf-8", "replace")).replace("\r", "")
        rows = [re.split(r"\s+", line.strip()) for line in text.splitlines() if line.strip()]
        want = [[str(i + 1), c, str(w)] for i, (c, w) in enumerate(zip(CAPTIONS, WEIGHTS))]
        if code != 0 or rows != want:
            failures += 1
            print(f"code page {codepage}: exit {code}, console showed {rows!r}, want {want!r}")
        else:
            print(f"code page {codepage}: the eight captions arrive intact")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
