// SPDX-License-Identifier: MIT
// A library of ours for C hosts as a host reaches it: the built file beside the test
// executable, loaded once for the process through the platform's loader (dlopen,
// LoadLibraryW), its exports looked up by name and cast to the header's types.
#pragma once

namespace torvik::test {

using LibraryExportAddress = void (*)();

// The export `name` of the library file `libraryFile` beside the test executable;
// the test process ends with a failure when either is missing.
LibraryExportAddress LibraryExport(const char* libraryFile, const char* name);

// The export `name` of `libraryFile` as its header declares it:
// LibraryFunction<decltype(TorvikScaleOf)>(TORVIK_PARTS_LIBRARY_FILE, "TorvikScaleOf").
template <typename Function>
Function* LibraryFunction(const char* libraryFile, const char* name) {
  return reinterpret_cast<Function*>(LibraryExport(libraryFile, name));
}

// Of the mesh library: MeshFunction<decltype(TorvikFreeMesh)>("TorvikFreeMesh").
template <typename Function>
Function* MeshFunction(const char* name) {
  return LibraryFunction<Function>(TORVIK_MESH_LIBRARY_FILE, name);
}

// Of the hosts' library: HostFunction<decltype(TorvikDepthText)>("TorvikDepthText").
template <typename Function>
Function* HostFunction(const char* name) {
  return LibraryFunction<Function>(TORVIK_HOST_LIBRARY_FILE, name);
}

}  // namespace torvik::test
