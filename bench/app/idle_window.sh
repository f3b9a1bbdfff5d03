#!/usr/bin/env bash
# What the game costs at rest in a real window (an X server of its own under Xvfb): the share of one core the
# process uses and the frames it draws, for a still gallery, a still puzzle and a hidden window.
#
#   bench/app/idle_window.sh [BUILD_DIR] [SECONDS] [ROUNDS]      # default build/release, 10 s, 2 rounds
#
# A data folder past the tutorial is made first (a headless run of content/scripts/tutorial.json), so the game
# opens at the gallery. Each round starts the game in a 540x960 window, lets it settle, then measures: the
# window unmapped (hidden), mapped again (the gallery at rest; the next-puzzle pulse is its only motion), and
# a second process with --puzzle (a puzzle at rest). Frames drawn come from the host's log lines at each hide
# and show. Extra arguments for the game go in IDLE_ARGS (e.g. IDLE_ARGS=--draw-every-frame for the old way).
set -euo pipefail

build=${1:-build/release}
seconds=${2:-10}
rounds=${3:-2}
settle=${SETTLE:-6}
app="$build/app/vantora"
[ -x "$app" ] || { echo "idle_window: no game at $app" >&2; exit 2; }
command -v Xvfb > /dev/null || { echo "idle_window: Xvfb is missing (scripts/setup.sh installs it)" >&2; exit 2; }
command -v xdotool > /dev/null || { echo "idle_window: xdotool is missing (scripts/setup.sh installs it)" >&2; exit 2; }

work=$(mktemp -d)
xpid=""
cleanup() {
  [ -n "$xpid" ] && kill "$xpid" 2> /dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

SDL_VIDEODRIVER=offscreen "$app" --headless --script content/scripts/tutorial.json --data-dir "$work/data" \
  > "$work/prepare.log" 2>&1 || { echo "idle_window: the tutorial run failed" >&2; tail -5 "$work/prepare.log" >&2; exit 1; }

display=""
for n in $(seq 150 199); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "idle_window: no free display number" >&2; exit 1; }
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
xpid=$!
sleep 1

ticks=$(getconf CLK_TCK)
cpu() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# Cores used by process $1 over $2 seconds.
share() {
  local a b
  a=$(cpu "$1")
  sleep "$2"
  b=$(cpu "$1")
  awk -v a="$a" -v b="$b" -v t="$ticks" -v s="$2" 'BEGIN {printf "%.3f", (b - a) / t / s}'
}
window_of() {
  local w=""
  for _ in $(seq 1 50); do
    w=$(DISPLAY=$display xdotool search --pid "$1" 2> /dev/null | tail -1 || true)
    [ -n "$w" ] && break
    sleep 0.2
  done
  echo "$w"
}
start() {
  DISPLAY=$display SDL_VIDEODRIVER=x11 "$app" --data-dir "$work/data" --window-size 540x960 ${IDLE_ARGS:-} "$@" \
    > "$work/run.log" 2>&1 &
  pid=$!
}

printf "%-6s %-22s %8s %8s\n" round scene cores frames
for round in $(seq 1 "$rounds"); do
  start
  win=$(window_of "$pid")
  [ -n "$win" ] || { echo "idle_window: no window" >&2; kill "$pid"; exit 1; }
  sleep "$settle"
  DISPLAY=$display xdotool windowunmap "$win"
  sleep 0.5
  hidden=$(share "$pid" "$seconds")
  DISPLAY=$display xdotool windowmap "$win"
  sleep 0.5
  gallery=$(share "$pid" "$seconds")
  DISPLAY=$display xdotool windowunmap "$win"
  sleep 0.5
  kill -TERM "$pid"
  wait "$pid" || true
  h0=$(grep -o "window hidden ([0-9]* frames drawn)" "$work/run.log" | sed -n 1p | grep -o "[0-9]*")
  s1=$(grep -o "window shown ([0-9]* frames drawn)" "$work/run.log" | tail -1 | grep -o "[0-9]*")
  h1=$(grep -o "window hidden ([0-9]* frames drawn)" "$work/run.log" | tail -1 | grep -o "[0-9]*")
  printf "%-6s %-22s %8s %8s\n" "$round" "hidden" "$hidden" "$((s1 - h0))"
  printf "%-6s %-22s %8s %8s\n" "$round" "gallery at rest" "$gallery" "$((h1 - s1))"

  start --puzzle pack_0/cat
  win=$(window_of "$pid")
  sleep "$settle"
  DISPLAY=$display xdotool windowunmap "$win"
  sleep 0.3
  DISPLAY=$display xdotool windowmap "$win"
  sleep 0.5
  puzzle=$(share "$pid" "$seconds")
  DISPLAY=$display xdotool windowunmap "$win"
  sleep 0.5
  kill -TERM "$pid"
  wait "$pid" || true
  s1=$(grep -o "window shown ([0-9]* frames drawn)" "$work/run.log" | tail -1 | grep -o "[0-9]*")
  h1=$(grep -o "window hidden ([0-9]* frames drawn)" "$work/run.log" | tail -1 | grep -o "[0-9]*")
  printf "%-6s %-22s %8s %8s\n" "$round" "puzzle at rest" "$puzzle" "$((h1 - s1))"
done
echo "(frames: drawn over the measured span, ${seconds} s each; load average $(cut -d' ' -f1-3 /proc/loadavg))"
