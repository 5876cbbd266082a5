#!/usr/bin/env bash
# Fuzzes every parser of outside input: builds the libFuzzer targets of fuzz/ natively with clang,
# AddressSanitizer and UndefinedBehaviorSanitizer, then runs each on its seed corpus for a fixed
# time. Fails on any crash, sanitizer report, time-out or property failure; the input that
# failed is left in the artifacts folder.
#
#   tools/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]     (default: 600 seconds, every target)
#
# New inputs found are kept in $KRV_FUZZ_BUILD_DIR/corpus/TARGET (default build-fuzz/) and used
# again by the next run; the seed corpora in fuzz/corpus/ are never written.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KRV_FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${1:-600}"
shift || true

# An input that runs 30 seconds is reported as a hang; the limit is loose because a loaded
# machine can slow one input a hundred times.
# Each target with the longest input it is given.
declare -A max_len=(
  [hit_data_fuzzer]=65536
  [url_policy_fuzzer]=2048
  [handoff_table_fuzzer]=8192
  [percent_coding_fuzzer]=1024
  [string_list_fuzzer]=1024
  [hit_key_fuzzer]=256
  [xml_reader_fuzzer]=8192
  [zip_directory_fuzzer]=4096
  [zip_entry_name_fuzzer]=8192
  [version_info_fuzzer]=8192
  [command_line_fuzzer]=1024
  [index_library_fuzzer]=8192
  [engine_structures_fuzzer]=8192
  [setup_configuration_fuzzer]=8192
)
targets=("$@")
# Every target of the table above, in name order.
[ ${#targets[@]} -gt 0 ] || mapfile -t targets < <(printf '%s\n' "${!max_len[@]}" | sort)

command -v clang++ >/dev/null || { echo "fuzz: clang is missing: run tools/setup.sh" >&2; exit 2; }
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKRV_FUZZ=ON >/dev/null
cmake --build "$build" --target krv_fuzzers -j"$(nproc)"

failed=()
for target in "${targets[@]}"; do
  [ -n "${max_len[$target]:-}" ] || { echo "fuzz: unknown target $target" >&2; exit 2; }
  corpus="$build/corpus/$target"
  artifacts="$build/artifacts/$target"
  mkdir -p "$corpus" "$artifacts"
  echo "fuzz: $target for ${seconds}s" >&2
  if ! "$build/fuzz/$target" -max_total_time="$seconds" -max_len="${max_len[$target]}" -timeout=30 \
      -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$artifacts/" \
      "$corpus" "$root/fuzz/corpus/$target" >"$build/$target.log" 2>&1; then
    tail -n 40 "$build/$target.log" >&2
    failed+=("$target")
  else
    grep -E '^stat::(number_of_executed_units|new_units_added)' "$build/$target.log" | tr '\n' ' ' >&2
    echo >&2
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: failed: ${failed[*]} (inputs in $build/artifacts/)" >&2
  exit 1
fi
echo "fuzz: all targets passed" >&2
