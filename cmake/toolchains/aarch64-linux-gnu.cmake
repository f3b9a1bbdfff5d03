# Cross build for 64-bit ARM Linux (phones and boards) with Debian's cross compiler and its arm64 libraries,
# which multiarch keeps beside the native ones (scripts/setup.sh --arch arm64 installs both).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# Headers are shared; only libraries, CMake packages and .pc files are per architecture. The native ones must
# never be picked up, so pkg-config looks only at the arm64 and arch-independent folders.
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# The build runs its own programs (the content tools, the screenshot, the man page) and the tests run the game:
# qemu-user does it. "-L /" is where Debian multiarch has the arm64 loader and libraries (the cross
# compiler's sysroot would make the GL driver look for its pieces in the wrong place). Mesa's llvmpipe JIT does
# not run under qemu-user, so the emulated programs render with softpipe.
find_program(VANTORA_QEMU qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${VANTORA_QEMU} -L / -E GALLIUM_DRIVER=softpipe)
