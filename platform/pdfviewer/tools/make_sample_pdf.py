#!/usr/bin/env python3
"""Writes a small PDF: Helvetica text lines on several pages, for the stand-in viewer's tests.

make_sample_pdf.py OUT.pdf                      the built-in sample (four pages of known words)
make_sample_pdf.py OUT.pdf --page "a b|c d" ... one page per --page, lines separated by "|"
"""
import argparse
import sys

SAMPLE_PAGES = [
    ["Korvane sample document", "The quick brown fox jumps over the lazy dog.",
     "Page zero holds the title and a first hit."],
    ["Second page with the word alpha twice: alpha.", "Hits on this page are words and characters."],
    ["Third page: nothing to find here."],
    ["Fourth page holds beta and gamma.", "The last line of the sample ends here."],
]

PAGE_WIDTH, PAGE_HEIGHT = 612, 792
FONT_SIZE, LEADING, LEFT, TOP = 12, 18, 72, 720


def escape(text):
    return text.replace("\\", "\\\\").replace("(", "\\(").replace(")", "\\)")


def content_stream(lines):
    parts = ["BT", "/F1 %d Tf" % FONT_SIZE, "%d TL" % LEADING, "%d %d Td" % (LEFT, TOP)]
    for line in lines:
        parts.append("(%s) Tj T*" % escape(line))
    parts.append("ET")
    return "\n".join(parts).encode("latin-1")


def build_pdf(pages):
    # Objects: 1 catalog, 2 page tree, 3 font, then per page: page object, content stream.
    objects = {}
    kids = []
    for index, lines in enumerate(pages):
        page_id, content_id = 4 + 2 * index, 5 + 2 * index
        kids.append("%d 0 R" % page_id)
        stream = content_stream(lines)
        objects[content_id] = b"<< /Length %d >>\nstream\n" % len(stream) + stream + b"\nendstream"
        objects[page_id] = (
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 %d %d] "
            "/Resources << /Font << /F1 3 0 R >> >> /Contents %d 0 R >>"
            % (PAGE_WIDTH, PAGE_HEIGHT, content_id)).encode("latin-1")
    objects[1] = b"<< /Type /Catalog /Pages 2 0 R >>"
    objects[2] = ("<< /Type /Pages /Kids [%s] /Count %d >>" % (" ".join(kids), len(pages))).encode()
    objects[3] = b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"

    out = bytearray(b"%PDF-1.4\n%\xe2\xe3\xcf\xd3\n")
    offsets = {}
    for number in sorted(objects):
        offsets[number] = len(out)
        out += b"%d 0 obj\n" % number + objects[number] + b"\nendobj\n"
    xref = len(out)
    count = max(objects) + 1
    out += b"xref\n0 %d\n0000000000 65535 f \n" % count
    for number in range(1, count):
        out += b"%010d 00000 n \n" % offsets[number]
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (count, xref)
    return bytes(out)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("out")
    parser.add_argument("--page", action="append", help='lines of one page, separated by "|"')
    args = parser.parse_args()
    pages = [p.split("|") for p in args.page] if args.page else SAMPLE_PAGES
    for lines in pages:
        for line in lines:
            line.encode("latin-1")   # Helvetica with WinAnsiEncoding: Latin-1 text only
    with open(args.out, "wb") as f:
        f.write(build_pdf(pages))
    return 0


if __name__ == "__main__":
    sys.exit(main())
