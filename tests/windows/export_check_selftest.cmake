# The export checker's self-test: it must accept a DLL that exports what STGLINK.DLL exports
# (or what a .def file names), and reject, with the fault named, DLLs that are wrong in one way each.
# cmake -DCHECKER=<check_stglink_exports> -DSAMPLES32=<dir> -DSAMPLES64=<dir> -DWORK_DIR=<dir>
#       -P export_check_selftest.cmake
foreach(var CHECKER SAMPLES32 SAMPLES64 WORK_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} not given")
  endif()
endforeach()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

# Files that are no sound PE file: a good DLL cut off after its headers (its first 4 KiB;
# the sections' data, exports included, lie beyond), and a text file.
set(good ${SAMPLES64}/sample_seven.dll)
execute_process(COMMAND head -c 4096 ${good} OUTPUT_FILE ${WORK_DIR}/truncated.dll
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cannot write ${WORK_DIR}/truncated.dll")
endif()
file(WRITE ${WORK_DIR}/text.dll "LIBRARY STGLINK\nEXPORTS\n  USBDrv_Close @1\n")
# The exports a .def file names instead of STGLINK.DLL's: the same seven, others, and a
# .def file of a form the checker does not read.
file(WRITE ${WORK_DIR}/seven.def "LIBRARY STGLINK\nEXPORTS\n  USBDrv_Close @1\n  USBDrv_Init @2\n"
     "  USBDrv_Open @3\n  USBDrv_Read @4\n  USBDrv_StatusRead @5\n  USBDrv_Version @6\n"
     "  USBDrv_Write @7\n")
file(WRITE ${WORK_DIR}/other.def "LIBRARY OTHER\nEXPORTS\n  other_open @1\n  USBDrv_Init @2\n")
file(WRITE ${WORK_DIR}/bad.def "LIBRARY OTHER\nEXPORTS\n  other_open 1\n")

set(failures 0)
# Runs the checker on one file (with the options after the text, if any); it must exit with
# the given status and print the given text.
function(check_case label machine file want_status want_text)
  execute_process(COMMAND ${CHECKER} --machine ${machine} ${ARGN} ${file}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(FIND "${out}${err}" "${want_text}" at)
  if("${status}" STREQUAL "${want_status}" AND at GREATER_EQUAL 0)
    message(STATUS "ok    ${label}: exit ${status}, \"${want_text}\"")
  else()
    message(STATUS "FAIL  ${label}: exit ${status} (want ${want_status}), "
                   "want \"${want_text}\" in:\n${out}${err}")
    math(EXPR n "${failures} + 1")
    set(failures ${n} PARENT_SCOPE)
  endif()
endfunction()

#          what                      machine file                              exit text
check_case("the seven exports"       x64 ${good}                               0 "OK: exactly")
check_case("one export too many"     x64 ${SAMPLES64}/sample_extra.dll         1
           "unexpected export USBDrv_Reset (ordinal 8)")
check_case("one export missing"      x64 ${SAMPLES64}/sample_missing.dll       1
           "missing export USBDrv_StatusRead (ordinal 5)")
check_case("two ordinals swapped"    x64 ${SAMPLES64}/sample_swapped.dll       1
           "USBDrv_Close has ordinal 2, must have 1")
check_case("export by ordinal only"  x64 ${SAMPLES64}/sample_noname.dll        1
           "unexpected export by ordinal only: ordinal 8")
check_case("decorated 32-bit names"  x86 ${SAMPLES32}/sample_decorated.dll     1
           "unexpected export USBDrv_Read@12 (ordinal 4): a decorated stdcall name")
check_case("decorated: names missing" x86 ${SAMPLES32}/sample_decorated.dll    1
           "missing export USBDrv_Read (ordinal 4)")
check_case("mingw runtime DLLs"      x64 ${SAMPLES64}/sample_runtime.dll       1
           "imports libstdc++-6.dll, which is not a system DLL")
check_case("64-bit DLL as 32-bit"    x86 ${good}                               1
           "built for machine 0x8664, must be 0x014C")
check_case("truncated file"          x64 ${WORK_DIR}/truncated.dll             2 "truncated")
check_case("not a PE file"           x64 ${WORK_DIR}/text.dll                  2 "not a PE file")
check_case("no such file"            x64 ${WORK_DIR}/absent.dll                2 "cannot open")
check_case("the seven by .def"       x64 ${good}                               0
           "OK: exactly the 7 exports of" --def ${WORK_DIR}/seven.def)
check_case("other exports by .def"   x64 ${good}                               1
           "missing export other_open (ordinal 1)" --def ${WORK_DIR}/other.def)
check_case("not those of the .def"   x64 ${good}                               1
           "unexpected export USBDrv_Close (ordinal 1)" --def ${WORK_DIR}/other.def)
check_case("a .def not read"         x64 ${good}                               2
           "line 3 is not \"name @ordinal\"" --def ${WORK_DIR}/bad.def)
check_case("no such .def"            x64 ${good}                               2
           "cannot open" --def ${WORK_DIR}/absent.def)

if(failures GREATER 0)
  message(FATAL_ERROR "the export checker misjudged ${failures} case(s)")
endif()
