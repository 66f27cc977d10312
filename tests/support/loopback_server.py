#!/usr/bin/env python3
"""An HTTPS server on 127.0.0.1 for the request tests.

Usage: loopback_server.py CERT KEY [FOLDER]

Binds 127.0.0.1 on a free port, prints the port on one line and serves until its standard
input ends (the test process that started it went away) or ten minutes have passed. Then it
removes FOLDER, the test process's certificate folder, also when that process crashed.

Routes, every method:
  /echo...                    a JSON report of the request: method, target (path and query),
                              headers in order, body (base64) and multipart form parts
  /reply?status=&body=&type=&length=no
                              the given status and body; length=no sends no Content-Length
                              and ends the body by closing the connection
  /redirect?count=N           N redirects in a row, then "arrived"
  /redirect-http              a redirect to plain http on the same port
  /redirect-to?status=S&location=L
                              a redirect with status S (default 302) to L
  /raw?hex=...                the given bytes as the whole response, then the connection ends
  /bytes?count=N&length=no    a body of N bytes (at most 1 GiB), written as it goes; length=no
                              sends no Content-Length and ends the body by closing
  /stall?seconds=N            a status line and headers promising 10 bytes, one byte, then
                              silence for up to N seconds (at most 30)
  /vlx/TOKEN/...              the save protocol: fixed replies for the main server's routes,
                              the update server's (under /vlx/TOKEN/VLX) and the static
                              content (/vlx/TOKEN/1234.cps, /vlx/TOKEN/1234_small.png, a 30 by
                              20 /vlx/TOKEN/1234_5_small.png, an HTML /vlx/TOKEN/1235_small.png,
                              /vlx/TOKEN/avatars/builder7[.SIZE].png; /vlx/TOKEN/1236_small.png
                              and /vlx/TOKEN/avatars/staller[.SIZE].png stall as /stall does). A
                              TOKEN that starts with "refuse" refuses everything; one that
                              holds "expired" reports the session as no longer good; under
                              a TOKEN "pkg-" followed by hex digits, the offered update
                              /vlx/TOKEN/VLX/Download/vorlix-9.bin is those bytes;
                              /vlx/TOKEN/ExternalAuth.api answers by its Audience ("junk" not
                              JSON, "deny" a refusal, else a token); /vlx/TOKEN/scripts/main.lua
                              is a small script, or by TOKEN ("script404", "scriptempty",
                              "scriptbroken", "scriptendless") a 404, an empty body, a
                              failing script or a body without end (as /control/.../endless)
  /control/TOKEN/set?route=R&status=S&type=T&location=L
                              the request's body becomes the reply (status S, default 200,
                              content type T, a Location header L when given) of route R
                              under /vlx/TOKEN; an R with a query answers the targets that
                              begin with it, before R's path
  /control/TOKEN/endless?route=R
                              route R under /vlx/TOKEN answers 200 with a body that does not
                              end (no length) until the client leaves or 1 GiB has gone; its
                              arrival then records "sent", the body bytes written
  /control/TOKEN/hold?route=R&seconds=N and /control/TOKEN/release?route=R
                              requests of route R under /vlx/TOKEN wait until the route is
                              released or N seconds (at most and by default 60) have passed,
                              then answer; one whose client leaves first is dropped. A
                              client's requests to one host share a connection, so a test
                              that holds its own request releases it by time
  /arrived/TOKEN              a JSON list of the requests that came under /vlx/TOKEN, in
                              order: method, target, headers, form parts (name, filename,
                              size, text); a stalled one that the client left has "closed"
"""

import base64
import email.parser
import email.policy
import http.server
import json
import os
import select
import shutil
import socket
import ssl
import sys
import threading
import time
import urllib.parse
import struct
import zlib

SOCKET_TIMEOUT = 5
LIFETIME = 600
MAX_STALL = 30
MAX_BODY = 64 * 1024 * 1024


def form_parts(content_type, body):
    if not content_type or not content_type.startswith("multipart/form-data"):
        return []
    message = email.parser.BytesParser(policy=email.policy.HTTP).parsebytes(
        b"Content-Type: " + content_type.encode("latin-1") + b"\r\n\r\n" + body)
    parts = []
    for part in message.iter_parts():
        parts.append({
            "name": part.get_param("name", header="content-disposition"),
            "filename": part.get_filename(),
            "type": part["content-type"] and part.get_content_type(),
            "value": base64.b64encode(part.get_payload(decode=True) or b"").decode("ascii"),
        })
    return parts


REFUSAL = "Refused by the test server"
SCRIPT_MANAGER = b"-- the test's script manager\nscriptManagerRuns = (scriptManagerRuns or 0) + 1\n"
ARRIVED = {}
ARRIVED_LOCK = threading.Lock()
# (token, route) -> (status, body, content type), and -> (Event set on release, deadline).
OVERRIDES = {}
GATES = {}
MAX_HOLD = 60
# (token, route) of the endless replies.
ENDLESS = set()
MAX_ENDLESS = 1 << 30


def tiny_png():
    """A 2 by 2 RGBA picture: red, half-transparent green, blue, fully transparent."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    rows = b"\x00" + bytes([255, 0, 0, 255, 0, 255, 0, 128]) + b"\x00" + bytes([0, 0, 255, 255, 0, 0, 0, 0])
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 2, 2, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def solid_png(width, height, rgb):
    """An opaque RGB picture of one colour."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    rows = (b"\x00" + bytes(rgb) * width) * height
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


STALLED_ROUTES = ("/1236_small.png", "/avatars/staller.png", "/avatars/staller.40.png")


def save_protocol(method, route, query, form, token):
    """(status, body, content type) of the save protocol's route."""
    refuse = token.startswith("refuse")
    fields = {part["name"]: part["text"] for part in form}

    def reply(value):
        if refuse:
            value = {"Status": 0, "Error": REFUSAL}
        return 200, json.dumps(value).encode("utf-8"), "application/json"
    if route == "/Startup.json":
        return reply({"Session": "expired" not in token, "MessageOfTheDay": "Main says hello",
                      "Notifications": [{"Text": "Main note", "Link": "https://127.0.0.1/main"}]})
    if route == "/VLX/Startup.json":
        return reply({"Session": False, "MessageOfTheDay": "Update says hello",
                      "Notifications": [{"Text": "Update note", "Link": "https://127.0.0.1/update"}],
                      "Updates": {"Snapshot": {"Snapshot": 9, "Major": 1, "Minor": 2,
                                               "File": "/Download/vorlix-9.bin", "Changelog": "Finer sand"}}})
    if route == "/VLX/Download/vorlix-9.bin" and token.startswith("pkg-"):
        return 200, bytes.fromhex(token[len("pkg-"):]), "application/octet-stream"
    if route == "/Login.json":
        if fields.get("pass") != "right":
            return 200, json.dumps({"Status": 0, "Error": "Wrong password"}).encode("utf-8"), "application/json"
        return reply({"Status": 1, "UserID": 42, "Username": fields.get("name"), "SessionID": "sid 42",
                      "SessionKey": "key&42", "Elevation": "Mod",
                      "Notifications": [{"Text": "Welcome back", "Link": "https://127.0.0.1/welcome"}]})
    if route == "/Browse.json":
        return reply({"Count": 1, "Saves": [{"ID": 1234, "Created": 100, "Updated": 200, "ScoreUp": 5, "ScoreDown": 1,
                                             "Username": "Alice", "Name": "Sand castle", "Version": 97, "Published": True}]})
    if route == "/Browse/Tags.json":
        return reply({"Tags": [{"Tag": "dust", "Count": 3}]})
    if route == "/Browse/View.json" and method == "GET":
        return reply({"ID": 1234, "DateCreated": 100, "Date": 200, "ScoreUp": 5, "ScoreDown": 1, "ScoreMine": 1,
                      "Username": "Alice", "Name": "Sand castle", "Description": "A castle", "Published": True,
                      "Tags": ["sand", "castle"], "Comments": 2, "Favourite": True, "Views": 77, "Version": 97})
    if route == "/Browse/Comments.json" and method == "GET":
        if refuse:
            return reply({})
        return reply([{"Username": "Bob", "Elevation": "Mod", "IsBanned": False, "Text": "Nice"}])
    if route == "/Browse/EditTag.json":
        return reply({"Status": 1, "Tags": sorted(["alpha", query.get("Tag", "")])})
    if route == "/User.json":
        return reply({"User": {"ID": 42, "Age": 30, "Username": query.get("Name"), "Biography": "Bio", "Location": "Here",
                               "Website": "https://127.0.0.1/", "Saves": {"Count": 3, "AverageScore": 2.5, "HighestScore": 9},
                               "Forum": {"Topics": 1, "Replies": 2, "Reputation": 3}}})
    if route in ("/Logout.json", "/Browse/Delete.json", "/Browse/Favourite.json", "/Browse/Report.json",
                 "/Profile.json", "/Browse/Comments.json", "/Browse/View.json"):
        return reply({"Status": 1})
    if route in ("/Vote.api", "/Save.api"):
        if refuse:
            return 200, REFUSAL.encode("utf-8"), "text/plain"
        return 200, b"OK" if route == "/Vote.api" else b"OK 4321", "text/plain"
    if route == "/1234.cps" and not refuse:
        return 200, b"save bytes", "application/octet-stream"
    if route == "/1234_small.png" and not refuse:
        return 200, tiny_png(), "image/png"
    if route == "/1234_5_small.png" and not refuse:
        return 200, solid_png(30, 20, (0, 128, 255)), "image/png"
    if route == "/1235_small.png" and not refuse:
        return 200, b"<html><body>Not a picture</body></html>", "text/html"
    if route in ("/avatars/builder7.png", "/avatars/builder7.40.png") and not refuse:
        return 200, solid_png(8, 8, (255, 128, 0)), "image/png"
    if route == "/ExternalAuth.api":
        audience = query.get("Audience", "")
        if audience == "junk":
            return 200, b"not json", "text/plain"
        if audience == "deny":
            return 200, json.dumps({"Status": "Denied"}).encode("utf-8"), "application/json"
        return 200, json.dumps({"Status": "OK", "Token": "token for " + audience}).encode("utf-8"), "application/json"
    if route == "/scripts/main.lua":
        if "script404" in token:
            return 404, b"gone", "text/plain"
        if "scriptempty" in token:
            return 200, b"", "text/plain"
        if "scriptbroken" in token:
            return 200, b'error("manager broke")\n', "text/plain"
        return 200, SCRIPT_MANAGER, "text/plain"
    return 404, b"no such route", "text/plain"


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    timeout = SOCKET_TIMEOUT
    server_version = "LoopbackServer"
    sys_version = ""

    def log_message(self, format, *args):
        pass

    def __getattr__(self, name):
        # Every method, custom verbs included, goes to one dispatcher.
        if name.startswith("do_"):
            return self.dispatch
        raise AttributeError(name)

    def read_body(self):
        if self.headers.get("Transfer-Encoding", "").lower() == "chunked":
            body = b""
            while len(body) <= MAX_BODY:
                size = int(self.rfile.readline().split(b";")[0].strip() or b"0", 16)
                if size == 0:
                    while self.rfile.readline() not in (b"\r\n", b"\n", b""):
                        pass
                    return body
                body += self.rfile.read(size)
                self.rfile.readline()
            raise ValueError("body too large")
        length = int(self.headers.get("Content-Length", "0"))
        if length > MAX_BODY:
            raise ValueError("body too large")
        return self.rfile.read(length)

    def send_endless(self, entry):
        """A body without end; True when the client left before MAX_ENDLESS."""
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Connection", "close")
        self.end_headers()
        self.close_connection = True
        chunk = b"[" * 65536
        sent = 0
        left = False
        try:
            while sent < MAX_ENDLESS:
                self.wfile.write(chunk)
                sent += len(chunk)
            self.wfile.flush()
        except (OSError, ssl.SSLError, ValueError):
            left = True
        with ARRIVED_LOCK:
            entry["sent"] = sent
            if left:
                entry["closed"] = True
        return left

    def send_bytes(self, count, length):
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        if length:
            self.send_header("Content-Length", str(count))
        else:
            self.send_header("Connection", "close")
            self.close_connection = True
        self.end_headers()
        chunk = b"b" * 65536
        while count > 0:
            self.wfile.write(chunk[:count])
            count -= len(chunk)
        self.wfile.flush()

    def send(self, status, body, content_type="text/plain", length=True, extra=()):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        for name, value in extra:
            self.send_header(name, value)
        if length:
            self.send_header("Content-Length", str(len(body)))
        else:
            self.send_header("Connection", "close")
            self.close_connection = True
        self.end_headers()
        self.wfile.write(body)
        self.wfile.flush()

    def dispatch(self):
        body = self.read_body()
        url = urllib.parse.urlsplit(self.path)
        query = dict(urllib.parse.parse_qsl(url.query, keep_blank_values=True))
        if url.path == "/echo" or url.path.startswith("/echo/"):
            report = {
                "method": self.command,
                "target": self.path,
                "headers": [[name, value] for name, value in self.headers.items()],
                "body": base64.b64encode(body).decode("ascii"),
                "form": form_parts(self.headers.get("Content-Type"), body),
            }
            self.send(200, json.dumps(report).encode("utf-8"), "application/json")
        elif url.path.startswith("/vlx/"):
            token, _, route = url.path[len("/vlx/"):].partition("/")
            form = [{"name": part["name"], "filename": part["filename"],
                     "size": len(base64.b64decode(part["value"])),
                     "text": base64.b64decode(part["value"]).decode("utf-8", "replace")}
                    for part in form_parts(self.headers.get("Content-Type"), body)]
            target = "/" + route + ("?" + url.query if url.query else "")
            entry = {"method": self.command, "target": target,
                     "headers": [[name, value] for name, value in self.headers.items()], "form": form}
            with ARRIVED_LOCK:
                ARRIVED.setdefault(token, []).append(entry)
            with ARRIVED_LOCK:
                gate = GATES.get((token, "/" + route))
            if gate and not self.wait_gate(gate):
                with ARRIVED_LOCK:
                    entry["closed"] = True
                return
            with ARRIVED_LOCK:
                override = OVERRIDES.get((token, "/" + route))
                # A route set with a query ("/Browse/Delete.json?ID=11") answers the targets
                # that start with it, before the route alone.
                for (owner, prefix), value in OVERRIDES.items():
                    if owner == token and "?" in prefix and target.startswith(prefix):
                        override = value
                        break
            with ARRIVED_LOCK:
                endless = (token, "/" + route) in ENDLESS or ("scriptendless" in token and route == "scripts/main.lua")
            if endless:
                self.send_endless(entry)
                return
            if override:
                self.send(*override)
                return
            if "/" + route in STALLED_ROUTES:
                if self.stall(MAX_STALL):
                    with ARRIVED_LOCK:
                        entry["closed"] = True
                return
            status, reply, kind = save_protocol(self.command, "/" + route, query, form, token)
            self.send(status, reply, kind)
        elif url.path.startswith("/control/"):
            token, _, action = url.path[len("/control/"):].partition("/")
            key = (token, query.get("route", ""))
            with ARRIVED_LOCK:
                if action == "set":
                    location = query.get("location")
                    OVERRIDES[key] = (int(query.get("status", "200")), body,
                                      query.get("type", "application/octet-stream"), True,
                                      [("Location", location)] if location else [])
                elif action == "endless":
                    ENDLESS.add(key)
                elif action == "hold":
                    seconds = min(float(query.get("seconds", MAX_HOLD)), MAX_HOLD)
                    GATES[key] = (threading.Event(), time.monotonic() + seconds)
                elif action == "release" and key in GATES:
                    GATES.pop(key)[0].set()
            self.send(200, b"done")
        elif url.path.startswith("/arrived/"):
            with ARRIVED_LOCK:
                report = ARRIVED.get(url.path[len("/arrived/"):], [])
                self.send(200, json.dumps(report).encode("utf-8"), "application/json")
        elif url.path == "/reply":
            self.send(int(query.get("status", "200")), query.get("body", "").encode("utf-8"),
                      query.get("type", "text/plain"), query.get("length") != "no")
        elif url.path == "/redirect":
            count = int(query.get("count", "0"))
            if count > 0:
                self.send(302, b"", extra=[("Location", "/redirect?count=%d" % (count - 1))])
            else:
                self.send(200, b"arrived")
        elif url.path == "/redirect-to":
            self.send(int(query.get("status", "302")), b"moved", extra=[("Location", query.get("location", "/"))])
        elif url.path == "/redirect-http":
            port = self.server.server_address[1]
            self.send(302, b"", extra=[("Location", "http://127.0.0.1:%d/echo" % port)])
        elif url.path == "/bytes":
            self.send_bytes(min(int(query.get("count", "0")), MAX_ENDLESS), query.get("length") != "no")
        elif url.path == "/raw":
            self.wfile.write(bytes.fromhex(query.get("hex", "")))
            self.wfile.flush()
            self.close_connection = True
        elif url.path == "/stall":
            self.stall(min(float(query.get("seconds", "10")), MAX_STALL))
        else:
            self.send(404, b"no such route")

    def wait_gate(self, gate):
        """Waits for the gate to open or its time to pass; False when the client left."""
        event, deadline = gate
        while time.monotonic() < deadline:
            if event.wait(0.2):
                return True
            readable, _, _ = select.select([self.connection], [], [], 0)
            if readable:
                try:
                    if not self.connection.recv(1):
                        return False
                except (OSError, ssl.SSLError):
                    return False
        return True

    def stall(self, seconds):
        self.send_response(200)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", "10")
        self.end_headers()
        self.wfile.write(b"x")
        self.wfile.flush()
        self.close_connection = True
        # Ends early, with True, when the client goes away.
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            readable, _, _ = select.select([self.connection], [], [], 0.2)
            if readable:
                try:
                    if not self.connection.recv(1):
                        return True
                except (OSError, ssl.SSLError):
                    return True
        return False


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = False

    def __init__(self, context):
        self.context = context
        super().__init__(("127.0.0.1", 0), Handler)

    def finish_request(self, request, client_address):
        # The handshake runs on the connection's own thread with a time-out, so that a client
        # that never speaks cannot hold up the others.
        request.settimeout(SOCKET_TIMEOUT)
        # Headers and body leave in separate writes: without this each reply waits for the
        # client's delayed acknowledgement.
        request.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        try:
            secure = self.context.wrap_socket(request, server_side=True)
        except (OSError, ssl.SSLError):
            return
        try:
            Handler(secure, client_address, self)
        except (OSError, ssl.SSLError, ValueError):
            pass
        finally:
            try:
                secure.close()
            except OSError:
                pass

    def handle_error(self, request, client_address):
        pass


def main():
    if len(sys.argv) not in (3, 4):
        sys.stderr.write(__doc__)
        return 2
    leftover = sys.argv[3] if len(sys.argv) == 4 else None

    def end():
        if leftover:
            shutil.rmtree(leftover, ignore_errors=True)
        os._exit(0)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.minimum_version = ssl.TLSVersion.TLSv1_2
    context.load_cert_chain(sys.argv[1], sys.argv[2])
    context.set_alpn_protocols(["http/1.1"])
    server = Server(context)

    def end_with_input():
        while sys.stdin.buffer.read1(4096):
            pass
        end()

    threading.Thread(target=end_with_input, daemon=True).start()
    lifetime = threading.Timer(LIFETIME, end)
    lifetime.daemon = True
    lifetime.start()
    print(server.server_address[1], flush=True)
    server.serve_forever(poll_interval=0.5)
    return 0


if __name__ == "__main__":
    sys.exit(main())
