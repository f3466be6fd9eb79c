# Release packages, made by cpack from a build: a Debian package of what runs on Linux (the
# panel, the library, the simulator, the header) and, when the Windows cross-builds are part
# of the build, a ZIP of STGLINK.DLL for 32-bit and 64-bit Windows with its import libraries,
# the header, the .def file and k450sim.exe, and STGPANEL.EXE's folder (unless the build
# leaves the panel out). `cpack --preset release` makes both.
set(CPACK_PACKAGE_NAME stgpanel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Operator panel and USB transport library for the K450 stage controller")
set(CPACK_PACKAGE_CONTACT "STGPANEL developers <stgpanel@localhost>")
set(CPACK_PACKAGE_CHECKSUM SHA256)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)  # Depends from the programs' own libraries
# The panel's captions are sized for a narrow sans.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-liberation)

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
  endforeach()
  install(FILES ${PROJECT_SOURCE_DIR}/stglink/stglink.h DESTINATION include
          COMPONENT windows EXCLUDE_FROM_ALL)
  install(FILES ${PROJECT_SOURCE_DIR}/stglink/stglink.def DESTINATION .
          COMPONENT windows EXCLUDE_FROM_ALL)
  # The 64-bit build: Debian's Wine runs it without the 32-bit loader.
  install(PROGRAMS ${_windows_build}/mingw64/bin/k450sim.exe DESTINATION .
          COMPONENT windows EXCLUDE_FROM_ALL)
  # STGPANEL.EXE's folder as deployed (cmake/WindowsPanel.cmake), and in licences/ the
  # licences of the Qt and runtime DLLs in it, with where Qt's source is.
  if(TARGET stgpanel_mingw64)
    install(DIRECTORY ${STGPANEL_WINDOWS_PANEL_DIR}/ DESTINATION stgpanel
            COMPONENT windows EXCLUDE_FROM_ALL USE_SOURCE_PERMISSIONS)
    install(FILES ${STGPANEL_WINDOWS_PANEL_LICENCES} DESTINATION stgpanel/licences
            COMPONENT windows EXCLUDE_FROM_ALL)
  endif()
endif()

include(CPack)
