#!/usr/bin/env bash
# The main job: builds every deliverable, then runs the whole life of the plug-in on one machine
# under wine. It installs the stand-in viewer as a Reader and an Acrobat installation
# (tools/install_viewer.sh), installs the plug-in package with "krvpdfcfg /autosetup" (the program
# beside the build's packages, through Windows Installer), photographs the options dialog that the
# program shows without a switch (BUILD/mainjob/options-dialog.png), and enables the plug-in with
# "krvpdfcfg /enable", which copies the installed plug-in into the viewers' plug_ins folders; then
# it runs the road from a search-results link to highlighted hits
# with the viewer started from that installation; then "krvpdfcfg /report" (its status lines are
# printed, the whole report stays at BUILD/mainjob/status-report.txt), "krvpdfcfg /disable" and
# "krvpdfcfg /remove", which uninstalls the package.
# The loopback server serves the sample PDF and its hit file; the stand-in browser registers and hosts the browser helper and navigates to the document's "#xml="
# link (the helper fetches the hits into the hand-off table); with the browser window still open
# it launches the stand-in viewer on the plain document URL, and the plug-in finds the hits in the
# table, highlights the first page with hits and steps through them. Prints the viewer's output,
# the plug-in's log lines of the hand-off and the server's requests, and leaves a picture of the
# first highlighted page at BUILD/mainjob/first-hit-page.png. Ends with the library's demonstration;
# the viewer installation is removed again however far the job went.
#
# The programs run with HKEY_CURRENT_USER mapped to a key of the job's own (the options and the
# user folder of the hand-off table) and TEMP in the job's folder (the logs).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$("$root/tools/build.sh")"
wine="$root/tools/wine.sh"
prefix="$build/wineprefix"
samples="$root/platform/pdfviewer/samples"
job="$build/mainjob"
peers="$job/peers"
key='Software\KrvMainJob'

winpath() { printf 'Z:%s' "${1//\//\\}"; }
setup="$job/setup"
options=(wine cmd /c "set TEMP=$(winpath "$job/temp")&& set TMP=$(winpath "$job/temp")&& $(winpath "$setup/krvpdfcfg.exe")")
installed="$prefix/drive_c/Program Files/Korvane/Lumivex"
status_key='HKLM\Software\Korvane Corp.\Korvane\PlugIns\krvhitlume.api'
browser=(wine cmd /c "set TEMP=$(winpath "$job/temp")&& set TMP=$(winpath "$job/temp")&& $(winpath "$build/platform/StandInBrowser.exe")")

export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
rm -rf "$job"
mkdir -p "$job/temp" "$job/lowlocal" "$setup"
# The options program as it is shipped: beside the plug-in packages it installs.
cp "$build/options_program/krvpdfcfg.exe" "$build/installer/KorvaneLumivex.msi" "$build/installer/KorvaneLumivex64.msi" "$setup/"
"$wine" "$prefix" start
# Programs started with wine directly share the server's virtual screen.
display="$("$wine" "$prefix" display)"
if [ -n "$display" ]; then export DISPLAY="$display"; fi
"$root/tests/peers/peers.sh" start "$peers"
cleanup() {
    # The helper's machine registration and the job's key go, however far the road went.
    "${browser[@]}" "dll $(winpath "$build/browser_helper/krvhitlume_bho.dll")" unregister >/dev/null 2>&1 || true
    "${options[@]}" /remove >/dev/null 2>&1 || true
    "$root/tools/install_viewer.sh" remove "$build" >/dev/null 2>&1 || true
    wine reg delete "HKCU\\$key" /f >/dev/null 2>&1 || true
    "$root/tests/peers/peers.sh" stop "$peers"
    "$wine" "$prefix" stop
}
trap cleanup EXIT
wine reg add "HKCU\\$key\\Software\\Korvane Corp.\\Korvane\\PlugIns\\krvhitlume.api" \
    /v EnableLogging /t REG_DWORD /d 1 /f >/dev/null
wine reg add "HKCU\\$key\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders" \
    /v "{A520A1A4-1780-4FF6-BD18-167343C5AF16}" /t REG_SZ /d "$(winpath "$job/lowlocal")" /f >/dev/null

echo "Installing the stand-in viewer:"
"$root/tools/install_viewer.sh" install "$build" | sed 's/^/  /'
reader="$prefix/drive_c/Program Files/Adobe/Acrobat Reader DC/Reader/AcroRd64.exe"
echo "krvpdfcfg /autosetup (the plug-in package through Windows Installer):"
"${options[@]}" /autosetup || { echo "run.sh: krvpdfcfg /autosetup failed (exit code $?)" >&2; exit 1; }
wine reg query "$status_key" /v Version 2>/dev/null | tr -d '\r' | awk '/Version/ { print "  installed version " $3 }'
ls "$installed" | sed 's/^/  installed: /'
echo "krvpdfcfg without a switch: the options dialog"
"${options[@]}" &
options_pid=$!
"$wine" "$prefix" run "$build/tests/screen/krvwindowshot.exe" "Korvane Lumivex - Options" \
    "$(winpath "$job/options-dialog.png")" close || { echo "run.sh: the options dialog did not appear" >&2; exit 1; }
wait "$options_pid" || { echo "run.sh: krvpdfcfg without a switch failed (exit code $?)" >&2; exit 1; }
echo "  its picture: $job/options-dialog.png"
echo "krvpdfcfg /enable:"
"${options[@]}" /enable || { echo "run.sh: krvpdfcfg /enable failed (exit code $?)" >&2; exit 1; }
ls "$(dirname "$reader")/plug_ins" | sed 's/^/  plug_ins: /'
echo

cp "$samples/sample.pdf" "$peers/files/sample.pdf"
cp "$samples/sample-hits.txt" "$peers/files/sample-hits.txt"
port="$(sed -n 's/^HTTP_PORT=//p' "$peers/peers.env")"
document="http://127.0.0.1:$port/files/sample.pdf"
hits="http://127.0.0.1:$port/files/sample-hits.txt?q=1"
# The document opens on the page of the first hit in the list.
first_page="$(grep -o 'pg=[0-9]*' "$samples/sample-hits.txt" | head -n 1 | cut -d= -f2)"
picture="$job/first-hit-page.png"

cat >"$job/viewer.script" <<EOF
open "$document" "$(winpath "$samples/sample.model")"
render $first_page "$(winpath "$picture")"
dump
menu KRVC:KorvaneHitHltNextHitMItem
menu KRVC:KorvaneHitHltPrevHitMItem
key Ctrl+Shift+Space
key Ctrl+Shift+Backspace
EOF
cat >"$job/browser.script" <<EOF
hkcu $key
dll $(winpath "$build/browser_helper/krvhitlume_bho.dll")
register
open
navigate $document#xml=$hits
launch "$(winpath "$reader")" "--hkcu=$key" "$(winpath "$job/viewer.script")"
close
unregister
EOF

# Into a file, not a pipe: a process wine starts on the way (its desktop) may hold our output open.
"${browser[@]}" --script "$(winpath "$job/browser.script")" >"$job/browser.out"
tr -d '\r' <"$job/browser.out" >"$job/output.txt"
cat "$job/output.txt"

echo
echo "Plug-in log (hand-off):"
grep -a -E "Checking IE|Mapped to: |Xml from URL table" "$job/temp/Korvane_HitlumePlugin.log" | tr -d '\r' | sed 's/^/  /' || true
echo "Server requests:"
sed 's/^/  /' "$peers/requests.log" 2>/dev/null || true

grep -q "^launch: exit 0$" "$job/output.txt" && grep -q "selection set on page $first_page" "$job/output.txt" || {
    echo "run.sh: the road did not reach highlighted hits" >&2
    exit 1
}
python3 "$root/platform/pdfviewer/tools/render_boxes.py" "$picture.boxes" --out "$picture"
echo "The first highlighted page: $picture"

echo
echo "krvpdfcfg /report (status lines):"
"${options[@]}" /report "$(winpath "$job/status-report.txt")"
tr -d '\r' <"$job/status-report.txt" | awk '/^-----/ { sections++; next } (sections < 2 && !/^Installed plugins:/ || /InstalledPlugins/) && NF' | sed 's/^ *//' | sed 's/^/  /'
echo "krvpdfcfg /disable:"
"${options[@]}" /disable || { echo "run.sh: krvpdfcfg /disable failed (exit code $?)" >&2; exit 1; }
if [ -e "$(dirname "$reader")/plug_ins/krvhitlume.api" ]; then
    echo "run.sh: the plug-in is still in the Reader's plug_ins folder" >&2
    exit 1
fi
echo "  the plug-in is gone from the Reader's plug_ins folder"
echo "krvpdfcfg /remove:"
"${options[@]}" /remove || { echo "run.sh: krvpdfcfg /remove failed (exit code $?)" >&2; exit 1; }
if [ -e "$installed/krvhitlume.api" ]; then
    echo "run.sh: the package is still installed" >&2
    exit 1
fi
echo "  the package is uninstalled"

echo
"$wine" "$prefix" run "$build/tools/libdemo/krvlibdemo.exe"
