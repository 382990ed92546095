# Everyday targets:
#   check   builds every program and test, then runs the whole CTest suite
#   format        formats the C++ sources with the repository's .clang-format
#   format-check  fails when .clang-format would change any of those sources
#   shellcheck    fails on any shellcheck finding in scripts/, .ci/ and tools/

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

# The C++ sources that .clang-format governs, and the shell scripts that
# shellcheck reads: one list each, for the targets that fix and that check.
file(GLOB_RECURSE _sources CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/src/*.cpp ${PROJECT_SOURCE_DIR}/src/*.h
  ${PROJECT_SOURCE_DIR}/tests/*.cpp ${PROJECT_SOURCE_DIR}/tests/*.h
  ${PROJECT_SOURCE_DIR}/fuzz/*.cpp ${PROJECT_SOURCE_DIR}/fuzz/*.h
  ${PROJECT_SOURCE_DIR}/bench/*.cpp ${PROJECT_SOURCE_DIR}/bench/*.h
  ${PROJECT_SOURCE_DIR}/tools/*.cpp ${PROJECT_SOURCE_DIR}/tools/*.h)
file(GLOB_RECURSE _scripts CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/scripts/*.sh ${PROJECT_SOURCE_DIR}/tools/*.sh ${PROJECT_SOURCE_DIR}/.ci/*)

# A missing tool fails the check that needs it rather than skipping it, so
# that a machine without it cannot pass the test run by accident.
function(horumina_tool_target name tool program comment)
  if(tool)
    add_custom_target(${name} COMMAND ${tool} ${ARGN}
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} COMMENT "${comment}" VERBATIM)
  else()
    add_custom_target(${name}
      COMMAND ${CMAKE_COMMAND} -E echo "${name}: ${program} is not installed (scripts/setup-debian.sh --test)"
      COMMAND ${CMAKE_COMMAND} -E false VERBATIM)
  endif()
endfunction()

find_program(HORUMINA_CLANG_FORMAT NAMES clang-format clang-format-14)
horumina_tool_target(format "${HORUMINA_CLANG_FORMAT}" clang-format "Formatting the C++ sources"
  -i --style=file ${_sources})
horumina_tool_target(format-check "${HORUMINA_CLANG_FORMAT}" clang-format
  "Checking the C++ sources against .clang-format"
  --dry-run -Werror --style=file ${_sources})

# Every finding counts, down to the notes (.shellcheckrc sets how sourced files are found).
find_program(HORUMINA_SHELLCHECK NAMES shellcheck)
horumina_tool_target(shellcheck "${HORUMINA_SHELLCHECK}" shellcheck "Checking the shell scripts with shellcheck"
  ${_scripts})
