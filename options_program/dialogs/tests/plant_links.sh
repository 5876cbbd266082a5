#!/bin/sh
# Plants the links of the diagnostics tests in folder $1, made anew each run (the tests remove
# some). The system under test sees host links to folders as reparse points and hard links by
# their link count (it shows host links to files as plain files):
#   search/Korvane_link_Hitlume.log  a hard link to secret.txt
#   linked-search                    a link to the folder outside/ (holds Korvane_out_Hitlume.log)
#   temp/KorvaneLumivexStatus.txt    a hard link to victim-status.txt
#   temp/KorvaneLumivexDiagnostics.zip   a hard link to victim-zip.txt
#   temp2/KorvaneLumivexDiagnostics.zip  a link to the folder victim-folder/
set -e
root="$1"
rm -rf "$root"
mkdir -p "$root/search" "$root/temp" "$root/temp2" "$root/outside" "$root/victim-folder"
printf 'secret outside the searched folder\n' > "$root/secret.txt"
printf 'victim of the status file\n' > "$root/victim-status.txt"
printf 'victim of the archive\n' > "$root/victim-zip.txt"
printf 'kept\n' > "$root/victim-folder/kept.txt"
printf 'a real log\n' > "$root/search/Korvane_real_Hitlume.log"
printf 'behind a folder link\n' > "$root/outside/Korvane_out_Hitlume.log"
ln "$root/secret.txt" "$root/search/Korvane_link_Hitlume.log"
ln -s outside "$root/linked-search"
ln "$root/victim-status.txt" "$root/temp/KorvaneLumivexStatus.txt"
ln "$root/victim-zip.txt" "$root/temp/KorvaneLumivexDiagnostics.zip"
ln -s ../victim-folder "$root/temp2/KorvaneLumivexDiagnostics.zip"
