#!/usr/bin/env bash
# peers.sh start|stop STATE: starts or stops the loopback peers of the network tests.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
action="$1"
state="$2"
pidfile="$state/peer.pid"

stop() {
    if [[ -f "$pidfile" ]]; then
        kill "$(cat "$pidfile")" 2>/dev/null || true
        rm -f "$pidfile"
    fi
}

case "$action" in
start)
    stop
    mkdir -p "$state/files"
    rm -f "$state/peers.env" "$state/requests.log"
    if [[ ! -f "$state/cert.pem" ]]; then
        openssl req -x509 -newkey rsa:2048 -nodes -subj /CN=localhost -days 3650 \
            -keyout "$state/key.pem" -out "$state/cert.pem" >/dev/null 2>&1
    fi
    setsid python3 "$here/http_peer.py" "$state" </dev/null >"$state/peer.out" 2>&1 &
    echo $! >"$pidfile"
    for _ in $(seq 1 100); do
        [[ -f "$state/peers.env" ]] && exit 0
        sleep 0.1
    done
    echo "peers did not start:" >&2
    cat "$state/peer.out" >&2
    exit 1
    ;;
stop)
    stop
    ;;
*)
    echo "usage: peers.sh start|stop STATE" >&2
    exit 2
    ;;
esac
