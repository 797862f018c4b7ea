"""Reads the indexed-colour PNG a headless run writes and checks facts of
its pixels, for the examples' picture checks (Python's standard library
alone)."""
import struct
import sys
import zlib


def read_indexed_png(path):
    """The colour numbers of an indexed PNG, as rows of ints."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit(f"{path}: not a PNG")
    pos, idat, width, height, depth = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour_type = struct.unpack(">IIBB", body[:10])
            if colour_type != 3:
                raise SystemExit(f"{path}: not an indexed-colour PNG")
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = (width * depth + 7) // 8
    bpp = 1
    rows, prev = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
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
        prev = line
        per_byte = 8 // depth
        rows.append([(line[x // per_byte] >> (8 - depth * (x % per_byte + 1))) & ((1 << depth) - 1)
                     for x in range(width)])
    return rows


class PictureCheck:
    """Facts about one picture: each failed fact is kept, and finish() prints
    them all and exits 1, or prints what was shown and returns."""

    def __init__(self, path):
        self.shot = read_indexed_png(path)
        self.failures = []

    def expect(self, what, x, y, colour):
        found = self.shot[y][x]
        if found != colour:
            self.failures.append(f"{what}: pixel ({x}, {y}) is {found}, expected {colour}")

    def colours_in(self, x1, y1, x2, y2):
        """The set of colour numbers in a rectangle, corners included."""
        return {self.shot[y][x] for y in range(y1, y2 + 1) for x in range(x1, x2 + 1)}

    def fail(self, what):
        self.failures.append(what)

    def finish(self, shown):
        for failure in self.failures:
            print("FAIL:", failure)
        if self.failures:
            sys.exit(1)
        print("ok:", shown)
