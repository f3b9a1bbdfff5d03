#!/usr/bin/env python3
"""A tiny analytics collector for tests and local use.

Accepts POST /events with the game's JSON batches, keeps each event once (by install id and sequence number,
so a batch resent after a crash is not counted twice) and appends the accepted ones, one JSON object per line,
to the output file. Listens on the loopback address only; TLS when given a certificate and key.

  collector.py --out events.jsonl [--port 0] [--port-file FILE] [--cert C --key K]
               [--fail-first N] [--require-key]

The developer key the game must send (header X-Developer-Key) is read from the environment variable
VANTORA_COLLECTOR_KEY with --require-key, never from the command line.
"""
import argparse
import http.server
import json
import os
import ssl
import sys
import threading

MAX_BODY = 1 << 20
MAX_EVENTS = 1000
MAX_TEXT = 4096


class State:
    def __init__(self, out, fail_first, key):
        self.out = out
        self.fail_left = fail_first
        self.key = key
        self.seen = set()
        self.lock = threading.Lock()


def valid_event(e):
    if not isinstance(e, dict) or not isinstance(e.get("seq"), int) or not isinstance(e.get("event"), str):
        return False
    params = e.get("params", {})
    if not isinstance(params, dict):
        return False
    texts = [e["event"], e.get("time", "")] + list(params.keys()) + list(params.values())
    return all(isinstance(t, str) and len(t) <= MAX_TEXT for t in texts)


def make_handler(state):
    class Handler(http.server.BaseHTTPRequestHandler):
        def log_message(self, fmt, *args):  # quiet: the tests read the output file
            pass

        def answer(self, status, body=b"{}"):
            self.send_response(status)
            self.send_header("Content-Type", "application/json")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def do_POST(self):
            try:
                if self.path != "/events":
                    return self.answer(404)
                length = int(self.headers.get("Content-Length", "0"))
                if length < 0 or length > MAX_BODY:
                    return self.answer(413)
                body = self.rfile.read(length)
                with state.lock:
                    if state.fail_left > 0:
                        state.fail_left -= 1
                        return self.answer(503)
                if state.key is not None and self.headers.get("X-Developer-Key") != state.key:
                    return self.answer(401)
                batch = json.loads(body)
                install = batch.get("installId") if isinstance(batch, dict) else None
                events = batch.get("events") if isinstance(batch, dict) else None
                if not isinstance(install, str) or not isinstance(events, list) or len(events) > MAX_EVENTS:
                    return self.answer(400)
                if not all(valid_event(e) for e in events):
                    return self.answer(400)
                accepted = 0
                with state.lock, open(state.out, "a", encoding="utf-8") as out:
                    for e in events:
                        if (install, e["seq"]) in state.seen:
                            continue
                        state.seen.add((install, e["seq"]))
                        out.write(json.dumps(dict(e, installId=install), sort_keys=False) + "\n")
                        accepted += 1
                return self.answer(200, json.dumps({"accepted": accepted}).encode())
            except (ValueError, OSError):
                return self.answer(400)

    return Handler


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--out", required=True)
    ap.add_argument("--port", type=int, default=0)
    ap.add_argument("--port-file")
    ap.add_argument("--cert")
    ap.add_argument("--key")
    ap.add_argument("--fail-first", type=int, default=0)
    ap.add_argument("--require-key", action="store_true")
    args = ap.parse_args()
    key = os.environ.get("VANTORA_COLLECTOR_KEY", "") if args.require_key else None
    state = State(args.out, args.fail_first, key)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), make_handler(state))
    if args.cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.cert, args.key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    port = server.server_address[1]
    if args.port_file:
        tmp = args.port_file + ".tmp"
        with open(tmp, "w") as f:
            f.write(str(port))
        os.replace(tmp, args.port_file)
    print(f"collector: listening on 127.0.0.1:{port}, writing {args.out}", file=sys.stderr, flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
