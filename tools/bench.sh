#!/usr/bin/env bash
# Builds and runs the benchmarks under wine; extra arguments go to the benchmark program.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$("$root/tools/build.sh")"
wine="$root/tools/wine.sh"
prefix="$build/wineprefix"
"$wine" "$prefix" start
trap '"$wine" "$prefix" stop' EXIT
"$wine" "$prefix" run "$build/benchmarks/krv_benchmarks.exe" "$@"
