#!/usr/bin/env bash
# The test command: set-up, the Windows build and all its tests under wine, then the native
# build of the Windows-free core under AddressSanitizer and UndefinedBehaviorSanitizer, then a
# short run of every fuzz target (KRV_FUZZ_SECONDS each, default 6; tools/fuzz.sh).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc)"

build="$("$root/tools/build.sh")"
ctest --test-dir "$build" --output-on-failure --timeout 900 -j"$jobs"

host="${KRV_HOST_BUILD_DIR:-$root/build-host}"
cmake -S "$root" -B "$host" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$host" -j"$jobs"
ctest --test-dir "$host" --output-on-failure --timeout 900 -j"$jobs"

"$root/tools/fuzz.sh" "${KRV_FUZZ_SECONDS:-6}"
