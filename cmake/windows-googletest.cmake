# SPDX-License-Identifier: MIT
# GoogleTest for the Windows cross build. No Windows build of it is installed, so
# find_package(GTest) is answered by building Debian's GoogleTest sources with the
# cross compiler as part of the project. Included when the first project() call is
# made (CMAKE_PROJECT_TOP_LEVEL_INCLUDES); every other package is looked for as usual.

set(TORVIK_GOOGLETEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources to build")

macro(torvik_provide_googletest method package_name)
  if("${package_name}" STREQUAL "GTest")
    if(NOT TARGET GTest::gtest_main)
      set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
      set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
      # gtest's own Windows threading, not winpthreads.
      set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
      add_subdirectory(${TORVIK_GOOGLETEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
    endif()
    set(GTest_FOUND TRUE)
  endif()
endmacro()

cmake_language(SET_DEPENDENCY_PROVIDER torvik_provide_googletest SUPPORTED_METHODS FIND_PACKAGE)
