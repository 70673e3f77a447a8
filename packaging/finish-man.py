#!/usr/bin/env python3
"""finish-man.py IN OUT [--date DATE] [--chinese] [--rows-of PROGRAM] [--copyright-of PROGRAM]

Makes a manual page read as it should in any language, from the one we write
(bindcalc.1) or the one help2man writes from bindcalc-cli's --help:

- troff joins the lines of a paragraph with a space, which in Chinese is a
  gap no one wrote: a line break between two Chinese characters (or their
  full-width punctuation) is taken out, so that "每读到一行就" and "立即写出"
  read "每读到一行就立即写出"; so is one after or before Chinese
  punctuation ("文件。" and "Qt 的"). A break between a Chinese character
  and a Latin word keeps its space, as the text has one there:
  "写出 VALUE".
- no word is hyphenated at a line's end: the pages are full of names that
  are typed as they stand, QT_QPA_PLATFORM or POSITION<TAB>CAPTION<TAB>WEIGHT,
  which a hyphen would make into something else. groff 1.23 goes back to
  the hyphenation named by HY at every paragraph, 1.22 keeps the .nh.
- --date: the footer's date, the one every page of the release states
  (help2man writes its own, the month in the locale's words).
- --chinese: the page loads groff's zh.tmac (in groff-base, which man-db
  needs), which lets a line break between two Chinese characters: man-db
  does not load it for a page under man/zh_CN, and without it a paragraph
  of Chinese is one unbreakable word. And lines are left-aligned, not
  justified: Chinese has few spaces for troff to stretch. mandoc -Tlint
  calls the .mso an error: mandoc runs no .mso on principle, and breaks no
  Chinese line with or without it, so its readers get the same page either
  way; Debian's man is man-db with groff, which reads it.
- --rows-of: the page's one table (.TS to .TE) gets PROGRAM's lines as its
  rows, after the rows the page has (its heading), with --chinese those of
  PROGRAM --chinese: flag_rows, which prints calc's table of restrictions.
- --copyright-of: the copyright section holds PROGRAM --version's own lines
  after the first, in the program's language, a line each (help2man runs
  them into one line, and knows a copyright line only by the English word).
- a subsection heading keeps the full-width colon its Chinese text has
  (help2man-usage.sh gave help2man an ASCII one to find it by).
"""
import argparse
import re
import subprocess

# Chinese characters and the punctuation written with them: CJK radicals and
# symbols (。、「」 are U+3000-303F), unified and compatibility ideographs,
# and the full-width forms (：；（），are U+FF00-FFEF); “” are U+201C-201D.
PUNCT = "\u201c\u201d\u3000-\u303f\ufe30-\ufe4f\uff00-\uffef"
CJK = "\u2e80-\u9fff\uf900-\ufaff\U00020000-\U0003ffff" + PUNCT


def is_text(line):
    return not line.startswith((".", "'"))


def join_cjk(lines):
    out = []
    for line in lines:
        if out and is_text(line) and is_text(out[-1]) and (
                re.search(f"[{CJK}]$", out[-1]) and re.match(f"[{CJK}]", line) or
                re.search(f"[{PUNCT}]$", out[-1]) or re.match(f"[{PUNCT}]", line)):
            out[-1] += line
        else:
            out.append(line)
    return out


def roff_text(line):
    line = re.sub(r"\((?:C|c)\)", r"\\(co", line.replace("\\", "\\e").replace("-", "\\-"))
    return "\\&" + line if line.startswith((".", "'")) else line


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("source")
    parser.add_argument("output")
    parser.add_argument("--date")
    parser.add_argument("--chinese", action="store_true")
    parser.add_argument("--rows-of")
    parser.add_argument("--copyright-of")
    args = parser.parse_args()
    with open(args.source, encoding="utf-8") as f:
        lines = f.read().splitlines()

    th = [i for i, line in enumerate(lines) if line.startswith(".TH ")]
    if len(th) != 1:
        raise SystemExit(f"{args.source}: {len(th)} .TH lines, not one")
    if args.date:
        fields = re.findall(r'"[^"]*"|\S+', lines[th[0]])
        if len(fields) < 4:
            raise SystemExit(f"{args.source}: the .TH line has no date: {lines[th[0]]}")
        fields[3] = f'"{args.date}"'
        lines[th[0]] = " ".join(fields)
    lines[th[0] + 1:th[0] + 1] = [".nr HY 0", ".nh"]
    if args.chinese:
        # Left-aligned: Chinese has no spaces to stretch. groff 1.23 goes
        # back to the adjustment named by AD at every tagged paragraph, 1.22
        # keeps the .ad in force.
        lines[th[0] + 1:th[0] + 1] = [".mso zh.tmac", ".ds AD l", ".ad l"]

    if args.rows_of:
        command = [args.rows_of] + (["--chinese"] if args.chinese else [])
        rows = subprocess.run(command, capture_output=True, encoding="utf-8", check=True).stdout
        end = [i for i, line in enumerate(lines) if line == ".TE"]
        if len(end) != 1:
            raise SystemExit(f"{args.source}: {len(end)} tables (.TE lines), not one, for the rows of {args.rows_of}")
        lines[end[0]:end[0]] = [roff_text(row) for row in rows.splitlines()]

    if args.copyright_of:
        version = subprocess.run([args.copyright_of, "--version"], capture_output=True, text=True, check=True).stdout
        own = [roff_text(line) for line in version.splitlines()[1:] if line]
        start = [i for i, line in enumerate(lines) if line.startswith("Copyright \\(co")]
        if len(start) != 1 or not lines[start[0] - 1].startswith(".SH "):
            raise SystemExit(f"{args.source}: no copyright section that begins with its copyright line")
        end = next((i for i in range(start[0], len(lines)) if lines[i].startswith(".SH ")), len(lines))
        lines[start[0]:end] = "\n.br\n".join(own).split("\n")

    lines = [re.sub(f'^(\\.SS "[^"]*[{CJK}][^"]*):"$', "\\1：\"", line) for line in join_cjk(lines)]
    with open(args.output, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
