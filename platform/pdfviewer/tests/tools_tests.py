#!/usr/bin/env python3
"""The stand-in viewer's host tools: the sample PDF writer, the word model maker and the renderer."""
import os
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
TOOLS = os.path.join(HERE, "..", "tools")
SAMPLES = os.path.join(HERE, "..", "samples")


def run_tool(name, *args):
    return subprocess.run([sys.executable, os.path.join(TOOLS, name)] + list(args),
                          capture_output=True, text=True)


def read_model(path):
    pages = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            fields = line.rstrip("\n").split(" ", 7)
            if fields[0] == "page":
                pages.append([])
            elif fields[0] == "word":
                pages[-1].append((int(fields[1]), int(fields[2]), [float(v) for v in fields[3:7]], fields[7]))
    return pages


def png_pixel(path, x, y):
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    width, height = struct.unpack(">II", data[16:24])
    idat, position = b"", 8
    while position < len(data):
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        if kind == b"IDAT":
            idat += data[position + 8:position + 8 + length]
        position += 12 + length
    rows = zlib.decompress(idat)
    stride = 1 + width * 3
    offset = y * stride + 1 + x * 3
    return (width, height), tuple(rows[offset:offset + 3])


class ToolTests(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.TemporaryDirectory()
        self.addCleanup(self.work.cleanup)

    def path(self, name):
        return os.path.join(self.work.name, name)

    def test_sample_model_lists_known_words_with_consecutive_offsets(self):
        pdf, model = self.path("s.pdf"), self.path("s.model")
        self.assertEqual(0, run_tool("make_sample_pdf.py", pdf).returncode)
        result = run_tool("make_word_model.py", pdf, model)
        self.assertEqual(0, result.returncode, result.stderr)
        pages = read_model(model)
        self.assertEqual(4, len(pages))
        self.assertEqual(["Korvane", "sample", "document", "The"], [w[3] for w in pages[0][:4]])
        self.assertEqual(2, sum(w[3].startswith("alpha") for w in pages[1]))
        for page in pages:
            for before, after in zip(page, page[1:]):
                self.assertEqual(before[0] + before[1] + 1, after[0])
            for word in page:
                self.assertEqual(len(word[3]), word[1])
                x_min, y_min, x_max, y_max = word[2]
                self.assertLess(x_min, x_max)
                self.assertLess(y_min, y_max)

    def test_pages_given_on_the_command_line_and_raw_order(self):
        pdf, model = self.path("p.pdf"), self.path("p.model")
        self.assertEqual(0, run_tool("make_sample_pdf.py", pdf, "--page", "one (two)|three",
                                     "--page", "four").returncode)
        self.assertEqual(0, run_tool("make_word_model.py", pdf, model, "--raw").returncode)
        pages = read_model(model)
        self.assertEqual([["one", "(two)", "three"], ["four"]], [[w[3] for w in p] for p in pages])
        with open(model, encoding="utf-8") as f:
            self.assertIn("source " + os.path.abspath(pdf), f.read())

    def test_committed_sample_is_what_the_tools_make(self):
        pdf, model = self.path("sample.pdf"), self.path("sample.model")
        run_tool("make_sample_pdf.py", pdf)
        run_tool("make_word_model.py", pdf, model, "--source", "sample.pdf")
        for name, made in (("sample.pdf", pdf), ("sample.model", model)):
            with open(os.path.join(SAMPLES, name), "rb") as committed, open(made, "rb") as fresh:
                self.assertEqual(committed.read(), fresh.read(), name)

    def test_a_file_that_is_no_pdf_fails_with_a_message(self):
        bad = self.path("bad.pdf")
        with open(bad, "w") as f:
            f.write("not a pdf")
        result = run_tool("make_word_model.py", bad, self.path("bad.model"))
        self.assertEqual(1, result.returncode)
        self.assertIn("make_word_model:", result.stderr)
        self.assertFalse(os.path.exists(self.path("bad.model")))

    def test_render_fills_the_boxes_over_the_page(self):
        boxes = self.path("out.png.boxes")
        with open(boxes, "w") as f:
            f.write("krv-render 1\nsource Z:%s\npage 0 612 792\noutput x\nbox 72 63.38 116.69 74.48\n"
                    % os.path.abspath(os.path.join(SAMPLES, "sample.pdf")).replace("/", "\\"))
        result = run_tool("render_boxes.py", boxes)
        self.assertEqual(0, result.returncode, result.stderr)
        size, inside = png_pixel(self.path("out.png"), 100, 88)      # in the box (96 dpi)
        _, outside = png_pixel(self.path("out.png"), 400, 700)       # blank paper
        self.assertEqual((816, 1056), size)
        self.assertEqual((255, 255, 255), outside)
        self.assertGreater(inside[0], inside[2])                     # yellow: red above blue


if __name__ == "__main__":
    unittest.main()
