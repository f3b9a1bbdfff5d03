#!/usr/bin/env bash
# Serves the web build (build/web/site) with Debian's nginx and the config kept in content/web/nginx.conf.
# Usage: scripts/serve-web.sh [SITE_DIR] [ADDRESS:PORT]   (default build/web/site on 0.0.0.0:8080, so a phone on
# the same network can play at http://<this machine's address>:8080/). Runs in the foreground; Ctrl-C stops it.
set -euo pipefail
cd "$(dirname "$0")/.."
site="$(realpath "${1:-build/web/site}")"
listen="${2:-0.0.0.0:8080}"
[ -f "$site/index.html" ] || { echo "serve-web: no site in $site (cmake --build --preset web first)"; exit 1; }
nginx_bin="$(command -v nginx || echo /usr/sbin/nginx)"
[ -x "$nginx_bin" ] || { echo "serve-web: nginx is not installed (apt-get install nginx-light)"; exit 1; }
# Logs and the pid file go to a folder of this run (left in the temporary folder for a look afterwards).
runtime="$(mktemp -d "${TMPDIR:-/tmp}/vantora-nginx.XXXXXX")"
chmod 755 "$runtime"
sed -e "s|@ROOT@|$site|g" -e "s|@LISTEN@|$listen|g" -e "s|@RUNTIME@|$runtime|g" content/web/nginx.conf \
  >"$runtime/nginx.conf"
echo "serve-web: http://$listen/ from $site"
exec "$nginx_bin" -c "$runtime/nginx.conf" -p "$runtime" -e "$runtime/error.log"
