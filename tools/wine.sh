#!/usr/bin/env bash
# wine.sh PREFIX start|stop|run PROGRAM [ARGS...]
# Runs Windows programs of the build in the build's own wine prefix, quietly and without the
# mono and gecko installation prompts. "start" creates the prefix when needed and keeps one
# wineserver running until "stop".
set -euo pipefail

prefix="$1"; action="$2"; shift 2
export WINEPREFIX="$prefix"
export WINEDEBUG="${KRV_WINEDEBUG:--all}"
export WINEDLLOVERRIDES="mscoree,mshtml="

case "$action" in
  start)
    # Started detached from our output: a caller that waits for its output to close (ctest)
    # must not wait for the server or the prefix's services.
    mkdir -p "$prefix"
    wineserver -k 2>/dev/null && wineserver -w || true
    wineserver -p </dev/null >/dev/null 2>&1
    # Boot (creating the prefix when new) so that the services run before any test starts them
    # with its own output.
    if [ ! -f "$prefix/system.reg" ]; then
      wineboot -i </dev/null >/dev/null 2>&1
    else
      wineboot </dev/null >/dev/null 2>&1
    fi
    ;;
  stop)
    wineserver -k 2>/dev/null || true
    ;;
  run)
    exec wine "$@"
    ;;
  *)
    echo "usage: wine.sh PREFIX start|stop|run PROGRAM [ARGS...]" >&2
    exit 2
    ;;
esac
