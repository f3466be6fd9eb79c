# Makes the deployed panel's folder DEST anew: the files TOP (separated by |) at its top, the platform plugin
# PLATFORMS in platforms/ and the style plugin STYLES in styles/ (where Qt looks for them
# beside the program), each stripped with STRIP. Run by the deploy target (cmake -P).
foreach(_var DEST STRIP TOP PLATFORMS STYLES)
  if(NOT DEFINED ${_var} OR "${${_var}}" STREQUAL "")
    message(FATAL_ERROR "deploy.cmake: ${_var} is not set")
  endif()
endforeach()

string(REPLACE "|" ";" TOP "${TOP}")
file(REMOVE_RECURSE ${DEST})
foreach(_group "TOP;." "PLATFORMS;platforms" "STYLES;styles")
  list(GET _group 0 _files)
  list(GET _group 1 _folder)
  file(MAKE_DIRECTORY ${DEST}/${_folder})
  foreach(_file IN LISTS ${_files})
    if(NOT EXISTS ${_file})
      message(FATAL_ERROR "deploy.cmake: ${_file} is missing")
    endif()
    get_filename_component(_name ${_file} NAME)
    file(COPY_FILE ${_file} ${DEST}/${_folder}/${_name} ONLY_IF_DIFFERENT)
    execute_process(COMMAND ${STRIP} --strip-unneeded ${DEST}/${_folder}/${_name}
                    RESULT_VARIABLE _status)
    if(NOT _status EQUAL 0)
      message(FATAL_ERROR "deploy.cmake: ${STRIP} failed on ${_name}")
    endif()
  endforeach()
endforeach()
