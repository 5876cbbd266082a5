#!/usr/bin/env python3
"""Checks the programs inside a plug-in package without running them.

check_package_files.py PACKAGE.msi MACHINE VERSION WORKDIR [BUILD_PATH...]

Extracts the package into WORKDIR and checks each program: a PE file for MACHINE (0x14c or
0x8664); the plug-in exports only PlugInMain and the browser helper only its COM entry points;
every imported DLL is one that Windows itself has, in 32-bit as in 64-bit Windows; the version
resource says VERSION; no debug sections, and no BUILD_PATH (a folder of the build machine) in
its bytes. The package's steps that enable the plug-in and register the browser helper each have
rollback actions that take them back, scheduled before them. Prints one line per fault and exits
1 when there is any.
"""

import os
import shutil
import struct
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from msi_tables import IN_SCRIPT, ROLLBACK, table  # noqa: E402

EXPORTS = {
    "krvhitlume.api": ["PlugInMain"],
    "krvhitlume_bho.dll": ["DllCanUnloadNow", "DllGetClassObject", "DllInstall", "DllRegisterServer",
                           "DllUnregisterServer"],
}
PROGRAMS = {"krvhitlume.api", "krvhitlume_bho.dll", "krvpdfcfg.exe", "krvpdfcfg64.exe"}

# System DLLs of every Windows version from 7 on, in both bitnesses. A DLL of the build machine
# (the compiler's run-time, zlib, winpthread) or one that only 64-bit Windows has is not here.
SYSTEM_DLLS = {
    "advapi32.dll", "comctl32.dll", "comdlg32.dll", "crypt32.dll", "gdi32.dll", "kernel32.dll",
    "msi.dll", "msvcrt.dll", "ole32.dll", "oleacc.dll", "oleaut32.dll", "rpcrt4.dll", "shell32.dll",
    "shlwapi.dll", "urlmon.dll", "user32.dll", "uxtheme.dll", "version.dll", "winhttp.dll",
    "wininet.dll", "ws2_32.dll", "psapi.dll",
}


class PeFile:
    def __init__(self, data):
        self.data = data
        if data[:2] != b"MZ":
            raise ValueError("no MZ header")
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        if data[pe:pe + 4] != b"PE\0\0":
            raise ValueError("no PE signature")
        self.machine, sections, _, symbols, symbol_count, optional_size, _ = struct.unpack_from(
            "<HHIIIHH", data, pe + 4)
        # Long section names ("/4") are offsets into the string table after the symbol table.
        strings = symbols + 18 * symbol_count if symbols else None
        optional = pe + 24
        magic = struct.unpack_from("<H", data, optional)[0]
        self.pe32_plus = magic == 0x20B
        directories = optional + (112 if self.pe32_plus else 96)
        count = struct.unpack_from("<I", data, directories - 4)[0]
        self.directories = [struct.unpack_from("<II", data, directories + 8 * i) for i in range(count)]
        table = optional + optional_size
        self.sections = []
        self.section_names = []
        for i in range(sections):
            name, vsize, vaddr, rsize, raddr = struct.unpack_from("<8sIIII", data, table + 40 * i)
            self.sections.append((vaddr, max(vsize, rsize), raddr))
            self.section_names.append(self.section_name(name.rstrip(b"\0").decode("latin-1"), strings))

    def section_name(self, name, strings):
        if not (name.startswith("/") and name[1:].isdigit()):
            return name
        at = strings + int(name[1:]) if strings is not None else len(self.data)
        end = self.data.find(b"\0", at)
        if at >= len(self.data) or end < 0:
            return name
        return self.data[at:end].decode("latin-1")

    def offset(self, rva):
        for vaddr, size, raddr in self.sections:
            if vaddr <= rva < vaddr + size:
                return rva - vaddr + raddr
        raise ValueError("address 0x%x outside the sections" % rva)

    def text(self, rva):
        start = self.offset(rva)
        return self.data[start:self.data.index(b"\0", start)].decode("ascii")

    def exports(self):
        rva, size = self.directories[0]
        if not rva:
            return []
        at = self.offset(rva)
        names, name_table = struct.unpack_from("<II", self.data, at + 24)[0], struct.unpack_from("<I", self.data, at + 32)[0]
        return sorted(self.text(struct.unpack_from("<I", self.data, self.offset(name_table) + 4 * i)[0])
                      for i in range(names))

    def imports(self):
        found = []
        for index, entry_size, name_field in ((1, 20, 12), (13, 32, 4)):  # imports, delay-load imports
            rva = self.directories[index][0] if len(self.directories) > index else 0
            at = self.offset(rva) if rva else None
            while at is not None:
                name = struct.unpack_from("<I", self.data, at + name_field)[0]
                if not name:
                    break
                found.append(self.text(name).lower())
                at += entry_size
        return found

    def fixed_version(self):
        """(file version, product version) of the version resource, or None."""
        rva = self.directories[2][0]
        if not rva:
            return None
        signature = struct.pack("<I", 0xFEEF04BD)
        start = self.offset(rva)
        at = self.data.find(signature, start, start + self.directories[2][1])
        if at < 0:
            return None
        file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<IIII", self.data, at + 8)

        def dotted(ms, ls):
            return "%d.%d.%d.%d" % (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)
        return dotted(file_ms, file_ls), dotted(product_ms, product_ls)


def shipping_faults(data, pe, build_paths):
    """What only a build folder's program may carry: debug sections and the build machine's paths."""
    faults = []
    debug = [name for name in pe.section_names if name.startswith((".debug", ".zdebug")) or name.startswith("/")]
    if debug:
        faults.append("debug sections: %s" % ", ".join(debug))
    for path in build_paths:
        if path.encode("utf-8") in data or path.encode("utf-16-le") in data:
            faults.append("build-machine path %s" % path)
    return faults


def check(path, name, machine, version, build_paths):
    faults = []
    data = open(path, "rb").read()
    pe = PeFile(data)
    if pe.machine != machine:
        faults.append("machine 0x%x, not 0x%x" % (pe.machine, machine))
    if pe.pe32_plus != (machine == 0x8664):
        faults.append("optional header of the other bitness")
    wanted = EXPORTS.get(name, [])
    if pe.exports() != wanted:
        faults.append("exports %s, not %s" % (pe.exports(), wanted))
    foreign = [dll for dll in pe.imports() if dll not in SYSTEM_DLLS]
    if foreign:
        faults.append("imports from DLLs that are not Windows' own: %s" % ", ".join(foreign))
    expected = version + ".0"
    if pe.fixed_version() != (expected, expected):
        faults.append("version resource %s, not %s" % (pe.fixed_version(), expected))
    return faults + shipping_faults(data, pe, build_paths)


# The deferred steps of an install and the commands of the rollback actions that take them back.
ROLLBACK_STEPS = {"EnablePlugin": ["/disable", "/unregserver"], "RegisterBrowserHelper": ["/s /u "]}


def rollback_faults(package):
    actions = {row[0]: (int(row[1]), row[3]) for row in table(package, "CustomAction")}
    sequence = {row[0]: int(row[2]) for row in table(package, "InstallExecuteSequence")}
    faults = []
    for step, commands in ROLLBACK_STEPS.items():
        for command in commands:
            found = [name for name, (kind, target) in actions.items()
                     if kind & (IN_SCRIPT | ROLLBACK) == IN_SCRIPT | ROLLBACK and target.startswith(command)
                     and name in sequence and step in sequence and sequence[name] < sequence[step]]
            if not found:
                faults.append("%s: no rollback action %s before %s" % (package, command.strip(), step))
    return faults


def main():
    package, machine, version, work = sys.argv[1], int(sys.argv[2], 0), sys.argv[3], sys.argv[4]
    build_paths = sys.argv[5:]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    subprocess.run(["msiextract", "-C", work, package], check=True, stdout=subprocess.DEVNULL)
    seen = {}
    for folder, _, files in os.walk(work):
        for name in files:
            seen[name] = os.path.join(folder, name)
    faults = []
    programs = sorted(PROGRAMS & set(seen))
    if len(programs) != 3 or not set(EXPORTS) <= set(programs):
        faults.append("%s: programs %s" % (package, programs))
    for name in programs:
        faults += ["%s in %s: %s" % (name, package, fault) for fault in check(seen[name], name, machine, version, build_paths)]
    faults += rollback_faults(package)
    for fault in faults:
        print(fault)
    print("%s: %d programs checked, %d faults" % (package, len(programs), len(faults)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
