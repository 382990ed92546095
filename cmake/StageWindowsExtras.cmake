# Run at packing time (cmake -P): the texts that go into the zip beside the
# program. readme.txt is for Windows' Notepad as every version of it reads
# Japanese: UTF-8 with a byte-order mark, CR LF line ends. The licence texts
# come from the Debian packages that the shipped DLLs were built from, as the
# build machine has them.
#   SOURCE_DIR, STAGE, PROJECT_VERSION, QT_DEBIAN_VERSION,
#   GCC_MINGW_DEBIAN_VERSION, MINGW_DEBIAN_VERSION

function(write_windows_text in out)
  file(READ "${in}" text)
  string(CONFIGURE "${text}" text @ONLY)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  # U+FEFF in UTF-8.
  string(ASCII 239 187 191 bom)
  file(WRITE "${out}" "${bom}${text}")
endfunction()

string(REGEX REPLACE "[+~-].*" "" QT_UPSTREAM_VERSION "${QT_DEBIAN_VERSION}")
write_windows_text(${SOURCE_DIR}/packaging/windows/readme.txt.in ${STAGE}/readme.txt)
file(MAKE_DIRECTORY ${STAGE}/LICENSES)
write_windows_text(${SOURCE_DIR}/packaging/windows/LICENSES-README.txt.in ${STAGE}/LICENSES/README.txt)

set(_texts
  horumina.txt ${SOURCE_DIR}/LICENSE
  qt6-base-copyright.txt /usr/share/doc/libqt6core6/copyright
  LGPL-3.txt /usr/share/common-licenses/LGPL-3
  GPL-3.txt /usr/share/common-licenses/GPL-3
  GPL-2.txt /usr/share/common-licenses/GPL-2
  gcc-mingw-w64-copyright.txt /usr/share/doc/gcc-mingw-w64-base/copyright
  mingw-w64-copyright.txt /usr/share/doc/mingw-w64-common/copyright)
while(_texts)
  list(POP_FRONT _texts name from)
  if(NOT EXISTS "${from}")
    message(FATAL_ERROR "${from}: missing; the zip cannot ship without it (install the Debian package that holds it)")
  endif()
  # Plain text with CR LF line ends, so that Notepad shows the lines.
  file(READ "${from}" text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE "${STAGE}/LICENSES/${name}" "${text}")
endwhile()
