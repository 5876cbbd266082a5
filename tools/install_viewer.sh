#!/usr/bin/env bash
# install_viewer.sh install|remove [BUILD]
# Installs the stand-in viewer as the plug-in's installation finds a real one, in the build's own
# wine prefix and where real ones live: krvviewer.exe copied as "Acrobat Reader DC" (64-bit,
# C:\Program Files\Adobe\Acrobat Reader DC\Reader\AcroRd64.exe) and as "Adobe Acrobat 2017"
# (C:\Program Files (x86)\Adobe\Acrobat 2017\Acrobat\Acrobat.exe, recorded as the 32-bit product
# it stands for; the copy itself stays a 64-bit program), each with its plug_ins folder; their keys under HKLM\Software\Adobe in the 64-bit and the 32-bit registry view; their
# policy keys; .pdf opening with the Reader; and the highlighter's installation record
# (InstallDir = the folder of the built krvhitlume.api, 64-bit). "remove" takes all of it away.
# Prints the Reader's program path.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
action="${1:-install}"
build="${2:-${KRV_BUILD_DIR:-$root/build}}"
drive_c="$build/wineprefix/drive_c"
export WINEPREFIX="$build/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# The prefix's virtual screen, when its server runs with one (tools/wine.sh).
display="$("$root/tools/wine.sh" "$WINEPREFIX" display)"
if [ -n "$display" ]; then export DISPLAY="$display"; fi

winpath() { printf 'Z:%s' "${1//\//\\}"; }
# A path below the prefix's drive C, as the prefix's programs see it.
cpath() { local rel="${1#"$drive_c"}"; printf 'C:%s' "${rel//\//\\}"; }
# A registry text value: the Windows path with its backslashes doubled, in double quotes.
regtext() { local text="${1//\\/\\\\}"; printf '"%s"' "${text//\"/\\\"}"; }
# Imports a registry file into the prefix in one process (the 32-bit view is Wow6432Node).
import() {
    local file="$build/viewers.reg"
    { echo 'Windows Registry Editor Version 5.00'; echo; cat; } >"$file"
    wine regedit /S "$(winpath "$file")" >/dev/null 2>&1
    rm -f "$file"
}

reader_product="$drive_c/Program Files/Adobe/Acrobat Reader DC"
acrobat_product="$drive_c/Program Files (x86)/Adobe/Acrobat 2017"
reader_folder="$reader_product/Reader"
acrobat_folder="$acrobat_product/Acrobat"
machine='HKEY_LOCAL_MACHINE\Software'
status_key='Korvane Corp.\Korvane\PlugIns\krvhitlume.api'

saved_pdf="$build/viewers-pdf-association.txt"
# The .pdf class before the installation, restored by "remove".
pdf_class() { wine reg query 'HKLM\Software\Classes\.pdf' /ve 2>/dev/null | tr -d '\r' | sed -n 's/.*REG_SZ *//p'; }

remove() {
    local previous=""
    [ -f "$saved_pdf" ] && previous="$(cat "$saved_pdf")"
    import <<REG
[-$machine\\Adobe\\Acrobat Reader\\DC]
[-$machine\\Wow6432Node\\Adobe\\Adobe Acrobat\\2017]
[-$machine\\Policies\\Adobe\\Acrobat Reader\\DC]
[-$machine\\Policies\\Adobe\\Adobe Acrobat\\2017]
[-$machine\\Classes\\KrvViewer.PdfFile]
[-$machine\\$status_key]
[-HKEY_CURRENT_USER\\Software\\$status_key]
REG
    if [ "$(pdf_class)" = KrvViewer.PdfFile ]; then
        if [ -n "$previous" ]; then
            import <<REG
[$machine\\Classes\\.pdf]
@=$(regtext "$previous")
REG
        else
            wine reg delete 'HKLM\Software\Classes\.pdf' /ve /f >/dev/null 2>&1 || true
        fi
    fi
    rm -rf "$reader_product" "$acrobat_product" "$saved_pdf"
    rmdir "$drive_c/Program Files/Adobe" "$drive_c/Program Files (x86)/Adobe" 2>/dev/null || true
}

case "$action" in
  remove)
    remove
    exit 0
    ;;
  install) ;;
  *)
    echo "usage: install_viewer.sh install|remove [BUILD]" >&2
    exit 2
    ;;
esac

viewer="$build/platform/pdfviewer/viewer/krvviewer.exe"
plugin_dir="$build/pdf/PlugIns/krvhitlume"
[ -f "$viewer" ] || { echo "install_viewer.sh: build the viewer first ($viewer)" >&2; exit 1; }
[ -f "$plugin_dir/krvhitlume.api" ] || { echo "install_viewer.sh: build krvhitlume.api first" >&2; exit 1; }
remove
previous_pdf="$(pdf_class)"
[ -n "$previous_pdf" ] && printf '%s' "$previous_pdf" >"$saved_pdf"
mkdir -p "$reader_folder/plug_ins" "$acrobat_folder/plug_ins"
cp "$viewer" "$reader_folder/AcroRd64.exe"
cp "$viewer" "$acrobat_folder/Acrobat.exe"
reader_program="$(cpath "$reader_folder/AcroRd64.exe")"

import <<REG
[$machine\\Adobe\\Acrobat Reader\\DC\\InstallPath]
@=$(regtext "$(cpath "$reader_folder")")

[$machine\\Adobe\\Acrobat Reader\\DC\\Installer]
"Is64bitProduct"=dword:00000001

[$machine\\Policies\\Adobe\\Acrobat Reader\\DC]

[$machine\\Wow6432Node\\Adobe\\Adobe Acrobat\\2017\\InstallPath]
@=$(regtext "$(cpath "$acrobat_folder")")

[$machine\\Wow6432Node\\Adobe\\Adobe Acrobat\\2017\\Installer]
"Is64bitProduct"=dword:00000000

[$machine\\Policies\\Adobe\\Adobe Acrobat\\2017]

[$machine\\Classes\\.pdf]
@="KrvViewer.PdfFile"
"Content Type"="application/pdf"

[$machine\\Classes\\KrvViewer.PdfFile]
@="PDF Document"

[$machine\\Classes\\KrvViewer.PdfFile\\shell\\open\\command]
@=$(regtext "\"$reader_program\" \"%1\"")

[$machine\\$status_key]
"InstallDir"=$(regtext "$(winpath "$plugin_dir")")
"Is64Bit"=dword:00000001
"Version"="1.02.0"
"ArVersion"=dword:00000018
REG

echo "$reader_program"
