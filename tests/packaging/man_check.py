#!/usr/bin/env python3
"""man_check.py CLI PAGE...: the manual pages as man -l shows them, 80 columns.

PAGE is a built page; one under a zh_CN folder is Chinese. Each must render
without a warning, and then:
- no space stands between two Chinese characters (or their punctuation): in
  Chinese a space is a gap no one wrote; a table's columns are two or more;
- every line fits the 80 columns, a Chinese character taking two (so
  groff broke the Chinese paragraphs, as zh.tmac lets it), but for the
  examples, which show the program's lines as it writes them; no line ends
  in a hyphen that splits a word (QT_QPA_PLAT-FORM);
- the pages of one language give the same heading for the synopsis, and
  all pages the same date in their footers;
- bindcalc(1) in English shows every caption, as the window does (CLI list
  gives them);
- bindcalc-cli(1) gives each line of the program's --version after the
  first, in its language, on a line of its own; and is its --help in the
  page's language, set as a manual page is (cli_page).
"""
import os
import re
import subprocess
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "lib"))
from textcheck import CJK, check, columns, finish  # noqa: E402


def help_examples(cli, env):
    """The --help's lines and, of them, the examples: every line after the
    last heading, without its indent."""
    help_lines = subprocess.run([cli, "--help"], capture_output=True, text=True, check=True, env=env).stdout.split("\n")
    heading_at = [i for i, line in enumerate(help_lines) if re.fullmatch(r"\S.*[:：]", line)]
    examples = [line[2:] for line in help_lines[heading_at[-1] + 1:]]
    while examples and not examples[-1]:
        examples.pop()
    return help_lines, heading_at, examples


def cli_page(cli, page, lines, env):
    """bindcalc-cli(1), as man shows it (lines) and as written, is the
    program's --help (run in env): every heading after the options a
    section of its own (EXIT STATUS), not a subsection of OPTIONS; the
    commands and options in bold in SYNOPSIS, the placeholders in italics;
    no word broken at a line's end with a hyphen (VALUE<TAB>CAPTIONS); the
    examples line for line; SEE ALSO naming bindcalc(1)."""
    help_lines, heading_at, examples = help_examples(cli, env)
    headings = [help_lines[i][:-1] for i in heading_at]
    sections = [line for line in lines if re.match(r"^\S", line)][1:-1]  # without header and footer
    # After the commands and the options, each heading a section, in order.
    want = [h.upper() for h in headings[2:]]
    check([s for s in sections if s in want] == want, f"{page}: sections {sections}, expected {want} among them, in order")
    for line in lines:
        check(not line.rstrip().endswith("\u2010"), f"{page}: a word broken at a line's end: {line.strip()!r}")
    synopsis = page.read_text(encoding="utf-8").split(".SH", 3)[2]
    for command in ("encode", "decode", "list", "check"):
        check(f"\\fB{command}\\fR" in synopsis and f"\\fI{command}" not in synopsis,
              f"{page}: SYNOPSIS does not set {command} in bold")
    for placeholder in ("NAME", "VALUE", "FILE", "OPTION"):
        check(f"\\fI{placeholder}\\fR" in synopsis, f"{page}: SYNOPSIS does not set {placeholder} in italics")
    start = lines.index(headings[-1].upper())
    rendered = [line[7:] for line in lines[start + 1:start + 1 + len(examples)]]
    check([re.sub(r"\s+", " ", line) for line in rendered] == [re.sub(r"\s+", " ", line) for line in examples],
          f"{page}: the examples are not the --help's, line for line: {rendered}")
    check(any("bindcalc(1)" in line for line in lines[lines.index(sections[-1]) + 1:]),
          f"{page}: SEE ALSO does not name bindcalc(1)")


def main():
    cli, pages = sys.argv[1], [Path(p) for p in sys.argv[2:]]
    env = dict(os.environ, LC_ALL="C.UTF-8", MANWIDTH="80", MAN_KEEP_FORMATTING="")
    env.pop("LANGUAGE", None)
    captions = [line.split("\t")[1] for line in
                subprocess.run([cli, "list"], capture_output=True, text=True, check=True, env=env).stdout.splitlines()]
    footers, synopses = set(), {}
    for page in pages:
        chinese = "zh_CN" in page.parts
        r = subprocess.run(["man", "-l", str(page)], capture_output=True, text=True, env=env)
        check(r.returncode == 0 and not r.stderr.strip(), f"man -l {page}: exit {r.returncode}: {r.stderr.strip()}")
        lines = r.stdout.splitlines()
        cli_env = dict(env, LC_ALL="zh_CN.UTF-8") if chinese else env
        verbatim = set(help_examples(cli, cli_env)[2]) if page.name.startswith("bindcalc-cli.1") else set()
        for n, line in enumerate(lines, 1):
            for m in re.finditer(f"(?<=[{CJK}]) (?=[{CJK}])", line):
                check(False, f"{page}, line {n}: a space between two Chinese characters: {line.strip()!r}")
            width = columns(line)
            check(width <= 80 or line.strip() in verbatim, f"{page}, line {n}: {width} columns: {line.strip()!r}")
            check(not re.search(r"\w[\u2010-]$", line), f"{page}, line {n}: a word hyphenated: {line.strip()!r}")
        headings = [line for line in lines if re.match(r"^\S", line)]
        footers.add(re.sub(r"\s{2,}", "|", lines[-1]).split("|")[1] if lines else "")
        synopses.setdefault(chinese, set()).add(headings[2] if len(headings) > 2 else "")
        if page.name.startswith("bindcalc.1") and not chinese:
            for caption in captions:
                check(caption in r.stdout, f"{page}: the caption {caption} is not shown")
        if page.name.startswith("bindcalc-cli.1"):
            version_env = cli_env
            cli_page(cli, page, lines, version_env)
            version = subprocess.run([cli, "--version"], capture_output=True, text=True, check=True, env=version_env)
            shown = [line.strip() for line in lines]
            for line in version.stdout.splitlines()[1:]:
                line = re.sub(r"\((?:C|c)\)", "©", line)
                check(line in shown, f"{page}: {line!r} is not a line of its own")
    check(len(footers) == 1, f"the pages' footers give their dates in {len(footers)} forms: {sorted(footers)}")
    for chinese, names in synopses.items():
        check(len(names) == 1, f"the {'Chinese' if chinese else 'English'} pages name their synopsis {sorted(names)}")
    finish(f"{len(pages)} pages checked")


if __name__ == "__main__":
    main()
