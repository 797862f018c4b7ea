#!/usr/bin/env python3
"""Cuts a rectangle out of an indexed-colour PNG, keeping its palette.

Usage: crop_png.py IN OUT X1 Y1 X2 Y2   (corners included)
"""
import struct
import sys
import zlib

from indexed_png import IndexedPng


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


def main():
    src, dst = sys.argv[1], sys.argv[2]
    x1, y1, x2, y2 = (int(v) for v in sys.argv[3:7])
    try:
        picture = IndexedPng(src)
    except ValueError as error:
        raise SystemExit(str(error))
    width, height, depth = picture.width, picture.height, picture.depth
    if not (0 <= x1 <= x2 < width and 0 <= y1 <= y2 < height):
        raise SystemExit(f"{src}: the rectangle is not inside the {width}x{height} picture")
    per_byte = 8 // depth
    out_width = x2 - x1 + 1
    raw = bytearray()
    for row in picture.rows[y1:y2 + 1]:
        values = row[x1:x2 + 1]
        packed = bytearray((out_width * depth + 7) // 8)
        for i, v in enumerate(values):
            packed[i // per_byte] |= v << (8 - depth * (i % per_byte + 1))
        raw += b"\x00" + packed
    header = struct.pack(">IIBBBBB", out_width, y2 - y1 + 1, depth, 3, 0, 0, 0)
    with open(dst, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"PLTE", picture.palette) +
                chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


main()
