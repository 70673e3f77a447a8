#!/usr/bin/env python3
"""Turns a gettext .mo file into the catalog bindcalc-cli.exe holds in its
resources (read by cli/Messages.cpp):

    catalog.py IN.mo OUT

u32 N, then N pairs (u32 FNV-1a hash of the English, u32 offset of its
translation), then the translations, each NUL-terminated UTF-8; all
little-endian. The .mo's header entry (the empty English) is left out. Two
English texts with one hash are refused, naming both.
"""
import struct
import sys


def fnv1a(data):
    h = 2166136261
    for b in data:
        h = ((h ^ b) * 16777619) & 0xFFFFFFFF
    return h


def read_mo(path):
    data = open(path, "rb").read()
    magic, _, count, originals, translations = struct.unpack_from("<5I", data)
    if magic != 0x950412DE:
        sys.exit(f"{path}: not a little-endian .mo file")

    def string(table, i):
        length, offset = struct.unpack_from("<2I", data, table + 8 * i)
        return data[offset:offset + length]

    return [(string(originals, i), string(translations, i)) for i in range(count)]


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    entries = [(o, t) for o, t in read_mo(sys.argv[1]) if o]
    by_hash = {}
    for original, _ in entries:
        h = fnv1a(original)
        if h in by_hash:
            sys.exit(f"{sys.argv[1]}: {by_hash[h]!r} and {original!r} have the same hash; reword one")
        by_hash[h] = original
    head = struct.pack("<I", len(entries))
    at = 4 + 8 * len(entries)
    body = b""
    for original, translation in entries:
        head += struct.pack("<2I", fnv1a(original), at + len(body))
        body += translation + b"\0"
    with open(sys.argv[2], "wb") as f:
        f.write(head + body)


if __name__ == "__main__":
    main()
