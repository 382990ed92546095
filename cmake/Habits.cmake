# Everyday targets:
#   check   builds every program and test, then runs the whole CTest suite
#   format  formats the C++ sources with the repository's .clang-format

# Every executable below `dir`, recursively.
function(horumina_executables dir out)
  set(found)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      list(APPEND found ${target})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    horumina_executables(${subdir} below)
    list(APPEND found ${below})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

horumina_executables(${PROJECT_SOURCE_DIR} _programs)
add_custom_target(check
  COMMAND ${CMAKE_CTEST_COMMAND} --test-dir ${CMAKE_BINARY_DIR} --output-on-failure
  USES_TERMINAL
  COMMENT "Running every test")
if(_programs)
  add_dependencies(check ${_programs})
endif()
if(TARGET horumina_windows_runtime)
  add_dependencies(check horumina_windows_runtime)
endif()

find_program(HORUMINA_CLANG_FORMAT NAMES clang-format clang-format-14)
if(HORUMINA_CLANG_FORMAT)
  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/src/*.cpp ${PROJECT_SOURCE_DIR}/src/*.h
    ${PROJECT_SOURCE_DIR}/tests/*.cpp ${PROJECT_SOURCE_DIR}/tests/*.h
    ${PROJECT_SOURCE_DIR}/fuzz/*.cpp ${PROJECT_SOURCE_DIR}/fuzz/*.h
    ${PROJECT_SOURCE_DIR}/bench/*.cpp ${PROJECT_SOURCE_DIR}/bench/*.h
    ${PROJECT_SOURCE_DIR}/tools/*.cpp ${PROJECT_SOURCE_DIR}/tools/*.h)
  add_custom_target(format
    COMMAND ${HORUMINA_CLANG_FORMAT} -i --style=file ${_sources}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    COMMENT "Formatting the C++ sources")
endif()
