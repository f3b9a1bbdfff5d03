#!/usr/bin/env bash
# The arm64 job of the test command: the same tree cross-built for 64-bit ARM Linux (phones), its tests run
# under qemu-user, its content compared byte for byte with the native build's and its headless demo with the
# native demo's screenshots, by pixels.
#
#   test-arm64.sh NATIVE_BUILD_DIR
#
# Left out, with the reason printed, on a machine with fewer than 8 cores (VANTORA_ARM64_MIN_CORES; on four the
# job alone takes most of an hour, more than the rest of the test command leaves of CI's 90 minutes) or where
# the cross packages cannot be installed.
set -euo pipefail
cd "$(dirname "$0")/.."

native="${1:?usage: test-arm64.sh NATIVE_BUILD_DIR}"
cores="$(nproc)"
# A machine shared with other builds can hold the job to fewer parallel steps than its cores.
jobs="${VANTORA_ARM64_JOBS:-$cores}"
min_cores="${VANTORA_ARM64_MIN_CORES:-8}"
if [ "$cores" -lt "$min_cores" ]; then
  echo "test-arm64: left out: this machine has ${cores} cores; the arm64 build and its emulated tests need ${min_cores} or more to fit in CI's time"
  exit 0
fi
if ! bash scripts/setup.sh --arch arm64; then
  echo "test-arm64: left out: the arm64 cross packages could not be installed (see above)"
  exit 0
fi

start=$SECONDS
cmake --preset arm64
cmake --build --preset arm64 -j "$jobs"
built=$SECONDS

# The emulated runs leave the arm64 build's own report; its summary is printed below the native one.
# The arm64 test preset leaves out what takes the emulator and its software renderer far too long: the
# scripted-play runs (every test named *Run or *RunTest, and the hint video's scripted play of
# PuzzleQaEntryTest) play minutes of game time each, hours together, and
# EveryLabelFitsInEveryLanguage lays out and draws every panel in every language, and the result panel and
# share button draw tests at 1080x1920 draw many full-size frames (each past its 10 minutes; their 540x960
# twins run). The demo comparison below plays the game under qemu instead.
echo "test-arm64: left out under emulation (each over 10 minutes through qemu and softpipe): the scripted-play runs (*Run, *RunTest, PuzzleQaEntryTest.HintVideoScript*), PanelTemplatesDrawTest.EveryLabelFitsInEveryLanguage (every panel in every language), PuzzleUIDrawTest's result panel and share button at 1080x1920 (their 540x960 twins run); the emulated demo below is compared with the native one instead"
log=build/arm64/ctest.log
status=0
ctest --preset arm64 -j "$jobs" --timeout 600 >"$log" 2>&1 || status=$?
tested=$SECONDS
grep -v -E '^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* Passed' "$log" || true

# The content is the same on both architectures, byte for byte.
if ! diff -r "$native/content/packaged" build/arm64/content/packaged >/dev/null ||
   ! diff -r "$native/content/server" build/arm64/content/server >/dev/null; then
  echo "test-arm64: the arm64 bundles differ from the native ones:"
  diff -rq "$native/content/packaged" build/arm64/content/packaged || true
  diff -rq "$native/content/server" build/arm64/content/server || true
  status=1
else
  echo "test-arm64: the bundles are byte-identical to the native build's"
fi

# The headless demo under qemu shows what the native one shows. Every frame costs the emulator and its software
# renderer about a second at full size, so the whole demo would take over an hour: both runs play its first
# seconds of game time (VANTORA_ARM64_DEMO_SECONDS, default 6) at a quarter of the pixels and 30 frames a
# second, and every screenshot taken in that time must match its twin.
demo=build/arm64/demo-compare
demo_seconds="${VANTORA_ARM64_DEMO_SECONDS:-6}"
rm -rf "$demo"
mkdir -p "$demo"
run_demo() {  # NAME PROGRAM...
  local name=$1
  shift
  env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 \
    "$@" --headless --demo --seed 1 --window-size 270x480 --fixed-step 0.0333333 --seconds "$demo_seconds" \
    --data-dir "$demo/$name-data" --screenshot-dir "$demo/$name" >/dev/null
}
if run_demo native "$native/app/vantora" && run_demo arm64 qemu-aarch64 -L / -E GALLIUM_DRIVER=softpipe build/arm64/app/vantora &&
   python3 scripts/compare-screenshots.py "$demo/native" "$demo/arm64"; then
  echo "test-arm64: the emulated demo's screenshots of its first ${demo_seconds} s match the native ones"
else
  echo "test-arm64: the emulated demo's screenshots do not match the native ones (both in $demo)"
  status=1
fi

echo "test-arm64: build $((built - start)) s, tests $((tested - built)) s, checks $((SECONDS - tested)) s"
exit $status
