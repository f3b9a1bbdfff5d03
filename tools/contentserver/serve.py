#!/usr/bin/env python3
"""Serves the content server's layout (a folder holding AssetBundles/<platform>/...) over plain HTTP.

For tests and local play only:

    python3 tools/contentserver/serve.py --root build/release/content/server --port 8765

GET and HEAD (with Content-Length) of every file; nothing else.
"""
import argparse
import functools
import http.server
import os
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    # Bundles have no extension; serve everything as bytes.
    extensions_map = {"": "application/octet-stream", ".manifest": "text/plain"}

    def list_directory(self, path):
        self.send_error(404, "Not found")
        return None

    def log_message(self, fmt, *args):
        if not self.server.quiet:
            sys.stderr.write("contentserver: " + (fmt % args) + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--root", required=True, help="folder that holds AssetBundles/")
    parser.add_argument("--port", type=int, default=8765)
    parser.add_argument("--bind", default="127.0.0.1")
    parser.add_argument("--quiet", action="store_true")
    args = parser.parse_args()
    if not os.path.isdir(os.path.join(args.root, "AssetBundles")):
        sys.stderr.write("contentserver: %s has no AssetBundles folder\n" % args.root)
        return 1
    server = http.server.ThreadingHTTPServer((args.bind, args.port),
                                             functools.partial(Handler, directory=args.root))
    server.quiet = args.quiet
    sys.stderr.write("contentserver: serving %s on http://%s:%d/\n" % (args.root, args.bind, server.server_port))
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
