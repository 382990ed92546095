# Cross build for 32-bit Windows with Debian's mingw-w64. Built only: the
# result cannot be run by a 64-bit-only wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(HORUMINA_MINGW_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-mingw-common.cmake)
