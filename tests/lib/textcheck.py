"""What the checks of written texts share: Chinese characters and the
punctuation written with them, the columns a line takes on a terminal or in
Notepad (a Chinese character two), and a list of the failures found."""
import sys
import unicodedata

# CJK radicals and symbols (。、「」), unified and compatibility ideographs,
# the full-width forms (：；（），), and “”.
CJK = "\u2e80-\u9fff\uf900-\ufaff\uff00-\uffef\u201c\u201d"

failures = []


def columns(line):
    return sum(2 if unicodedata.east_asian_width(c) in "WF" else 1 for c in line)


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what, flush=True)
    return ok


def finish(passed):
    """Ends the check: with the failures' count, or by printing passed."""
    if failures:
        sys.exit(f"{len(failures)} failures")
    print(passed)
