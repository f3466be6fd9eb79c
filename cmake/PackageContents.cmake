# Read by cpack for each generator: which component goes into its package.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_COMPONENTS_ALL linux)
  set(CPACK_STRIP_FILES ON)
elseif(CPACK_GENERATOR STREQUAL "ZIP")
  # Without the Windows cross-builds the ZIP would be made empty and reported as made.
  if(NOT CPACK_STGPANEL_WINDOWS)
    message(FATAL_ERROR "no Windows cross-builds in this build tree: the ZIP needs a build "
                        "configured with the Windows checks and the tests on")
  endif()
  set(CPACK_COMPONENTS_ALL windows)
  # Named for what it holds: the panel (with its library and simulator) for Windows.
  set(CPACK_PACKAGE_FILE_NAME "stgpanel-${CPACK_PACKAGE_VERSION}-windows")
  # Everything in one folder of that name.
  set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
endif()
