# Text files for Windows users, as their editors expect them: every line ended by CR LF.
# Included by a build; or run as a script, at build time, for a file that the build makes:
#   cmake -DIN=file -DOUT=file -P WindowsText.cmake
include_guard(GLOBAL)

# stgpanel_windows_text(IN OUT [CONFIGURE]): the text of IN as OUT with CR LF line ends;
# with CONFIGURE, each @VAR@ in it replaced by the variable's value first. Done at configure
# time, again whenever IN changes.
function(stgpanel_windows_text in out)
  cmake_parse_arguments(PARSE_ARGV 2 arg "CONFIGURE" "" "")
  if(NOT EXISTS ${in})
    message(FATAL_ERROR "stgpanel_windows_text: no ${in}")
  endif()
  file(READ ${in} _text)
  if(arg_CONFIGURE)
    string(CONFIGURE "${_text}" _text @ONLY)
  endif()
  string(REPLACE "\r\n" "\n" _text "${_text}")
  string(REPLACE "\n" "\r\n" _text "${_text}")
  set(_old "")
  if(EXISTS ${out})
    file(READ ${out} _old)
  endif()
  if(NOT _old STREQUAL _text)
    file(WRITE ${out} "${_text}")
  endif()
  if(NOT CMAKE_SCRIPT_MODE_FILE)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${in})
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  if(NOT DEFINED IN OR NOT DEFINED OUT)
    message(FATAL_ERROR "usage: cmake -DIN=file -DOUT=file -P WindowsText.cmake")
  endif()
  stgpanel_windows_text(${IN} ${OUT})
endif()
