#!/usr/bin/env bash
# The cross build's set-up (scripts/setup.sh --arch ARCH): the foreign architecture's -dev libraries installed
# beside the native ones, the cross compiler, and qemu-user, which runs the built programs (the content tools
# during the build, the tests after it). Safe to run again. As root it runs apt-get; otherwise it prints the
# commands to run.
set -euo pipefail

arch="${1:?usage: setup-cross.sh ARCH}"
triplet=$(dpkg-architecture -a "$arch" -q DEB_HOST_MULTIARCH 2>/dev/null)

# Arch-all headers (nlohmann-json, glm, CLI11, the fonts) are shared with the native build; these are the
# libraries the game, its tools and tests link, and the GL driver the tests render with.
ARCH_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev libsqlite3-dev
  libsdl2-dev libepoxy-dev libegl-dev libgles-dev libegl1-mesa-dev libgl1-mesa-dri
  libpng-dev libstb-dev libfreetype-dev libxxhash-dev libcurl4-openssl-dev libharfbuzz-dev
)
HOST_PACKAGES=("crossbuild-essential-${arch}" qemu-user)

wanted=("${HOST_PACKAGES[@]}")
for p in "${ARCH_PACKAGES[@]}"; do
  wanted+=("${p}:${arch}")
done
missing=()
for p in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
  missing+=("(architecture ${arch})")
fi

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all ${#wanted[@]} ${arch} cross packages present (${triplet})"
  exit 0
fi

echo "setup: missing for the ${arch} cross build: ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  echo "setup: run as root: sudo dpkg --add-architecture ${arch} && sudo apt-get update && sudo apt-get upgrade -y" \
       "&& sudo apt-get install -y --no-install-recommends ${wanted[*]}"
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
# Another apt run on the machine (a parallel set-up) holds the lock for a while: wait for it instead of failing.
apt=(apt-get -o DPkg::Lock::Timeout=600 -y -qq)
dpkg --add-architecture "$arch"
"${apt[@]}" update
# A Multi-Arch library installs for both architectures only at one version: bring the native ones up to the
# archive's first, so the foreign copies can follow them.
"${apt[@]}" upgrade
"${apt[@]}" install --no-install-recommends "${wanted[@]}"
