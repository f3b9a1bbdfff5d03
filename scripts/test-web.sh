#!/usr/bin/env bash
# The web build's job of the test command: set-up (tool chain, chromium, the cross-built libraries, cached
# outside the tree), the web preset's build, then the game played in headless chromium from nginx against
# the desktop headless run of the same script. Skips, saying why, when the machine is too small or a tool is
# missing. Expects the desktop build of $VANTORA_TEST_PRESET (ci) to exist: its content tools make the bundles.
set -euo pipefail
cd "$(dirname "$0")/.."

# What it costs (15 cores): set-up of a cold library cache about 8 minutes (mostly the libraries' configure
# scripts, one core each), then the build and the browser run; with the cache warm only the latter. Two or three
# cores already spend most of CI's 90 minutes on the rest of the test command.
if [ "${VANTORA_WEB_JOB:-1}" = 0 ]; then
  echo "test-web: left out: VANTORA_WEB_JOB=0"
  exit 0
fi
if [ "$(nproc)" -lt 4 ]; then
  echo "test-web: left out: this machine has $(nproc) cores; the web build and the browser run need at least 4"
  exit 0
fi
if ! bash scripts/setup-web.sh >/tmp/vantora-setup-web.log 2>&1; then
  echo "test-web: left out: the web tools could not be set up (see /tmp/vantora-setup-web.log):"
  tail -n 5 /tmp/vantora-setup-web.log
  exit 0
fi
# The threaded variant's libraries, a second pass into a folder of their own; without them the site has only
# the plain build and the page runs that.
build_arg="plain"
if bash scripts/setup-web.sh --threads >/tmp/vantora-setup-web-threads.log 2>&1; then
  build_arg="threads"
else
  echo "test-web: the threaded build is left out: its libraries could not be built (see /tmp/vantora-setup-web-threads.log)"
fi
for tool in emcc chromium node npm nginx; do
  command -v "$tool" >/dev/null 2>&1 || [ -x "/usr/sbin/$tool" ] || {
    echo "test-web: left out: $tool is not installed"
    exit 0
  }
done

start=$(date +%s)
preset="${VANTORA_TEST_PRESET:-ci}"
desktop="build/$preset/app"
export NODE_PATH=/usr/share/nodejs
threaded_from=""
if [ "$build_arg" = threads ]; then
  cmake --preset web-threads -DVANTORA_WEB_CONTENT_FROM="$PWD/$desktop"
  cmake --build --preset web-threads -j "${VANTORA_WEB_BUILD_JOBS:-$(nproc)}" --target vantora
  threaded_from="$PWD/build/web-threads/app"
fi
cmake --preset web -DVANTORA_WEB_CONTENT_FROM="$PWD/$desktop" -DVANTORA_WEB_THREADED_FROM="$threaded_from"
cmake --build --preset web -j "${VANTORA_WEB_BUILD_JOBS:-$(nproc)}"

out="build/web/test"
rm -rf "$out"
mkdir -p "$out/desktop"
# The desktop headless run of the same script: the pictures the browser's must match.
for script in first_start tutorial rewarded_ad; do
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy MESA_SHADER_CACHE_DISABLE=true ASAN_OPTIONS=detect_leaks=0 \
    "$desktop/vantora" --headless --data-dir "$out/desktop-data-$script" --script "content/scripts/$script.json" \
    --screenshot-dir "$out/desktop" --seed 1 --fixed-step 0.0166667 >"$out/desktop-$script.log" 2>&1
done

(cd tests/web && npm install --no-audit --no-fund --silent)
port=$((20000 + RANDOM % 20000))
scripts/serve-web.sh build/web/site "127.0.0.1:$port" >"$out/nginx.log" 2>&1 &
server=$!
# The content server on an origin of its own, answering the page's (a slow trickle, so the bar is caught).
python3 tools/contentserver/serve.py --root "build/$preset/content/server" --port 0 --port-file "$out/content.port" \
  --allow-origin "http://localhost:$port" --fault trickle:pack_4 --trickle-rate 300000 --quiet &
content=$!
trap 'kill "$server" "$content" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  curl -sf "http://127.0.0.1:$port/" >/dev/null 2>&1 && [ -s "$out/content.port" ] && break
  sleep 0.2
done
node tests/web/play.mjs --url "http://127.0.0.1:$port/" --desktop-shots "$out/desktop" --out "$out/web" \
  --content-server "http://127.0.0.1:$(cat "$out/content.port")/" --stop-server "kill $server" \
  --expect-build "$build_arg"
echo "test-web: done in $(($(date +%s) - start)) s"
