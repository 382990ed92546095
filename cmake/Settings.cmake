# One place for the compile settings that every target of ours shares.
add_library(horumina_settings INTERFACE)
target_compile_features(horumina_settings INTERFACE cxx_std_20)

if(MSVC)
  target_compile_options(horumina_settings INTERFACE /W4 /utf-8)
else()
  target_compile_options(horumina_settings INTERFACE -Wall -Wextra)
endif()

# CI turns warnings into errors for our own code. Qt's and GoogleTest's
# headers come in as system headers, so only what we write can fail a build.
option(HORUMINA_WERROR "Fail the build on a warning in the project's own code" OFF)
if(HORUMINA_WERROR)
  if(MSVC)
    target_compile_options(horumina_settings INTERFACE /WX)
  else()
    target_compile_options(horumina_settings INTERFACE -Werror)
  endif()
endif()

if(WIN32)
  target_compile_definitions(horumina_settings INTERFACE
    UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN)
endif()

# Guards the Japanese literals: no silent const char* -> QString.
target_compile_definitions(horumina_settings INTERFACE
  QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII)

if(HORUMINA_SANITIZE)
  set(_san -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options(${_san})
  add_link_options(${_san})
endif()

# The fuzz targets (fuzz/) need the code under test built with libFuzzer's
# coverage hooks, and with the sanitizers that turn a silent fault into a crash.
if(HORUMINA_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(_fuzz -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options(${_fuzz})
  add_link_options(${_fuzz})
endif()
