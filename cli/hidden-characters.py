#!/usr/bin/env python3
"""hidden-characters.py OUT: writes the table of characters bindcalc-cli
escapes where it quotes what a user typed or a file held, from Python's
unicodedata (the Unicode version of the Python that builds): every
character that shows as something else or as nothing, each with its kind:
- Space: a space other than U+0020 (Unicode's Zs, Zl and Zp): it looks like
  one, or like none;
- Invisible: format characters (Cf) and the others Unicode ignores by
  default (variation selectors, fillers, the combining grapheme joiner...);
- Control: DEL and the C1 controls (U+0080-U+009F, among them the 8-bit
  CSI), which a terminal may act on;
- Reordering: the bidirectional controls, which reorder the text around
  them (U+202E turns what follows back to front).
The C0 controls are no part of it: the quoting escapes every byte below 0x20.
"""
import sys
import unicodedata

REORDERING = ["ARABIC LETTER MARK", "LEFT-TO-RIGHT MARK", "RIGHT-TO-LEFT MARK", "LEFT-TO-RIGHT EMBEDDING",
              "RIGHT-TO-LEFT EMBEDDING", "POP DIRECTIONAL FORMATTING", "LEFT-TO-RIGHT OVERRIDE",
              "RIGHT-TO-LEFT OVERRIDE", "LEFT-TO-RIGHT ISOLATE", "RIGHT-TO-LEFT ISOLATE", "FIRST STRONG ISOLATE",
              "POP DIRECTIONAL ISOLATE"]
# Default ignorable, though not Cf: Unicode's DerivedCoreProperties, which
# unicodedata does not give, lists them.
IGNORED = ["COMBINING GRAPHEME JOINER", "HANGUL CHOSEONG FILLER", "HANGUL JUNGSEONG FILLER",
           "KHMER VOWEL INHERENT AQ", "KHMER VOWEL INHERENT AA", "HANGUL FILLER", "HALFWIDTH HANGUL FILLER"]
IGNORED_RANGES = [(0x180B, 0x180F), (0xFE00, 0xFE0F), (0xE0100, 0xE01EF)]  # variation selectors


def kind(c, reordering, ignored):
    if c in reordering:
        return "Reordering"
    category = unicodedata.category(chr(c))
    if (category == "Zs" and c != 0x20) or category in ("Zl", "Zp"):
        return "Space"
    if category == "Cc":
        return "Control" if c >= 0x7F else None
    if category == "Cf" or c in ignored or any(a <= c <= b for a, b in IGNORED_RANGES):
        return "Invisible"
    return None


def main():
    reordering = {ord(unicodedata.lookup(n)) for n in REORDERING}
    ignored = {ord(unicodedata.lookup(n)) for n in IGNORED}
    ranges = []
    for c in range(0x110000):
        k = kind(c, reordering, ignored)
        if k is None:
            continue
        if ranges and ranges[-1][1] == c - 1 and ranges[-1][2] == k:
            ranges[-1][1] = c
        else:
            ranges.append([c, c, k])
    with open(sys.argv[1], "w", encoding="ascii") as f:
        f.write(f"// Made by cli/hidden-characters.py from Unicode {unicodedata.unidata_version}: do not edit.\n")
        f.write("constexpr HiddenRange HiddenCharacters[] = {\n")
        for first, last, k in ranges:
            f.write(f"    {{0x{first:X}, 0x{last:X}, Hidden::{k}}},\n")
        f.write("};\n")


if __name__ == "__main__":
    main()
