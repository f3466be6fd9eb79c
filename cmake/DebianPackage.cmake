# What the Debian package holds beside the programs and libraries: the maintainer, the
# description, /usr/share/doc/stgpanel/copyright (machine-readable) and changelog.gz, a
# manual page for every program (cmake/ManualPages.cmake), the panel's menu entry and its
# icon in the hicolor theme, pkg-config files for the libraries. lintian checks the result
# (tests/packaging).
set(STGPANEL_PACKAGE_MAINTAINER "STGPANEL maintainers <stgpanel@example.org>"
    CACHE STRING "The Debian package's maintainer: a name and a mail address")
set(STGPANEL_LICENSE "Expat" CACHE STRING
    "The project's licence, as the copyright file names it (a text in cmake/debian/licences)")
set_property(CACHE STGPANEL_LICENSE PROPERTY STRINGS Expat Apache-2.0 GPL-3+)
set(STGPANEL_COPYRIGHT "2026-2027 The STGPANEL developers" CACHE STRING
    "The project's copyright notice: years and holder")

set(_debian ${CMAKE_CURRENT_LIST_DIR}/debian)
set(_out ${CMAKE_BINARY_DIR}/debian)
set(_doc ${CMAKE_INSTALL_DATAROOTDIR}/doc/${CPACK_PACKAGE_NAME})
if(STGPANEL_PACKAGE_MAINTAINER MATCHES "@localhost|@[^.>]*>")
  message(FATAL_ERROR "STGPANEL_PACKAGE_MAINTAINER \"${STGPANEL_PACKAGE_MAINTAINER}\": "
                      "Debian wants a mail address that reaches the maintainer")
endif()
set(CPACK_PACKAGE_CONTACT "${STGPANEL_PACKAGE_MAINTAINER}")

# The parts of the package, each with the folders of the source it is built from and what
# it installs; the description and the copyright file name each of them.
set(_parts panel library simulator)
set(_part_panel_sources "panel/* link/*")
set(_part_panel_text
    "stgpanel, the operator panel (Qt 6 Widgets): pick an axis, set its drive profile, jog or step it or send it to its origin, watch its status and position; with its menu entry and icon")
set(_part_library_sources "stglink/* platform/*")
set(_part_library_text
    "libstglink.so, the USB transport library that the panel loads, and its header stglink.h")
set(_part_simulator_sources "sim/*")
set(_part_simulator_text
    "k450sim, a simulated controller, to try the panel and the scripting tools without hardware")
if(TARGET k450)
  list(APPEND _parts scripting)
  set(_part_scripting_sources "k450/*")
  set(_part_scripting_text "libk450.so, the scripting library, and its header k450.h")
  if(TARGET k450_command)
    string(APPEND _part_scripting_text ", and the k450 command")
  endif()
endif()
if(TARGET k450_python)
  list(APPEND _parts python)
  set(_part_python_sources "python/*")
  set(_part_python_text "the Python 3 package k450, over libk450.so")
  # Only the Python package needs Python: a panel without it is whole.
  string(APPEND CPACK_DEBIAN_PACKAGE_RECOMMENDS ", python3")
endif()
list(APPEND _parts pages)
set(_part_pages_sources "cmake/debian/*")
set(_part_pages_text
    "the manual pages, made from the programs' --help, and the package's changelog")

# stgpanel_debian_wrap(TEXT WIDTH FIRST REST OUT): TEXT broken at blanks into lines of at most
# WIDTH characters, the first begun with FIRST, the others with REST; OUT gets the lines,
# each ended by a newline.
function(stgpanel_debian_wrap text width first rest out)
  string(ASCII 31 _semicolon)  # one character, so that the lengths stay true
  string(REPLACE ";" "${_semicolon}" _words "${text}")
  string(REPLACE " " ";" _words "${_words}")
  set(_result "")
  set(_line "${first}")
  set(_empty ON)
  foreach(_word IN LISTS _words)
    string(LENGTH "${_line} ${_word}" _length)
    if(_empty)
      string(APPEND _line "${_word}")
      set(_empty OFF)
    elseif(_length GREATER width)
      string(APPEND _result "${_line}\n")
      set(_line "${rest}${_word}")
    else()
      string(APPEND _line " ${_word}")
    endif()
  endforeach()
  string(REPLACE "${_semicolon}" ";" _result "${_result}${_line}\n")
  set(${out} "${_result}" PARENT_SCOPE)
endfunction()

# The extended description: what the package is for, then one item a part. (cpack puts a
# blank before each line, so the items, which begin with one, are kept as they are.)
set(_description
    "STGPANEL is the operator panel of the K450 six-axis stepping-motor stage\ncontroller. The package holds:\n")
foreach(_part IN LISTS _parts)
  stgpanel_debian_wrap("${_part_${_part}_text}" 78 " - " "   " _item)
  string(APPEND _description "${_item}")
endforeach()
string(APPEND _description
       "The controller's USB driver is for Windows only: on Linux the panel and the\n"
       "scripting tools talk to k450sim.")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "${_description}")

# copyright: the project's licence over all of it, then each part with what it installs.
set(_licence_text ${_debian}/licences/${STGPANEL_LICENSE}.txt)
if(NOT EXISTS ${_licence_text})
  message(FATAL_ERROR "STGPANEL_LICENSE \"${STGPANEL_LICENSE}\": no text for it in "
                      "cmake/debian/licences (there are texts for Expat, Apache-2.0, GPL-3+)")
endif()
string(CONCAT _copyright
    "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
    "Upstream-Name: STGPANEL\n"
    "Upstream-Contact: ${STGPANEL_PACKAGE_MAINTAINER}\n")
stgpanel_debian_wrap(
  "This package ships only the project's own work, built from its source. The panel links Qt 6 (libqt6core6, libqt6gui6, libqt6widgets6) and every program the C and C++ runtime libraries from Debian's own packages, which the package depends on and does not ship; their copyright files are theirs."
  79 "Comment: " " " _comment)
string(APPEND _copyright "${_comment}"
       "\nFiles: *\n"
       "Copyright: ${STGPANEL_COPYRIGHT}\n"
       "License: ${STGPANEL_LICENSE}\n")
foreach(_part IN LISTS _parts)
  stgpanel_debian_wrap("${_part_${_part}_text}." 79 "Comment: " " " _comment)
  string(APPEND _copyright "\nFiles: ${_part_${_part}_sources}\n"
         "Copyright: ${STGPANEL_COPYRIGHT}\n"
         "License: ${STGPANEL_LICENSE}\n"
         "${_comment}")
endforeach()
string(APPEND _copyright "\nLicense: ${STGPANEL_LICENSE}\n")
# The licence's text, each line begun with a blank and an empty line written " .".
file(READ ${_licence_text} _licence)
string(REGEX REPLACE "\n+$" "" _licence "${_licence}")
string(REPLACE "\n\n" "\n.\n" _licence "${_licence}")
string(REPLACE "\n" "\n " _licence "${_licence}")
string(APPEND _copyright " ${_licence}\n")
file(WRITE ${_out}/copyright "${_copyright}")
install(FILES ${_out}/copyright DESTINATION ${_doc})

# pkg-config files for the libraries in their private folder (cmake/debian/library.pc.in),
# beside the system's in lib/<multiarch>/pkgconfig. Their prefix is the installation's,
# written as they are installed (/usr in the package), each rw-r--r-- whatever the umask
# of the checkout.
if(CMAKE_LIBRARY_ARCHITECTURE)
  set(_pkgconfig lib/${CMAKE_LIBRARY_ARCHITECTURE}/pkgconfig)
else()
  set(_pkgconfig lib/pkgconfig)
endif()
set(_libraries stglink)
set(_library_stglink "The K450 controller's USB transport library (stglink.h)")
if(TARGET k450)
  list(APPEND _libraries k450)
  set(_library_k450 "The K450 stage controller's scripting library (k450.h)")
endif()
set(PC_PREFIX "@PC_PREFIX@")  # kept for the installation to fill in
foreach(PC_NAME IN LISTS _libraries)
  set(PC_DESCRIPTION "${_library_${PC_NAME}}")
  configure_file(${_debian}/library.pc.in ${_out}/pkgconfig/${PC_NAME}.pc.in @ONLY)
  install(CODE "
    set(PC_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
    configure_file(\"${_out}/pkgconfig/${PC_NAME}.pc.in\"
                   \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${_pkgconfig}/${PC_NAME}.pc\"
                   @ONLY NO_SOURCE_PERMISSIONS)
    message(STATUS \"Installing: \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${_pkgconfig}/${PC_NAME}.pc\")")
endforeach()

# changelog.gz, in Debian's format, from cmake/debian/changelog.in. Its newest entry is
# this version's.
configure_file(${_debian}/changelog.in ${_out}/changelog @ONLY)
file(STRINGS ${_out}/changelog _changelog_lines)
list(GET _changelog_lines 0 _newest)
if(NOT _newest MATCHES "^${CPACK_PACKAGE_NAME} \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "cmake/debian/changelog.in begins with \"${_newest}\": its newest "
                      "entry must be that of ${CPACK_PACKAGE_NAME} ${PROJECT_VERSION}")
endif()
execute_process(COMMAND gzip -9n INPUT_FILE ${_out}/changelog OUTPUT_FILE ${_out}/changelog.gz
                COMMAND_ERROR_IS_FATAL ANY)
install(FILES ${_out}/changelog.gz DESTINATION ${_doc})

# A manual page for every program the package installs (cmake/ManualPages.cmake): the
# panel's and the simulator's here; a program installed elsewhere gets its page beside its
# install rule.
stgpanel_manual_page(stgpanel "operator panel of the K450 stage controller")
stgpanel_manual_page(k450sim "simulated K450 stage controller")

# The panel's menu entry, and its icon (the same image as STGPANEL.EXE's) in the hicolor
# theme: the SVG as the scalable one, and drawn by rsvg-convert at the usual sizes.
install(FILES ${_debian}/stgpanel.desktop DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
set(_icon ${PROJECT_SOURCE_DIR}/panel/icon/stgpanel.svg)
set(_hicolor ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor)
install(FILES ${_icon} DESTINATION ${_hicolor}/scalable/apps)
find_program(RSVG_CONVERT_PROGRAM rsvg-convert)
if(NOT RSVG_CONVERT_PROGRAM)
  message(FATAL_ERROR "the panel's icons need rsvg-convert: apt-get install librsvg2-bin "
                      "(scripts/install-deps.sh does)")
endif()
set(_icons "")
foreach(_size 16 22 24 32 48 64 128 256)
  set(_png ${_out}/icons/${_size}x${_size}/stgpanel.png)
  add_custom_command(OUTPUT ${_png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_out}/icons/${_size}x${_size}
    COMMAND ${RSVG_CONVERT_PROGRAM} --width ${_size} --height ${_size} --format png
            --output ${_png} ${_icon}
    DEPENDS ${_icon}
    VERBATIM)
  list(APPEND _icons ${_png})
  install(FILES ${_png} DESTINATION ${_hicolor}/${_size}x${_size}/apps)
endforeach()

add_custom_target(debian_package_icons ALL DEPENDS ${_icons})
