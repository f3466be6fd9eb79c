# libk450.so's dynamic symbol table: exactly the calls that k450.def names, nothing of the
# link or of the C++ runtime beside them.
# cmake -DNM=<nm> -DLIBRARY=<libk450.so> -DDEF=<k450.def> -P linux_exports_check.cmake
foreach(var NM LIBRARY DEF)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} not given")
  endif()
endforeach()

execute_process(COMMAND ${NM} -D --defined-only --format=posix ${LIBRARY}
                RESULT_VARIABLE status OUTPUT_VARIABLE table ERROR_VARIABLE error)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} failed on ${LIBRARY}: ${error}")
endif()
string(REPLACE "\n" ";" lines "${table}")
set(exported "")
foreach(line IN LISTS lines)
  # "name type value size"; the version node the map gives is an absolute symbol, no call.
  if(line MATCHES "^([^ ]+) ([A-Za-z]) ")
    if(NOT CMAKE_MATCH_2 STREQUAL "A")
      list(APPEND exported ${CMAKE_MATCH_1})
    endif()
  endif()
endforeach()

file(STRINGS ${DEF} def_lines REGEX "^[ \t]+[A-Za-z_][A-Za-z0-9_]* @[0-9]+")
set(wanted "")
foreach(line IN LISTS def_lines)
  string(REGEX REPLACE "^[ \t]+([A-Za-z0-9_]+) @.*" "\\1" name "${line}")
  list(APPEND wanted ${name})
endforeach()

list(SORT exported)
list(SORT wanted)
if(NOT exported STREQUAL wanted)
  set(extra ${exported})
  list(REMOVE_ITEM extra ${wanted})
  set(missing ${wanted})
  list(REMOVE_ITEM missing ${exported})
  message(FATAL_ERROR "${LIBRARY} exports what k450.def does not name: ${extra}\n"
                      "and lacks what it names: ${missing}")
endif()
list(LENGTH exported count)
message(STATUS "OK: ${LIBRARY} exports exactly the ${count} calls of ${DEF}")
