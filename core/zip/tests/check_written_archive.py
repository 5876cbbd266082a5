#!/usr/bin/env python3
"""Checks the archive the zip writer test wrote with the host's tools: unzip -t accepts it without
a warning, and Python's zipfile finds the names, times and comment the manifest lists."""
import os
import subprocess
import sys
import zipfile

folder = sys.argv[1]
archive = os.path.join(folder, "written.zip")
with open(os.path.join(folder, "manifest.txt"), encoding="utf-8") as f:
    lines = f.read().split("\n")
comment = lines[0]
expected = [line.split("\t") for line in lines[1:] if line]

test = subprocess.run(["unzip", "-t", archive], capture_output=True, text=True, errors="replace")
output = test.stdout + test.stderr
problems = []
if test.returncode != 0 or "warning" in output.lower() or "No errors detected" not in output:
    problems.append("unzip -t: exit %d\n%s" % (test.returncode, output))

with zipfile.ZipFile(archive) as z:
    if z.testzip() is not None:
        problems.append("zipfile: bad CRC in %s" % z.testzip())
    if z.comment.decode("utf-8") != comment:
        problems.append("comment %r, expected %r" % (z.comment, comment))
    infos = z.infolist()
    if len(infos) != len(expected):
        problems.append("%d entries, expected %d" % (len(infos), len(expected)))
    for info, (name, time) in zip(infos, expected):
        found = "%04d-%02d-%02d %02d:%02d:%02d" % info.date_time
        if info.filename != name:
            problems.append("name %r, expected %r" % (info.filename, name))
        if found != time:
            problems.append("%s: time %s, expected %s" % (name, found, time))
        if info.flag_bits & 0x08:
            problems.append("%s: data descriptor" % name)

if problems:
    print("\n".join(problems))
    sys.exit(1)
print("ok: %d entries" % len(infos))
