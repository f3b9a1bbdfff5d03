#!/usr/bin/env bash
# Installs the Debian packages the project needs, when any is missing. Safe to run again.
# As root it runs apt-get; otherwise it prints the command to run.
# With --arch arm64 it also sets up the cross build: Debian's arm64 libraries beside the native ones, the cross
# compiler and qemu-user to run what the build makes.
set -euo pipefail

cross_arch=""
if [ "${1:-}" = "--arch" ]; then
  cross_arch="${2:-}"
  if [ "$cross_arch" != "arm64" ]; then
    echo "setup: unknown architecture '${cross_arch}' (known: arm64)" >&2
    exit 2
  fi
fi

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libglm-dev libsqlite3-dev
  libsdl2-dev libepoxy-dev libegl-dev libgles-dev libegl1-mesa-dev libgl1-mesa-dri
  libpng-dev libstb-dev libfreetype-dev libxxhash-dev libcurl4-openssl-dev
  fonts-noto-color-emoji fonts-dejavu-core espeak-ng sox xvfb xauth python3
  libharfbuzz-dev fonts-comfortaa fonts-noto-cjk fonttools
  libnotify-bin tzdata
  nginx-light zstd
  libcli11-dev librsvg2-bin help2man desktop-file-utils appstream lintian xdg-utils
  clang libclang-rt-dev clang-format-14
  xdotool
  libjpeg62-turbo-dev libwebp-dev
  libglib2.0-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all ${#PACKAGES[@]} packages present"
else
  echo "setup: missing packages: ${missing[*]}"
  if [ "$(id -u)" -eq 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
  else
    echo "setup: run as root: sudo apt-get install -y ${missing[*]}"
    exit 1
  fi
fi

if [ -n "$cross_arch" ]; then
  bash "$(dirname "$0")/setup-cross.sh" "$cross_arch"
fi
