#!/usr/bin/env bash
# Sets everything up on a fresh machine and runs the whole test suite under the sanitizer build.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
preset="${VANTORA_TEST_PRESET:-ci}"
jobs="$(nproc)"
cmake --preset "$preset"
cmake --build --preset "$preset" -j "$jobs"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
# Leaks are checked; only the GL driver's own allocations are let through, by library name.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
# Tests leave the user's shader cache alone; and with a cache under a long home path the GL driver sets up
# thread storage that the leak checker's stop-the-world cannot read, which crashes it at a run's exit.
export MESA_SHADER_CACHE_DISABLE=true
ctest --preset "$preset" -j "$jobs" --timeout 600
bash scripts/test-arm64.sh "build/$preset"

# The same tree with clang: it must build there too, and each fuzz target runs a short fixed number of times
# (the GCC build above already ran the tests, so the clang build runs only the fuzz targets).
if command -v clang++ >/dev/null 2>&1; then
  cmake --preset fuzz
  cmake --build --preset fuzz -j "$jobs"
  ctest --preset fuzz -j "$jobs" --timeout 600
fi
