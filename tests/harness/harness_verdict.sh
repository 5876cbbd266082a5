#!/usr/bin/env bash
# harness_verdict.sh WINE_SCRIPT PREFIX PROBE RESULTS: the harness's verdict on a probe program
# that passes, fails, runs no test, dies half-way with exit code 0 and crashes (with and without
# the test programs' exception filter). A crash must fail the run at once, with a line saying where.
set -uo pipefail
wine_script="$1"; prefix="$2"; probe="$3"; results="$4"
mkdir -p "$results"
failed=0

# expect ACTION FILTER STATUS TEXT...: the run of the probe's tests FILTER ends with status
# "pass" or "fail" within 60 seconds, and its output holds every TEXT.
expect() {
  local action="$1" filter="$2" expected="$3"; shift 3
  local output status=0 begin elapsed text
  begin="$(date +%s)"
  if [ "$action" = gtest ]; then
    output="$(timeout 60 "$wine_script" "$prefix" gtest "$results/$filter.xml" "$probe" --gtest_filter="Probe.$filter" 2>&1)" || status=$?
  else
    output="$(timeout 60 "$wine_script" "$prefix" check "$probe" --gtest_filter="Probe.$filter" 2>&1)" || status=$?
  fi
  elapsed=$(( $(date +%s) - begin ))
  local verdict=pass
  [ "$status" = 0 ] || verdict=fail
  local problem=""
  [ "$status" = 124 ] && problem="timed out"
  [ "$verdict" = "$expected" ] || problem="${problem:+$problem, }expected $expected, got $verdict (status $status)"
  for text in "$@"; do
    grep -qF -- "$text" <<<"$output" || problem="${problem:+$problem, }no \"$text\" in the output"
  done
  if [ -n "$problem" ]; then
    echo "FAILED: $action $filter: $problem"
    echo "$output" | sed 's/^/    /'
    failed=1
  else
    echo "ok: $action $filter: $verdict in ${elapsed}s"
  fi
}

expect gtest Passes pass "krv-harness: passed: 1 tests"
expect gtest Fails fail "krv-harness: FAILED: 1 of 1 tests failed"
# A filter that matches no test: nothing was tested.
expect gtest NoSuchTest fail "krv-harness: FAILED: the program ran no test (exit code 0)"
expect gtest ExitsEarlyWithZero fail "krv-harness: FAILED: the program ended with exit code 0 before its test summary"
expect gtest WritesThroughNull fail \
  "krv-harness: unhandled exception 0xC0000005 (write to 0x0)" "in test Probe.WritesThroughNull" \
  "krv-harness: FAILED: the program ended with exit code 5 before its test summary"
expect gtest WritesThroughNullUnguarded fail "Unhandled page fault on write access" \
  "krv-harness: FAILED: the program ended with exit code 5 before its test summary"
expect check Passes pass
# A start that failed before writing anything is tried once more: it passes when the second start
# runs, and fails when that one fails too.
export KRV_PROBE_SILENT_EXIT=always
expect gtest Passes fail "starting it once more" \
  "krv-harness: FAILED: the program ended with exit code 1 before its test summary"
touch "$results/silent-once"
export KRV_PROBE_SILENT_EXIT="Z:$results/silent-once"
expect gtest Passes pass "starting it once more" "krv-harness: passed: 1 tests"
unset KRV_PROBE_SILENT_EXIT
expect check WritesThroughNull fail "krv-harness: FAILED: the program ended with exit code 5"
exit "$failed"
