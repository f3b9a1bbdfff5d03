#!/usr/bin/env bash
# Builds the Debian package (release build, installed under /usr) with Debian's hardening flags and checks it
# with lintian.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
# Debian's build flags: fortify, stack protector, relro and immediate binding, and the tree's path mapped to
# "." in what the compiler writes. CMake reads no CPPFLAGS, so those go with the compiler flags; a fresh
# configure, since the flags are only read when a build folder is first made.
export DEB_BUILD_MAINT_OPTIONS="hardening=+all"
eval "$(dpkg-buildflags --export=sh)"
export CFLAGS="$CPPFLAGS $CFLAGS" CXXFLAGS="$CPPFLAGS $CXXFLAGS"
CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" cmake --workflow --preset package --fresh
deb=$(ls -t build/package/vantora_*.deb | head -n 1)
echo "package: $deb"

# Nothing shipped names the folder it was built in.
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
if grep -rlaF "$PWD" "$unpacked"; then
  echo "package: the files above hold the build path $PWD" >&2
  exit 1
fi

lintian -I --pedantic "$deb" | tee build/package/lintian.txt
if grep -q "hardening" build/package/lintian.txt; then
  echo "package: lintian reports missing hardening" >&2
  exit 1
fi
echo "package: no build path in the package, no hardening tag from lintian"
