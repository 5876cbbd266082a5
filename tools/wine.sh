#!/usr/bin/env bash
# wine.sh PREFIX start|stop|display|run PROGRAM [ARGS...]
# wine.sh PREFIX gtest RESULT.xml PROGRAM [ARGS...] | check PROGRAM [ARGS...]
# Runs Windows programs of the build in the build's own wine prefix, quietly and without the
# mono and gecko installation prompts. "start" creates the prefix when needed and keeps one
# wineserver running until "stop". Several callers (a test run, the main job, the benchmarks) may
# share the prefix at once: each "start" registers its caller, and the server is only stopped by
# the "stop" of the last caller still running.
# A program that raises an unhandled exception ends at once (exit code: the exception code) with
# wine's line saying where; no debugger is started and nothing waits.
# "gtest" runs a GoogleTest program as a test: it passes only when the program ended with exit
# code 0 and wrote its XML summary (RESULT.xml) showing at least one test run and no failure (a
# filter that matches no test fails); its output is also kept beside it (RESULT.log). "check"
# runs any other program as a test: a non-zero exit code prints a line with "krv-harness: FAILED",
# for tests that also match the program's output.
# The wineserver gets a screen of its own: "start" also starts a virtual X server (Xvfb) on a free
# display, and every program run through this script draws its windows there, so dialogs can be
# shown and photographed. "display" prints that display (empty when there is none).
set -euo pipefail

prefix="$(realpath -m "$1")"; action="$2"; shift 2
export WINEPREFIX="$prefix"
export WINEDEBUG="${KRV_WINEDEBUG:--all}"
export WINEDLLOVERRIDES="mscoree,mshtml="

display_file="$prefix/.krv-xvfb-display"
pid_file="$prefix/.krv-xvfb-pid"
users_dir="$prefix/.krv-users"
lock_file="$prefix/.krv-lock"

# The Xvfb this prefix started, when it still runs.
xvfb_pid() {
  local pid
  pid="$(cat "$pid_file" 2>/dev/null)" || return 1
  [ -n "$pid" ] && [ -r "/proc/$pid/cmdline" ] && tr '\0' ' ' <"/proc/$pid/cmdline" | grep -q '^Xvfb ' && echo "$pid"
}

stop_xvfb() {
  local pid
  if pid="$(xvfb_pid)"; then
    kill "$pid" 2>/dev/null || true
  fi
  rm -f "$display_file" "$pid_file"
}

start_xvfb() {
  stop_xvfb
  command -v Xvfb >/dev/null || return 0
  local fifo number
  # In the prefix (a name of our own, made under the prefix's lock), never a shared /tmp name.
  fifo="$prefix/.krv-xvfb-fifo"
  rm -f "$fifo"
  mkfifo "$fifo"
  # -displayfd: the server takes the first free display and tells its number on the pipe.
  setsid Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" </dev/null >/dev/null 2>&1 &
  echo $! >"$pid_file"
  if read -r -t 10 number <"$fifo" && [ -n "$number" ]; then
    echo ":$number" >"$display_file"
  else
    stop_xvfb
  fi
  rm -f "$fifo"
}

use_display() {
  if [ -f "$display_file" ] && xvfb_pid >/dev/null; then
    DISPLAY="$(cat "$display_file")"
    export DISPLAY
  fi
}

# The users of the prefix's server are the processes that called "start" (ctest, a script); each
# has a file named by its process id that holds the process's start time, so that a later process
# with the same id is not taken for it. Those that no longer run are forgotten.
process_start_time() { sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -d ' ' -f 20 || true; }

forget_ended_users() {
  local file started
  for file in "$users_dir"/*; do
    [ -e "$file" ] || continue
    started="$(process_start_time "${file##*/}")"
    [ -n "$started" ] && [ "$started" = "$(cat "$file")" ] || rm -f "$file"
  done
}

has_users() { [ -n "$(ls -A "$users_dir" 2>/dev/null)" ]; }

start_server() {
  # Started detached from our output (and from the lock): a caller that waits for its output to
  # close (ctest) must not wait for the server or the prefix's services.
  wineserver -k 2>/dev/null && wineserver -w || true
  start_xvfb 9>&-
  use_display
  wineserver -p </dev/null >/dev/null 2>&1 9>&-
  # Boot (creating the prefix when new) so that the services run before any test starts them
  # with its own output.
  if [ ! -f "$prefix/system.reg" ]; then
    wineboot -i </dev/null >/dev/null 2>&1 9>&-
  else
    wineboot </dev/null >/dev/null 2>&1 9>&-
  fi
  # An unhandled exception ends the program: no debugger (wine's would wait on a crash dialog).
  wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /d '' /f \
    </dev/null >/dev/null 2>&1 9>&-
  wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Auto /d 1 /f \
    </dev/null >/dev/null 2>&1 9>&-
  # No window manager runs on the virtual screen: windows draw their own frames and captions.
  if [ -n "${DISPLAY:-}" ]; then
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f </dev/null >/dev/null 2>&1 9>&- || true
  fi
}

# Runs a program into the file LOG and shows the file as it grows; code = the exit code. Processes
# the program starts on the way (wine's desktop) inherit the file, not our output: a caller that
# waits for our output to close (ctest) waits only for the program.
run_logged() {
  local log="$1"; shift
  : >"$log"
  wine "$@" >>"$log" 2>&1 &
  local pid=$!
  tail -n +1 -s 0.1 -f --pid="$pid" "$log" || true
  code=0
  wait "$pid" || code=$?
}

# A Unix path as wine shows it.
windows_path() { local path="Z:$1"; echo "${path//\//\\}"; }

# The verdict on a GoogleTest program's run from its exit code and its XML summary.
gtest_verdict() {
  local result="$1" code="$2" summary tests failures errors
  summary="$(grep -o '<testsuites [^>]*>' "$result" 2>/dev/null | head -n 1)" || true
  if [ -z "$summary" ] || ! grep -q '</testsuites>' "$result"; then
    echo "krv-harness: FAILED: the program ended with exit code $code before its test summary"
    return 1
  fi
  tests="$(sed -n 's/.* tests="\([0-9]*\)".*/\1/p' <<<"$summary")"
  failures="$(sed -n 's/.* failures="\([0-9]*\)".*/\1/p' <<<"$summary")"
  errors="$(sed -n 's/.* errors="\([0-9]*\)".*/\1/p' <<<"$summary")"
  if [ "${failures:-x}" != 0 ] || [ "${errors:-x}" != 0 ]; then
    echo "krv-harness: FAILED: ${failures:-?} of ${tests:-?} tests failed, ${errors:-?} errors (exit code $code)"
    return 1
  fi
  if [ "${tests:-0}" = 0 ]; then
    echo "krv-harness: FAILED: the program ran no test (exit code $code)"
    return 1
  fi
  if [ "$code" != 0 ]; then
    echo "krv-harness: FAILED: all ${tests:-?} tests passed, but the program ended with exit code $code"
    return 1
  fi
  echo "krv-harness: passed: ${tests:-?} tests, exit code 0"
}

case "$action" in
  start)
    mkdir -p "$prefix" "$users_dir"
    exec 9>"$lock_file"
    flock 9
    forget_ended_users
    if ! has_users; then
      start_server
    fi
    process_start_time "$PPID" >"$users_dir/$PPID"
    ;;
  stop)
    mkdir -p "$users_dir"
    exec 9>"$lock_file"
    flock 9
    rm -f "$users_dir/$PPID"
    forget_ended_users
    if ! has_users; then
      wineserver -k 2>/dev/null || true
      stop_xvfb
    fi
    ;;
  run)
    use_display
    exec wine "$@"
    ;;
  gtest)
    result="$1"; shift
    use_display
    mkdir -p "$(dirname "$result")"
    rm -f "$result"
    run_logged "${result%.xml}.log" "$@" "--gtest_output=xml:$(windows_path "$result")"
    # A test program writes its first line unbuffered as it enters main (tests/harness/CrashGuard.cpp):
    # one that failed without writing anything never started (under load wine's loader
    # occasionally fails a start silently). Such a start is tried once more; a program that fails
    # twice fails the run.
    if [ "$code" != 0 ] && [ ! -s "${result%.xml}.log" ] && [ ! -e "$result" ]; then
      echo "krv-harness: the program ended with exit code $code before it wrote anything: starting it once more"
      run_logged "${result%.xml}.log" "$@" "--gtest_output=xml:$(windows_path "$result")"
    fi
    gtest_verdict "$result" "$code"
    ;;
  check)
    use_display
    log="$(mktemp -p "$prefix" .krv-output.XXXXXX)"
    run_logged "$log" "$@"
    rm -f "$log"
    if [ "$code" != 0 ]; then
      echo "krv-harness: FAILED: the program ended with exit code $code"
      exit "$code"
    fi
    ;;
  display)
    use_display
    echo "${DISPLAY:-}"
    ;;
  *)
    echo "usage: wine.sh PREFIX start|stop|display|run PROGRAM [ARGS...]|gtest RESULT PROGRAM [ARGS...]|check PROGRAM [ARGS...]" >&2
    exit 2
    ;;
esac
