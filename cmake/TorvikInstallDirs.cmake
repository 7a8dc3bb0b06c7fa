# SPDX-License-Identifier: MIT
# Where `cmake --install` puts each file, relative to the prefix. The module lies in a
# folder of its own under the multiarch library folder, with the hosts' library and the
# mesh library beside it, as a build leaves them: the command line finds it from its
# own folder (../lib/<multiarch>/torvik/), the Python package from its own, and a host
# that loads one of the three finds the others. The layout is the same whatever the
# prefix (GNUInstallDirs would leave out the multiarch part outside /usr), so that a
# prefix given at install time keeps those relative paths.
if(CMAKE_LIBRARY_ARCHITECTURE AND NOT DEFINED CACHE{CMAKE_INSTALL_LIBDIR})
  set(CMAKE_INSTALL_LIBDIR lib/${CMAKE_LIBRARY_ARCHITECTURE} CACHE PATH
      "Object code libraries (LIBDIR): lib/<multiarch> under any prefix")
endif()
if(NOT DEFINED CACHE{CMAKE_INSTALL_DOCDIR})
  set(CMAKE_INSTALL_DOCDIR share/doc/torvik CACHE PATH "Documentation root (DOCDIR)")
endif()
include(GNUInstallDirs)

set(TORVIK_INSTALL_MODULEDIR ${CMAKE_INSTALL_LIBDIR}/torvik CACHE PATH
    "The module and the libraries beside it, relative to the prefix")
set(TORVIK_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/Torvik CACHE PATH
    "The CMake package (find_package(Torvik)), relative to the prefix")
# Debian's python3 reads /usr/lib/python3/dist-packages.
set(TORVIK_INSTALL_PYTHONDIR lib/python3/dist-packages CACHE PATH
    "The folder the torvik Python package goes into, relative to the prefix")
foreach(relative IN ITEMS CMAKE_INSTALL_BINDIR CMAKE_INSTALL_LIBDIR TORVIK_INSTALL_MODULEDIR
                          TORVIK_INSTALL_CMAKEDIR TORVIK_INSTALL_PYTHONDIR)
  if(IS_ABSOLUTE "${${relative}}")
    message(FATAL_ERROR "${relative} must be relative to the prefix, not ${${relative}}")
  endif()
endforeach()

# The module's folder as seen from the command line's, for a torvik that finds no
# module beside itself.
file(RELATIVE_PATH TORVIK_MODULEDIR_FROM_BINDIR /prefix/${CMAKE_INSTALL_BINDIR}
     /prefix/${TORVIK_INSTALL_MODULEDIR})
