#!/usr/bin/env python3
"""Serves the content server's layout (a folder holding AssetBundles/<platform>/...) over plain HTTP.

For local play and for tests:

    python3 tools/contentserver/serve.py --root build/release/content/server --port 8765

GET and HEAD of every file with Content-Length, single byte ranges ("Range: bytes=a-b", answered 206), and
gzip in transport when the client accepts it (whole files only; ranges are served as they are stored). "/"
answers 200 so that a connectivity check has something to ask. No directory listings, nothing outside --root.

Tests start it on a free port (--port 0 --port-file F writes the port it got) and may inject faults into the
answers for files whose path below --root, or whose name, matches a glob:

    --fault 404:pack_4             answer 404
    --fault 500:'*.manifest'       answer 500
    --fault stall:pack_4           send the headers and half the body, then nothing (the connection stays open)
    --fault truncate:pack_4        announce the whole length, send half, close
    --fault flip:pack_4            flip bits in a few bytes of the body
    --fault nolength:pack_4        no Content-Length (GET and HEAD); the body ends when the connection closes
    --fault trickle:pack_4         send the body at --trickle-rate bytes a second
    --fault redirect:pack_4        answer 302 to the address given by --redirect-to
    --log-file F                   one line per request: "<method> <path> <status>"

A page on another origin (the browser build) reads the answers only with --allow-origin ORIGIN (or "*"): every
answer then carries the cross-origin headers, and OPTIONS answers the browser's preflight for the Range header.
"""
import argparse
import email.utils
import fnmatch
import gzip
import http.server
import os
import re
import sys
import threading
import time
import urllib.parse

FAULTS = ("404", "500", "stall", "truncate", "flip", "nolength", "trickle", "redirect")
MAX_PATH = 1024


class Compressed:
    """gzip copies of served files, made on first demand and kept while the file is unchanged."""

    def __init__(self):
        self.lock = threading.Lock()
        self.cache = {}

    def get(self, path, stat, data):
        key = (path, stat.st_mtime_ns, stat.st_size)
        with self.lock:
            hit = self.cache.get(path)
            if hit and hit[0] == key:
                return hit[1]
        body = gzip.compress(data, compresslevel=6, mtime=0)
        with self.lock:
            self.cache[path] = (key, body)
        return body


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "contentserver/1"
    # Headers and body go out as separate writes; with Nagle's algorithm the body would wait for the client's
    # delayed acknowledgement (about 40 ms a request on a kept-alive connection).
    disable_nagle_algorithm = True

    def log_message(self, fmt, *args):
        if not self.server.quiet:
            sys.stderr.write("contentserver: " + (fmt % args) + "\n")

    # Written before the answer goes out, so a client that has seen an answer always finds its line.
    def record(self, status):
        if self.server.log_file:
            with self.server.log_lock, open(self.server.log_file, "a") as f:
                f.write("%s %s %d\n" % (self.command, urllib.parse.urlsplit(self.path).path, status))

    # The cross-origin headers go on every answer when a page of another origin may read them.
    def end_headers(self):
        if self.server.allow_origin:
            self.send_header("Access-Control-Allow-Origin", self.server.allow_origin)
            self.send_header("Access-Control-Expose-Headers", "Content-Length, Content-Range, Content-Encoding, ETag")
            self.send_header("Vary", "Origin")
        super().end_headers()

    def do_OPTIONS(self):
        if not self.server.allow_origin:
            self.plain(405, "no cross-origin requests\n", head=False)
            return
        self.record(204)
        self.send_response(204)
        self.send_header("Access-Control-Allow-Methods", "GET, HEAD")
        self.send_header("Access-Control-Allow-Headers", "Range")
        self.send_header("Access-Control-Max-Age", "600")
        self.send_header("Content-Length", "0")
        self.end_headers()

    def do_HEAD(self):
        self.serve(head=True)

    def do_GET(self):
        self.serve(head=False)

    def fault_for(self, rel):
        name = rel.rsplit("/", 1)[-1]
        for kind, pattern in self.server.faults:
            if fnmatch.fnmatchcase(rel, pattern) or fnmatch.fnmatchcase(name, pattern):
                return kind
        return None

    def plain(self, status, text, head):
        body = text.encode()
        self.record(status)
        self.send_response(status)
        self.send_header("Content-Type", "text/plain; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if not head:
            self.wfile.write(body)

    def resolve(self):
        """The file below the root the request names, and its path relative to the root; None when none."""
        raw = urllib.parse.urlsplit(self.path).path
        if len(raw) > MAX_PATH:
            return None, None
        rel = urllib.parse.unquote(raw).lstrip("/")
        if "\0" in rel or any(part in ("", ".", "..") for part in rel.split("/")):
            return None, None
        full = os.path.realpath(os.path.join(self.server.root, rel))
        if not full.startswith(self.server.root + os.sep) or not os.path.isfile(full):
            return None, None
        return full, rel

    def serve(self, head):
        if urllib.parse.urlsplit(self.path).path == "/":
            return self.plain(200, "content server\n", head)
        full, rel = self.resolve()
        if full is None:
            return self.plain(404, "not found\n", head)
        fault = self.fault_for(rel)
        if fault in ("404", "500"):
            return self.plain(int(fault), "injected fault\n", head)
        if fault == "redirect":
            self.record(302)
            self.send_response(302)
            self.send_header("Location", self.server.redirect_to)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        try:
            with open(full, "rb") as f:
                stat = os.fstat(f.fileno())
                data = f.read()
        except OSError:
            return self.plain(404, "not found\n", head)

        status, headers, body = 200, [], data
        rng = self.headers.get("Range")
        if rng and fault is None:
            m = re.fullmatch(r"bytes=(\d*)-(\d*)", rng.strip())
            size = len(data)
            first = last = None
            if m and (m.group(1) or m.group(2)):
                if m.group(1):
                    first = int(m.group(1))
                    last = min(int(m.group(2)), size - 1) if m.group(2) else size - 1
                else:
                    first, last = max(0, size - int(m.group(2))), size - 1
            if first is None or first >= size or last < first:
                self.record(416)
                self.send_response(416)
                self.send_header("Content-Range", "bytes */%d" % size)
                self.send_header("Content-Length", "0")
                self.end_headers()
                return
            status, body = 206, data[first:last + 1]
            headers.append(("Content-Range", "bytes %d-%d/%d" % (first, last, size)))
        elif fault is None and not self.server.no_gzip and self.accepts_gzip():
            body = self.server.compressed.get(full, stat, data)
            headers.append(("Content-Encoding", "gzip"))
        if fault == "flip" and body:
            flipped = bytearray(body)
            for i in range(len(flipped) // 2, len(flipped), 4096):
                flipped[i] ^= 0x5A
            body = bytes(flipped)

        self.record(status)
        self.send_response(status)
        content_type = "text/plain; charset=utf-8" if rel.endswith(".manifest") else "application/octet-stream"
        self.send_header("Content-Type", content_type)
        self.send_header("Accept-Ranges", "bytes")
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Last-Modified", email.utils.formatdate(stat.st_mtime, usegmt=True))
        for k, v in headers:
            self.send_header(k, v)
        if fault == "nolength":
            self.send_header("Connection", "close")
            self.close_connection = True
        else:
            self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if head:
            return
        if fault in ("stall", "truncate"):
            self.wfile.write(body[: len(body) // 2])
            self.wfile.flush()
            if fault == "truncate":
                self.close_connection = True
                return
            self.close_connection = True
            deadline = time.monotonic() + 600
            while time.monotonic() < deadline and not self.server.stopping:
                time.sleep(0.05)
            return
        if fault == "trickle":
            step = max(1, self.server.trickle_rate // 20)
            for i in range(0, len(body), step):
                self.wfile.write(body[i:i + step])
                self.wfile.flush()
                time.sleep(0.05)
            return
        self.wfile.write(body)

    def accepts_gzip(self):
        for part in self.headers.get("Accept-Encoding", "").split(","):
            fields = part.strip().split(";")
            if fields[0].strip().lower() in ("gzip", "*"):
                q = 1.0
                for p in fields[1:]:
                    k, _, v = p.strip().partition("=")
                    if k == "q":
                        try:
                            q = float(v)
                        except ValueError:
                            q = 0.0
                if q > 0:
                    return True
        return False


def parse_fault(text):
    kind, sep, pattern = text.partition(":")
    if not sep or kind not in FAULTS or not pattern:
        raise argparse.ArgumentTypeError("--fault needs KIND:GLOB with KIND one of " + ", ".join(FAULTS))
    return kind, pattern


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--root", required=True, help="folder that holds AssetBundles/")
    parser.add_argument("--port", type=int, default=8765, help="0 picks a free port")
    parser.add_argument("--bind", default="127.0.0.1")
    parser.add_argument("--port-file", help="write the port to this file once listening")
    parser.add_argument("--fault", type=parse_fault, action="append", default=[])
    parser.add_argument("--trickle-rate", type=int, default=20000, help="bytes a second for the trickle fault")
    parser.add_argument("--no-gzip", action="store_true", help="never compress in transport")
    parser.add_argument("--redirect-to", default="/", help="where the redirect fault points")
    parser.add_argument("--log-file")
    parser.add_argument("--allow-origin", help="the page origin (or *) allowed to read the answers")
    parser.add_argument("--quiet", action="store_true")
    args = parser.parse_args()
    root = os.path.realpath(args.root)
    if not os.path.isdir(os.path.join(root, "AssetBundles")):
        sys.stderr.write("contentserver: %s has no AssetBundles folder\n" % args.root)
        return 1
    server = http.server.ThreadingHTTPServer((args.bind, args.port), Handler)
    server.daemon_threads = True
    server.root = root
    server.quiet = args.quiet
    server.faults = args.fault
    server.trickle_rate = max(1, args.trickle_rate)
    server.no_gzip = args.no_gzip
    server.redirect_to = args.redirect_to
    server.log_file = args.log_file
    server.allow_origin = args.allow_origin
    server.log_lock = threading.Lock()
    server.compressed = Compressed()
    server.stopping = False
    port = server.server_address[1]
    if args.port_file:
        tmp = args.port_file + ".tmp"
        with open(tmp, "w") as f:
            f.write("%d\n" % port)
        os.replace(tmp, args.port_file)
    sys.stderr.write("contentserver: serving %s on http://%s:%d/\n" % (root, args.bind, port))
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.stopping = True
    return 0


if __name__ == "__main__":
    sys.exit(main())
