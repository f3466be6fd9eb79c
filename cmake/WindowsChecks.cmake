# The Windows checks of STGLINK.DLL in the native build's ctest: the library cross-built for
# 32-bit and 64-bit Windows (mingw-w64 sub-builds of this same source tree), its export table
# checked by a native reader, and a 64-bit Windows program run against it under Wine.
option(STGPANEL_WINDOWS_CHECKS "Cross-build STGLINK.DLL with mingw-w64 and check it under Wine" ON)
if(NOT STGPANEL_WINDOWS_CHECKS)
  return()
endif()

find_program(STGPANEL_MINGW32_CXX i686-w64-mingw32-g++-posix)
find_program(STGPANEL_MINGW64_CXX x86_64-w64-mingw32-g++-posix)
find_program(STGPANEL_WINE64 NAMES wine64 wine HINTS /usr/lib/wine)
set(_missing "")
foreach(_tool STGPANEL_MINGW32_CXX STGPANEL_MINGW64_CXX STGPANEL_WINE64)
  if(NOT ${_tool})
    list(APPEND _missing ${_tool})
  endif()
endforeach()
if(_missing)
  message(FATAL_ERROR
    "STGPANEL_WINDOWS_CHECKS is ON, but these were not found: ${_missing}.\n"
    "Install the Debian packages:\n"
    "  apt-get install g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix wine wine64\n"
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
    BUILD_BYPRODUCTS ${_build}/bin/STGLINK.DLL)
  set(_mingw${_bits}_dir ${_build})
endforeach()

add_subdirectory(${PROJECT_SOURCE_DIR}/tests/windows/export_check
                 ${CMAKE_BINARY_DIR}/tests/windows/export_check)

add_test(NAME windows_exports_32
         COMMAND check_stglink_exports --machine x86 ${_mingw32_dir}/bin/STGLINK.DLL)
add_test(NAME windows_exports_64
         COMMAND check_stglink_exports --machine x64 ${_mingw64_dir}/bin/STGLINK.DLL)
add_test(NAME windows_exports_selftest
         COMMAND ${CMAKE_COMMAND}
                 -DCHECKER=$<TARGET_FILE:check_stglink_exports>
                 -DSAMPLES32=${_mingw32_dir}/export_samples
                 -DSAMPLES64=${_mingw64_dir}/export_samples
                 -DWORK_DIR=${_windows_dir}/export_check_selftest
                 -P ${PROJECT_SOURCE_DIR}/tests/windows/export_check_selftest.cmake)
add_test(NAME windows_wine_smoke
         COMMAND sh ${PROJECT_SOURCE_DIR}/tests/windows/run_wine_smoke.sh
                 ${STGPANEL_WINE64} ${_windows_dir}/wineprefix ${_windows_dir}/wine_run
                 ${_mingw64_dir}/bin/stglink_smoke.exe ${_mingw64_dir}/bin/STGLINK.DLL)
# The first run makes the Wine prefix (a few seconds); the script's own time limits are lower.
set_tests_properties(windows_wine_smoke PROPERTIES TIMEOUT 420 RESOURCE_LOCK stglink_wineprefix)
