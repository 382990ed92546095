# Shared part of the mingw-w64 toolchain files; HORUMINA_MINGW_TRIPLE names
# the target. Prefers the -posix compiler, falls back to the plain name.
find_program(HORUMINA_MINGW_CXX NAMES ${HORUMINA_MINGW_TRIPLE}-g++-posix ${HORUMINA_MINGW_TRIPLE}-g++ REQUIRED)
find_program(HORUMINA_MINGW_CC NAMES ${HORUMINA_MINGW_TRIPLE}-gcc-posix ${HORUMINA_MINGW_TRIPLE}-gcc REQUIRED)
set(CMAKE_CXX_COMPILER ${HORUMINA_MINGW_CXX})
set(CMAKE_C_COMPILER ${HORUMINA_MINGW_CC})
set(CMAKE_RC_COMPILER ${HORUMINA_MINGW_TRIPLE}-windres)
find_program(CMAKE_STRIP ${HORUMINA_MINGW_TRIPLE}-strip)

# HORUMINA_QT_PREFIX: a Qt built for this target (scripts/build-qt-windows.sh).
# Its tools (moc, rcc, uic) come from the host's Qt of the same version.
set(CMAKE_FIND_ROOT_PATH /usr/${HORUMINA_MINGW_TRIPLE} ${HORUMINA_QT_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# try_compile projects read this file again: hand the prefix on to them.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES HORUMINA_QT_PREFIX)
if(HORUMINA_QT_PREFIX)
  list(APPEND CMAKE_PREFIX_PATH ${HORUMINA_QT_PREFIX})
  set(QT_HOST_PATH /usr CACHE PATH "")
  set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "")
else()
  # Without Qt: one self-contained .exe per test, no runtime DLLs to carry
  # into the wine prefix. With Qt, whose DLLs use the shared C++ runtime,
  # every program shares that one runtime too (one heap, one exception model).
  set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
endif()

# Tests run through wine when it is there, without address randomisation
# where setarch can switch it off: with it, now and then a new wine process
# dies while it loads (scripts/windows/fixed-layout.sh says why).
find_program(HORUMINA_WINE NAMES wine)
find_program(HORUMINA_SETARCH NAMES setarch)
if(HORUMINA_SETARCH)
  # Some containers refuse the switch (seccomp): then setarch would fail
  # every test, so it is asked once here.
  execute_process(COMMAND ${HORUMINA_SETARCH} ${CMAKE_HOST_SYSTEM_PROCESSOR} -R true
                  RESULT_VARIABLE horumina_setarch_result OUTPUT_QUIET ERROR_QUIET)
  if(NOT horumina_setarch_result EQUAL 0)
    set(HORUMINA_SETARCH "")
  endif()
endif()
if(HORUMINA_WINE AND HORUMINA_SETARCH)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${HORUMINA_SETARCH} ${CMAKE_HOST_SYSTEM_PROCESSOR} -R ${HORUMINA_WINE})
elseif(HORUMINA_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${HORUMINA_WINE})
endif()
