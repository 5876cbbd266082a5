#!/usr/bin/env python3
"""Makes the stand-in viewer's word model of a PDF from poppler's `pdftotext -bbox` output.

make_word_model.py IN.pdf OUT.model [--raw] [--source TEXT]

Words in reading order (with --raw: content-stream order). Each word gets the offset of its
first character in the page's text, where the words follow each other with one separator
character between them; boxes are in points from the top left of the page. The model names its
PDF by absolute path, or by --source (a relative source is taken from the model's folder).
"""
import argparse
import html
import os
import re
import subprocess
import sys

PAGE = re.compile(r'<page width="([\d.]+)" height="([\d.]+)">')
WORD = re.compile(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">(.*?)</word>')


def model_lines(bbox_html, source):
    lines = ["krv-word-model 1", "source " + source]
    offset = 0
    for line in bbox_html.splitlines():
        page = PAGE.search(line)
        if page:
            lines.append("page %s %s" % page.groups())
            offset = 0
            continue
        word = WORD.search(line)
        if word:
            x_min, y_min, x_max, y_max, text = word.groups()
            text = html.unescape(text)
            lines.append("word %d %d %s %s %s %s %s" % (offset, len(text), x_min, y_min, x_max, y_max, text))
            offset += len(text) + 1
    return lines


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("pdf")
    parser.add_argument("out")
    parser.add_argument("--raw", action="store_true", help="content-stream order")
    parser.add_argument("--source", help="the PDF's name as the model records it")
    args = parser.parse_args()
    command = ["pdftotext", "-bbox"] + (["-raw"] if args.raw else []) + [args.pdf, "-"]
    result = subprocess.run(command, capture_output=True, text=True, encoding="utf-8")
    if result.returncode != 0:
        sys.stderr.write("make_word_model: pdftotext failed: %s\n" % result.stderr.strip())
        return 1
    lines = model_lines(result.stdout, args.source or os.path.abspath(args.pdf))
    if not any(l.startswith("page ") for l in lines):
        sys.stderr.write("make_word_model: no pages in %s\n" % args.pdf)
        return 1
    with open(args.out, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
