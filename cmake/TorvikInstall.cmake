# SPDX-License-Identifier: MIT
# What `cmake --install` puts under the prefix (cmake/TorvikInstallDirs.cmake says
# where): the command line, its man page and bash completion; the module with the
# hosts' library, the mesh library and the parts library beside it; the public headers;
# the CMake package (find_package(Torvik CONFIG): Torvik::plugin, Torvik::headers,
# Torvik::mesh, Torvik::host, Torvik::parts) and torvik.pc for pkg-config; the torvik
# Python package; the examples (the settings files and a C host).
include(CMakePackageConfigHelpers)

set_target_properties(torvik_contract PROPERTIES EXPORT_NAME headers)
set_target_properties(torvik_module PROPERTIES EXPORT_NAME plugin)
set_target_properties(torvik_mesh_library PROPERTIES EXPORT_NAME mesh)
set_target_properties(torvik_host PROPERTIES EXPORT_NAME host)
# The parts library is built with the command line's host build; the Python package's
# mate and C hosts of the package link it.
set(installed_libraries torvik_host torvik_mesh_library)
if(TARGET torvik_parts_library)
  set_target_properties(torvik_parts_library PROPERTIES EXPORT_NAME parts)
  list(APPEND installed_libraries torvik_parts_library)
endif()
# A host that links one of the libraries includes its header.
foreach(library IN LISTS installed_libraries)
  target_include_directories(${library} INTERFACE $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
endforeach()

install(TARGETS torvik_contract EXPORT TorvikTargets)
# The libraries beside the module, where the Python package looks for them.
install(TARGETS torvik_module ${installed_libraries} EXPORT TorvikTargets
  LIBRARY DESTINATION ${TORVIK_INSTALL_MODULEDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/torvik DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
  FILES_MATCHING PATTERN "*.h")

install(EXPORT TorvikTargets NAMESPACE Torvik:: DESTINATION ${TORVIK_INSTALL_CMAKEDIR})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/TorvikConfig.cmake.in
  ${PROJECT_BINARY_DIR}/TorvikConfig.cmake INSTALL_DESTINATION ${TORVIK_INSTALL_CMAKEDIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/TorvikConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/TorvikConfig.cmake ${PROJECT_BINARY_DIR}/TorvikConfigVersion.cmake
  DESTINATION ${TORVIK_INSTALL_CMAKEDIR})

# torvik.pc names the prefix it is installed under, the one `cmake --install --prefix`
# gives too: configured here but for the prefix, which the install fills in.
set(TORVIK_PC_PREFIX "@TORVIK_PC_PREFIX@")
configure_file(${CMAKE_CURRENT_LIST_DIR}/torvik.pc.in ${PROJECT_BINARY_DIR}/torvik.pc.in @ONLY)
install(CODE "set(TORVIK_PC_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
  configure_file(\"${PROJECT_BINARY_DIR}/torvik.pc.in\" \"${PROJECT_BINARY_DIR}/torvik.pc\" @ONLY)")
install(FILES ${PROJECT_BINARY_DIR}/torvik.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

file(GLOB python_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/python/torvik/*.py)
install(FILES ${python_sources} DESTINATION ${TORVIK_INSTALL_PYTHONDIR}/torvik)

# The settings files, and a C host to build against the installed files.
file(GLOB examples CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/examples/*.ini)
install(FILES ${examples} DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
install(FILES ${PROJECT_SOURCE_DIR}/examples/c-host/CMakeLists.txt ${PROJECT_SOURCE_DIR}/examples/c-host/host.c
  DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples/c-host)

if(TARGET torvik)
  install(TARGETS torvik RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${PROJECT_BINARY_DIR}/torvik.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${PROJECT_SOURCE_DIR}/cli/torvik.bash-completion RENAME torvik
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/bash-completion/completions)
endif()
