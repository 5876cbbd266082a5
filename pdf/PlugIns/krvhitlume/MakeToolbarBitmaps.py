#!/usr/bin/env python3
"""Writes the plug-in's two 24 x 24, 24-bit toolbar pictures: a marked line of text with an arrow to the
previous (left) or next (right) hit.

usage: MakeToolbarBitmaps.py PREV.bmp NEXT.bmp
"""
import struct
import sys

SIZE = 24
BACKGROUND = (0xC0, 0xC0, 0xC0)
HIGHLIGHT = (0x40, 0xE0, 0xFF)   # the marked text band
ARROW = (0x20, 0x40, 0x90)
TEXT = (0x50, 0x50, 0x50)


def picture(pointing_left):
    """Rows top to bottom of (r, g, b)."""
    rows = [[BACKGROUND] * SIZE for _ in range(SIZE)]
    # Two grey text lines with a marked band between them.
    for x in range(3, 21):
        rows[4][x] = TEXT
        rows[19][x] = TEXT
    for y in range(8, 16):
        for x in range(3, 21):
            rows[y][x] = HIGHLIGHT
    # The arrow across the band: a shaft and a head.
    for x in range(6, 18):
        rows[11][x] = ARROW
        rows[12][x] = ARROW
    for step in range(5):
        tip = 5 + step if pointing_left else 18 - step
        for y in range(11 - step, 13 + step):
            rows[y][tip] = ARROW
    return rows


def bmp_bytes(rows):
    row_size = (SIZE * 3 + 3) // 4 * 4
    pixels = bytearray()
    for row in reversed(rows):  # bottom-up
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        line += b"\0" * (row_size - len(line))
        pixels += line
    info = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
    return header + info + bytes(pixels)


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    for path, left in ((argv[1], True), (argv[2], False)):
        with open(path, "wb") as out:
            out.write(bmp_bytes(picture(left)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
