#!/usr/bin/env python3
"""completion_test.py COMPLETION CLI: bindcalc-cli's bash completion as a
user meets it: a real interactive bash on a pseudo-terminal, with
bash-completion loaded and COMPLETION (the file the .deb installs) sourced,
bindcalc-cli (CLI) on the PATH, in a folder with a few files. Each case
types a command line and a Tab, and reads what bash shows: the line
completed, or the candidates it lists.
"""
import os
import pty
import re
import select
import shutil
import sys
import tempfile
import time

BASH_COMPLETION = "/usr/share/bash-completion/bash_completion"
PROMPT = "READY> "
MARK = "@@typed-after-the-tab"
CAPTIONS = ["禁止丢", "禁止交易", "禁止存", "禁止修", "禁止出售", "禁止爆出", "丢弃消失", "禁止摆摊"]

# What is typed before the Tab, and the words bash must show after it (the
# line completed, or among the candidates it lists); and those it must not.
CASES = [
    ("bindcalc-cli ", ["encode", "decode", "check", "list", "--help"], []),
    ("bindcalc-cli dec", ["bindcalc-cli decode "], []),
    ("bindcalc-cli decode ", ["-", "items.csv", "items.tsv", "notes.txt", "sub/"], ["--json", "--"]),
    ("bindcalc-cli decode - < it", ["items.csv", "items.tsv"], ["-"]),
    ("bindcalc-cli decode < no", ["bindcalc-cli decode < notes.txt "], []),
    ("bindcalc-cli decode -", ["-", "--json", "--rows", "--column="], []),
    ("bindcalc-cli decode --col", ["bindcalc-cli decode --column="], []),
    ("bindcalc-cli check --encoding=g", ["bindcalc-cli check --encoding=gbk "], []),
    ("bindcalc-cli check --output-encoding ", ["utf-8", "utf-8-bom", "utf-16le", "utf-16be", "gbk"], []),
    ("bindcalc-cli encode ", [str(p) for p in range(1, 9)] + CAPTIONS + ["-", "items.csv"], []),
    ("bindcalc-cli encode 3 禁止", [c for c in CAPTIONS if c.startswith("禁止")], ["丢弃消失"]),
    ("bindcalc-cli encode 丢", ["bindcalc-cli encode 丢弃消失 "], []),
    ("bindcalc-cli list --", ["--json", "--output="], []),
    ("bindcalc-cli decode --out", ["--output=", "--output-encoding="], []),
    ("bindcalc-cli decode -o no", ["bindcalc-cli decode -o notes.txt "], []),
    ("bindcalc-cli -o notes.txt decode --js", ["bindcalc-cli -o notes.txt decode --json "], []),
]


class Bash:
    def __init__(self, env, cwd):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.chdir(cwd)
            os.execvpe("bash", ["bash", "--norc", "--noprofile", "-i"], env)
        self.out = b""

    def read(self, settle=0.15, limit=10.0):
        """What bash shows until it has been quiet for `settle` seconds."""
        got = b""
        deadline = time.monotonic() + limit
        while time.monotonic() < deadline:
            ready, _, _ = select.select([self.fd], [], [], settle)
            if not ready:
                break
            try:
                chunk = os.read(self.fd, 65536)
            except OSError:
                break
            if not chunk:
                break
            got += chunk
        return got.decode("utf-8", "replace")

    def type(self, text):
        os.write(self.fd, text.encode("utf-8"))

    def until(self, found, limit=20.0):
        """What bash shows until found(the words shown so far) holds."""
        seen = ""
        deadline = time.monotonic() + limit
        while not found(shown(seen)) and time.monotonic() < deadline:
            seen += self.read(0.2, 2)
        return shown(seen)

    def until_prompt(self):
        return self.until(lambda words: PROMPT in words)


def shown(raw):
    # The terminal's words: control sequences, CRs and the bell left out.
    return re.sub(r"\x1b\[[0-9;?]*[A-Za-z]|\x1b[=>]|[\r\x07]", "", raw)


def main():
    completion, cli = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    with tempfile.TemporaryDirectory() as tmp:
        bindir = os.path.join(tmp, "bin")
        os.mkdir(bindir)
        shutil.copy(cli, os.path.join(bindir, "bindcalc-cli"))
        work = os.path.join(tmp, "work")
        os.makedirs(os.path.join(work, "sub"))
        for name in ("items.csv", "items.tsv", "notes.txt"):
            open(os.path.join(work, name), "w").close()
        env = {"PATH": bindir + ":/usr/bin:/bin", "HOME": tmp, "TERM": "xterm", "LANG": "C.UTF-8",
               "LC_ALL": "C.UTF-8", "INPUTRC": "/dev/null", "PS1": PROMPT}
        bash = Bash(env, work)
        bash.until_prompt()
        bash.type(f". {BASH_COMPLETION}; . {completion}; bind 'set show-all-if-ambiguous on'; "
                  "bind 'set completion-query-items 0'; bind 'set page-completions off'; "
                  "bind 'set horizontal-scroll-mode on'\r")
        bash.until_prompt()
        failures = []
        for typed, want, unwanted in CASES:
            # Readline takes keys in the order typed, so a mark typed after
            # the Tab is echoed only once the completion has been shown, on a
            # loaded machine too; what came between the line's echo and the
            # mark is what the Tab did.
            bash.type(typed)
            bash.until(lambda words: typed.rstrip() in words)
            bash.type("\t" + MARK)
            after = bash.until(lambda words: MARK in words)
            after = after[:after.find(MARK)] if MARK in after else after
            # A list of candidates, or the line as completed in place.
            words = set(after.split())
            line = after.split("\n")[-1].removeprefix(PROMPT) if "\n" in after else typed + after
            missing = [w for w in want if (line != w if w.startswith("bindcalc-cli ") else w not in words)]
            present = [w for w in unwanted if w in words - set(typed.split())]
            if missing or present:
                failures.append(f"{typed!r} + Tab showed {after!r}: missing {missing}, not wanted {present}")
            bash.type("\x03")  # Ctrl+C: a new, empty line
            bash.until_prompt()
        os.kill(bash.pid, 9)
        os.waitpid(bash.pid, 0)
    for f in failures:
        print("FAIL:", f)
    if failures:
        sys.exit(f"{len(failures)} of {len(CASES)} cases failed")
    print(f"all {len(CASES)} completions as a user gets them")


if __name__ == "__main__":
    main()
