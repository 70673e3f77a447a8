#!/usr/bin/env python3
"""look_alikes.py LOOKALIKES_H CLI: calc/LookAlikes.h lists exactly the
characters that Unicode's NFKC (Python's unicodedata) turns into characters
of the captions CLI list prints, each with the one it becomes."""
import re
import subprocess
import sys
import unicodedata


def main():
    header, cli = sys.argv[1], sys.argv[2]
    listed = subprocess.run([cli, "list"], capture_output=True, text=True, check=True).stdout
    chars = {c for line in listed.splitlines() for c in line.split("\t")[1]}
    want, problems = {}, []
    for cp in range(0x110000):
        c = chr(cp)
        if c in chars:
            continue
        nfkc = unicodedata.normalize("NFKC", c)
        if nfkc != c and all(x in chars for x in nfkc):
            if len(nfkc) != 1:
                problems.append(f"U+{cp:04X} becomes {len(nfkc)} characters ({nfkc}): LookAlikes.h maps one to one")
            want[cp] = ord(nfkc[0])
    with open(header, encoding="utf-8") as f:
        have = {int(a, 16): int(b, 16) for a, b in re.findall(r"\{0x([0-9A-Fa-f]+), 0x([0-9A-Fa-f]+)\}", f.read())}
    for cp in sorted(want.keys() - have.keys()):
        problems.append(f"missing: {{0x{cp:X}, 0x{want[cp]:X}}},  // {unicodedata.name(chr(cp))}: {chr(want[cp])}")
    for cp in sorted(have.keys() - want.keys()):
        problems.append(f"not a look-alike (Unicode {unicodedata.unidata_version}): {{0x{cp:X}, 0x{have[cp]:X}}}")
    for cp in sorted(want.keys() & have.keys()):
        if want[cp] != have[cp]:
            problems.append(f"U+{cp:04X} becomes U+{want[cp]:04X}, not U+{have[cp]:04X}")
    for p in problems:
        print(f"{header}: {p}")
    if problems:
        sys.exit(1)
    print(f"{len(have)} look-alikes of {len(chars)} caption characters, as Unicode {unicodedata.unidata_version} has them")


if __name__ == "__main__":
    main()
