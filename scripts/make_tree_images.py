#!/usr/bin/env python3
"""Draws the tree's picture strip: twelve 16x16 pictures side by side on white (the
transparent colour), written as src/gui/core/strom.png.

Pictures: 0 database, 1 album, 2 unused, 3 artist, 4 folder, 5 disk; 6 to 11 the same
six when the node is expanded. Run it again only to change the pictures."""
import os
import struct
import sys
import zlib

W, H = 16, 16
WHITE = (255, 255, 255)
BLACK = (40, 40, 40)


def blank():
    return [[WHITE] * W for _ in range(H)]


def rect(p, x0, y0, x1, y1, c):
    for y in range(max(0, y0), min(H, y1 + 1)):
        for x in range(max(0, x0), min(W, x1 + 1)):
            p[y][x] = c


def ellipse(p, cx, cy, rx, ry, c, ring=None):
    for y in range(H):
        for x in range(W):
            d = ((x + 0.5 - cx) / rx) ** 2 + ((y + 0.5 - cy) / ry) ** 2
            if d <= 1.0:
                p[y][x] = c
            if ring and 0.72 <= d <= 1.0:
                p[y][x] = ring


def database(open_):
    p = blank()
    body = (70, 130, 200) if not open_ else (60, 170, 90)
    top = (150, 195, 240) if not open_ else (150, 225, 160)
    rect(p, 3, 4, 12, 12, body)
    ellipse(p, 8, 12.5, 5, 2, body)
    for x in range(3, 13):
        p[12][x] = BLACK if x in (3, 12) else body
    for y in range(4, 13):
        p[y][3] = BLACK
        p[y][12] = BLACK
    ellipse(p, 8, 4, 5, 2.2, top, ring=BLACK)
    for x in range(4, 12):
        p[8][x] = top
    return p


def album(open_):
    p = blank()
    rect(p, 1, 2, 13, 14, BLACK)
    rect(p, 2, 3, 12, 13, (200, 90, 60) if not open_ else (230, 150, 60))
    ellipse(p, 7.5, 8.5, 3.5, 3.5, (30, 30, 30))
    ellipse(p, 7.5, 8.5, 1, 1, (230, 230, 230))
    if open_:
        rect(p, 13, 4, 14, 12, (90, 90, 90))
    return p


def unused(open_):
    p = blank()
    ellipse(p, 8, 8, 3, 3, (160, 160, 160) if not open_ else (110, 110, 110))
    return p


def artist(open_):
    p = blank()
    skin = (235, 190, 150)
    cloth = (90, 90, 200) if not open_ else (200, 70, 140)
    ellipse(p, 8, 5, 3, 3.2, skin, ring=BLACK)
    ellipse(p, 8, 15, 6, 6, cloth, ring=BLACK)
    rect(p, 0, 15, 15, 15, WHITE)
    return p


def folder(open_):
    p = blank()
    back = (210, 160, 40)
    front = (250, 215, 90)
    rect(p, 1, 3, 6, 4, back)
    rect(p, 1, 4, 14, 13, back)
    if open_:
        for i, y in enumerate(range(7, 14)):
            rect(p, 3 - (i // 3), y, 15 - (i // 3), y, front)
    else:
        rect(p, 1, 6, 14, 13, front)
    for x in range(1, 15):
        p[13][x] = BLACK
    for y in range(3, 14):
        p[y][1] = BLACK
    return p


def disk(open_):
    p = blank()
    ellipse(p, 8, 8, 7, 7, (190, 200, 215) if not open_ else (150, 210, 230), ring=BLACK)
    ellipse(p, 8, 8, 2.2, 2.2, (250, 250, 250), ring=BLACK)
    if open_:
        rect(p, 10, 3, 11, 5, (80, 160, 220))
    return p


def strip():
    makers = [database, album, unused, artist, folder, disk]
    pics = [m(False) for m in makers] + [m(True) for m in makers]
    rows = []
    for y in range(H):
        row = bytearray([0])
        for pic in pics:
            for x in range(W):
                row.extend(pic[y][x])
        rows.append(bytes(row))
    return len(pics) * W, H, b"".join(rows)


def png(width, height, raw):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    target = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "src/gui/core/strom.png")
    width, height, raw = strip()
    with open(target, "wb") as f:
        f.write(png(width, height, raw))


if __name__ == "__main__":
    main()
