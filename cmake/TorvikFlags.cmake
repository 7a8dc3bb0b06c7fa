# SPDX-License-Identifier: MIT
# Compile options shared by every target of the project, and the stricter set that
# the module's own code is built with.

add_library(torvik_warnings INTERFACE)
target_compile_options(torvik_warnings INTERFACE -Wall -Wextra -Wconversion -Wsign-conversion -Wshadow)
# The test command turns this on under CI, so that a warning cannot land; a developer
# on another compiler version keeps building through a new warning.
option(TORVIK_WARNINGS_AS_ERRORS "Make warnings in the project's own code errors" OFF)
if(TORVIK_WARNINGS_AS_ERRORS)
  target_compile_options(torvik_warnings INTERFACE -Werror)
endif()

# Module code: the same bits on every platform and in every host thread state.
# No contraction into fused multiply-add, no fast-math, hidden symbols so that only
# the two exports leave the module, position-independent so the static libraries
# can go into the shared module.
add_library(torvik_module_flags INTERFACE)
target_compile_options(torvik_module_flags INTERFACE
  -ffp-contract=off -fno-fast-math -fvisibility=hidden -fvisibility-inlines-hidden)
target_link_libraries(torvik_module_flags INTERFACE torvik_warnings)

if(WIN32)
  set(TORVIK_PLATFORM windows)
else()
  set(TORVIK_PLATFORM posix)
endif()

# Sanitizers for every target, added to whatever flags the caller gives: the
# linux-asan preset sets TORVIK_SANITIZERS to address,undefined.
set(TORVIK_SANITIZERS "" CACHE STRING "Sanitizers to build every target with (-fsanitize=...)")
if(TORVIK_SANITIZERS)
  add_compile_options(-fsanitize=${TORVIK_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${TORVIK_SANITIZERS})
endif()

# The floating-point unit and the C++ library's number conversions: x86-64 with a
# library that has floating-point std::from_chars, or Emscripten's WebAssembly.
if(EMSCRIPTEN)
  set(TORVIK_TOOLCHAIN emscripten)
else()
  set(TORVIK_TOOLCHAIN native)
endif()
