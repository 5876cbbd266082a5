#!/usr/bin/env python3
"""Checks the diagnostics archive the dialog tests wrote, with Python's zipfile: the entries the
manifest lists (names and exact contents, in order, nothing else), sound CRCs, and the comment."""
import os
import sys
import zipfile

folder = sys.argv[1]
archive = os.path.join(folder, "diagnostics.zip")
with open(os.path.join(folder, "manifest.txt"), encoding="utf-8") as f:
    lines = f.read().split("\n")
comment = lines[0].replace("\\r\\n", "\r\n")
expected = [line.split("\t") for line in lines[1:] if line]

problems = []
with zipfile.ZipFile(archive) as z:
    bad = z.testzip()
    if bad is not None:
        problems.append("bad CRC in %s" % bad)
    if z.comment.decode("utf-8") != comment:
        problems.append("comment %r, expected %r" % (z.comment, comment))
    names = [info.filename for info in z.infolist()]
    if names != [name for name, _ in expected]:
        problems.append("entries %r, expected %r" % (names, [name for name, _ in expected]))
    for name, content in expected:
        if name in names and z.read(name) != bytes.fromhex(content):
            problems.append("%s: content %r, expected %r" % (name, z.read(name), bytes.fromhex(content)))
        if name in names and ".." in name.split("/"):
            problems.append("%s: a parent-folder step in the name" % name)

if problems:
    print("\n".join(problems))
    sys.exit(1)
print("ok: %d entries" % len(expected))
