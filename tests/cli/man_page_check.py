#!/usr/bin/env python3
"""man_page_check.py CLI PAGE LOCALE: bindcalc-cli(1) (the English page, or
the Chinese one under zh_CN), as the build writes it and man -l shows it at
80 columns, is the program's own --help, in the page's language (LOCALE, in
the build's locales, LOCPATH), set as a manual page is:
- every heading of the --help after the options is a section of its own
  (EXIT STATUS), not a subsection of OPTIONS;
- SYNOPSIS sets the commands and options in bold, the placeholders in
  italics;
- no word is broken at a line's end with a hyphen (VALUE<TAB>CAPTIONS);
- EXAMPLES shows the --help's examples line for line;
- SEE ALSO names bindcalc(1).
"""
import os
import re
import subprocess
import sys

failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what)


def main():
    cli, page, locale = sys.argv[1:4]
    env = dict(os.environ, LC_ALL=locale)
    env.pop("LANGUAGE", None)
    help_text = subprocess.run([cli, "--help"], capture_output=True, text=True, check=True, env=env).stdout
    help_lines = help_text.split("\n")
    heading_at = [i for i, line in enumerate(help_lines) if re.fullmatch(r"\S.*[:：]", line)]
    headings = [help_lines[i][:-1] for i in heading_at]
    shown = subprocess.run(["man", "-l", page], capture_output=True, text=True, check=True,
                           env=dict(env, MANWIDTH="80", LC_ALL="C.UTF-8")).stdout
    lines = shown.split("\n")
    sections = [line for line in lines if re.match(r"^\S", line)][1:-1]  # without header and footer
    # The headings after the commands and the options, each a section, in
    # order, the examples too.
    want = [h.upper() for h in headings[2:]]
    got = [s for s in sections if s in want]
    check(got == want, f"{page}: sections {sections}, expected {want} among them, in order")
    for line in lines:
        check(not line.rstrip().endswith("\u2010"), f"{page}: a word broken at a line's end: {line.strip()!r}")
    with open(page, encoding="utf-8") as f:
        source = f.read()
    synopsis = source.split(".SH", 3)[2]
    for command in ("encode", "decode", "list", "check"):
        check(f"\\fB{command}\\fR" in synopsis and f"\\fI{command}" not in synopsis,
              f"{page}: SYNOPSIS does not set {command} in bold")
    for placeholder in ("NAME", "VALUE", "FILE", "OPTION"):
        check(f"\\fI{placeholder}\\fR" in synopsis, f"{page}: SYNOPSIS does not set {placeholder} in italics")
    examples = [line[2:] for line in help_lines[heading_at[-1] + 1:]]
    while examples and not examples[-1]:
        examples.pop()
    start = lines.index(headings[-1].upper())
    rendered = [line[7:] for line in lines[start + 1:start + 1 + len(examples)]]
    check([re.sub(r"\s+", " ", l) for l in rendered] == [re.sub(r"\s+", " ", l) for l in examples],
          f"{page}: the examples are not the --help's, line for line: {rendered}")
    see_also = lines[next(i for i, line in enumerate(lines) if line == sections[-1]) + 1:]
    check(any("bindcalc(1)" in line for line in see_also), f"{page}: SEE ALSO does not name bindcalc(1)")
    if failures:
        sys.exit(f"{len(failures)} failures")
    print(f"{page}: the --help's {len(headings)} headings, its synopsis and examples set as sections and lines")


if __name__ == "__main__":
    main()
