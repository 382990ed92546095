# cmake -DSTRIP=<strip> -DFOLDER=<folder> -P StripFolder.cmake
# Strips every program and DLL below FOLDER of its debugging symbols.
file(GLOB_RECURSE _binaries "${FOLDER}/*.exe" "${FOLDER}/*.dll")
foreach(binary IN LISTS _binaries)
  execute_process(COMMAND ${STRIP} --strip-unneeded ${binary} RESULT_VARIABLE _result)
  if(NOT _result EQUAL 0)
    message(FATAL_ERROR "strip failed on ${binary}")
  endif()
endforeach()
