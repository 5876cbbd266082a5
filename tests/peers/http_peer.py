#!/usr/bin/env python3
"""Loopback HTTP and HTTPS peers for the network tests.

Serves on 127.0.0.1 (HTTP and HTTPS), on 127.0.0.2 (a second HTTP host) and keeps a silent port that
accepts connections and never answers. Writes the ports to STATE/peers.env and logs every request line
("METHOD /path?query") to STATE/requests.log. Routes are listed in README.md beside this file.
"""
import argparse
import base64
import http.server
import os
import socket
import ssl
import threading
import time
import urllib.parse

STATE = None
LOG_LOCK = threading.Lock()


def log_request_line(line):
    with LOG_LOCK:
        with open(os.path.join(STATE, "requests.log"), "a", encoding="utf-8") as log:
            log.write(line + "\n")


class PeerHandler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "KrvPeer/1"

    def log_message(self, format, *args):
        pass

    def do_GET(self):
        self.handle_request(send_body=True)

    def do_HEAD(self):
        self.handle_request(send_body=False)

    def do_POST(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length > 0 else b""
        log_request_line("POST " + self.path)
        if self.path.split("?")[0] == "/echo":
            self.answer(200, body, "application/octet-stream", True)
        else:
            self.answer(404, b"<html><body>404</body></html>", "text/html", True)

    def handle_request(self, send_body):
        log_request_line(self.command + " " + self.path)
        path, _, query = self.path.partition("?")
        self.route(path, query, send_body)

    def route(self, path, query, send_body):
        if query == "IsLumivex":
            answer = b"NoThanks" if path.startswith("/nolumivex/") else b"YesLumivex"
            return self.answer(200, answer, "text/plain", send_body)
        parts = path.split("/")
        head = parts[1] if len(parts) > 1 else ""
        if head == "slow" and len(parts) > 2:
            time.sleep(int(parts[2]) / 1000.0)
            return self.route("/" + "/".join(parts[3:]), query, send_body)
        if head == "files" and len(parts) > 2:
            name = urllib.parse.unquote("/".join(parts[2:]))
            full = os.path.realpath(os.path.join(STATE, "files", name))
            if not full.startswith(os.path.realpath(os.path.join(STATE, "files")) + os.sep) \
                    or not os.path.isfile(full):
                return self.status_page(404, send_body)
            with open(full, "rb") as f:
                return self.answer(200, f.read(), "application/octet-stream", send_body)
        if head == "status" and len(parts) > 2:
            return self.status_page(int(parts[2]), send_body)
        if head == "redirect" and len(parts) > 2:
            target = urllib.parse.parse_qs(query).get("to", [""])[0]
            return self.answer(int(parts[2]), b"<html><body>moved</body></html>", "text/html",
                               send_body, [("Location", target)])
        if head == "bytes" and len(parts) > 2:
            return self.answer(200, pattern_bytes(int(parts[2])), "application/octet-stream", send_body)
        if head == "nolength" and len(parts) > 2:
            body = pattern_bytes(int(parts[2]))
            self.send_response(200)
            self.send_header("Content-Type", "application/octet-stream")
            self.send_header("Connection", "close")
            self.end_headers()
            if send_body:
                self.wfile.write(body)
            self.close_connection = True
            return None
        if head == "chain" and len(parts) > 2:
            left = int(parts[2])
            if left <= 0:
                return self.answer(200, b"end of chain", "text/plain", send_body)
            return self.answer(302, b"", "text/html", send_body, [("Location", "/chain/%d" % (left - 1))])
        if head == "trickle" and len(parts) > 3:
            body = pattern_bytes(int(parts[2]))
            self.send_response(200)
            self.send_header("Content-Type", "application/octet-stream")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            if send_body:
                try:
                    for start in range(0, len(body), 100):
                        self.wfile.write(body[start:start + 100])
                        self.wfile.flush()
                        time.sleep(int(parts[3]) / 1000.0)
                except OSError:
                    pass
            return None
        if head == "truncated" and len(parts) > 2:
            body = pattern_bytes(int(parts[2]))
            self.send_response(200)
            self.send_header("Content-Type", "application/octet-stream")
            self.send_header("Content-Length", str(len(body)))
            self.send_header("Connection", "close")
            self.end_headers()
            if send_body:
                self.wfile.write(body[:len(body) // 2])
            self.close_connection = True
            return None
        if head == "auth" and len(parts) > 2:
            headers = [("WWW-Authenticate", scheme if scheme in ("Negotiate", "NTLM", "Passport1.4")
                        else scheme + ' realm="t"') for scheme in parts[2].split(",") if scheme]
            return self.answer(401, b"<html><body>401</body></html>", "text/html", send_body, headers)
        if head == "basic" and len(parts) > 3:
            expected = "Basic " + base64.b64encode((parts[2] + ":" + parts[3]).encode()).decode()
            if self.headers.get("Authorization") == expected:
                return self.answer(200, b"authorised", "text/plain", send_body)
            return self.answer(401, b"<html><body>401</body></html>", "text/html", send_body,
                               [("WWW-Authenticate", 'Basic realm="t"')])
        return self.status_page(404, send_body)

    def status_page(self, code, send_body):
        body = ("<html><body>%d</body></html>" % code).encode()
        return self.answer(code, body, "text/html", send_body)

    def answer(self, code, body, content_type, send_body, headers=()):
        self.send_response(code)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        for name, value in headers:
            self.send_header(name, value)
        self.end_headers()
        if send_body:
            self.wfile.write(body)
        return None


def pattern_bytes(count):
    unit = b"0123456789"
    return (unit * (count // len(unit) + 1))[:count]


def serve(server):
    threading.Thread(target=server.serve_forever, daemon=True).start()


def main():
    global STATE
    parser = argparse.ArgumentParser()
    parser.add_argument("state")
    args = parser.parse_args()
    STATE = os.path.abspath(args.state)
    os.makedirs(os.path.join(STATE, "files"), exist_ok=True)

    http.server.ThreadingHTTPServer.daemon_threads = True
    plain = http.server.ThreadingHTTPServer(("127.0.0.1", 0), PeerHandler)
    other = http.server.ThreadingHTTPServer(("127.0.0.2", 0), PeerHandler)
    secure = http.server.ThreadingHTTPServer(("127.0.0.1", 0), PeerHandler)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(os.path.join(STATE, "cert.pem"), os.path.join(STATE, "key.pem"))
    secure.socket = context.wrap_socket(secure.socket, server_side=True)
    silent = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    silent.bind(("127.0.0.1", 0))
    silent.listen(256)

    for server in (plain, other, secure):
        serve(server)
    ports = {
        "HTTP_PORT": plain.server_address[1],
        "HTTPS_PORT": secure.server_address[1],
        "OTHER_HOST_PORT": other.server_address[1],
        "SILENT_PORT": silent.getsockname()[1],
    }
    temp = os.path.join(STATE, "peers.env.tmp")
    with open(temp, "w") as f:
        for name, port in ports.items():
            f.write("%s=%d\n" % (name, port))
    os.replace(temp, os.path.join(STATE, "peers.env"))
    threading.Event().wait()


if __name__ == "__main__":
    main()
