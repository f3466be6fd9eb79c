# The Windows checks of STGLINK.DLL in the native build's ctest: the library, k450sim.exe and
# the test programs cross-built for 32-bit and 64-bit Windows (mingw-w64 sub-builds of this
# same source tree), the DLL's export table checked by a native reader, and the test programs
# run against the DLL and k450sim.exe under 64-bit and 32-bit Wine.
if(NOT STGPANEL_WINDOWS_CHECKS)  # the option is in the top CMakeLists.txt
  return()
endif()

find_program(STGPANEL_MINGW32_CXX i686-w64-mingw32-g++-posix)
find_program(STGPANEL_MINGW64_CXX x86_64-w64-mingw32-g++-posix)
set(_missing "")
foreach(_tool STGPANEL_MINGW32_CXX STGPANEL_MINGW64_CXX)
  if(NOT ${_tool})
    list(APPEND _missing ${_tool})
  endif()
endforeach()
if(_missing)
  message(FATAL_ERROR
    "STGPANEL_WINDOWS_CHECKS is ON, but these were not found: ${_missing}.\n"
    "Install the Debian packages:\n"
    "  apt-get install g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix\n"
    "or configure with -DSTGPANEL_WINDOWS_CHECKS=OFF.")
endif()

include(ExternalProject)

set(_windows_dir ${CMAKE_BINARY_DIR}/windows)
foreach(_bits 32 64)
  set(_build ${_windows_dir}/mingw${_bits})
  # Built every time: the sub-build's own ninja knows what changed, and is quick when nothing did.
  ExternalProject_Add(stglink_mingw${_bits}
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${_build}
    PREFIX ${_windows_dir}/mingw${_bits}-ep
    CMAKE_ARGS
      -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/mingw${_bits}.cmake
      -DCMAKE_BUILD_TYPE=Release
    BUILD_ALWAYS TRUE
    INSTALL_COMMAND ""
    BUILD_BYPRODUCTS ${_build}/bin/STGLINK.DLL ${_build}/bin/k450sim.exe
                     ${_build}/bin/stglink_wine_tests.exe ${_build}/bin/stglink_host.exe
                     ${_build}/bin/bench_wine_roundtrip.exe
                     ${_build}/bin/stglink_import_check.exe ${_build}/lib/STGLINK.lib
                     ${_build}/bin/k450.exe ${_build}/bin/k450_exe_wine_tests.exe
                     ${_build}/bin/K450.DLL ${_build}/bin/k450_dll_wine_tests.exe)
  set(_mingw${_bits}_dir ${_build})
endforeach()

add_subdirectory(${PROJECT_SOURCE_DIR}/tests/windows/export_check
                 ${CMAKE_BINARY_DIR}/tests/windows/export_check)

add_test(NAME windows_exports_32
         COMMAND check_stglink_exports --machine x86 ${_mingw32_dir}/bin/STGLINK.DLL)
add_test(NAME windows_exports_64
         COMMAND check_stglink_exports --machine x64 ${_mingw64_dir}/bin/STGLINK.DLL)
# K450.DLL: exactly the calls of k450.def, undecorated, at its ordinals.
add_test(NAME windows_k450_exports_32
         COMMAND check_stglink_exports --machine x86 --def ${PROJECT_SOURCE_DIR}/k450/k450.def
                 ${_mingw32_dir}/bin/K450.DLL)
add_test(NAME windows_k450_exports_64
         COMMAND check_stglink_exports --machine x64 --def ${PROJECT_SOURCE_DIR}/k450/k450.def
                 ${_mingw64_dir}/bin/K450.DLL)
add_test(NAME windows_exports_selftest
         COMMAND ${CMAKE_COMMAND}
                 -DCHECKER=$<TARGET_FILE:check_stglink_exports>
                 -DSAMPLES32=${_mingw32_dir}/export_samples
                 -DSAMPLES64=${_mingw64_dir}/export_samples
                 -DWORK_DIR=${_windows_dir}/export_check_selftest
                 -P ${PROJECT_SOURCE_DIR}/tests/windows/export_check_selftest.cmake)
# Debian's loaders: wine64 for 64-bit programs, wine (package wine32:i386) for 32-bit ones.
# A loader that is missing fails its tests with a message; the build does not need it.
find_program(STGPANEL_WINE64 wine64 HINTS /usr/lib/wine NO_DEFAULT_PATH)
find_program(STGPANEL_WINE32 wine HINTS /usr/lib/wine NO_DEFAULT_PATH)
if(NOT STGPANEL_WINE64)
  set(STGPANEL_WINE64 /usr/lib/wine/wine64)
endif()
if(NOT STGPANEL_WINE32)
  set(STGPANEL_WINE32 /usr/lib/wine/wine)
endif()
set(_wine64_package "wine64")
set(_wine32_package "wine32:i386 (after dpkg --add-architecture i386 and apt-get update)")

# One prefix for the build, made once (wineboot -i takes seconds); every run copies it.
set(_wine_prefix ${_windows_dir}/wineprefix)
add_test(NAME wine_prefix
         COMMAND sh ${PROJECT_SOURCE_DIR}/tests/windows/make_wine_prefix.sh
                 ${STGPANEL_WINE64} ${STGPANEL_WINE32} ${_wine_prefix})
set_tests_properties(wine_prefix PROPERTIES
  FIXTURES_SETUP wine_prefix TIMEOUT 400 LABELS wine)

# name|gtest filter: each suite of the test program in a prefix of its own.
set(_wine_suites
  "no_controller|NoController.*:*/NoControllerTransfer.*"
  "discovery|Discovery.*"
  "conversation|Conversation.*:*/ConversationIdentity.*:*/ConversationState.*"
  "controller_end|ControllerEnd.*"
  "held_reply|HeldReply.*"
  "two_hosts|TwoHosts.*:*/TwoHostsKeptBack.*"
  "motion|Motion.*"
  "wine_check|*/WineCheck.*:WineCheckProgram.*"
  "k450sim_exe|K450simExeHelp.*:*/K450simExeRefuses.*")
# add_wine_test(NAME BITS EXPECT PROGRAM [FILE]... [-- ARG]...): PROGRAM, with the FILEs
# beside it, run under BITS-bit Wine in the shared prefix; it passes when a line of its
# output matches EXPECT.
function(add_wine_test name bits expect)
  add_test(NAME ${name}
           COMMAND sh ${PROJECT_SOURCE_DIR}/tests/windows/run_under_wine.sh
                   --loader ${STGPANEL_WINE${bits}} --install ${_wine${bits}_package}
                   --prefix ${_wine_prefix} --work ${_windows_dir}/runs/${name}
                   --expect "${expect}" ${ARGN})
  set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine_prefix TIMEOUT 300 LABELS wine)
endfunction()

foreach(_bits 64 32)
  set(_bin ${_mingw${_bits}_dir}/bin)
  foreach(_suite IN LISTS _wine_suites)
    string(REPLACE "|" ";" _parts "${_suite}")
    list(GET _parts 0 _name)
    list(GET _parts 1 _filter)
    add_wine_test(wine${_bits}_${_name} ${_bits} "^\\[  PASSED  \\] [1-9]"
                  ${_bin}/stglink_wine_tests.exe ${_bin}/STGLINK.DLL ${_bin}/k450sim.exe
                  ${_bin}/stglink_host.exe -- --gtest_filter=${_filter})
  endforeach()
  add_wine_test(wine${_bits}_import_library ${_bits} "^stglink_import_check: every call"
                ${_bin}/stglink_import_check.exe ${_bin}/STGLINK.DLL)
endforeach()

# k450.exe of each width against k450sim.exe, through K450.DLL and STGLINK.DLL beside it: a
# status table, a waited step, a stop, a wait's timeout, a silent controller.
foreach(_bits 64 32)
  set(_bin ${_mingw${_bits}_dir}/bin)
  add_wine_test(wine${_bits}_k450_exe ${_bits} "^\\[  PASSED  \\] [1-9]"
                ${_bin}/k450_exe_wine_tests.exe ${_bin}/k450.exe ${_bin}/K450.DLL
                ${_bin}/STGLINK.DLL ${_bin}/k450sim.exe)
endforeach()

# The claim of the controller, a mutex in the session's namespace, refused to a second
# process and given up with one ended outright, in each width.
foreach(_bits 64 32)
  set(_bin ${_mingw${_bits}_dir}/bin)
  add_wine_test(wine${_bits}_controller_claim ${_bits} "^\\[  PASSED  \\] [1-9]"
                ${_bin}/controller_claim_wine_tests.exe ${_bin}/claim_holder.exe)
endforeach()

# K450.DLL of each width against k450sim.exe, loaded by a program as LabVIEW or MATLAB loads
# it: beside the program with STGLINK.DLL, and from a folder of its own below the program,
# where it finds the STGLINK.DLL beside itself.
foreach(_bits 64 32)
  set(_bin ${_mingw${_bits}_dir}/bin)
  set(_files ${_bin}/K450.DLL ${_bin}/STGLINK.DLL ${_bin}/k450sim.exe)
  add_wine_test(wine${_bits}_k450_dll ${_bits} "^\\[  PASSED  \\] [1-9]"
                ${_bin}/k450_dll_wine_tests.exe ${_files})
  add_wine_test(wine${_bits}_k450_dll_from_folder ${_bits} "^\\[  PASSED  \\] [1-9]"
                ${_bin}/k450_dll_wine_tests.exe ${_files}
                -- --from-folder lib --gtest_filter=K450Dll.AWaitedStep*)
endforeach()

# The benchmark under Wine only has to run here (a few round trips); its figures come from a
# run by hand (docs/windows.md).
add_wine_test(wine64_bench_runs 64 "^ratio "
              ${_mingw64_dir}/bin/bench_wine_roundtrip.exe ${_mingw64_dir}/bin/STGLINK.DLL
              ${_mingw64_dir}/bin/k450sim.exe -- --repetitions 2 --iterations 20)

# STGPANEL.EXE, its deployed folder and its tests in a real window under Wine.
include(${CMAKE_CURRENT_LIST_DIR}/WindowsPanel.cmake)
