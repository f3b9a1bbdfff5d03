#!/usr/bin/env bash
# Resident memory of a headless run at the gallery over many frames: it must stay flat (frames in flight are
# bounded). Prints the resident size at each tenth of the run and the peak.
#
#   bench/app/headless_memory.sh [BUILD_DIR] [FRAMES]      # default build/release, 20000 frames
set -euo pipefail

build=${1:-build/release}
frames=${2:-20000}
app="$build/app/vantora"
[ -x "$app" ] || { echo "headless_memory: no game at $app" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A player past the tutorial, so the run sits at the gallery (the pulse moving, pictures built).
SDL_VIDEODRIVER=offscreen "$app" --headless --script content/scripts/tutorial.json --data-dir "$work/data" \
  > "$work/prepare.log" 2>&1 || { echo "headless_memory: the tutorial run failed" >&2; exit 1; }

SDL_VIDEODRIVER=offscreen "$app" --headless --frames "$frames" --data-dir "$work/data" > "$work/run.log" 2>&1 &
pid=$!
peak=0
samples=()
start=$(date +%s.%N)
while kill -0 "$pid" 2> /dev/null; do
  rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2> /dev/null || echo 0)
  [ -n "$rss" ] || rss=0
  samples+=("$rss")
  [ "$rss" -gt "$peak" ] && peak=$rss
  sleep 0.5
done
wait "$pid" || true
end=$(date +%s.%N)
n=${#samples[@]}
echo "frames $frames in $(awk -v a="$start" -v b="$end" 'BEGIN {printf "%.1f", b - a}') s, $n samples"
printf "resident MB at each tenth:"
for i in $(seq 1 10); do
  k=$((i * (n - 1) / 10))
  printf " %d" $((samples[k] / 1024))
done
echo
echo "peak resident MB: $((peak / 1024))"
grep -o "vantora: ran [0-9]* frames, exit code [0-9]*" "$work/run.log" || true
