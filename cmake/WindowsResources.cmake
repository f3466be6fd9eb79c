# The resources of the Windows programs and DLLs that ship: a version resource (what Windows
# shows in a file's properties: product, version, description, company, copyright) and, for
# a program that has one, its icon. One template, WindowsResources.rc.in, for all; compiled
# by windres (CMake's RC language). Included at the top of a Windows build.
enable_language(RC)

set(STGPANEL_PRODUCT "STGPANEL")
set(STGPANEL_COMPANY "STGPANEL developers")
set(STGPANEL_COPYRIGHT "Copyright (C) STGPANEL developers")

# stgpanel_windows_resources(TARGET DESCRIPTION text [ICON file.ico]): TARGET's resources,
# with the project's version (PROJECT_VERSION) and DESCRIPTION as its file description.
function(stgpanel_windows_resources target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "DESCRIPTION;ICON" "")
  if(NOT arg_DESCRIPTION OR DEFINED arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "usage: stgpanel_windows_resources(TARGET DESCRIPTION text [ICON file])")
  endif()
  get_target_property(_type ${target} TYPE)
  if(_type STREQUAL "EXECUTABLE")
    set(STGPANEL_RC_FILE_TYPE VFT_APP)
  elseif(_type STREQUAL "SHARED_LIBRARY")
    set(STGPANEL_RC_FILE_TYPE VFT_DLL)
  else()
    message(FATAL_ERROR "stgpanel_windows_resources: ${target} is no program and no DLL")
  endif()
  # 1.0 is 1,0,0,0.
  set(_numbers "")
  foreach(_part MAJOR MINOR PATCH TWEAK)
    if("${PROJECT_VERSION_${_part}}" STREQUAL "")
      list(APPEND _numbers 0)
    else()
      list(APPEND _numbers ${PROJECT_VERSION_${_part}})
    endif()
  endforeach()
  list(JOIN _numbers "," STGPANEL_RC_VERSION_NUMBERS)
  set(STGPANEL_RC_DESCRIPTION "${arg_DESCRIPTION}")
  set(STGPANEL_RC_FILE_NAME "$<TARGET_FILE_NAME:${target}>")
  set(STGPANEL_RC_INTERNAL_NAME "$<TARGET_FILE_BASE_NAME:${target}>")
  set(STGPANEL_RC_ICON "")
  if(arg_ICON)
    # Qt takes the icon named IDI_ICON1 for the program's windows too.
    set(STGPANEL_RC_ICON "IDI_ICON1 ICON \"${arg_ICON}\"")
  endif()
  file(READ ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/WindowsResources.rc.in _text)
  string(CONFIGURE "${_text}" _text @ONLY)
  set(_rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.rc)
  file(GENERATE OUTPUT ${_rc} CONTENT "${_text}")
  target_sources(${target} PRIVATE ${_rc})
  if(arg_ICON)
    set_source_files_properties(${_rc} PROPERTIES OBJECT_DEPENDS ${arg_ICON})
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/WindowsResources.rc.in)
endfunction()
