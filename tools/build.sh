#!/usr/bin/env bash
# Sets the machine up (tools/setup.sh) and builds every Windows deliverable, test and benchmark
# into build/. Prints the build folder.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
deps="$("$root/tools/setup.sh")"
build="${KRV_BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw64.cmake" -C "$deps" >/dev/null
cmake --build "$build" -j"$(nproc)" >&2
echo "$build"
