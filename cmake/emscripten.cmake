# SPDX-License-Identifier: MIT
# WebAssembly with Debian's emscripten: its own toolchain file, plus the C++20
# library pieces its libc++ lacks (force-included, so no source needs to know).
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

set(CMAKE_CXX_FLAGS_INIT "-include ${CMAKE_CURRENT_LIST_DIR}/emscripten/libcxx_compat.h")
