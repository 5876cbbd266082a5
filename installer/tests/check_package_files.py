#!/usr/bin/env python3
"""Checks the programs inside a plug-in package without running them.

check_package_files.py PACKAGE.msi MACHINE VERSION WORKDIR

Extracts the package into WORKDIR and checks each program: a PE file for MACHINE (0x14c or
0x8664); the plug-in exports only PlugInMain and the browser helper only its COM entry points;
every imported DLL is one that Windows itself has, in 32-bit as in 64-bit Windows; the version
resource says VERSION. Prints one line per fault and exits 1 when there is any.
"""

import os
import shutil
import struct
import subprocess
import sys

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
        self.machine, sections, _, _, _, optional_size, _ = struct.unpack_from("<HHIIIHH", data, pe + 4)
        optional = pe + 24
        magic = struct.unpack_from("<H", data, optional)[0]
        self.pe32_plus = magic == 0x20B
        directories = optional + (112 if self.pe32_plus else 96)
        count = struct.unpack_from("<I", data, directories - 4)[0]
        self.directories = [struct.unpack_from("<II", data, directories + 8 * i) for i in range(count)]
        table = optional + optional_size
        self.sections = []
        for i in range(sections):
            _, vsize, vaddr, rsize, raddr = struct.unpack_from("<8sIIII", data, table + 40 * i)
            self.sections.append((vaddr, max(vsize, rsize), raddr))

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


def check(path, name, machine, version):
    faults = []
    pe = PeFile(open(path, "rb").read())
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
    return faults


def main():
    package, machine, version, work = sys.argv[1], int(sys.argv[2], 0), sys.argv[3], sys.argv[4]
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
        faults += ["%s in %s: %s" % (name, package, fault) for fault in check(seen[name], name, machine, version)]
    for fault in faults:
        print(fault)
    print("%s: %d programs checked, %d faults" % (package, len(programs), len(faults)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
