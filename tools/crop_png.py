#!/usr/bin/env python3
"""Cuts a rectangle out of an indexed-colour PNG, keeping its palette.

Usage: crop_png.py IN OUT X1 Y1 X2 Y2   (corners included)
"""
import struct
import sys
import zlib


def chunks(data):
    pos = 8
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        yield kind, data[pos + 8:pos + 8 + length]
        pos += 12 + length


def unfilter(raw, stride, height):
    rows, prev = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            a = line[i - 1] if i else 0
            b = prev[i]
            c = prev[i - 1] if i else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return rows


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


def main():
    src, dst = sys.argv[1], sys.argv[2]
    x1, y1, x2, y2 = (int(v) for v in sys.argv[3:7])
    data = open(src, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit(f"{src}: not a PNG")
    idat, palette = b"", b""
    for kind, body in chunks(data):
        if kind == b"IHDR":
            width, height, depth, colour_type = struct.unpack(">IIBB", body[:10])
        elif kind == b"PLTE":
            palette = body
        elif kind == b"IDAT":
            idat += body
    if colour_type != 3 or depth not in (1, 2, 4, 8):
        raise SystemExit(f"{src}: not an indexed-colour PNG")
    if not (0 <= x1 <= x2 < width and 0 <= y1 <= y2 < height):
        raise SystemExit(f"{src}: the rectangle is not inside the {width}x{height} picture")
    per_byte, mask = 8 // depth, (1 << depth) - 1
    rows = unfilter(zlib.decompress(idat), (width * depth + 7) // 8, height)
    out_width = x2 - x1 + 1
    raw = bytearray()
    for row in rows[y1:y2 + 1]:
        values = [(row[x // per_byte] >> (8 - depth * (x % per_byte + 1))) & mask
                  for x in range(x1, x2 + 1)]
        packed = bytearray((out_width * depth + 7) // 8)
        for i, v in enumerate(values):
            packed[i // per_byte] |= v << (8 - depth * (i % per_byte + 1))
        raw += b"\x00" + packed
    header = struct.pack(">IIBBBBB", out_width, y2 - y1 + 1, depth, 3, 0, 0, 0)
    with open(dst, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"PLTE", palette) +
                chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


main()
