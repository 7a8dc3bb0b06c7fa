# SPDX-License-Identifier: MIT
# Cross build for 64-bit Windows on x86-64 with Debian's mingw-w64 compilers (the
# posix threads flavour, whose C++ runtime has std::thread and std::mutex). Programs
# built here run under Wine: it is the emulator ctest starts them with.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TORVIK_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TORVIK_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TORVIK_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${TORVIK_MINGW_TRIPLET}-windres)

# Libraries, headers and packages come from the mingw-w64 tree only; tools from the
# build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${TORVIK_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Every executable carries its own C++ runtime and thread library, so that Wine (or a
# Windows machine) needs no mingw DLLs beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Debian installs the 64-bit loader as /usr/lib/wine/wine64 without putting it on
# PATH; other systems name it wine64 or wine.
find_program(TORVIK_WINE64 NAMES wine64 wine
  PATHS /usr/lib/wine /usr/lib/x86_64-linux-gnu/wine /opt/wine-stable/bin
  DOC "Wine loader that runs the Windows test executables")
if(TORVIK_WINE64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${TORVIK_WINE64})
endif()
