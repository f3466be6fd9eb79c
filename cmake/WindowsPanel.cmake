# STGPANEL.EXE in the native build (included by cmake/WindowsChecks.cmake, after the
# cross-builds of STGLINK.DLL): the Qt kit for 64-bit Windows, made by scripts/build-qt-kit.sh
# in the user's cache when it is not there, the panel cross-built against it with the
# 64-bit STGLINK.DLL beside it in a deployed folder, and that folder's checks.
option(STGPANEL_WINDOWS_PANEL
       "Cross-build STGPANEL.EXE (the first build makes the Qt kit, minutes) and test it under Wine" ON)
if(NOT STGPANEL_WINDOWS_PANEL)
  return()
endif()

set(_kit_script ${PROJECT_SOURCE_DIR}/scripts/build-qt-kit.sh)
# The kit's folder is named by its recipe: a changed recipe configures anew.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${_kit_script} ${PROJECT_SOURCE_DIR}/cmake/mingw64.cmake)
execute_process(COMMAND ${_kit_script} --print-dir
                OUTPUT_VARIABLE STGPANEL_QT_KIT OUTPUT_STRIP_TRAILING_WHITESPACE
                ERROR_VARIABLE _kit_error RESULT_VARIABLE _kit_status)
if(NOT _kit_status EQUAL 0)
  message(FATAL_ERROR "${_kit_error}or configure with -DSTGPANEL_WINDOWS_PANEL=OFF.")
endif()
set(_kit_toolchain ${STGPANEL_QT_KIT}/lib/cmake/Qt6/qt.toolchain.cmake)
# Quick when the kit is there and whole; else it builds it (progress on the terminal).
add_custom_target(stgpanel_qt_kit
  COMMAND ${_kit_script}
  BYPRODUCTS ${_kit_toolchain} ${STGPANEL_QT_KIT}/share/stgpanel/LGPL-3.0-only.txt
             ${STGPANEL_QT_KIT}/share/stgpanel/GPL-3.0-only.txt
  USES_TERMINAL
  VERBATIM)

set(STGPANEL_WINDOWS_PANEL_DIR ${_windows_dir}/stgpanel)  # the deployed folder
set(_panel_build ${_windows_dir}/panel64)
ExternalProject_Add(stgpanel_mingw64
  SOURCE_DIR ${PROJECT_SOURCE_DIR}/cmake/windows-panel
  BINARY_DIR ${_panel_build}
  PREFIX ${_windows_dir}/panel64-ep
  CMAKE_ARGS
    -DCMAKE_TOOLCHAIN_FILE=${_kit_toolchain}
    -DQT_HOST_PATH=/usr
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
    -DCMAKE_BUILD_TYPE=Release
    -DSTGPANEL_SOURCE_DIR=${PROJECT_SOURCE_DIR}
    -DSTGPANEL_VERSION=${PROJECT_VERSION}
    -DSTGPANEL_STGLINK_DLL=${_mingw64_dir}/bin/STGLINK.DLL
    -DSTGPANEL_DEPLOY_DIR=${STGPANEL_WINDOWS_PANEL_DIR}
  DEPENDS stgpanel_qt_kit stglink_mingw64
  BUILD_ALWAYS TRUE
  INSTALL_COMMAND ""
  BUILD_BYPRODUCTS ${_panel_build}/bin/STGPANEL.EXE ${_panel_build}/bin/window_probe.exe
                   ${_panel_build}/bin/caption_check.exe
                   ${STGPANEL_WINDOWS_PANEL_DIR}/STGPANEL.EXE)

# What goes with the panel into the release ZIP's licences/ folder (cmake/Packaging.cmake),
# each as a Windows text file: Qt's licence texts from the kit (made by the kit's build), a
# note of what was built from which source, and the copyright files of the mingw-w64
# runtime's Debian packages.
include(${PROJECT_SOURCE_DIR}/cmake/WindowsText.cmake)
set(_licences ${_windows_dir}/licences)
execute_process(COMMAND ${_kit_script} --print-recipe
                OUTPUT_VARIABLE STGPANEL_QT_RECIPE OUTPUT_STRIP_TRAILING_WHITESPACE)
stgpanel_windows_text(${PROJECT_SOURCE_DIR}/cmake/windows-panel/licences-README.txt.in
                      ${_licences}/README.txt CONFIGURE)
set(STGPANEL_WINDOWS_PANEL_LICENCES ${_licences}/README.txt)
foreach(_licence LGPL-3.0-only.txt GPL-3.0-only.txt)
  set(_from ${STGPANEL_QT_KIT}/share/stgpanel/${_licence})
  add_custom_command(OUTPUT ${_licences}/${_licence}
    COMMAND ${CMAKE_COMMAND} -DIN=${_from} -DOUT=${_licences}/${_licence}
            -P ${PROJECT_SOURCE_DIR}/cmake/WindowsText.cmake
    DEPENDS ${_from} ${PROJECT_SOURCE_DIR}/cmake/WindowsText.cmake
    VERBATIM)
  list(APPEND STGPANEL_WINDOWS_PANEL_LICENCES ${_licences}/${_licence})
endforeach()
foreach(_package gcc-mingw-w64-x86-64-posix-runtime mingw-w64-x86-64-dev)
  set(_copyright /usr/share/doc/${_package}/copyright)
  if(NOT EXISTS ${_copyright})
    message(FATAL_ERROR "no ${_copyright}: the panel's ZIP ships it (apt-get install ${_package})")
  endif()
  stgpanel_windows_text(${_copyright} ${_licences}/${_package}.copyright.txt)
  list(APPEND STGPANEL_WINDOWS_PANEL_LICENCES ${_licences}/${_package}.copyright.txt)
endforeach()
add_custom_target(stgpanel_windows_licences ALL DEPENDS ${STGPANEL_WINDOWS_PANEL_LICENCES})

# The deployed folder: exactly what the panel needs, all 64-bit, every import resolved.
find_program(STGPANEL_MINGW64_OBJDUMP x86_64-w64-mingw32-objdump REQUIRED)
add_test(NAME windows_panel_folder
         COMMAND bash ${PROJECT_SOURCE_DIR}/tests/windows/check_panel_folder.sh
                 ${STGPANEL_WINDOWS_PANEL_DIR} ${STGPANEL_MINGW64_OBJDUMP}
                 /usr/lib/x86_64-linux-gnu/wine/x86_64-windows)

# The panel in a real window under 64-bit Wine on Xvfb, against k450sim.exe: each case in a
# copy of its own of one prefix with the panel's Wine settings, made once from the build's.
set(_panel_prefix ${_windows_dir}/panelprefix)
add_test(NAME wine_panel_prefix
         COMMAND sh ${PROJECT_SOURCE_DIR}/tests/windows/make_panel_prefix.sh
                 ${STGPANEL_WINE64} ${_wine_prefix} ${_panel_prefix})
set_tests_properties(wine_panel_prefix PROPERTIES
  FIXTURES_SETUP wine_panel_prefix FIXTURES_REQUIRED wine_prefix TIMEOUT 120 LABELS wine)
set(_panel_bin ${_panel_build}/bin)  # the benchmark and the probe, never deployed
foreach(_case startup no-controller no-answer other-series jog session-end step-wait stop-wait
              position native-form keyboard captions)
  add_test(NAME wine64_panel_${_case}
           COMMAND bash ${PROJECT_SOURCE_DIR}/tests/windows/panel_wine_test.sh ${_case}
                   ${STGPANEL_WINE64} ${_panel_prefix} ${_windows_dir}/runs/panel_${_case}
                   ${STGPANEL_WINDOWS_PANEL_DIR} ${_mingw64_dir}/bin/k450sim.exe
                   ${_panel_bin}/window_probe.exe ${_panel_bin}/caption_check.exe)
  set_tests_properties(wine64_panel_${_case} PROPERTIES
    FIXTURES_REQUIRED wine_panel_prefix TIMEOUT 300 LABELS "wine;xvfb"
    ENVIRONMENT "CONTROL_CENTRES_DIR=$<TARGET_FILE_DIR:control_centres>")
endforeach()

# The start-up benchmark has only to run here (two rounds); its figures come from a run by
# hand (docs/windows.md).
add_test(NAME wine64_panel_startup_bench_runs
         COMMAND bash ${PROJECT_SOURCE_DIR}/tests/windows/panel_wine_test.sh startup-bench
                 ${STGPANEL_WINE64} ${_panel_prefix} ${_windows_dir}/runs/panel_startup_bench
                 ${STGPANEL_WINDOWS_PANEL_DIR} ${_mingw64_dir}/bin/k450sim.exe
                 ${_panel_bin}/bench_wine_panel_startup.exe ${_panel_bin}/plain_window.exe)
set_tests_properties(wine64_panel_startup_bench_runs PROPERTIES
  FIXTURES_REQUIRED wine_panel_prefix TIMEOUT 300 LABELS "wine;xvfb"
  ENVIRONMENT "CONTROL_CENTRES_DIR=$<TARGET_FILE_DIR:control_centres>")

# The release ZIP (cmake/Packaging.cmake): its name, its layout and texts, its panel folder,
# its programs and DLLs (read back with the mingw-w64 tools), and the panel started from it.
find_program(STGPANEL_MINGW64_WINDRES x86_64-w64-mingw32-windres REQUIRED)
add_test(NAME wine64_panel_from_zip
         COMMAND bash ${PROJECT_SOURCE_DIR}/tests/windows/zip_panel_test.sh ${CMAKE_BINARY_DIR}
                 ${STGPANEL_WINDOWS_PANEL_DIR} ${STGPANEL_WINE64} ${_panel_prefix}
                 ${_windows_dir}/runs/panel_from_zip ${PROJECT_VERSION}
                 ${STGPANEL_MINGW64_OBJDUMP} ${STGPANEL_MINGW64_WINDRES})
set_tests_properties(wine64_panel_from_zip PROPERTIES
  FIXTURES_REQUIRED wine_panel_prefix TIMEOUT 300 LABELS "packaging;wine;xvfb"
  ENVIRONMENT "CONTROL_CENTRES_DIR=$<TARGET_FILE_DIR:control_centres>")

# The kit's script with stand-ins for apt-get and dpkg-query: reuse, and its refusals.
add_test(NAME qt_kit_script
         COMMAND bash ${PROJECT_SOURCE_DIR}/tests/windows/qt_kit_script_test.sh ${_kit_script})
set_tests_properties(qt_kit_script PROPERTIES TIMEOUT 60 LABELS packaging)
