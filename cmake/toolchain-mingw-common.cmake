# Shared part of the mingw-w64 toolchain files; HORUMINA_MINGW_TRIPLE names
# the target. Prefers the -posix compiler, falls back to the plain name.
find_program(HORUMINA_MINGW_CXX NAMES ${HORUMINA_MINGW_TRIPLE}-g++-posix ${HORUMINA_MINGW_TRIPLE}-g++ REQUIRED)
find_program(HORUMINA_MINGW_CC NAMES ${HORUMINA_MINGW_TRIPLE}-gcc-posix ${HORUMINA_MINGW_TRIPLE}-gcc REQUIRED)
set(CMAKE_CXX_COMPILER ${HORUMINA_MINGW_CXX})
set(CMAKE_C_COMPILER ${HORUMINA_MINGW_CC})
set(CMAKE_RC_COMPILER ${HORUMINA_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${HORUMINA_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# One self-contained .exe per test: no libstdc++/libgcc/winpthread DLLs to
# carry into the wine prefix.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Tests run through wine when it is there.
find_program(HORUMINA_WINE NAMES wine)
if(HORUMINA_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${HORUMINA_WINE})
endif()
