#!/usr/bin/env bash
# Installs the Debian packages the project needs, when any is missing. Safe to run again.
# As root it runs apt-get; otherwise it prints the command to run.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libglm-dev libsqlite3-dev libpugixml-dev
  libsdl2-dev libepoxy-dev libegl-dev libgles-dev libegl1-mesa-dev libgl1-mesa-dri
  libpng-dev libstb-dev libfreetype-dev libxxhash-dev libcurl4-openssl-dev
  fonts-noto-color-emoji fonts-dejavu-core espeak-ng sox xvfb xauth python3
  libharfbuzz-dev fonts-comfortaa fonts-noto-cjk fonttools
  libnotify-bin tzdata
  nginx-light zstd
  libcli11-dev librsvg2-bin help2man desktop-file-utils appstream lintian xdg-utils
  clang libclang-rt-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all ${#PACKAGES[@]} packages present"
  exit 0
fi

echo "setup: missing packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "setup: run as root: sudo apt-get install -y ${missing[*]}"
  exit 1
fi
