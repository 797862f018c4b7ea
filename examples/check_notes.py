#!/usr/bin/env python3
"""Checks the picture notes.script takes of the notes example.

The facts are those of the window the example builds: placed at (170, 120),
300 wide with a body 180 high, so its outer rectangle is (170, 120)-(470, 317);
colour numbers of the 16-colour palette (0 black, 1 blue, 7 light grey,
15 white). Usage: check_notes.py notes.png
"""
import struct
import sys
import zlib

BLACK, BLUE, GREY, WHITE = 0, 1, 7, 15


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


def main():
    shot = read_indexed_png(sys.argv[1])
    failures = []

    def expect(what, x, y, colour):
        if shot[y][x] != colour:
            failures.append(f"{what}: pixel ({x}, {y}) is {shot[y][x]}, expected {colour}")

    def colours_in(x1, y1, x2, y2):
        return {shot[y][x] for y in range(y1, y2 + 1) for x in range(x1, x2 + 1)}

    expect("the frame's top-left corner", 170, 120, WHITE)
    expect("the frame's top edge", 300, 120, WHITE)
    expect("the frame's left edge", 170, 250, WHITE)
    expect("the frame's right edge", 470, 250, BLACK)
    expect("the frame's bottom edge", 300, 317, BLACK)
    expect("the title bar's top line", 300, 122, BLACK)
    expect("the title bar", 400, 130, BLUE)
    expect("the title bar's bottom line", 300, 139, BLACK)
    expect("the body right of the list", 420, 250, GREY)
    expect("the body below the list", 300, 310, GREY)
    # The title "Notes" in white from x = 174, eight pixels a character.
    if WHITE not in colours_in(174, 126, 213, 133):
        failures.append("the title bar shows no white title text")
    # After each Add the input line is empty again and keeps the focus: its
    # inside is white but for the black block cursor in its first cell,
    # (188, 158)-(195, 165).
    if colours_in(188, 158, 195, 165) != {BLACK}:
        failures.append("the input line shows no cursor in its first cell")
    if colours_in(196, 154, 330, 170) != {WHITE} or colours_in(186, 154, 187, 170) != {WHITE} or colours_in(188, 154, 195, 157) != {WHITE}:
        failures.append("the input line is not empty")
    # Rows of the list 15 pixels apart from y = 184; text from x = 188.
    # "bread", added last, is in the first row, "milk" in the second.
    if BLACK not in colours_in(188, 185, 227, 191):
        failures.append("the list's first row shows no text")
    if BLACK not in colours_in(188, 200, 219, 206):
        failures.append("the list's second row shows no text")
    if colours_in(188, 215, 370, 296) != {WHITE}:
        failures.append("the list shows more than two rows")

    for failure in failures:
        print("FAIL:", failure)
    if failures:
        sys.exit(1)
    print("ok: the notes window with two notes")


if __name__ == "__main__":
    main()
