#!/usr/bin/env python3
"""Draws the scene-change overlay's sprite atlas (a bus and a white square) and writes
resources/binaryatlases/LoaderSprites.png with its description beside it.

Standard library only. Run from anywhere: python3 scripts/gen/make_loader_atlas.py
"""
import json
import os
import struct
import zlib

W, H = 128, 128
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources", "binaryatlases")

# Sprite rectangles, y measured from the image's top edge as the description wants.
BUS = (0, 0, 128, 80)
WHITE = (0, 96, 16, 16)

YELLOW = (250, 200, 30, 255)
DARK_YELLOW = (215, 160, 20, 255)
GLASS = (150, 210, 245, 255)
RED = (220, 50, 40, 255)
TYRE = (40, 40, 45, 255)
HUB = (170, 170, 175, 255)
LAMP = (255, 245, 190, 255)
CLEAR = (0, 0, 0, 0)
WHITE_PX = (255, 255, 255, 255)


def inside_rounded(x, y, x0, y0, x1, y1, r):
    if x < x0 or x >= x1 or y < y0 or y >= y1:
        return False
    cx = min(max(x, x0 + r), x1 - 1 - r)
    cy = min(max(y, y0 + r), y1 - 1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def bus_pixel(x, y):
    # Wheels first: they stand over the body's lower edge.
    for wx in (30, 96):
        d2 = (x - wx) ** 2 + (y - 66) ** 2
        if d2 <= 5 ** 2:
            return HUB
        if d2 <= 12 ** 2:
            return TYRE
    if inside_rounded(x, y, 4, 8, 124, 68, 10):
        if 14 <= y < 34:
            # Windows: a row of panes and the windscreen at the front (right).
            for px in (14, 38, 62):
                if px <= x < px + 18:
                    return GLASS
            if 88 <= x < 118:
                return GLASS
        if 44 <= y < 50:
            return RED
        if 112 <= x < 120 and 52 <= y < 58:
            return LAMP
        if y >= 60:
            return DARK_YELLOW
        return YELLOW
    return CLEAR


def pixel(x, y):
    bx, by, bw, bh = BUS
    if bx <= x < bx + bw and by <= y < by + bh:
        return bus_pixel(x - bx, y - by)
    wx, wy, ww, wh = WHITE
    if wx <= x < wx + ww and wy <= y < wy + wh:
        return WHITE_PX
    return CLEAR


def png(width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(v for px in row for v in px) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
            chunk(b"IEND", b""))


def main():
    os.makedirs(ROOT, exist_ok=True)
    rows = [[pixel(x, y) for x in range(W)] for y in range(H)]
    with open(os.path.join(ROOT, "LoaderSprites.png"), "wb") as f:
        f.write(png(W, H, rows))
    description = {
        "name": "LoaderSprites",
        "pixelsPerUnit": 100,
        "textures": [{"image": "LoaderSprites.png", "width": W, "height": H}],
        "sprites": [
            {"name": "bus", "texture": 0, "x": BUS[0], "y": BUS[1], "w": BUS[2], "h": BUS[3]},
            {"name": "white", "texture": 0, "x": WHITE[0], "y": WHITE[1], "w": WHITE[2], "h": WHITE[3]},
        ],
    }
    # Not named LoaderSprites.json: "binaryatlases/LoaderSprites" must resolve to the image.
    with open(os.path.join(ROOT, "LoaderSprites.collection.json"), "w") as f:
        json.dump(description, f, indent=2)
        f.write("\n")


if __name__ == "__main__":
    main()
