#!/usr/bin/env python3
"""Draws the boxes the stand-in viewer wrote for `render PAGE OUT.png` over the rendered page.

render_boxes.py OUT.png.boxes [--pdf FILE] [--out FILE.png]

Renders the page with `pdftoppm -r 96` and fills each box in translucent yellow with a dark
outline; writes a PNG (pure Python: zlib and struct only).
"""
import argparse
import os
import struct
import subprocess
import sys
import tempfile
import zlib

DPI = 96


def host_path(path):
    """A path as the viewer under wine wrote it, as a path on this machine."""
    if len(path) > 2 and path[1] == ":" and path[0] in "zZ":
        path = path[2:]
    return path.replace("\\", "/")


def read_boxes(path):
    info = {"boxes": []}
    with open(path, encoding="utf-8") as f:
        for line in f:
            key, _, rest = line.rstrip("\n").partition(" ")
            if key == "box":
                info["boxes"].append([float(v) for v in rest.split()])
            elif key == "page":
                number, width, height = rest.split()
                info["page"], info["size"] = int(number), (float(width), float(height))
            elif key in ("source", "output"):
                info[key] = rest
    return info


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields, position = [], 0
    while len(fields) < 4:
        while data[position:position + 1].isspace():
            position += 1
        if data[position:position + 1] == b"#":
            position = data.index(b"\n", position)
            continue
        end = position
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[position:end])
        position = end
    if fields[0] != b"P6" or int(fields[3]) != 255:
        raise ValueError("not an 8-bit PPM: " + path)
    width, height = int(fields[1]), int(fields[2])
    return width, height, bytearray(data[position + 1:position + 1 + width * height * 3])


def draw_box(pixels, width, height, box, scale):
    x0, y0, x1, y1 = (int(round(v * scale)) for v in box)
    x0, x1 = max(0, min(x0, x1)), min(width - 1, max(x0, x1))
    y0, y1 = max(0, min(y0, y1)), min(height - 1, max(y0, y1))
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            i = (y * width + x) * 3
            if x in (x0, x1) or y in (y0, y1):
                pixels[i:i + 3] = b"\x80\x60\x00"
            else:
                pixels[i] = (pixels[i] + 255) // 2
                pixels[i + 1] = (pixels[i + 1] + 230) // 2
                pixels[i + 2] = pixels[i + 2] // 2


def write_png(path, width, height, pixels):
    rows = b"".join(b"\x00" + bytes(pixels[y * width * 3:(y + 1) * width * 3]) for y in range(height))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(rows, 9)))
        f.write(chunk(b"IEND", b""))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("boxes")
    parser.add_argument("--pdf", help="the PDF (default: the source the boxes file names)")
    parser.add_argument("--out", help="the PNG (default: the boxes file without .boxes)")
    args = parser.parse_args()
    info = read_boxes(args.boxes)
    pdf = args.pdf or host_path(info.get("source", ""))
    if not pdf or not os.path.exists(pdf):
        sys.stderr.write("render_boxes: no PDF (%r); give --pdf\n" % pdf)
        return 1
    out = args.out or (args.boxes[:-len(".boxes")] if args.boxes.endswith(".boxes") else args.boxes + ".png")
    page = info["page"] + 1
    with tempfile.TemporaryDirectory() as work:
        base = os.path.join(work, "page")
        subprocess.run(["pdftoppm", "-r", str(DPI), "-f", str(page), "-l", str(page), "-singlefile",
                        pdf, base], check=True)
        width, height, pixels = read_ppm(base + ".ppm")
    for box in info["boxes"]:
        draw_box(pixels, width, height, box, DPI / 72.0)
    write_png(out, width, height, pixels)
    print("render_boxes: %d boxes on page %d -> %s" % (len(info["boxes"]), info["page"], out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
