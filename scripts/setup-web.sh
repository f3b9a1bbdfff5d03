#!/usr/bin/env bash
# Installs the WebAssembly tool chain and the browser used by the web tests, then compiles every library the
# web build links from Debian's own source packages into a cache outside the tree, once per library.
# Safe to run again: a library with its stamp is not built twice. Prints the cache's prefix on its last line.
# --threads builds the same libraries with shared memory and atomics for the threaded build, in a folder of their
# own (threads/ under the cache: sources, stamps and prefix), never touching the plain ones.
set -euo pipefail
cd "$(dirname "$0")/.."

cache="${VANTORA_WEB_CACHE:-$HOME/.cache/vantora-web}"
plain_src="$cache/src"
threads=0
if [ "${1:-}" = --threads ]; then
  threads=1
  cache="$cache/threads"
  # Every object linked into a threaded page must be built with -pthread, or the linker refuses shared memory.
  export CFLAGS="-pthread" CXXFLAGS="-pthread" LDFLAGS="-pthread"
fi
prefix="$cache/prefix"
src="$cache/src"
jobs="${VANTORA_WEB_JOBS:-4}"
mkdir -p "$prefix/include" "$prefix/lib/pkgconfig" "$src" "$cache/stamps"

PACKAGES=(emscripten chromium dpkg-dev nginx-light tcl)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

# apt-get source needs the source index; added once beside the binary one, for the same suites.
have_src() { grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; }
if [ ${#missing[@]} -gt 0 ] || ! have_src; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "setup-web: run as root (packages missing: ${missing[*]:-none}; source index: $(have_src && echo yes || echo no))"
    exit 1
  fi
  if ! have_src; then
    cat >/etc/apt/sources.list.d/vantora-deb-src.sources <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  [ ${#missing[@]} -eq 0 ] || apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Debian's tool chain finds its node modules there when the machine's node is newer than Debian's.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
# The package's own prebuilt system libraries are used as they are (its cache is read-only).

# Unpacks a Debian source package once and prints its folder.
fetch() {
  local pkg="$1"
  if ! ls -d "$src/$pkg"/*/ >/dev/null 2>&1; then
    mkdir -p "$src/$pkg"
    if [ "$threads" = 1 ] && ls -d "$plain_src/$pkg"/*/ >/dev/null 2>&1; then
      # The plain pass's unpacked sources, copied: the two passes never build in the same folder.
      cp -a "$(ls -d "$plain_src/$pkg"/*/ | head -n1)" "$src/$pkg/"
    else
      (cd "$src/$pkg" && apt-get source -qq "$pkg" >/dev/null)
    fi
  fi
  ls -d "$src/$pkg"/*/ | head -n1
}

# Builds a library once: skip when its stamp is there; log kept beside the stamps for a failed build.
build() {
  local name="$1"
  shift
  if [ -f "$cache/stamps/$name" ]; then
    return
  fi
  echo "setup-web: building $name"
  local rc=0
  # A subshell not tested by `if`, so that its first failing command stops it.
  set +e
  (set -e; "$@") >"$cache/stamps/$name.log" 2>&1
  rc=$?
  set -e
  if [ "$rc" -ne 0 ]; then
    echo "setup-web: $name failed; last lines of $cache/stamps/$name.log:"
    tail -n 30 "$cache/stamps/$name.log"
    exit 1
  fi
  touch "$cache/stamps/$name"
}

cmake_lib() {
  local dir="$1"
  shift
  rm -rf "$dir/build-web"
  emcmake cmake -S "$dir" -B "$dir/build-web" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF "$@"
  cmake --build "$dir/build-web" -j "$jobs"
  cmake --install "$dir/build-web"
}

zlib_build() {
  local d
  d="$(fetch zlib)"
  cd "$d"
  emconfigure ./configure --static --prefix="$prefix"
  emmake make clean  # objects of a copied tree belong to the other pass
  emmake make -j "$jobs" libz.a
  emmake make install
}

png_build() {
  cmake_lib "$(fetch libpng1.6)" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DZLIB_ROOT="$prefix" -DZLIB_LIBRARY="$prefix/lib/libz.a" \
    -DZLIB_INCLUDE_DIR="$prefix/include"
}

freetype_build() {
  cmake_lib "$(fetch freetype)" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_HARFBUZZ=ON \
    -DFT_REQUIRE_ZLIB=ON -DFT_REQUIRE_PNG=ON -DZLIB_LIBRARY="$prefix/lib/libz.a" \
    -DZLIB_INCLUDE_DIR="$prefix/include" -DPNG_LIBRARY="$prefix/lib/libpng16.a" \
    -DPNG_PNG_INCLUDE_DIR="$prefix/include"
}

harfbuzz_build() {
  cmake_lib "$(fetch harfbuzz)" -DHB_HAVE_FREETYPE=ON -DHB_HAVE_GLIB=OFF -DHB_HAVE_ICU=OFF \
    -DHB_HAVE_GOBJECT=OFF -DHB_BUILD_UTILS=OFF -DHB_BUILD_SUBSET=OFF -DHB_BUILD_TESTS=OFF \
    -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a" -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2"
}

sdl_build() {
  cmake_lib "$(fetch libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF \
    -DSDL_PTHREADS=OFF  # the game's own threads never call into SDL
}

pugixml_build() {
  cmake_lib "$(fetch pugixml)" -DPUGIXML_BUILD_TESTS=OFF
}

# SQLite's source tree makes its single-file form with host tools (tclsh, a host compiler); only that file
# is compiled for the browser without loadable extensions; single-threaded unless the build has threads (a
# store's writer then shares a connection with the frame).
sqlite_build() {
  local d
  d="$(fetch sqlite3)"
  cd "$d"
  if [ ! -f sqlite3.c ]; then
    mkdir -p build-host
    (cd build-host && ../configure --disable-tcl >/dev/null && make sqlite3.c >/dev/null)
    cp build-host/sqlite3.c build-host/sqlite3.h .
  fi
  local safe=0
  [ "$threads" = 0 ] || safe=1
  emcc -O2 ${CFLAGS:-} -c sqlite3.c -o sqlite3.o -DSQLITE_THREADSAFE=$safe -DSQLITE_OMIT_LOAD_EXTENSION \
    -DSQLITE_OMIT_WAL -DSQLITE_DEFAULT_MEMSTATUS=0
  emar rcs "$prefix/lib/libsqlite3.a" sqlite3.o
  cp sqlite3.h "$prefix/include/"
  cat >"$prefix/lib/pkgconfig/sqlite3.pc" <<EOF
prefix=$prefix
Name: SQLite
Description: SQL database engine (WebAssembly)
Version: $(sed -n 's/^#define SQLITE_VERSION *"\(.*\)"/\1/p' sqlite3.h)
Libs: -L\${prefix}/lib -lsqlite3
Cflags: -I\${prefix}/include
EOF
}

# Header-only libraries come straight from their -dev packages' include folders.
headers_build() {
  local h
  for h in nlohmann glm stb CLI xxhash.h; do
    [ -e "/usr/include/$h" ] || { echo "missing /usr/include/$h"; return 1; }
    ln -sfn "/usr/include/$h" "$prefix/include/$h"
  done
}

build headers headers_build
build zlib zlib_build
build libpng png_build
build freetype freetype_build
build harfbuzz harfbuzz_build
build sdl2 sdl_build
build pugixml pugixml_build
build sqlite sqlite_build
echo "setup-web: libraries ready in $prefix"
echo "$prefix"
