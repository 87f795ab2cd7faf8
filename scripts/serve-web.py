#!/usr/bin/env python3
"""Serves the web build's page on this machine's loopback address and prints where.

    scripts/serve-web.py SITE [--port N]      (./play --web builds the page and runs this)

Plain files, with the type a browser wants for each (application/wasm for the game's code), from SITE only.
The port is N (8080 unless given), or the first free one after it; Ctrl-C stops the server.
"""

import argparse
import functools
import http.server
import sys
from pathlib import Path


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm",
                      ".js": "text/javascript", ".data": "application/octet-stream"}

    def log_message(self, *args):
        pass


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("site", type=Path)
    parser.add_argument("--port", type=int, default=8080)
    options = parser.parse_args()
    if not (options.site / "index.html").is_file():
        print(f"coilix: no page in {options.site}; scripts/build-web.sh makes it", file=sys.stderr)
        return 1
    handler = functools.partial(Handler, directory=str(options.site))
    for port in range(options.port, options.port + 20):
        try:
            server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
            break
        except OSError:
            continue
    else:
        print(f"coilix: no free port from {options.port} to {options.port + 19}", file=sys.stderr)
        return 1
    print(f"Coilix in a browser: http://127.0.0.1:{server.server_address[1]}/  (Ctrl-C stops the server)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
