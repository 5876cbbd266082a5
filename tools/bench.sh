#!/usr/bin/env bash
# Builds and runs the benchmarks under wine, with the loopback HTTP peers; extra arguments go to
# the benchmark program.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$("$root/tools/build.sh")"
cmake --build "$build" --target krv_benchmarks >&2
wine="$root/tools/wine.sh"
prefix="$build/wineprefix"
peers="$build/bench-peers"
"$wine" "$prefix" start
"$root/tests/peers/peers.sh" start "$peers"
trap '"$root/tests/peers/peers.sh" stop "$peers"; "$wine" "$prefix" stop' EXIT
KRV_PEER_DIR="$peers" "$wine" "$prefix" run "$build/benchmarks/krv_benchmarks.exe" "$@"
