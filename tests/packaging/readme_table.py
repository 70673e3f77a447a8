#!/usr/bin/env python3
"""readme_table.py FLAG_ROWS README README_ZH: the table of restrictions in
each README is calc's own, row for row and cell for cell, as FLAG_ROWS
(flag_rows) prints it: in README position, what the caption says, caption
and weight; in README_ZH, written in Chinese, the same less the English
(flag_rows --chinese)."""
import subprocess
import sys


def readme_rows(path):
    """The first Markdown table whose rows begin with a number: (line, cells) for each row."""
    rows = []
    with open(path, encoding="utf-8") as f:
        for n, line in enumerate(f, 1):
            cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
            if line.startswith("|") and cells[0].isdigit():
                rows.append((n, cells))
            elif rows:
                break
    return rows


def main():
    program, readme, readme_zh = sys.argv[1:]
    failures = 0
    for path, args in ((readme, []), (readme_zh, ["--chinese"])):
        printed = subprocess.run([program, *args], capture_output=True, encoding="utf-8", check=True).stdout
        want = [line.split("\t") for line in printed.splitlines()]
        got = readme_rows(path)
        if len(got) != len(want):
            print(f"{path}: the table has {len(got)} rows, calc's has {len(want)}")
            failures += 1
        for (line, cells), row in zip(got, want):
            if cells != row:
                print(f"{path}({line}): {' | '.join(cells)}, but calc/BindFlags.h says {' | '.join(row)}")
                failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
