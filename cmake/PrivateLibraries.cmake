# The libraries (libstglink.so, which the panel and libk450.so load by file name, and
# libk450.so) are the package's own: they go into a private folder,
# lib/<multiarch>/stgpanel, which the programs find through their run paths. No ldconfig
# and no soname rules apply there, and no other program picks them up by chance; a
# program of the user's own links against them there (see the README).
if(CMAKE_LIBRARY_ARCHITECTURE)
  set(STGPANEL_INSTALL_PRIVATE_LIBDIR lib/${CMAKE_LIBRARY_ARCHITECTURE}/stgpanel)
else()
  set(STGPANEL_INSTALL_PRIVATE_LIBDIR lib/stgpanel)
endif()
# The run path of an installed program (in bin/) to that folder; a library there takes
# "$ORIGIN" to find the others.
set(STGPANEL_PRIVATE_LIBDIR_FROM_BIN "$ORIGIN/../${STGPANEL_INSTALL_PRIVATE_LIBDIR}")
