# SPDX-License-Identifier: MIT
# torvik_c_library(TARGET OUTPUT_NAME NAME SOURCES <source>... DEFINE <macro>
#                  DEF <file.def> MAP <export.map>)
#   A shared library with a C interface for hosts that reach C alone: lib<NAME>.so, or
#   <NAME>.dll that imports only the system's libraries (the C++ runtime and every
#   dependency linked in), with no lib prefix. It exports the functions its .def file
#   (Windows) or version script (ELF) lists and nothing else, links to the same bytes
#   wherever the output goes, and lies beside the module, where a host that loads one
#   finds the other. DEFINE names the macro that makes its header export.
function(torvik_c_library target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "OUTPUT_NAME;DEFINE;DEF;MAP" "SOURCES")
  add_library(${target} SHARED ${arg_SOURCES})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${target} PRIVATE ${arg_DEFINE})
  target_link_libraries(${target} PRIVATE torvik_contract torvik_module_flags)
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME ${arg_OUTPUT_NAME}
    LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}
    RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
  if(WIN32)
    target_sources(${target} PRIVATE ${arg_DEF})
    set_target_properties(${target} PROPERTIES PREFIX "")
    target_link_options(${target} PRIVATE -static -Wl,--no-insert-timestamp
      -Wl,--disable-auto-image-base -Wl,--exclude-all-symbols -Wl,--no-undefined)
  else()
    target_link_options(${target} PRIVATE -Wl,--version-script=${arg_MAP} -Wl,--no-undefined)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${arg_MAP})
  endif()
endfunction()
