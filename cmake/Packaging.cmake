# Release packages, made by cpack from a build: a Debian package of what runs on Linux (the
# panel, the library, the simulator, the header) and, when the Windows cross-builds are part
# of the build, a ZIP for Windows: a README.txt, STGPANEL.EXE's folder (unless the build
# leaves the panel out), STGLINK.DLL for 32-bit and 64-bit Windows with its import
# libraries, K450.DLL and k450.exe beside it, the headers, the .def files, and k450sim.exe
# in a folder of its own with what it is for. `cpack --preset release` makes both.
set(CPACK_PACKAGE_NAME stgpanel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Operator panel and USB transport library for the K450 stage controller")
set(CPACK_PACKAGE_CHECKSUM SHA256)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)  # Depends from the programs' own libraries
# The panel's captions are sized for a narrow sans.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-liberation)
# The maintainer, the description, the copyright, changelog, manual pages, menu entry and
# icons.
include(${CMAKE_CURRENT_LIST_DIR}/DebianPackage.cmake)

# One package per generator, each of its own component (the Linux files are the default
# component, see CMakeLists.txt): PackageContents.cmake picks it when cpack runs.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/PackageContents.cmake)
set(CPACK_GENERATOR DEB)

if(TARGET stglink_mingw32 AND TARGET stglink_mingw64)
  list(APPEND CPACK_GENERATOR ZIP)
  set(CPACK_STGPANEL_WINDOWS ON)  # tells PackageContents.cmake that the ZIP has its files
  set(_windows_build ${CMAKE_BINARY_DIR}/windows)
  foreach(_bits 32 64)
    set(_arch x86)
    if(_bits EQUAL 64)
      set(_arch x64)
    endif()
    install(FILES ${_windows_build}/mingw${_bits}/bin/STGLINK.DLL
                  ${_windows_build}/mingw${_bits}/lib/STGLINK.lib
            DESTINATION ${_arch} COMPONENT windows EXCLUDE_FROM_ALL)
    # The scripting library and the command beside STGLINK.DLL, which K450.DLL loads from
    # its own folder: each runs where it lies.
    install(FILES ${_windows_build}/mingw${_bits}/bin/K450.DLL
            DESTINATION ${_arch} COMPONENT windows EXCLUDE_FROM_ALL)
    install(PROGRAMS ${_windows_build}/mingw${_bits}/bin/k450.exe
            DESTINATION ${_arch} COMPONENT windows EXCLUDE_FROM_ALL)
    # The Python package's own copies in its folder of each width, where it looks for the
    # K450.DLL of the interpreter's width: the folder python\k450 goes anywhere whole.
    install(FILES ${_windows_build}/mingw${_bits}/bin/K450.DLL
                  ${_windows_build}/mingw${_bits}/bin/STGLINK.DLL
            DESTINATION python/k450/${_arch} COMPONENT windows EXCLUDE_FROM_ALL)
  endforeach()
  install(FILES ${K450_PYTHON_MODULES} DESTINATION python/k450
          COMPONENT windows EXCLUDE_FROM_ALL)
  install(FILES ${PROJECT_SOURCE_DIR}/stglink/stglink.h ${PROJECT_SOURCE_DIR}/k450/k450.h
          DESTINATION include COMPONENT windows EXCLUDE_FROM_ALL)
  install(FILES ${PROJECT_SOURCE_DIR}/stglink/stglink.def ${PROJECT_SOURCE_DIR}/k450/k450.def
          DESTINATION . COMPONENT windows EXCLUDE_FROM_ALL)
  # The simulator, for Wine only: the 64-bit build (Debian's Wine runs it without the 32-bit
  # loader), with what it is for and the licences of the runtime linked into it (GCC's
  # libstdc++ and libgcc; mingw-w64's start-up code and winpthreads).
  include(${CMAKE_CURRENT_LIST_DIR}/WindowsText.cmake)
  set(_texts ${_windows_build}/zip)  # the ZIP's texts, as Windows text files
  set(_simulator simulator-for-wine)
  install(PROGRAMS ${_windows_build}/mingw64/bin/k450sim.exe DESTINATION ${_simulator}
          COMPONENT windows EXCLUDE_FROM_ALL)
  stgpanel_windows_text(${CMAKE_CURRENT_LIST_DIR}/windows-zip/simulator-README.txt.in
                        ${_texts}/${_simulator}/README.txt CONFIGURE)
  install(FILES ${_texts}/${_simulator}/README.txt DESTINATION ${_simulator}
          COMPONENT windows EXCLUDE_FROM_ALL)
  foreach(_package gcc-mingw-w64-x86-64-posix mingw-w64-x86-64-dev)
    set(_copyright /usr/share/doc/${_package}/copyright)
    if(NOT EXISTS ${_copyright})
      message(FATAL_ERROR "no ${_copyright}: the Windows ZIP ships it beside k450sim.exe "
                          "(apt-get install ${_package})")
    endif()
    stgpanel_windows_text(${_copyright} ${_texts}/${_simulator}/${_package}.copyright.txt)
    install(FILES ${_texts}/${_simulator}/${_package}.copyright.txt
            DESTINATION ${_simulator}/licences COMPONENT windows EXCLUDE_FROM_ALL)
  endforeach()
  # STGPANEL.EXE's folder as deployed (cmake/WindowsPanel.cmake), and in licences/ the
  # licences of the Qt and runtime DLLs in it, with where Qt's source is.
  set(STGPANEL_ZIP_NOTE "")
  if(TARGET stgpanel_mingw64)
    install(DIRECTORY ${STGPANEL_WINDOWS_PANEL_DIR}/ DESTINATION stgpanel
            COMPONENT windows EXCLUDE_FROM_ALL USE_SOURCE_PERMISSIONS)
    install(FILES ${STGPANEL_WINDOWS_PANEL_LICENCES} DESTINATION stgpanel/licences
            COMPONENT windows EXCLUDE_FROM_ALL)
  else()
    set(STGPANEL_ZIP_NOTE
        "\n(This ZIP was made by a build that left the panel out: it has no stgpanel\\ folder.)\n")
  endif()
  # What the ZIP holds, what to start, what it needs, where the licences are.
  stgpanel_windows_text(${CMAKE_CURRENT_LIST_DIR}/windows-zip/README.txt.in ${_texts}/README.txt
                        CONFIGURE)
  install(FILES ${_texts}/README.txt DESTINATION . COMPONENT windows EXCLUDE_FROM_ALL)
endif()

include(CPack)
