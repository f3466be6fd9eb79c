# stgpanel_manual_page(TARGET "WHAT IT IS"): the manual page of the program TARGET, made
# from its --help by help2man (cmake/debian/make-manual-page.sh) whenever the program is
# built, and installed with it into the package: so every program that the package
# installs says once, in its --help, what its page says. The --help needs a usage line,
# its options (or commands), an "Environment:" and a "Files:" block and a paragraph that
# begins "Exit status:". Call it beside the program's install rule. The page's date is the
# release's, the newest entry of the package's changelog (cmake/debian/changelog.in).
find_program(HELP2MAN_PROGRAM help2man)
if(NOT HELP2MAN_PROGRAM)
  message(FATAL_ERROR "the manual pages need help2man: apt-get install help2man "
                      "(scripts/install-deps.sh does)")
endif()
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/debian/changelog.in _signature REGEX "^ -- " LIMIT_COUNT 1)
string(REGEX REPLACE "^ -- .*  " "" _release_date "${_signature}")
execute_process(COMMAND date -d "${_release_date}" +%s OUTPUT_VARIABLE STGPANEL_RELEASE_EPOCH
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(STGPANEL_MANUAL_PAGE_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/debian/make-manual-page.sh)

function(stgpanel_manual_page target what)
  get_target_property(_name ${target} OUTPUT_NAME)
  if(NOT _name)
    set(_name ${target})
  endif()
  set(_page ${CMAKE_BINARY_DIR}/debian/man/${_name}.1.gz)
  # A sanitizer build's program says its help as the others do, without a leak report.
  add_custom_command(OUTPUT ${_page}
    COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${STGPANEL_RELEASE_EPOCH}
            ASAN_OPTIONS=detect_leaks=0:intercept_tls_get_addr=0
            ${STGPANEL_MANUAL_PAGE_SCRIPT} ${HELP2MAN_PROGRAM} $<TARGET_FILE:${target}>
            ${PROJECT_VERSION} "${what}" ${_page}
    DEPENDS ${target} ${STGPANEL_MANUAL_PAGE_SCRIPT}
    COMMENT "Manual page of ${_name}"
    VERBATIM)
  add_custom_target(${target}_manual_page ALL DEPENDS ${_page})
  install(FILES ${_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()
