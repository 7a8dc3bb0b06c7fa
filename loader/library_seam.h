// SPDX-License-Identifier: MIT
// The platform's side of loading the module: open a shared library, look up one of
// its exports by name, close it. One .cpp per platform implements it
// (module_loader_posix.cpp, module_loader_windows.cpp, which also find the running
// executable's directory); module_loader.cpp builds LoadModule and UnloadModule on
// it, once for every platform.
#pragma once

#include <filesystem>
#include <string>

namespace torvik::loader::platform {

// An export's address before it is cast to the export's own type.
using ExportAddress = void (*)();

// Loads the library `file`. Returns its handle, or null with the system's reason
// in `reason`.
void* OpenLibrary(const std::filesystem::path& file, std::string& reason);

// The address of export `name` of a library OpenLibrary returned; null when the
// library has no such export.
ExportAddress FindExport(void* library, const char* name);

// Unloads a library OpenLibrary returned.
void CloseLibrary(void* library);

}  // namespace torvik::loader::platform
