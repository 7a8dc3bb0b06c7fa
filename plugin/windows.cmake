# SPDX-License-Identifier: MIT
# The Windows form of the module: a 64-bit DLL named Torvik.kvp that exports the two
# entry points by the .def file (whose LIBRARY line names the export directory),
# carries a version resource, and imports nothing but KERNEL32 and msvcrt.

enable_language(RC)

target_sources(torvik_module PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/dll_main_windows.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/module.def
  ${CMAKE_CURRENT_SOURCE_DIR}/version.rc)

target_link_options(torvik_module PRIVATE
  # The C++ runtime, libgcc and winpthreads go into the image.
  -static
  # The same objects link to the same bytes wherever the output goes: no time stamp,
  # and the usual fixed preferred base instead of one hashed from the output's name
  # (the loader relocates the image anyway).
  -Wl,--no-insert-timestamp
  -Wl,--disable-auto-image-base
  # Only the .def file decides what is exported.
  -Wl,--exclude-all-symbols
  -Wl,--no-undefined)
