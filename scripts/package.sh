#!/usr/bin/env bash
# Builds the Debian package (release build, installed under /usr) and checks it with lintian.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" cmake --workflow --preset package
deb=$(ls -t build/package/vantora_*.deb | head -n 1)
echo "package: $deb"
lintian "$deb"
echo "package: lintian found nothing to report"
