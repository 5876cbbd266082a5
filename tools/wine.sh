#!/usr/bin/env bash
# wine.sh PREFIX start|stop|display|run PROGRAM [ARGS...]
# Runs Windows programs of the build in the build's own wine prefix, quietly and without the
# mono and gecko installation prompts. "start" creates the prefix when needed and keeps one
# wineserver running until "stop".
# The wineserver gets a screen of its own: "start" also starts a virtual X server (Xvfb) on a free
# display, and every program run through this script draws its windows there, so dialogs can be
# shown and photographed. "display" prints that display (empty when there is none).
set -euo pipefail

prefix="$1"; action="$2"; shift 2
export WINEPREFIX="$prefix"
export WINEDEBUG="${KRV_WINEDEBUG:--all}"
export WINEDLLOVERRIDES="mscoree,mshtml="

display_file="$prefix/.krv-xvfb-display"
pid_file="$prefix/.krv-xvfb-pid"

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
  fifo="$(mktemp -u)"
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

case "$action" in
  start)
    # Started detached from our output: a caller that waits for its output to close (ctest)
    # must not wait for the server or the prefix's services.
    mkdir -p "$prefix"
    wineserver -k 2>/dev/null && wineserver -w || true
    start_xvfb
    use_display
    wineserver -p </dev/null >/dev/null 2>&1
    # Boot (creating the prefix when new) so that the services run before any test starts them
    # with its own output.
    if [ ! -f "$prefix/system.reg" ]; then
      wineboot -i </dev/null >/dev/null 2>&1
    else
      wineboot </dev/null >/dev/null 2>&1
    fi
    # No window manager runs on the virtual screen: windows draw their own frames and captions.
    if [ -n "${DISPLAY:-}" ]; then
      wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f </dev/null >/dev/null 2>&1 || true
    fi
    ;;
  stop)
    wineserver -k 2>/dev/null || true
    stop_xvfb
    ;;
  run)
    use_display
    exec wine "$@"
    ;;
  display)
    use_display
    echo "${DISPLAY:-}"
    ;;
  *)
    echo "usage: wine.sh PREFIX start|stop|display|run PROGRAM [ARGS...]" >&2
    exit 2
    ;;
esac
