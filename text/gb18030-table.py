#!/usr/bin/env python3
"""gb18030-table.py OUT: writes the packed table of GB18030's two-byte codes
that text/Gb18030.cpp unpacks, taken from Python's own gb18030 codec.

GB18030 gives every Unicode character a code: ASCII is one byte; 23940
characters (GBK's, what Windows calls code page 936, and the user-defined
areas) have two bytes, lead 0x81-0xFE and trail 0x40-0x7E or 0x80-0xFE; every
other character of the BMP has four bytes, numbered in code-point order; the
planes above it have four bytes from 0x90308130 on, in order. Only the two-
byte codes need a table, and this script checks, for the whole of Unicode,
that the codec agrees with that rule before it writes one.

The table is the code points of the two-byte cells, in this order: first
the GB2312 hanzi (leads 0xB0-0xF7, trails 0xA1-0xFE), then every other cell
by lead and trail. It is a stream of bits, highest first, of tokens:
- an order-k exponential-Golomb number z, k adapting to the numbers before
  it (Adapt below). z > 0: the next cell is the last one's code point plus
  the zigzag-decoded z (1 is -1, 2 is +1, 3 is -2, ...);
- z = 0: one bit, then n - 1 as an order-3 exponential-Golomb number: the
  next n cells continue from the last code point, each one more (bit 0) or
  each the next code point above the last that no cell has yet (bit 1): the
  GBK hanzi outside GB2312 follow each other in code-point order that way.
"""
import sys

ORDER_LENGTH_K = 3


def cell_index(lead, trail):
    return (lead - 0x81) * 190 + (trail - 0x40 if trail < 0x7F else trail - 0x41)


def two_byte_cells():
    cells = []
    for lead in range(0x81, 0xFF):
        for trail in [*range(0x40, 0x7F), *range(0x80, 0xFF)]:
            ch = bytes([lead, trail]).decode("gb18030")
            if len(ch) != 1:
                sys.exit(f"gb18030 codec: {lead:02X}{trail:02X} is {ch!r}, not one character")
            cells.append(ord(ch))
    return cells


def four_byte(index):
    return bytes([0x81 + index // 12600, 0x30 + index // 1260 % 10, 0x81 + index // 10 % 126, 0x30 + index % 10])


def check_rule(cells):
    """The codec's codes for all of Unicode are the rule's."""
    two = set(cells)
    if len(two) != len(cells) or any(c < 0x80 or 0xD800 <= c < 0xE000 or c > 0xFFFF for c in cells):
        sys.exit("gb18030 codec: two-byte codes that are not distinct BMP characters above ASCII")
    rest = [c for c in range(0x80, 0x10000) if c not in two and not 0xD800 <= c < 0xE000]
    by_code = {c: bytes([0x81 + i // 190, 0x40 + i % 190 + (i % 190 >= 0x3F)]) for i, c in enumerate(cells)}
    by_code.update((c, four_byte(i)) for i, c in enumerate(rest))
    chars = [c for c in range(0x110000) if not 0xD800 <= c < 0xE000]
    want = b"".join(bytes([c]) if c < 0x80 else by_code[c] if c < 0x10000 else four_byte(c - 0x10000 + 189000)
                    for c in chars)
    if "".join(map(chr, chars)).encode("gb18030") != want:
        sys.exit("gb18030 codec: its codes differ from the rule text/Gb18030.cpp follows")


def zigzag(d):
    return d << 1 if d >= 0 else ((-d) << 1) - 1


class Bits:
    def __init__(self):
        self.bits = []

    def put(self, value, count):
        self.bits += [(value >> i) & 1 for i in range(count - 1, -1, -1)]

    def golomb(self, value, k):
        value += 1 << k
        n = value.bit_length()
        self.put(0, n - 1 - k)
        self.put(value, n)

    def packed(self):
        bits = self.bits + [0] * (-len(self.bits) % 8)
        return bytes(int("".join(map(str, bits[i:i + 8])), 2) for i in range(0, len(bits), 8))


def adapt(mean):
    """k for the next number: as wide as the numbers lately have been."""
    return max(0, min(15, mean.bit_length() - 1))


def pack(cells):
    first = [cell_index(lead, trail) for lead in range(0xB0, 0xF8) for trail in range(0xA1, 0xFF)]
    taken = set(first)
    order = first + [i for i in range(len(cells)) if i not in taken]
    out, used, last, mean, at = Bits(), bytearray(0x10001), 0, 16, 0
    used[0x10000] = 1  # nothing runs past the BMP

    def extent(fill):
        n, code, marked = 0, last, []
        while at + n < len(order):
            code += 1
            while fill and used[code]:
                code += 1
            if code > 0xFFFF or cells[order[at + n]] != code:
                break
            used[code] = 1
            marked.append(code)
            n += 1
        for code in marked:
            used[code] = 0
        return n

    while at < len(order):
        runs, fills = extent(False), extent(True)
        n = max(runs, fills)
        if n >= 2:
            out.golomb(0, adapt(mean))
            out.put(1 if fills > runs else 0, 1)
            out.golomb(n - 1, ORDER_LENGTH_K)
            for i in order[at:at + n]:
                used[cells[i]] = 1
            last = cells[order[at + n - 1]]
            at += n
        else:
            code = cells[order[at]]
            z = zigzag(code - last)
            out.golomb(z, adapt(mean))
            mean = (7 * mean + z) >> 3
            used[code] = 1
            last = code
            at += 1
    return out.packed()


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    cells = two_byte_cells()
    check_rule(cells)
    data = pack(cells)
    lines = [", ".join(f"0x{b:02x}" for b in data[i:i + 16]) for i in range(0, len(data), 16)]
    with open(sys.argv[1], "w", encoding="ascii") as f:
        f.write("// Made by text/gb18030-table.py from Python's gb18030 codec: do not edit.\n")
        f.write(f"constexpr unsigned char PackedCells[{len(data)}] = {{\n    " + ",\n    ".join(lines) + ",\n};\n")


if __name__ == "__main__":
    main()
