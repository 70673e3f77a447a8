#!/usr/bin/env python3
"""bindcalc-cli on a terminal, as someone typing at it sees it. Run as

    console_test.py EXE LOCALES [-- RUNNER...]

With RUNNER (wine, or the tests' wine-run.sh) EXE is the Windows program,
run in Wine's real console on a pseudo-terminal; without, EXE runs natively
on a pseudo-terminal.

- Typing: `decode -` is sent one line at a time, and each answer must show
  before the next line is typed; an error for a line comes between the
  answers for the lines around it, also when several lines are pasted at once.
- Windows only, whatever the console's code page: the captions must arrive
  intact. `chcp` sets the code page first; a program that wrote UTF-8 bytes
  to a console set to 936 (GBK) or 437 would show them as other characters,
  so only wide console output passes.
- Windows only, in Chinese (LANG=zh_CN.UTF-8, from the locales made in the
  folder LOCALES): a message in Chinese where the console's code page has
  the characters (936, 65001), in English where it has not (437), never as
  question marks.
- Windows only, to a file and a pipe, as cmd's own tools read them: under
  code page 936 the file is GBK, which `type` shows right, as `more` shows
  a pipe; under 437, which has no Chinese, the file is UTF-8, and no caption
  is a question mark. A Chinese message to a file is GBK too.
"""
import os
import pty
import re
import select
import signal
import sys
import termios
import time

CAPTIONS = ["禁止丢", "禁止交易", "禁止存", "禁止修", "禁止出售", "禁止爆出", "丢弃消失", "禁止摆摊"]
WEIGHTS = [1, 2, 4, 8, 16, 32, 64, 256]
WAIT = 20  # seconds an answer may take to show, Wine's start-up included


def shown(raw):
    """What the terminal shows: without control sequences, CRs, and with the
    spaces the console lays tabs out with made one space."""
    text = re.sub(r"\x1b\[[0-9;?]*[A-Za-z]", "", raw.decode("utf-8", "replace")).replace("\r", "")
    return re.sub(r"[ \t]+", " ", text)


def run_in_pty(argv, env=None):
    pid, fd = pty.fork()
    if pid == 0:
        os.execvpe(argv[0], argv, env if env is not None else os.environ)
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


class Typist:
    """A program on a pseudo-terminal, and what it has shown so far."""

    def __init__(self, argv):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.execvp(argv[0], argv)
        self.raw = b""
        self.closed = False

    def wait_for_console(self):
        """Wine's console reads the terminal raw once it is set up; what is
        typed before then the terminal itself would take as a line."""
        deadline = time.monotonic() + WAIT
        while termios.tcgetattr(self.fd)[3] & termios.ECHO and time.monotonic() < deadline:
            time.sleep(0.05)

    def type(self, text):
        os.write(self.fd, text.encode("utf-8"))

    def wait_for(self, wanted, start):
        """Waits until `wanted` shows after offset `start` of the shown text;
        its offset, or None once WAIT seconds have gone by."""
        deadline = time.monotonic() + WAIT
        while True:
            at = shown(self.raw).find(wanted, start)
            if at >= 0:
                return at
            left = deadline - time.monotonic()
            if left <= 0 or self.closed:
                return None
            ready, _, _ = select.select([self.fd], [], [], left)
            if ready:
                try:
                    chunk = os.read(self.fd, 4096)
                except OSError:
                    chunk = b""
                self.closed = not chunk
                self.raw += chunk

    def end(self, eof):
        """Ends the input with `eof` typed, or ends the program if None; the
        exit code, or None if it had to be ended."""
        if eof is not None:
            self.type(eof)
            deadline = time.monotonic() + WAIT
            while time.monotonic() < deadline:
                pid, status = os.waitpid(self.pid, os.WNOHANG)
                if pid:
                    os.close(self.fd)
                    return os.waitstatus_to_exitcode(status)
                time.sleep(0.05)
        os.kill(self.pid, signal.SIGKILL)
        os.waitpid(self.pid, 0)
        os.close(self.fd)
        return None


# What is typed into each command reading standard input, and what must show
# after each line, before the next is typed: every one answers a line as it
# comes. (Each session meets a bad line, so each ends with exit code 1.)
TYPED = [
    (["decode", "-"], [
        ("3\r", ["3 禁止丢,禁止交易\n"]),
        ("x\r", ['line 2: "x" is not a binding value']),
        ("290\r", ["290 禁止交易,禁止爆出,禁止摆摊\n"]),
        # Pasted: one read brings all three lines.
        ("256\rabc\r3\r", ["256 禁止摆摊\n", 'line 5: "abc" is not a binding value', "3 禁止丢,禁止交易\n"]),
    ]),
    (["encode", "-"], [
        ("1 2\r", ["3\n"]),
        ("x\r", ['line 2: "x" names no restriction']),
    ]),
    (["decode", "--column=1", "-"], [
        ("3\r", ["3,禁止丢|禁止交易\n"]),
        ("200\r", ['row 2, column 1: "200" is not a binding value']),
    ]),
]


def typed_session(argv, command, steps, eof, console):
    """One command of TYPED, typed into: its failure, or None."""
    t = Typist(argv + command)
    if console:
        t.wait_for_console()
    at = 0
    for typed, answers in steps:
        t.type(typed)
        for answer in answers:
            found = t.wait_for(answer, at)
            if found is None:
                t.end(None)
                return f"after typing {typed!r}, {answer!r} did not show (shown: {shown(t.raw)[at:]!r})"
            at = found + len(answer)
    code = t.end(eof)
    if eof is not None and code != 1:
        return f"exit code {code} after the end of input, want 1"
    return None


def typing(argv, eof, console):
    """Each command of TYPED answering each line as it is typed. Returns the failures."""
    failures = []
    for command, steps in TYPED:
        failure = typed_session(argv, command, steps, eof, console)
        if failure:
            failures.append(f"{' '.join(command)}: {failure}")
    return failures


def code_pages(runner, exe):
    failures = []
    windows_exe = "Z:" + os.path.abspath(exe).replace("/", "\\")
    for codepage in (936, 437, 65001):
        code, out = run_in_pty(runner + ["cmd", "/c", f"chcp {codepage} >nul & {windows_exe} list"])
        rows = [line.strip().split(" ") for line in shown(out).splitlines() if line.strip()]
        want = [[str(i + 1), c, str(w)] for i, (c, w) in enumerate(zip(CAPTIONS, WEIGHTS))]
        if code != 0 or rows != want:
            failures.append(f"code page {codepage}: exit {code}, console showed {rows!r}, want {want!r}")
        else:
            print(f"code page {codepage}: the eight captions arrive intact")
    return failures


def languages(runner, exe, locales):
    failures = []
    windows_exe = "Z:" + os.path.abspath(exe).replace("/", "\\")
    env = {k: v for k, v in os.environ.items() if k not in ("LC_ALL", "LANGUAGE", "LC_MESSAGES")}
    env.update(LANG="zh_CN.UTF-8", LOCPATH=locales)
    for codepage, want in ((936, '不带参数，但收到了 "x"'), (65001, '不带参数，但收到了 "x"'),
                           (437, 'takes no argument, but got "x"')):
        code, out = run_in_pty(runner + ["cmd", "/c", f"chcp {codepage} >nul & {windows_exe} list x"], env)
        text = shown(out)
        if code != 2 or want not in text or "?" in text:
            failures.append(f"Chinese display language, code page {codepage}: exit {code}, console showed {text!r}, want {want!r}")
        else:
            print(f"Chinese display language, code page {codepage}: {want}")
    return failures


def redirected(runner, exe, locales):
    failures = []
    folder = os.path.dirname(os.path.abspath(exe))
    windows_exe = "Z:" + os.path.abspath(exe).replace("/", "\\")
    rows = [f"{i + 1}\t{c}\t{w}" for i, (c, w) in enumerate(zip(CAPTIONS, WEIGHTS))]
    want_shown = [" ".join(r.split("\t")) for r in rows] + [" ".join(r.split("\t")) for r in rows if r[0] in "268"]
    for codepage, encoding in ((936, "gb18030"), (437, "utf-8")):
        name = f"list-{codepage}.txt"
        path = os.path.join(folder, name)
        code, out = run_in_pty(runner + ["cmd", "/c", f"cd /d {windows_exe.rsplit(chr(92), 1)[0]} & chcp {codepage} >nul & "
                                          f"{windows_exe} list > {name} & type {name} & {windows_exe} decode 290 | more"])
        with open(path, "rb") as f:
            data = f.read()
        os.remove(path)
        lines = [line.strip() for line in shown(out).splitlines() if line.strip()]
        if code != 0 or b"?" in data or data.decode(encoding, "replace") != "\r\n".join(rows) + "\r\n":
            failures.append(f"code page {codepage}: exit {code}, the file holds {data!r}, want the table in {encoding}")
        elif codepage == 936 and lines != want_shown:
            failures.append(f"code page 936: type and more showed {lines!r}, want {want_shown!r}")
        else:
            print(f"code page {codepage}: a file and a pipe get {encoding}" + (", which type and more show right" if codepage == 936 else ""))
    env = {k: v for k, v in os.environ.items() if k not in ("LC_ALL", "LANGUAGE", "LC_MESSAGES")}
    env.update(LANG="zh_CN.UTF-8", LOCPATH=locales)
    path = os.path.join(folder, "message-936.txt")
    code, out = run_in_pty(runner + ["cmd", "/c", f"cd /d {windows_exe.rsplit(chr(92), 1)[0]} & chcp 936 >nul & "
                                      f"{windows_exe} list x 2> message-936.txt"], env)
    with open(path, "rb") as f:
        data = f.read()
    os.remove(path)
    want = '不带参数，但收到了 "x"'
    if code != 2 or want not in data.decode("gb18030", "replace"):
        failures.append(f"Chinese, code page 936: exit {code}, the message in the file is {data!r}, want {want!r} in GBK")
    else:
        print("Chinese, code page 936: a message to a file is Chinese in GBK")
    return failures


def main():
    exe, locales = sys.argv[1], sys.argv[2]
    runner = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    failures = []
    if runner:
        failures += code_pages(runner, exe)
        failures += languages(runner, exe, locales)
        failures += redirected(runner, exe, locales)
        # Wine's console on a terminal does not pass Ctrl+Z on as a character,
        # so the program is ended once it has answered.
        failures += typing(runner + [exe], None, console=True)
    else:
        failures += typing([exe], "\x04", console=False)  # Ctrl+D: the end of input
    if not failures:
        print("decode -: each answer showed before the next line was typed, errors in their place")
    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
