#!/usr/bin/env python3
"""bindcalc-cli-h2m.py PROGRAM [STATIC.h2m]: writes to standard output the
include file help2man reads beside bindcalc-cli's --help (help2man
--include), in the language of the locale it runs in (LC_ALL, as for
help2man): STATIC.h2m's sections, then what help2man does not make as it
should, from the program's own --help, so that the page says what the
program does:

- SYNOPSIS, from the usage lines: the program, its commands and options in
  bold, what the user puts in their place (VALUE, FILE) in italics, [ ] and
  ... as they are (help2man sets all but the program's name in italics);
- the start of DESCRIPTION: no hyphenation, so that no option, file name or
  VALUE<TAB>CAPTIONS is broken at a line's end, and lines left-aligned, so
  that a line before a long JSON example is not stretched across the page
  (groff 1.23 goes back to the adjustment AD names at every tagged
  paragraph, 1.22 keeps the .ad in force);
- EXAMPLES, from the Examples section, line for line as the terminal shows
  them (help2man-usage.sh leaves that section out of what help2man reads);
- SEE ALSO: bindcalc(1).

Each section under its name in help2man's own catalog for the locale
(gettext -d help2man), so that help2man files it where it files its own.
"""
import re
import subprocess
import sys


def section(name):
    return subprocess.run(["gettext", "-d", "help2man", name], capture_output=True, text=True, check=True).stdout


def roff(text):
    """Text as troff prints it: backslashes and hyphens escaped, a leading
    dot or quote kept from being read as a request."""
    text = text.replace("\\", "\\e").replace("-", "\\-")
    return "\\&" + text


def synopsis_word(word):
    """One word of a usage line: a command or an option in bold, a
    placeholder in italics, brackets and ellipses as they are."""
    out = ""
    for part in re.split(r"(\[|\]|\.\.\.|\|)", word):
        if not part:
            continue
        if part in ("[", "]", "...", "|"):
            out += part
        elif re.fullmatch(r"[A-Z][A-Z_]*", part):
            out += "\\fI" + part + "\\fR"
        else:
            out += "\\fB" + part.replace("-", "\\-") + "\\fR"
    return out


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    help_text = subprocess.run([sys.argv[1], "--help"], capture_output=True, text=True, check=True).stdout
    lines = help_text.split("\n")
    out = []
    if len(sys.argv) == 3:
        with open(sys.argv[2], encoding="utf-8") as f:
            out.append(f.read().rstrip("\n"))

    # The usage lines: the first, then each that goes on from it, up to the
    # first blank or unindented line; each after its first colon.
    usage = [lines[0]]
    for line in lines[1:]:
        if not line.startswith((" ", "\u3000")):
            break
        usage.append(line)
    out.append(f"[{section('SYNOPSIS')}]")
    for i, line in enumerate(usage):
        words = re.split(r"[:\uff1a]", line, maxsplit=1)[1].split()
        if i:
            out.append(".br")
        out.append(" ".join(synopsis_word(w) for w in words))

    out.append(f"[{section('DESCRIPTION')}]")
    out += [".nh", ".ds AD l", ".ad l"]

    # The Examples section: from its heading to the end, each line without
    # the two spaces that indent it in the terminal.
    heading = next(i for i, line in enumerate(lines) if re.fullmatch(r"\S.*[:\uff1a]", line) and
                   all(not l.strip() or l.startswith("  ") for l in lines[i + 1:]))
    examples = [line[2:] for line in lines[heading + 1:]]
    while examples and not examples[-1]:
        examples.pop()
    out.append(f"[{section('EXAMPLES')}]")
    out.append(".nf")
    out += [roff(line) for line in examples]
    out.append(".fi")

    out.append(f"[{section('SEE ALSO')}]")
    out.append(".BR bindcalc (1)")
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
