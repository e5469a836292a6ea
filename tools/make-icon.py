#!/usr/bin/env python3
"""Draws the application icon, res/plumora.ico: the puck, a blue disc with a lighter
ring and a white play triangle, at 16, 32 and 48 pixels (32-bit BMP entries)."""
import math
import struct
import sys

BASE = (0, 128, 255)  # the puck's default colour, red/green/blue


def pixel(size, x, y):
    c = (size - 1) / 2.0
    # Supersample 4x4 for smooth edges.
    acc = [0.0, 0.0, 0.0, 0.0]
    for sy in range(4):
        for sx in range(4):
            px = x + (sx + 0.5) / 4 - 0.5
            py = y + (sy + 0.5) / 4 - 0.5
            d = math.hypot(px - c, py - c) / (size / 2.0)
            if d > 1.0:
                continue
            if d > 0.80:
                col = tuple(min(255, int(v * 0.55 + 255 * 0.45)) for v in BASE)
            else:
                col = BASE
            # play triangle pointing right
            tx = (px - c) / (size / 2.0)
            ty = (py - c) / (size / 2.0)
            if -0.25 <= tx <= 0.40 and abs(ty) <= (0.40 - tx) * 0.55:
                col = (255, 255, 255)
            acc[0] += col[0]
            acc[1] += col[1]
            acc[2] += col[2]
            acc[3] += 255
    n = 16.0
    return tuple(int(round(v / n)) for v in acc)


def bmp_entry(size):
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    rows = []
    for y in range(size - 1, -1, -1):  # bottom-up
        row = b""
        for x in range(size):
            r, g, b, a = pixel(size, x, y)
            row += bytes((b, g, r, a))
        rows.append(row)
    mask_row = b"\x00" * (((size + 31) // 32) * 4)
    return header + b"".join(rows) + mask_row * size


def main(out):
    sizes = [16, 32, 48]
    entries = [bmp_entry(s) for s in sizes]
    data = struct.pack("<HHH", 0, 1, len(sizes))
    offset = 6 + 16 * len(sizes)
    for s, e in zip(sizes, entries):
        data += struct.pack("<BBBBHHII", s, s, 0, 0, 1, 32, len(e), offset)
        offset += len(e)
    data += b"".join(entries)
    with open(out, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "res/plumora.ico")
