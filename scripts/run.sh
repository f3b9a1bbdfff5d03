#!/usr/bin/env bash
# Sets everything up on a fresh machine, builds the game and its content, and runs it.
# With a display it opens the game window; without one it plays the headless demo (a new player's
# playthrough, on a data folder of its own), prints where its screenshots went and makes a contact sheet of
# them. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake --preset release
# Only what playing needs: the game and its content (the tests and benchmarks build with the test command).
cmake --build --preset release -j "$(nproc)" --target vantora content audio_clips vantora-contact-sheet

exe=build/release/app/vantora
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$exe" "$@"
fi
echo "run: no display found; playing the headless demo instead"
out=$("$exe" --headless --demo "$@")
echo "$out"
shots=${out#demo: screenshots in }
if [ -d "$shots" ]; then
  build/release/tools/vantora-contact-sheet "$shots" "$shots/../demo-contact-sheet.png" --title "Vantora: a new player's playthrough"
fi
