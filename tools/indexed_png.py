"""Reads indexed-colour PNGs with Python's standard library alone, for the
scripts that cut or check guikit's pictures."""
import struct
import zlib


def _chunks(data):
    pos = 8
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        yield kind, data[pos + 8:pos + 8 + length]
        pos += 12 + length


def _unfilter(raw, stride, height, bpp):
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
        rows.append(line)
        prev = line
    return rows


class IndexedPng:
    """An indexed PNG: width, height, depth (bits a pixel), palette (the
    PLTE chunk's bytes) and rows, each a list of colour numbers."""

    def __init__(self, path):
        with open(path, "rb") as f:
            data = f.read()
        if data[:8] != b"\x89PNG\r\n\x1a\n":
            raise ValueError(f"{path}: not a PNG")
        idat, self.palette, colour_type = b"", b"", None
        for kind, body in _chunks(data):
            if kind == b"IHDR":
                self.width, self.height, self.depth, colour_type = struct.unpack(">IIBB", body[:10])
            elif kind == b"PLTE":
                self.palette = body
            elif kind == b"IDAT":
                idat += body
        if colour_type != 3 or self.depth not in (1, 2, 4, 8):
            raise ValueError(f"{path}: not an indexed-colour PNG")
        stride = (self.width * self.depth + 7) // 8
        per_byte, mask = 8 // self.depth, (1 << self.depth) - 1
        self.rows = [[(line[x // per_byte] >> (8 - self.depth * (x % per_byte + 1))) & mask
                      for x in range(self.width)]
                     for line in _unfilter(zlib.decompress(idat), stride, self.height, 1)]
