#!/usr/bin/env python3
"""Draws the application icon, assets/icon/twinpath.png (run by hand; the
PNG is committed): two matching tiles on a green table, joined by a path
with two turns, as a pair leaves the board."""

import math
import os
import struct
import zlib

SIZE = 256


def rounded_box(x, y, x0, y0, x1, y1, r):
    """Signed distance to a rounded rectangle (negative inside)."""
    cx, cy = min(max(x, x0 + r), x1 - r), min(max(y, y0 + r), y1 - r)
    return math.hypot(x - cx, y - cy) - r


def segment(x, y, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(x - (ax + t * dx), y - (ay + t * dy))


def blend(under, over, alpha):
    return tuple(u + (o - u) * alpha for u, o in zip(under, over))


def coverage(distance):
    return max(0.0, min(1.0, 0.5 - distance))


def pixel(x, y):
    # The table: a rounded square, lighter towards the top.
    table = rounded_box(x, y, 8, 8, 247, 247, 44)
    shade = 1.0 - 0.25 * (y / SIZE)
    color = (0, 0, 0, 0)
    a = coverage(table)
    if a > 0:
        color = blend(color, (30 * shade, 120 * shade, 80 * shade, 255), a)
    # The path: up from the left tile, across, down into the right tile.
    path = min(segment(x, y, 78, 150, 78, 52), segment(x, y, 78, 52, 178, 52), segment(x, y, 178, 52, 178, 150))
    a = coverage(path - 7)
    if a > 0:
        color = blend(color, (255, 214, 90, 255), a)
    for left in (40, 140):
        body = rounded_box(x, y, left, 112, left + 76, 222, 12)
        side = rounded_box(x, y, left + 5, 120, left + 81, 230, 12)
        a = coverage(side)
        if a > 0:
            color = blend(color, (150, 128, 96, 255), a)
        a = coverage(body)
        if a > 0:
            color = blend(color, (250, 244, 228, 255), a)
        # The same face on both: a red dot in a blue ring.
        cx, cy = left + 38, 167
        ring = abs(math.hypot(x - cx, y - cy) - 24) - 5
        a = coverage(ring)
        if a > 0:
            color = blend(color, (40, 80, 170, 255), a)
        a = coverage(math.hypot(x - cx, y - cy) - 11)
        if a > 0:
            color = blend(color, (200, 40, 40, 255), a)
    return bytes(int(round(max(0, min(255, c)))) for c in color)


def png(width, height, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    raw = b"".join(b"\0" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    # Four samples a pixel for smooth edges.
    rows = []
    for y in range(SIZE):
        row = bytearray()
        for x in range(SIZE):
            samples = [pixel(x + dx, y + dy) for dx in (0.25, 0.75) for dy in (0.25, 0.75)]
            row += bytes(sum(s[i] for s in samples) // 4 for i in range(4))
        rows.append(bytes(row))
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "icon", "twinpath.png")
    with open(out, "wb") as f:
        f.write(png(SIZE, SIZE, rows))


if __name__ == "__main__":
    main()
