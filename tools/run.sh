#!/usr/bin/env bash
# The main job: builds every deliverable and runs the library's demonstration program under wine.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$("$root/tools/build.sh")"
wine="$root/tools/wine.sh"
prefix="$build/wineprefix"
"$wine" "$prefix" start
trap '"$wine" "$prefix" stop' EXIT
"$wine" "$prefix" run "$build/tools/libdemo/krvlibdemo.exe"
