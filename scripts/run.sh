#!/usr/bin/env bash
# Sets everything up on a fresh machine, builds the game and its content, and runs it.
# With a display it opens the game window; without one it plays a short headless demo and
# prints where its screenshots went. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake --preset release
# Only what playing needs: the game and its content (the tests and benchmarks build with the test command).
cmake --build --preset release -j "$(nproc)" --target vantora content audio_clips

exe=build/release/app/vantora
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$exe" "$@"
fi
echo "run: no display found; playing the headless demo instead"
exec "$exe" --headless --demo "$@"
