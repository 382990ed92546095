# The Windows program's folder as a user gets it: horumina.exe beside the
# DLLs it loads (Qt's, the C++ runtime's) and the Qt plugins in their
# subfolders. Every program of the build lands in bin/ with the same DLLs, so
# the tests run under wine exactly as the program does; `horumina_zip` packs
# the program's part of that folder, stripped, into
# horumina-<version>-win64.zip.

find_package(Qt6 REQUIRED COMPONENTS Widgets Test)

# The C++ runtime of the compiler in use, wherever this Debian keeps it.
set(_runtime_dlls)
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                  OUTPUT_VARIABLE _found OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${_found}" OR NOT EXISTS "${_found}")
    message(FATAL_ERROR "${dll}: not found beside ${CMAKE_CXX_COMPILER}")
  endif()
  list(APPEND _runtime_dlls ${_found})
endforeach()

# What horumina.exe loads (the zip holds these), and what only the tests
# need on top (QtTest, the offscreen platform).
set(_program_files
  "${_runtime_dlls}"
  $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets>)
set(_program_plugins
  platforms $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin>
  styles $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin>
  imageformats $<TARGET_FILE:Qt6::QICOPlugin>)
set(_test_files $<TARGET_FILE:Qt6::Test>)
# JPEG only for the check that the batch-file mark shows its JPEG's pixels.
set(_test_plugins
  platforms $<TARGET_FILE:Qt6::QOffscreenIntegrationPlugin>
  imageformats $<TARGET_FILE:Qt6::QJpegPlugin>)

# Commands that copy `files` into `folder`, and each (subfolder, plugin) pair
# of `plugins` into its subfolder, appended to the list named by `out`.
function(horumina_copy_commands out folder files plugins)
  set(commands ${${out}})
  foreach(file IN LISTS files)
    list(APPEND commands COMMAND ${CMAKE_COMMAND} -E copy_if_different ${file} ${folder}/)
  endforeach()
  while(plugins)
    list(POP_FRONT plugins subfolder file)
    list(APPEND commands
      COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}/${subfolder}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${file} ${folder}/${subfolder}/)
  endwhile()
  set(${out} ${commands} PARENT_SCOPE)
endfunction()

set(_copy_commands)
horumina_copy_commands(_copy_commands ${CMAKE_BINARY_DIR}/bin
  "${_program_files};${_test_files}" "${_program_plugins};${_test_plugins}")
add_custom_target(horumina_windows_runtime ALL ${_copy_commands}
  COMMENT "Qt and C++ runtime DLLs beside the programs in bin/")

# The zip: the program and what it loads, stripped of debugging symbols.
set(_zip_name horumina-${PROJECT_VERSION}-win64)
set(_stage ${CMAKE_BINARY_DIR}/package/${_zip_name})
set(_stage_commands
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${CMAKE_BINARY_DIR}/package
  COMMAND ${CMAKE_COMMAND} -E make_directory ${_stage})
horumina_copy_commands(_stage_commands ${_stage}
  "$<TARGET_FILE:horumina>;${_program_files}" "${_program_plugins}")
# The Debian source versions that the shipped DLLs and their licence texts
# come from, as the build machine has them installed.
function(horumina_debian_version package out)
  execute_process(COMMAND dpkg-query -W -f=\${source:Version} ${package}
                  OUTPUT_VARIABLE _version OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE _failed ERROR_QUIET)
  if(_failed OR NOT _version)
    message(FATAL_ERROR "The zip names the Debian package ${package}, which is not installed")
  endif()
  set(${out} ${_version} PARENT_SCOPE)
endfunction()
horumina_debian_version(libqt6core6 _qt_debian_version)
horumina_debian_version(gcc-mingw-w64-base _gcc_mingw_debian_version)
horumina_debian_version(mingw-w64-common _mingw_debian_version)

add_custom_target(horumina_zip
  ${_stage_commands}
  COMMAND ${CMAKE_COMMAND} -DSTRIP=${CMAKE_STRIP} -DFOLDER=${_stage} -P ${CMAKE_CURRENT_LIST_DIR}/StripFolder.cmake
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DSTAGE=${_stage} -DPROJECT_VERSION=${PROJECT_VERSION}
          -DQT_DEBIAN_VERSION=${_qt_debian_version} -DGCC_MINGW_DEBIAN_VERSION=${_gcc_mingw_debian_version}
          -DMINGW_DEBIAN_VERSION=${_mingw_debian_version} -P ${CMAKE_CURRENT_LIST_DIR}/StageWindowsExtras.cmake
  COMMAND ${CMAKE_COMMAND} -E chdir ${CMAKE_BINARY_DIR}/package
          ${CMAKE_COMMAND} -E tar cf ${CMAKE_BINARY_DIR}/${_zip_name}.zip --format=zip ${_zip_name}
  DEPENDS horumina
  BYPRODUCTS ${CMAKE_BINARY_DIR}/${_zip_name}.zip
  COMMENT "Packing ${_zip_name}.zip")
