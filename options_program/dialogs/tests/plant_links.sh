#!/bin/sh
# Plants the links of the diagnostics tests in folder $1 (made anew each run; the tests remove
# some of them): search/Korvane_link_Hitlume.log -> ../secret.txt, and in temp/ the status file
# and the archive as links to files outside.
set -e
root="$1"
rm -rf "$root"
mkdir -p "$root/search" "$root/temp"
printf 'secret outside the searched folder\n' > "$root/secret.txt"
printf 'victim of the status file\n' > "$root/victim-status.txt"
printf 'victim of the archive\n' > "$root/victim-zip.txt"
printf 'a real log\n' > "$root/search/Korvane_real_Hitlume.log"
ln -s ../secret.txt "$root/search/Korvane_link_Hitlume.log"
ln -s ../victim-status.txt "$root/temp/KorvaneLumivexStatus.txt"
ln -s ../victim-zip.txt "$root/temp/KorvaneLumivexDiagnostics.zip"
