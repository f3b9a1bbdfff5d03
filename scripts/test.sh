#!/usr/bin/env bash
# Sets everything up on a fresh machine and runs the whole test suite under the sanitizer build.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
# Formatting first: it takes a second and needs no build.
bash scripts/check-format.sh
preset="${VANTORA_TEST_PRESET:-ci}"
jobs="$(nproc)"
cmake --preset "$preset"
cmake --build --preset "$preset" -j "$jobs"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
# Leaks are checked; only the GL driver's and the loader's own allocations are let through, by library name
# (tests/lsan.supp says why thread storage is not scanned).
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp:use_tls=0:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
# Tests leave the user's shader cache alone; and with a cache under a long home path the GL driver sets up
# thread storage that the leak checker's stop-the-world cannot read, which crashes it at a run's exit.
export MESA_SHADER_CACHE_DISABLE=true
ctest --preset "$preset" -j "$jobs" --timeout 600
# The arm64 build under emulation and the browser build in headless chromium run when asked for
# (VANTORA_PLATFORM_JOBS=1). Each has passed on its own on a 15-core machine (docs/PERFORMANCE.md has the times),
# but neither has yet been seen green inside this command from a clean clone, and together they can add most of an
# hour; each script also leaves itself out, saying why, on a machine too small for it.
if [ "${VANTORA_PLATFORM_JOBS:-0}" = 1 ]; then
  bash scripts/test-arm64.sh "build/$preset"
  bash scripts/test-web.sh
else
  echo "test: the arm64 and browser jobs were left out: not yet seen green inside this command from a clean clone; VANTORA_PLATFORM_JOBS=1 runs them"
fi

# The fuzz targets with clang, each run a short fixed number of times. Only they and the libraries they link are
# built: the GCC build above already built and ran everything else.
if command -v clang++ >/dev/null 2>&1; then
  cmake --preset fuzz
  cmake --build --preset fuzz -j "$jobs" --target fuzz_targets
  ctest --preset fuzz -j "$jobs" --timeout 600
fi
