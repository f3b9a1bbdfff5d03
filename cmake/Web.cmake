# The browser build: the same engine and game compiled to WebAssembly against the libraries that
# scripts/setup-web.sh compiles from Debian's source packages. Defines the targets the desktop build gets from
# find_package, so the module lists stay the same.
# VANTORA_WEB_THREADS: the threaded variant, for pages that are cross-origin isolated (shared memory): background
# jobs on real threads, over libraries built with -pthread in a folder of their own (setup-web.sh --threads).
option(VANTORA_WEB_THREADS "Build the browser build with threads (needs a cross-origin isolated page)" OFF)
if(DEFINED ENV{VANTORA_WEB_CACHE})
  set(VANTORA_WEB_CACHE_DIR "$ENV{VANTORA_WEB_CACHE}")
else()
  set(VANTORA_WEB_CACHE_DIR "$ENV{HOME}/.cache/vantora-web")
endif()
if(VANTORA_WEB_THREADS)
  set(VANTORA_WEB_PREFIX_DEFAULT "${VANTORA_WEB_CACHE_DIR}/threads/prefix")
  set(VANTORA_WEB_SETUP "scripts/setup-web.sh --threads")
else()
  set(VANTORA_WEB_PREFIX_DEFAULT "${VANTORA_WEB_CACHE_DIR}/prefix")
  set(VANTORA_WEB_SETUP "scripts/setup-web.sh")
endif()
set(VANTORA_WEB_PREFIX "${VANTORA_WEB_PREFIX_DEFAULT}" CACHE PATH "Libraries cross-built by scripts/setup-web.sh")
if(NOT EXISTS "${VANTORA_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "No cross-built libraries in ${VANTORA_WEB_PREFIX}: run ${VANTORA_WEB_SETUP} first")
endif()
list(PREPEND CMAKE_FIND_ROOT_PATH "${VANTORA_WEB_PREFIX}")
list(PREPEND CMAKE_PREFIX_PATH "${VANTORA_WEB_PREFIX}")
set(ENV{PKG_CONFIG_LIBDIR} "${VANTORA_WEB_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# The tool chain's standard library predates a few C++20 pieces the code uses; these fill them in.
include_directories(BEFORE SYSTEM ${PROJECT_SOURCE_DIR}/cmake/web/include)
add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include ${PROJECT_SOURCE_DIR}/cmake/web/StdCompat.h>")

# C++ exceptions are the error path of the readers (one catch at each boundary), so they are on everywhere.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

if(VANTORA_WEB_THREADS)
  add_compile_options(-pthread)
  add_link_options(-pthread)
endif()

# Header-only libraries: their -dev packages' folders, linked into the prefix by the set-up script (never
# /usr/include itself, which would put the host's C library in front of the browser's).
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE "${VANTORA_WEB_PREFIX}/include")
add_library(glm::glm INTERFACE IMPORTED GLOBAL)
target_include_directories(glm::glm INTERFACE "${VANTORA_WEB_PREFIX}/include")
add_library(CLI11::CLI11 INTERFACE IMPORTED GLOBAL)
target_include_directories(CLI11::CLI11 INTERFACE "${VANTORA_WEB_PREFIX}/include")
add_library(SQLite::SQLite3 STATIC IMPORTED GLOBAL)
set_target_properties(SQLite::SQLite3 PROPERTIES IMPORTED_LOCATION "${VANTORA_WEB_PREFIX}/lib/libsqlite3.a"
                                                 INTERFACE_INCLUDE_DIRECTORIES "${VANTORA_WEB_PREFIX}/include")
# GL comes with the compiler's own WebGL 2 library and the network with the browser's fetch: the desktop's link
# names stay, empty, so no module list needs a branch.
add_library(PkgConfig::EPOXY INTERFACE IMPORTED GLOBAL)
add_library(CURL::libcurl INTERFACE IMPORTED GLOBAL)
find_package(Threads REQUIRED)
