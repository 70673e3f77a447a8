#!/usr/bin/env python3
"""Draws the program's icon: three ticked and clear boxes, each with its line
of caption, on a blue tile. Writes bindcalc.ico (one 32x32 image, 32 bits per
pixel, as the executable's MAINICON) and bindcalc.png (the same picture, for
Linux desktops). Standard library only:

    python3 ui/make-icon.py ui
    python3 ui/make-icon.py --png 256 OUT.png   # the same picture at another size
"""
import struct
import sys
import zlib
from pathlib import Path

SIZE = 32
SS = 4  # supersampling, for smooth edges


def inside_round_rect(x, y, x0, y0, x1, y1, r):
    cx = min(max(x, x0 + r), x1 - r)
    cy = min(max(y, y0 + r), y1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def near_segment(x, y, ax, ay, bx, by, w):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
    px, py = ax + t * dx, ay + t * dy
    return (x - px) ** 2 + (y - py) ** 2 <= w * w


def sample(x, y):
    """The colour (r, g, b, a) at a point, in pixel units."""
    if not inside_round_rect(x, y, 0.5, 0.5, 31.5, 31.5, 5):
        return (0, 0, 0, 0)
    shade = int(40 * y / SIZE)
    colour = (46 + shade // 2, 107 - shade, 176 - shade, 255)
    for row, ticked in enumerate((True, False, True)):
        top = 5 + row * 8.5
        if inside_round_rect(x, y, 5, top, 12, top + 7, 1):
            colour = (255, 255, 255, 255)
            if not inside_round_rect(x, y, 6, top + 1, 11, top + 6, 0.5):
                colour = (30, 60, 110, 255)
            if ticked and (near_segment(x, y, 6.5, top + 3.5, 8.3, top + 5.5, 0.9)
                           or near_segment(x, y, 8.3, top + 5.5, 11.5, top + 1.0, 0.9)):
                colour = (20, 140, 40, 255)
        elif inside_round_rect(x, y, 15, top + 2, 27 - 3 * (row % 2), top + 5, 1.5):
            colour = (235, 240, 250, 255)
    return colour


def render(size=SIZE):
    """The picture at size by size pixels: the 32-pixel drawing, scaled."""
    scale = SIZE / size
    # Large sizes need fewer samples for the same smoothness (256 px at 4 by
    # 4 takes 10 s; at 2 by 2, under 3).
    ss = SS if size <= 64 else 2
    pixels = []
    for py in range(size):
        row = []
        for px in range(size):
            acc = [0, 0, 0, 0]
            for sy in range(ss):
                for sx in range(ss):
                    r, g, b, a = sample((px + (sx + 0.5) / ss) * scale, (py + (sy + 0.5) / ss) * scale)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            alpha = acc[3] / (ss * ss)
            if acc[3]:
                row.append(tuple(round(c / acc[3]) for c in acc[:3]) + (round(alpha),))
            else:
                row.append((0, 0, 0, 0))
        pixels.append(row)
    return pixels


def ico(pixels):
    # A 32 bpp DIB: BGRA rows bottom-up, then the AND mask (1 bit a pixel,
    # rows padded to 4 bytes), which 32 bpp images carry but alpha overrides.
    xor = b"".join(bytes((b, g, r, a)) for row in reversed(pixels) for (r, g, b, a) in row)
    mask = b"".join(
        int("".join("1" if p[3] == 0 else "0" for p in row), 2).to_bytes(4, "big") for row in reversed(pixels))
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    image = header + xor + mask
    directory = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 32, len(image), 6 + 16)
    return directory + image


def png(pixels):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    raw = b"".join(b"\0" + b"".join(bytes(p) for p in row) for row in pixels)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", len(pixels), len(pixels), 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "--png":
        Path(sys.argv[3]).write_bytes(png(render(int(sys.argv[2]))))
        return
    out = Path(sys.argv[1] if len(sys.argv) > 1 else ".")
    pixels = render()
    (out / "bindcalc.ico").write_bytes(ico(pixels))
    (out / "bindcalc.png").write_bytes(png(pixels))


if __name__ == "__main__":
    main()
