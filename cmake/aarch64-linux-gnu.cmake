# Cross build for 64-bit ARM (phones' processors) with Debian's cross compiler, against the arm64
# libraries that scripts/arm64-sysroot.sh unpacks; the tests run under qemu-user.
#   scripts/arm64-sysroot.sh build/arm64-sysroot
#   cmake -S . -B build/arm64 --toolchain cmake/aarch64-linux-gnu.cmake -DTT_UNITS_ONLY=ON
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

if(DEFINED ENV{TT_ARM64_SYSROOT})
  set(TT_ARM64_SYSROOT $ENV{TT_ARM64_SYSROOT})
else()
  get_filename_component(TT_ARM64_SYSROOT ${CMAKE_CURRENT_LIST_DIR}/../build/arm64-sysroot ABSOLUTE)
endif()
if(NOT EXISTS ${TT_ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu)
  message(FATAL_ERROR "No arm64 libraries in ${TT_ARM64_SYSROOT}: run scripts/arm64-sysroot.sh")
endif()
set(CMAKE_SYSROOT ${TT_ARM64_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_SYSROOT_DIR} ${TT_ARM64_SYSROOT})
set(ENV{PKG_CONFIG_LIBDIR}
    ${TT_ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu/pkgconfig:${TT_ARM64_SYSROOT}/usr/share/pkgconfig)
# The libraries' own dependencies are found inside the unpacked tree, not on this machine.
set(CMAKE_EXE_LINKER_FLAGS_INIT
    "-Wl,-rpath-link,${TT_ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu:${TT_ARM64_SYSROOT}/lib/aarch64-linux-gnu")
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64;-L;${TT_ARM64_SYSROOT})
